/*
 * Edits one line of text in memory and draws nothing itself. Positions count from 1, so position p
 * is text[p - 1]. Each change to the cursor or the text ends in Follow, which scrolls the view
 * once the cursor has its final place. A key goes to EditLine first; one that comes back ignored
 * may then be a character for TypeChar.
 */
#include "tui/line_editor.h"

#include <algorithm>

namespace quillet::tui {
namespace {

int Length(const LineEditor& line) { return static_cast<int>(line.text.size()); }

// Keeps the cursor's position in view.
void Follow(LineEditor& line) {
  if (line.capacity <= line.width) {
    line.offset = 0;
    return;
  }
  // With width 10 and offset 0, cursor 11 gives offset 1, so the cursor stands on the tenth shown
  // position. Going back left scrolls only when the cursor would leave the view.
  if (line.cursor - 1 < line.offset) line.offset = line.cursor - 1;
  if (line.cursor - 1 >= line.offset + line.width) line.offset = line.cursor - line.width;
}

}  // namespace

LineEditor MakeLineEditor(std::string text, int capacity, int width) {
  LineEditor line;
  line.text = std::move(text);
  line.capacity = std::max(capacity, 1);
  line.width = width > 0 ? std::min(width, line.capacity) : line.capacity;
  CursorToEnd(line);
  return line;
}

void CursorToEnd(LineEditor& line) {
  line.cursor = std::clamp(Length(line) + 1, 1, line.capacity);
  Follow(line);
}

LineEdit EditLine(LineEditor& line, KeyCode key) {
  LineEdit result = LineEdit::moved;
  switch (key) {
    case KeyLeft:
      if (line.cursor > 1) --line.cursor;
      break;
    case KeyRight:
      if (line.cursor <= Length(line) && line.cursor < line.capacity) ++line.cursor;
      break;
    case KeyHome:
      line.cursor = 1;
      break;
    case KeyEnd:
      CursorToEnd(line);
      break;
    case KeyBackspace:
      if (line.cursor > 1) {
        --line.cursor;
        if (line.cursor <= Length(line)) line.text.erase(static_cast<std::size_t>(line.cursor - 1), 1);
        result = LineEdit::changed;
      }
      break;
    case KeyDel:
      if (line.cursor <= Length(line)) {
        line.text.erase(static_cast<std::size_t>(line.cursor - 1), 1);
        result = LineEdit::changed;
      }
      break;
    case KeyAltD:
      // This also drops whatever part of the text lies beyond the capacity.
      line.text.clear();
      line.cursor = 1;
      result = LineEdit::changed;
      break;
    default:
      return LineEdit::ignored;
  }
  Follow(line);
  return result;
}

bool TypeChar(LineEditor& line, char c, bool insertMode) {
  const std::size_t at = static_cast<std::size_t>(line.cursor - 1);
  if (insertMode) {
    if (Length(line) >= line.capacity) return false;
    line.text.insert(at, 1, c);
  } else if (line.cursor <= Length(line)) {
    line.text[at] = c;
  } else {
    line.text.push_back(c);
  }
  // On the last position the cursor stays put, so further characters in overwrite mode keep
  // replacing the last one.
  if (line.cursor < line.capacity) ++line.cursor;
  Follow(line);
  return true;
}

// The result points into line.text, so it must not be kept across an edit.
std::string_view ShownText(const LineEditor& line) {
  const std::string_view text = line.text;
  const std::size_t from = std::min(static_cast<std::size_t>(line.offset), text.size());
  return text.substr(from, static_cast<std::size_t>(line.width));
}

int ShownCursor(const LineEditor& line) { return line.cursor - line.offset; }

}  // namespace quillet::tui
