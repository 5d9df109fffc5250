#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/toolkit.h"

// Drawing into the 80x25 character grid. Coordinates are 1-based (column 1-80, row 1-25).
// Texts are CP437 bytes; every byte is a character shown as its glyph (no control codes).
// A write runs on past column 80 into the next row and stops at the end of row 25: nothing is
// ever written outside the grid. No operation moves the cursor unless it says so.
namespace quillet::tui {

// bg * 16 + fg, cut to 8 bits: a foreground of c + 128 gives colour c blinking.
std::uint8_t MakeAttr(int fg, int bg);

void WriteAt(Toolkit& tk, int col, int row, int fg, int bg, std::string_view text);
void WriteAttrAt(Toolkit& tk, int col, int row, std::uint8_t attr, std::string_view text);
// Characters only; the cells keep their attributes.
void WriteCharsAt(Toolkit& tk, int col, int row, std::string_view text);
// Attributes only, for count consecutive cells; the characters stay.
void WriteAttrOnly(Toolkit& tk, int col, int row, std::uint8_t attr, int count);
// At column 40 - length / 2.
void WriteCentred(Toolkit& tk, int row, int fg, int bg, std::string_view text);
// Centred in leftCol..rightCol when shorter than the span, else from leftCol.
void WriteCentredBetween(Toolkit& tk, int leftCol, int rightCol, int row, int fg, int bg, std::string_view text);
// One character per row downwards; what would fall below row 25 is dropped.
void WriteVertical(Toolkit& tk, int col, int row, int fg, int bg, std::string_view text);
// Parts separated by "~" alternate between normalFg (first) and markFg; "~" takes no cell.
void WriteMarked(Toolkit& tk, int col, int row, int markFg, int normalFg, int bg, std::string_view text);
std::string RepeatChar(int count, std::uint8_t ch);

// Blanks in the colours on rows y1..y2, columns x1..min(x2, 80).
void ClearArea(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg);
// New colours on the rectangle, characters unchanged.
void ColourArea(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg);

// Frame styles: blank, single line, double line, double sides with single top and bottom, single
// sides with double top and bottom, solid blocks; any other number plain ASCII ("+", "-", "|").
// For windows, Shadowed(style) (styles 5 to 9) means the frame of that style with a shadow.
enum FrameStyle : int {
  kFrameBlank = 0,
  kFrameSingle = 1,
  kFrameDouble = 2,
  kFrameDoubleSides = 3,
  kFrameDoubleTop = 4,
  kFrameSolid = 5,
};
constexpr int Shadowed(int style) { return style + 5; }

void DrawFrame(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, int style);
// DrawFrame, then the interior cleared in the same colours.
void DrawBox(Toolkit& tk, int x1, int y1, int x2, int y2, int fg, int bg, int style);

// Windows and snapshots: tui/window.h.

// The cursor: position and shape in scan lines 0-15; (0, 0) hides it.
void GotoXY(Toolkit& tk, int col, int row);
int WhereX(const Toolkit& tk);
int WhereY(const Toolkit& tk);
platform::CursorState GetCursor(const Toolkit& tk);
// Puts back a position and shape taken with GetCursor.
void SetCursor(Toolkit& tk, const platform::CursorState& cursor);
void SetCursorShape(Toolkit& tk, int top, int bottom);
void CursorUnderline(Toolkit& tk);  // 6-7 (monochrome display 12-13)
void CursorHalfBlock(Toolkit& tk);  // 4-7 (8-13)
void CursorFullBlock(Toolkit& tk);  // 0-7 (0-13)
void CursorHidden(Toolkit& tk);

// The frame of every full screen: the title bar on row 1, the work area (rows 2-23, LightGray on
// Blue, with a rule of upper half blocks on row 2), the legend rows 24 and 25; title at column 2
// of row 1, legend1 and legend2 at column 2 of rows 24 and 25.
void DrawScreenFrame(Toolkit& tk, std::string_view title, std::string_view legend1, std::string_view legend2);
// The title of a full screen: "Quillet v2.00 - " followed by the screen's name.
std::string ScreenTitle(std::string_view screenName);

bool IsColourScreen(const Toolkit& tk);
// Fills tk.scheme with the colour or the monochrome set, by IsColourScreen.
void ChooseColourScheme(Toolkit& tk);

}  // namespace quillet::tui
