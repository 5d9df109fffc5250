#include "tui/prompts.h"

#include <algorithm>

#include "names/text.h"
#include "tui/keys.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

enum class FieldKind { text, number, yesNo };

struct PromptField {
  int column;  // of the field's first position
  int row;
  LineEditor line;
  bool insertMode = false;  // off at the start of every prompt, kept while it is edited again
};

void DrawField(Toolkit& tk, const PromptSettings& settings, const PromptField& field) {
  std::string shown(ShownText(field.line));
  shown.resize(static_cast<std::size_t>(field.line.width), static_cast<char>(settings.padChar));
  WriteAt(tk, field.column, field.row, settings.colours.fieldFg, settings.colours.fieldBg, shown);
  GotoXY(tk, field.column + ShownCursor(field.line) - 1, field.row);
}

bool Accepts(FieldKind kind, KeyCode c) {
  switch (kind) {
    case FieldKind::text: return c >= 32 && c <= 126;
    case FieldKind::number: return c >= '0' && c <= '9';
    case FieldKind::yesNo: return c == 'Y' || c == 'N';
  }
  return false;
}

// Edits the field until ENTER, ESC or (yes/no) a typed Y or N; returns that key.
KeyCode EditField(Toolkit& tk, const PromptSettings& settings, PromptField& field, FieldKind kind, bool capitals) {
  for (;;) {
    DrawField(tk, settings, field);
    const KeyCode key = capitals ? UpperKey(ReadKey(tk)) : ReadKey(tk);
    if (key == KeyEnter || key == KeyEsc) return key;
    if (key == KeyIns) {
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
KeyCode RunPrompt(Toolkit& tk, const PromptSettings& settings, int col, int row, LineEditor line,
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
  do {
    key = EditField(tk, settings, field, kind, capitals);
  } while (!finish(key, field.line.text));
  DrawField(tk, settings, field);
  return key;
}

// A field of width positions holding text cut to fit.
LineEditor FieldOf(std::string text, int width, int capacity = 0) {
  capacity = std::max(capacity, width);
  if (static_cast<int>(text.size()) > capacity) text.resize(static_cast<std::size_t>(capacity));
  return MakeLineEditor(std::move(text), capacity, width);
}

}  // namespace

KeyCode PromptYesNo(Toolkit& tk, int col, int row, std::string_view question, bool& variable) {
  return RunPrompt(tk, tk.mainPrompt, col, row, FieldOf(variable ? "Y" : "N", 1), question, FieldKind::yesNo, true,
                   [&](KeyCode key, const std::string& text) {
                     if (key != KeyEsc) variable = text == "Y";
                     return true;
                   });
}

NumberPromptResult PromptNumber(Toolkit& tk, int col, int row, int width, std::string_view question,
                                std::uint8_t& variable, int lowest, int highest) {
  const PromptSettings& settings = tk.mainPrompt;
  if (highest == 0) highest = 255;
  if (lowest >= highest) lowest = 0;
  if (variable < lowest || variable > highest) variable = static_cast<std::uint8_t>(lowest);
  width = std::clamp(width, 1, 3);
  const std::string start = variable == 0 && settings.blankWhenZero ? "" : names::IntToStr(variable);
  NumberPromptResult result;
  result.key = RunPrompt(tk, settings, col, row, FieldOf(start, width), question, FieldKind::number, false,
                         [&](KeyCode key, const std::string& text) {
                           if (key == KeyEsc) return true;
                           if (text.empty()) {
                             result.endedEmpty = true;
                             return true;
                           }
                           const std::int32_t value = names::StrToLong(text);
                           // Compared as text too, so that a three-digit entry above 255 never
                           // reaches the byte.
                           if (value >= lowest && value <= highest && (text.size() <= 2 || text <= "255")) {
                             variable = static_cast<std::uint8_t>(value);
                             return true;
                           }
                           return false;  // refused: edited again, still showing the refused text
                         });
  return result;
}

void SetBlankWhenZero(Toolkit& tk, bool blankWhenZero) { tk.mainPrompt.blankWhenZero = blankWhenZero; }

KeyCode PromptText(Toolkit& tk, int col, int row, const TextPrompt& field, std::string_view question,
                   std::string& variable) {
  const int width = std::max(field.width, 1);
  std::string start = field.capitals ? names::UpperCase(variable, tk.caseTable) : variable;
  if (field.capitals) variable = start;
  return RunPrompt(tk, tk.directoryPrompt, col, row, FieldOf(std::move(start), width, field.capacity), question,
                   FieldKind::text, field.capitals, [&](KeyCode key, const std::string& text) {
                     if (key == KeyEnter) variable = text;
                     return true;
                   });
}

}  // namespace quillet::tui
