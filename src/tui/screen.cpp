/*
 * Draws into the cell buffer of the toolkit; nothing here reaches the display, which sees the
 * result only when ShowScreen passes the buffer on. Text writers turn a position into one running
 * cell index and drop what falls outside the grid, while area and frame drawing clips by column
 * and row, so it does not wrap. Colours travel as one attribute byte built by MakeAttr. The cursor
 * lives in the same buffer and is moved only by the cursor functions. DrawScreenFrame takes its
 * colours from the scheme that ChooseColourScheme fills, so the scheme has to be settled first.
 */
#include "tui/screen.h"

#include <algorithm>

#include "quillet_version.h"

namespace quillet::tui {
namespace {

using platform::screenCells;
using platform::screenColumns;
using platform::screenRows;

// Zero-based index, row by row: (1, 2) gives 80. Nothing is checked here, so column 81 of row 1
// gives 80 too, which is how a long text runs on into the next row.
int FirstCell(int col, int row) { return (row - 1) * screenColumns + (col - 1); }

// Null outside the grid. Callers still advance their index past a null cell, so a text begun at
// column 0 of row 1 loses its first character and shows the second at column 1.
platform::Cell* CellAt(Toolkit& tk, int index) {
  return index >= 0 && index < screenCells ? &tk.screen.cells[index] : nullptr;
}

// Top and bottom are kept apart because the solid style uses a different half block for each; left
// and right share one character.
struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, top, bottom, side;
};

FrameChars FrameOfStyle(int style) {
  switch (style) {
    case 0: return {32, 32, 32, 32, 32, 32, 32};
    case 1: return {218, 191, 192, 217, 196, 196, 179};
    case 2: return {201, 187, 200, 188, 205, 205, 186};
    case 3: return {214, 183, 211, 189, 196, 196, 186};
    case 4: return {213, 184, 212, 190, 205, 205, 179};
    case 5: return {219, 219, 219, 219, 223, 220, 219};
    // Shadow styles 6 to 9 would also end here, so ScopedWindow takes 5 off before it draws the
    // box.
    default: return {'+', '+', '+', '+', '-', '-', '|'};
  }
}

// The cursor shapes in scan lines for a colour and a monochrome text display.
void SetNamedShape(Toolkit& tk, int colourTop, int colourBottom, int monoTop, int monoBottom) {
  // Tests the kind of display, not colourScreen: a run forced to monochrome on a colour display
  // keeps the colour scan lines.
  if (tk.monochromeDisplay) {
    SetCursorShape(tk, monoTop, monoBottom);
  } else {
    SetCursorShape(tk, colourTop, colourBottom);
  }
}

}  // namespace

// Foreground 14 on background 1 gives 30, and 142 on 1 gives 158, the same colours with the top
// bit set. The foreground is added unmasked, so a value from 16 to 127 would spill into the
// background bits.
std::uint8_t MakeAttr(int fg, int bg) { return static_cast<std::uint8_t>((bg * 16 + fg) & 0xFF); }

void WriteAttrAt(Toolkit& tk, int col, int row, std::uint8_t attr, std::string_view text) {
  int index = FirstCell(col, row);
  for (char c : text) {
    if (auto* cell = CellAt(tk, index++)) *cell = {static_cast<std::uint8_t>(c), attr};
  }
}

void WriteAt(Toolkit& tk, int col, int row, int fg, int bg, std::string_view text) {
  WriteAttrAt(tk, col, row, MakeAttr(fg, bg), text);
}

void WriteCharsAt(Toolkit& tk, int col, int row, std::string_view text) {
  int index = FirstCell(col, row);
  for (char c : text) {
    if (auto* cell = CellAt(tk, index++)) cell->ch = static_cast<std::uint8_t>(c);
  }
}

void WriteAttrOnly(Toolkit& tk, int col, int row, std::uint8_t attr, int count) {
  int index = FirstCell(col, row);
  for (int k = 0; k < count; ++k) {
    if (auto* cell = CellAt(tk, index++)) cell->attr = attr;
  }
}

void WriteCentred(Toolkit& tk, int row, int fg, int bg, std::string_view text) {
  // Ten characters start at column 35 and end at 44.
  WriteAt(tk, 40 - static_cast<int>(text.size()) / 2, row, fg, bg, text);
}

void WriteCentredBetween(Toolkit& tk, int leftCol, int rightCol, int row, int fg, int bg, std::string_view text) {
  const int span = rightCol - leftCol + 1;
  const int length = static_cast<int>(text.size());
  // Four characters in columns 10 to 20 start at 13, the odd blank going to the right. A longer
  // text is not cut at rightCol.
  WriteAt(tk, length < span ? leftCol + (span - length) / 2 : leftCol, row, fg, bg, text);
}

void WriteVertical(Toolkit& tk, int col, int row, int fg, int bg, std::string_view text) {
  for (std::size_t k = 0; k < text.size() && row + static_cast<int>(k) <= screenRows; ++k) {
    WriteAt(tk, col, row + static_cast<int>(k), fg, bg, text.substr(k, 1));
  }
}

void WriteMarked(Toolkit& tk, int col, int row, int markFg, int normalFg, int bg, std::string_view text) {
  bool marked = false;
  // "~F1~ Help" gives an empty normal part, then F1 marked, then " Help" normal. An unpaired "~"
  // leaves the rest marked.
  for (;;) {
    const auto tilde = text.find('~');
    const std::string_view part = text.substr(0, tilde);
    WriteAt(tk, col, row, marked ? markFg : normalFg, bg, part);
    col += static_cast<int>(part.size());
    if (tilde == std::string_view::npos) return;
    text.remove_prefix(tilde + 1);
    marked = !marked;
  }
}

