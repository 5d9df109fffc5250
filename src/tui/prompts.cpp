#include "tui/prompts.h"

#include <algorithm>

#include "names/text.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

enum class FieldKind { text, number, yesNo };

struct PromptField {
  int column;  // of the field's first position
  int row;
  int width;
  std::string text;
  int cursor = 1;
  bool insertMode = false;  // off at the start of every prompt, kept while it is edited again
};

void DrawField(Toolkit& tk, const PromptSettings& settings, const PromptField& field) {
  std::string shown = field.text;
  shown.resize(static_cast<std::size_t>(field.width), static_cast<char>(settings.padChar));
  WriteAt(tk, field.column, field.row, settings.fieldFg, settings.fieldBg, shown);
  GotoXY(tk, field.column + field.cursor - 1, field.row);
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
KeyCode EditField(Toolkit& tk, PromptSettings& settings, PromptField& field, FieldKind kind) {
  bool& insertMode = field.insertMode;
  const int width = field.width;
  for (;;) {
    DrawField(tk, settings, field);
    KeyCode key = ReadKey(tk);
    const bool typedHigh = tk.highCharTyped;
    if (kind != FieldKind::number) key = UpperKey(key);
    const int length = static_cast<int>(field.text.size());
    int& cursor = field.cursor;
    if (typedHigh) continue;  // characters above 126 are never taken
    if (key == KeyEnter || key == KeyEsc) return key;
    if (key == KeyLeft) {
      if (cursor > 1) --cursor;
    } else if (key == KeyRight) {
      if (cursor < width && cursor <= length) ++cursor;
    } else if (key == KeyHome) {
      cursor = 1;
    } else if (key == KeyEnd) {
      cursor = std::min(length + 1, width);
    } else if (key == KeyIns) {
      if (kind == FieldKind::yesNo) continue;
      insertMode = !insertMode;
      if (insertMode) {
        CursorHalfBlock(tk);
      } else {
        CursorUnderline(tk);
      }
    } else if (key == KeyDel) {
      if (cursor <= length) field.text.erase(static_cast<std::size_t>(cursor - 1), 1);
    } else if (key == KeyBackspace) {
      if (cursor > 1) field.text.erase(static_cast<std::size_t>(--cursor - 1), 1);
    } else if (key == KeyAltD) {
      field.text.clear();
      cursor = 1;
    } else if (key < 128 && Accepts(kind, key)) {
      const char c = static_cast<char>(key);
      if (insertMode) {
        if (length >= width) continue;
        field.text.insert(static_cast<std::size_t>(cursor - 1), 1, c);
      } else if (cursor <= length) {
        field.text[static_cast<std::size_t>(cursor - 1)] = c;
      } else {
        field.text.push_back(c);
      }
      if (cursor < width) ++cursor;
      if (kind == FieldKind::yesNo) {
        DrawField(tk, settings, field);
        return key;
      }
    }
  }
}

// Runs one prompt: question, field, edit; puts the cursor back afterwards.
template <typename Finish>
void RunPrompt(Toolkit& tk, PromptSettings& settings, int col, int row, int width, std::string_view question,
               std::string startText, FieldKind kind, Finish finish) {
  const platform::CursorState saved = GetCursor(tk);
  if (!question.empty()) WriteAt(tk, col, row, settings.questionFg, settings.questionBg, question);
  PromptField field{col + static_cast<int>(question.size()), row, std::max(width, 1), std::move(startText)};
  if (static_cast<int>(field.text.size()) > field.width) field.text.resize(static_cast<std::size_t>(field.width));
  field.cursor = std::min(static_cast<int>(field.text.size()) + 1, field.width);
  struct Restore {
    Toolkit& tk;
    platform::CursorState cursor;
    ~Restore() { SetCursor(tk, cursor); }
  } restore{tk, saved};
  CursorUnderline(tk);
  for (;;) {
    settings.lastPromptKey = EditField(tk, settings, field, kind);
    if (finish(field)) break;
  }
  DrawField(tk, settings, field);
}

}  // namespace

void PromptYesNo(Toolkit& tk, int col, int row, std::string_view question, bool& variable) {
  PromptSettings& settings = tk.mainPrompt;
  const std::string start = variable ? "Y" : "N";
  RunPrompt(tk, settings, col, row, 1, question, start, FieldKind::yesNo, [&](PromptField& field) {
    if (settings.lastPromptKey == KeyEsc) {
      field.text = start;
    } else {
      variable = field.text == "Y";
    }
    return true;
  });
}

void PromptNumber(Toolkit& tk, int col, int row, int width, std::string_view question, std::uint8_t& variable,
                  int lowest, int highest) {
  PromptSettings& settings = tk.mainPrompt;
  if (highest == 0) highest = 255;
  if (lowest >= highest) lowest = 0;
  if (variable < lowest || variable > highest) variable = static_cast<std::uint8_t>(lowest);
  settings.endedEmpty = false;
  width = std::clamp(width, 1, 3);
  const std::string start = variable == 0 && settings.blankWhenZero ? "" : names::IntToStr(variable);
  RunPrompt(tk, settings, col, row, width, question, start, FieldKind::number, [&](PromptField& field) {
    if (settings.lastPromptKey == KeyEsc) return true;
    if (field.text.empty()) {
      settings.endedEmpty = true;
      return true;
    }
    const std::int32_t value = names::StrToLong(field.text);
    // Compared as text too, so that a three-digit entry above 255 never reaches the byte.
    if (value >= lowest && value <= highest && (field.text.size() <= 2 || field.text <= "255")) {
      variable = static_cast<std::uint8_t>(value);
      return true;
    }
    return false;  // refused: the field is edited again, still showing the refused text
  });
}

void SetBlankWhenZero(Toolkit& tk, bool blankWhenZero) { tk.mainPrompt.blankWhenZero = blankWhenZero; }

void PromptText(Toolkit& tk, int col, int row, int width, std::string_view question, std::string& variable) {
  PromptSettings& settings = tk.directoryPrompt;
  variable = names::UpperCase(variable, tk.caseTable);
  RunPrompt(tk, settings, col, row, width, question, variable, FieldKind::text, [&](PromptField& field) {
    if (settings.lastPromptKey == KeyEnter) variable = field.text;
    return true;
  });
}

}  // namespace quillet::tui
