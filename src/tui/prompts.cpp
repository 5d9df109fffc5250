/*
 * Asks one question on the screen and edits the answer in place: Y or N, a number up to 255, or a
 * line of text. Each entry point prepares a LineEditor and hands RunPrompt a finish callback;
 * RunPrompt draws the question and repeats EditField until finish accepts the ending key. The
 * callbacks write into the entry point's answer, which already holds the starting value, so Esc
 * leaves that value in place.
 */
#include "tui/prompts.h"

#include <algorithm>

#include "names/text.h"
#include "tui/keys.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

enum class FieldKind { text, number, yesNo };

// The colours of one kind of prompt, and the character that fills the field's empty positions.
struct PromptLook {
  PromptColours colours;
  std::uint8_t padChar = 250;
};

struct PromptField {
  int column;  // of the field's first position
  int row;
  LineEditor line;
  bool insertMode = false;  // off at the start of every prompt, kept while it is edited again
};

void DrawField(Toolkit& tk, const PromptLook& settings, const PromptField& field) {
  std::string shown(ShownText(field.line));
  // Filling up to the width also wipes characters deleted since the last drawing: "ab" in a field
  // of 5 is followed by three pad characters.
  shown.resize(static_cast<std::size_t>(field.line.width), static_cast<char>(settings.padChar));
  WriteAt(tk, field.column, field.row, settings.colours.fieldFg, settings.colours.fieldBg, shown);
  GotoXY(tk, field.column + ShownCursor(field.line) - 1, field.row);
}

// Command keys are 256 and above, so these ranges turn them away too. The yes/no case takes
// capitals only and relies on EditField running with capitals set, which makes y arrive as Y.
bool Accepts(FieldKind kind, KeyCode c) {
  switch (kind) {
    case FieldKind::text: return c >= 32 && c <= 126;
    case FieldKind::number: return c >= '0' && c <= '9';
    case FieldKind::yesNo: return c == 'Y' || c == 'N';
  }
  return false;
}

// Edits the field until ENTER, ESC or (yes/no) a typed Y or N; returns that key.
KeyCode EditField(Toolkit& tk, const PromptLook& settings, PromptField& field, FieldKind kind, bool capitals) {
  for (;;) {
    DrawField(tk, settings, field);
    const KeyCode key = capitals ? UpperKey(ReadKey(tk)) : ReadKey(tk);
    if (key == KeyEnter || key == KeyEsc) return key;
    if (key == KeyIns) {
      // A yes/no field stays in overwrite mode: with insert mode on, its single filled position
      // would take no letter.
      if (kind == FieldKind::yesNo) continue;
      field.insertMode = !field.insertMode;
      if (field.insertMode) {
        CursorHalfBlock(tk);
      } else {
        CursorUnderline(tk);
      }
    } else if (EditLine(field.line, key) == LineEdit::ignored && Accepts(kind, key)) {
      if (!TypeChar(field.line, static_cast<char>(key), field.insertMode)) continue;
      if (kind == FieldKind::yesNo) {
        DrawField(tk, settings, field);
        return key;
      }
    }
  }
}

// Runs one prompt: question, field, edit until finish takes the key that ended an edit (it
// returns false to edit again); puts the cursor back afterwards.
template <typename Finish>
KeyCode RunPrompt(Toolkit& tk, const PromptLook& settings, int col, int row, LineEditor line,
                  std::string_view question, FieldKind kind, bool capitals, Finish finish) {
  const platform::CursorState saved = GetCursor(tk);
  if (!question.empty()) WriteAt(tk, col, row, settings.colours.questionFg, settings.colours.questionBg, question);
  PromptField field{col + static_cast<int>(question.size()), row, std::move(line)};
  struct Restore {
    Toolkit& tk;
    platform::CursorState cursor;
    ~Restore() { SetCursor(tk, cursor); }
  } restore{tk, saved};
  CursorUnderline(tk);
  KeyCode key = 0;
  // finish sees each ending key and must accept Esc, or the user could not leave. The text and the
  // insert mode live in field, outside the loop, so a refused entry is edited on from where it
  // stood.
  do {
    key = EditField(tk, settings, field, kind, capitals);
  } while (!finish(key, field.line.text));
  DrawField(tk, settings, field);
  return key;
}

