/*
 * Feeds scripted input to a toolkit that draws into memory and reads back what it drew. Press and
 * Type queue keys for a later run, while Row, Text and TextAt read the toolkit's own screen
 * buffer, not the display.
 */
#include "support/memory_toolkit.h"

#include <stdexcept>

#include "platform/cp437.h"

namespace quillet::tui {

MemoryToolkit::MemoryToolkit(bool colour, bool forceMono) : display(colour), tk(display, keys) {
  StartToolkit(tk, forceMono);
}

void MemoryToolkit::Press(std::initializer_list<KeyCode> codes) {
  for (KeyCode code : codes) {
    // A typed code is queued as a character, any other by its scan code. When a code has none,
    // those before it in the list are already queued.
    if (IsTyped(code)) {
      keys.PushChar(static_cast<std::uint8_t>(code));
    } else if (auto scan = ScanCodeOfKeyCode(code)) {
      keys.PushScanCode(*scan);
    } else {
      throw std::invalid_argument("no extended key gives this command key");
    }
  }
}

void MemoryToolkit::Type(std::string_view cp437) { keys.PushText(cp437); }

std::string MemoryToolkit::Row(int row) const { return platform::RowText(tk.screen, row); }
std::string MemoryToolkit::RowUtf8(int row) const { return platform::RowTextUtf8(tk.screen, row); }
std::string MemoryToolkit::Text() const { return platform::ScreenText(tk.screen); }

std::string MemoryToolkit::TextAt(int col, int row, int length) const {
  std::string text;
  for (int k = 0; k < length; ++k) {
    const int index = platform::ScreenBuffer::Index(col, row) + k;
    // Cells beyond the screen are left out, so the result can be shorter than length.
    if (index >= 0 && index < platform::screenCells) text.push_back(static_cast<char>(tk.screen.cells[index].ch));
  }
  return text;
}

}  // namespace quillet::tui
