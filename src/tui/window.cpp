#include "tui/window.h"

#include <algorithm>

#include "tui/screen.h"

namespace quillet::tui {

using platform::screenColumns;
using platform::screenRows;

ScopedWindow::ScopedWindow(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, int style) : tk_(&tk) {
  // A window whose right edge is column 80 has no room for its shadow; it still gets the frame
  // of its shadow style (style - 5) so that it looks like its shadowed siblings.
  const bool shadowStyle = style >= 5 && style <= 9;
  const bool shadow = shadowStyle && x2 < screenColumns;
  ScreenWindow window;
  window.x1 = std::max(x1, 1);
  window.y1 = std::max(y1, 1);
  window.x2 = std::min(shadow ? x2 + 1 : x2, screenColumns);
  window.y2 = std::min(shadow ? y2 + 1 : y2, screenRows);
  for (int row = window.y1; row <= window.y2; ++row) {
    for (int col = window.x1; col <= window.x2; ++col) window.savedCells.push_back(tk.screen.At(col, row));
  }
  window.savedCursor = tk.screen.cursor;
  tk.windows.push_back(std::move(window));

  DrawBox(tk, x1, y1, x2, y2, fg, bg, shadowStyle ? style - 5 : style);
  if (shadow) {
    for (int row = y1 + 1; row <= y2; ++row) WriteAttrAt(tk, x2 + 1, row, 0, "\xDB");
    if (y2 + 1 <= screenRows) WriteAttrAt(tk, x1 + 1, y2 + 1, 0, RepeatChar(x2 - x1 + 1, 219));
  }
}

void ScopedWindow::Close() {
  if (!open_) return;
  open_ = false;
  // Scoped values close in the reverse order of opening, so this window is the newest.
  Toolkit& tk = *tk_;
  const ScreenWindow& window = tk.windows.back();
  auto saved = window.savedCells.begin();
  for (int row = window.y1; row <= window.y2; ++row) {
    for (int col = window.x1; col <= window.x2; ++col) tk.screen.At(col, row) = *saved++;
  }
  tk.screen.cursor = window.savedCursor;
  tk.windows.pop_back();
}

}  // namespace quillet::tui