// A field of width positions holding text cut to fit.
LineEditor FieldOf(std::string text, int width, int capacity = 0) {
  // A capacity below width, 0 included, becomes width. The text is cut to the capacity, not to the
  // width: with width 20 and capacity 60, a text of 70 characters keeps 60 and shows 20 at a time.
  capacity = std::max(capacity, width);
  if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<std::size_t>(capacity));
  return MakeLineEditor(std::move(text), capacity, width);
}

}  // namespace

PromptAnswer<bool> PromptYesNo(Toolkit& tk, int col, int row, std::string_view question, bool current) {
  PromptAnswer<bool> answer{.key = 0, .value = current};
  answer.key = RunPrompt(tk, PromptLook{tk.scheme.mainPrompt}, col, row, FieldOf(current ? "Y" : "N", 1), question,
                         FieldKind::yesNo, true, [&](KeyCode key, const std::string& text) {
                           // Only "Y" means true, so a field emptied before Enter answers false.
                           if (key != KeyEsc) answer.value = text == "Y";
                           return true;
                         });
  return answer;
}

NumberAnswer PromptNumber(Toolkit& tk, int col, int row, std::string_view question, std::uint8_t current,
                          const NumberPrompt& prompt) {
  // A highest of 0 means 255, and a lowest not below highest falls back to 0: lowest 10 with
  // highest 5 becomes the range 0 to 5.
  const int highest = prompt.highest == 0 ? 255 : prompt.highest;
  const int lowest = prompt.lowest >= highest ? 0 : prompt.lowest;
  NumberAnswer result;
  // A current value outside the range starts as lowest, and Esc returns that too: 200 in the range
  // 1 to 50 becomes 1.
  result.value = current < lowest || current > highest ? static_cast<std::uint8_t>(lowest) : current;
  const int width = std::clamp(prompt.width, 1, 3);
  const std::string start = result.value == 0 && prompt.blankWhenZero ? "" : names::IntToStr(result.value);
  result.key = RunPrompt(tk, PromptLook{tk.scheme.mainPrompt}, col, row, FieldOf(start, width), question,
                         FieldKind::number, false, [&](KeyCode key, const std::string& text) {
                           if (key == KeyEsc) return true;
                           if (text.empty()) {
                             // Enter on an empty field is accepted with value still at its
                             // starting number; endedEmpty tells the two apart.
                             result.endedEmpty = true;
                             return true;
                           }
                           // As text "99" sorts above "255", so entries of one or two digits skip
                           // the text comparison below; "300" fails it and is refused.
                           const std::int32_t value = names::StrToLong(text);
                           // Compared as text too, so that a three-digit entry above 255 never
                           // reaches the byte.
                           if (value >= lowest && value <= highest && (text.size() <= 2 || text <= "255")) {
                             result.value = static_cast<std::uint8_t>(value);
                             return true;
                           }
                           return false;  // refused: edited again, still showing the refused text
                         });
  return result;
}

PromptAnswer<std::string> PromptText(Toolkit& tk, int col, int row, const TextPrompt& field, std::string_view question,
                                     std::string current) {
  const int width = std::max(field.width, 1);
  if (field.capitals) current = names::UpperCase(current, CaseTableOf(tk));
  // Copied before current is moved into the field. Capitals are already applied here, so Esc
  // returns the upper-cased text.
  PromptAnswer<std::string> answer{.key = 0, .value = current};
  answer.key = RunPrompt(tk, PromptLook{tk.scheme.directoryPrompt}, col, row,
                         FieldOf(std::move(current), width, field.capacity), question, FieldKind::text, field.capitals,
                         [&](KeyCode key, const std::string& text) {
                           if (key == KeyEnter) answer.value = text;
                           return true;
                         });
  return answer;
}

}  // namespace quillet::tui
