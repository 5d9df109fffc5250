#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/keys.h"
#include "tui/toolkit.h"

// Questions asked on one screen line: the question at (col, row) in the prompt colours of the
// scheme (nothing when empty), the input field right after it, edited in place. On return the
// field shows its final text and the cursor's position and shape are as before the prompt.
// Each prompt starts in overwrite mode; Ins toggles insert mode for that prompt only. Every
// prompt returns its answer with the key that ended it; after ESC the answer is the value it was
// given.
namespace quillet::tui {

template <typename Value>
struct PromptAnswer {
  KeyCode key = 0;
  Value value{};
};

// A one-position field holding Y or N (the main prompt colours). Typing Y or N ends at once;
// ENTER takes the field as it is (emptied with Del or AltD means No).
PromptAnswer<bool> PromptYesNo(Toolkit& tk, int col, int row, std::string_view question, bool current);

// A number of 1 to 3 digits (width) within lowest..highest (highest 0 means 255; a lowest not
// below the highest becomes 0), in the main prompt colours. blankWhenZero: a value of 0 starts
// as an empty field.
struct NumberPrompt {
  int width = 3;
  int lowest = 0;
  int highest = 0;
  bool blankWhenZero = true;
};
struct NumberAnswer : PromptAnswer<std::uint8_t> {
  bool endedEmpty = false;  // ENTER on an empty field: the value given stands
};
// A number within the bounds accepted with ENTER is the answer; a refused number is edited
// again. ESC or an empty field answer the value given (the lowest when it was outside).
NumberAnswer PromptNumber(Toolkit& tk, int col, int row, std::string_view question, std::uint8_t current,
                          const NumberPrompt& prompt);

// A text of characters 32 to 126 (the file directory window's prompt colours), in a field
// `width` positions wide; ENTER answers the edited text.
struct TextPrompt {
  int width = 1;
  // How many characters the text may hold; more than the width scrolls the field (a path as long
  // as the file system allows). 0: as many as the field shows.
  int capacity = 0;
  // The text is upper-cased first and typed letters become capitals; off, the typed case stays
  // (file and folder names, which the file system tells apart by case).
  bool capitals = true;
};
PromptAnswer<std::string> PromptText(Toolkit& tk, int col, int row, const TextPrompt& field, std::string_view question,
                                     std::string current);

}  // namespace quillet::tui