std::string RepeatChar(int count, std::uint8_t ch) {
  // The test keeps a negative count from turning into a huge size.
  return count > 0 ? std::string(static_cast<std::size_t>(count), static_cast<char>(ch)) : std::string();
}

void ClearArea(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg) {
  const platform::Cell blank{' ', MakeAttr(fg, bg)};
  // Clipped first, because At is given column and row directly. A rectangle left with its end
  // before its start draws nothing, as for the interior of a box two rows high.
  x1 = std::max(x1, 1), y1 = std::max(y1, 1);
  x2 = std::min(x2, screenColumns), y2 = std::min(y2, screenRows);
  for (int row = y1; row <= y2; ++row) {
    for (int col = x1; col <= x2; ++col) tk.screen.At(col, row) = blank;
  }
}

void ColourArea(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg) {
  const std::uint8_t attr = MakeAttr(fg, bg);
  x1 = std::max(x1, 1), y1 = std::max(y1, 1);
  x2 = std::min(x2, screenColumns), y2 = std::min(y2, screenRows);
  for (int row = y1; row <= y2; ++row) {
    for (int col = x1; col <= x2; ++col) tk.screen.At(col, row).attr = attr;
  }
}

void DrawFrame(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  const FrameChars f = FrameOfStyle(style);
  const std::uint8_t attr = MakeAttr(fg, bg);
  // Cells between the corners: columns 10 and 20 leave 9. Zero or less draws no horizontal line.
  const int w = x2 - x1 - 1;
  // Skips a cell outside the grid, so a frame past the right edge is cut off there instead of
  // reappearing on the next row.
  auto put = [&](int col, int row, std::uint8_t ch) {
    if (platform::ScreenBuffer::Inside(col, row)) tk.screen.At(col, row) = {ch, attr};
  };
  put(x1, y1, f.topLeft);
  for (int k = 0; k < w; ++k) put(x1 + 1 + k, y1, f.top);
  put(x2, y1, f.topRight);
  for (int row = y1 + 1; row <= y2 - 1; ++row) {
    put(x1, row, f.side);
    put(x2, row, f.side);
  }
  put(x1, y2, f.bottomLeft);
  for (int k = 0; k < w; ++k) put(x1 + 1 + k, y2, f.bottom);
  put(x2, y2, f.bottomRight);
}

void DrawBox(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, int style) {
  DrawFrame(tk, x1, y1, x2, y2, fg, bg, style);
  ClearArea(tk, x1 + 1, y1 + 1, x2 - 1, y2 - 1, fg, bg);
}

void GotoXY(Toolkit& tk, int col, int row) {
  tk.screen.cursor.column = std::clamp(col, 1, screenColumns);
  tk.screen.cursor.row = std::clamp(row, 1, screenRows);
}

int WhereX(const Toolkit& tk) { return tk.screen.cursor.column; }
int WhereY(const Toolkit& tk) { return tk.screen.cursor.row; }
platform::CursorState GetCursor(const Toolkit& tk) { return tk.screen.cursor; }
// Stored unclamped, unlike GotoXY and SetCursorShape, so the state should be one taken with
// GetCursor.
void SetCursor(Toolkit& tk, const platform::CursorState& cursor) { tk.screen.cursor = cursor; }

void SetCursorShape(Toolkit& tk, int top, int bottom) {
  tk.screen.cursor.top = std::clamp(top, 0, 15);
  tk.screen.cursor.bottom = std::clamp(bottom, 0, 15);
}

void CursorUnderline(Toolkit& tk) { SetNamedShape(tk, 6, 7, 12, 13); }
void CursorHalfBlock(Toolkit& tk) { SetNamedShape(tk, 4, 7, 8, 13); }
void CursorFullBlock(Toolkit& tk) { SetNamedShape(tk, 0, 7, 0, 13); }
void CursorHidden(Toolkit& tk) { SetCursorShape(tk, 0, 0); }

void DrawScreenFrame(Toolkit& tk, std::string_view title, std::string_view legend1, std::string_view legend2) {
  const ColourScheme& s = tk.scheme;
  ClearArea(tk, 1, 1, 80, 1, s.titleFg, s.titleBg);
  ClearArea(tk, 1, 2, 80, 23, s.LightGray, s.Blue);
  ClearArea(tk, 1, 24, 80, 25, s.legendFg, s.legendBg);
  // Comes after the work area is cleared, which would otherwise blank the rule.
  WriteAt(tk, 1, 2, s.LightGray, s.Blue, RepeatChar(80, 223));
  WriteAt(tk, 2, 1, s.titleFg, s.titleBg, title);
  WriteAt(tk, 2, 24, s.legendFg, s.legendBg, legend1);
  WriteAt(tk, 2, 25, s.legendFg, s.legendBg, legend2);
}

std::string ScreenTitle(std::string_view screenName) {
  return std::string(kProgramMark) + " - " + std::string(screenName);
}

bool IsColourScreen(const Toolkit& tk) { return tk.colourScreen && !tk.monochromeDisplay; }

// Cells hold finished attributes, so what is already drawn keeps its old colours until it is drawn
// again.
void ChooseColourScheme(Toolkit& tk) { tk.scheme = IsColourScreen(tk) ? ColourDisplayScheme() : MonochromeScheme(); }


}  // namespace quillet::tui
