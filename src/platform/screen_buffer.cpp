/*
 * Builds text from screen cells in layers: rows are gathered as CP437 bytes, converted to UTF-8,
 * then joined into the whole screen.
 */
#include "platform/screen_buffer.h"

#include "platform/cp437.h"

namespace quillet::platform {

std::string RowText(const ScreenBuffer& screen, int row) {
  std::string text;
  // At checks no bounds, so a bad row yields empty text here; row 0 would start at index -80.
  if (row < 1 || row > screenRows) return text;
  text.reserve(screenColumns);
  for (int column = 1; column <= screenColumns; ++column) text.push_back(static_cast<char>(screen.At(column, row).ch));
  return text;
}

std::string RowTextUtf8(const ScreenBuffer& screen, int row) { return Cp437ToUtf8(RowText(screen, row)); }

std::string ScreenText(const ScreenBuffer& screen) {
  std::string text;
  for (int row = 1; row <= screenRows; ++row) {
    text += RowTextUtf8(screen, row);
    text += '\n';
  }
  return text;
}

}  // namespace quillet::platform
