#pragma once

#include <string>
#include <string_view>

#include "tui/keys.h"

namespace quillet::tui {

// One line of text being edited, as form fields and one-line prompts edit it: a cursor that moves
// with Left, Right, Home and End, Del, Backspace, AltD and characters typed in insert or overwrite
// mode. The line shows `width` positions; when it may hold more characters than it shows
// (capacity above width) the view scrolls with the cursor.
//
// The cursor stands on a position from 1 to capacity, never more than one beyond the text's end.
// A text longer than the capacity (a form field bound to a longer value) keeps its hidden rest:
// the cursor stays within the capacity and the rest goes on with the text.
struct LineEditor {
  std::string text;
  int capacity = 1;  // the positions the cursor reaches; typing never makes the text longer
  int width = 1;     // the positions shown
  int cursor = 1;
  int offset = 0;    // characters scrolled out on the left (only when capacity > width)
};

// A line holding text, with its cursor after the text's end (or on the last position).
LineEditor MakeLineEditor(std::string text, int capacity, int width = 0);

// Puts the cursor after the text's end, or on the last position when the text fills the line.
void CursorToEnd(LineEditor& line);

// What a key did to the line.
enum class LineEdit {
  ignored,  // not an editing key
  moved,    // the cursor moved (or could not)
  changed,  // the text changed
};

// Left, Right, Home, End, Backspace, Del and AltD; every other key is ignored.
LineEdit EditLine(LineEditor& line, KeyCode key);

// A character typed at the cursor: inserted when the line has room (a full line takes nothing),
// or written over the character under the cursor (appended after the end); the cursor then moves
// right unless it stands on the last position. True when the text changed.
bool TypeChar(LineEditor& line, char c, bool insertMode);

// The positions shown: the visible part of the text, and the cursor's place among them (1-based).
std::string_view ShownText(const LineEditor& line);
int ShownCursor(const LineEditor& line);

}  // namespace quillet::tui
