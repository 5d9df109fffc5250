#pragma once

#include "platform/screen_buffer.h"
#include "tui/toolkit.h"

// Windows and screen snapshots as values: what a view covers comes back when the value goes, on
// every path out of the view (an early return, an exception), so views nest by scope alone.
namespace quillet::tui {

// An open window: made, it saves what lies under it (and under its shadow) and the cursor, then
// draws its box; gone, it puts them back. Styles 5 to 9 (Shadowed) draw the frame of style - 5
// and, when x2 < 80, a black shadow one column right and one row down. The open windows form the
// toolkit's window stack (Toolkit::windows), newest last.
class [[nodiscard]] ScopedWindow {
 public:
  ScopedWindow(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, int style);
  ~ScopedWindow() { Close(); }
  ScopedWindow(ScopedWindow&& other) noexcept : tk_(other.tk_), open_(other.open_) { other.open_ = false; }
  ScopedWindow& operator=(ScopedWindow&&) = delete;
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  // Puts back what the window covered now rather than when the value goes.
  void Close();

 private:
  Toolkit* tk_;
  bool open_ = true;
};

// A copy of the whole screen and the cursor, put back when the value goes (or by Restore, which
// keeps the copy): for a view that draws over the whole screen.
class [[nodiscard]] ScopedSnapshot {
 public:
  explicit ScopedSnapshot(Toolkit& tk) : tk_(tk), saved_(tk.screen) {}
  ~ScopedSnapshot() { Restore(); }
  ScopedSnapshot(const ScopedSnapshot&) = delete;
  ScopedSnapshot& operator=(const ScopedSnapshot&) = delete;

  void Restore() { tk_.screen = saved_; }

 private:
  Toolkit& tk_;
  platform::ScreenBuffer saved_;
};

}  // namespace quillet::tui
