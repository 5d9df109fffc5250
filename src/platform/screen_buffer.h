#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillet::platform {

inline constexpr int screenColumns = 80;
inline constexpr int screenRows = 25;
inline constexpr int screenCells = screenColumns * screenRows;

// One character cell: a CP437 character byte and an attribute byte
// (background * 16 + foreground, bit 7 blinks).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The text cursor as the display holds it: position (1-based) and shape as scan lines 0-15.
// Top and bottom both 0 means the cursor is hidden.
struct CursorState {
  int column = 1;
  int row = 1;
  int top = 6;
  int bottom = 7;
  bool Hidden() const { return top == 0 && bottom == 0; }
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// The 80x25 screen as a plain value. Cells are stored row by row, so cell (column c, row r)
// is cells[(r - 1) * 80 + (c - 1)] and a write past column 80 runs on into the next row.
struct ScreenBuffer {
  std::array<Cell, screenCells> cells{};
  CursorState cursor;

  static constexpr int Index(int column, int row) { return (row - 1) * screenColumns + (column - 1); }
  static constexpr bool Inside(int column, int row) {
    return column >= 1 && column <= screenColumns && row >= 1 && row <= screenRows;
  }
  Cell& At(int column, int row) { return cells[Index(column, row)]; }
  const Cell& At(int column, int row) const { return cells[Index(column, row)]; }
  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;
};

// Row texts for tests and diagnostics: 80 characters, as CP437 bytes or converted to UTF-8.
std::string RowText(const ScreenBuffer& screen, int row);
std::string RowTextUtf8(const ScreenBuffer& screen, int row);
// The whole screen as 25 UTF-8 lines, each ending in '\n': readable in a failure message.
std::string ScreenText(const ScreenBuffer& screen);

}  // namespace quillet::platform
