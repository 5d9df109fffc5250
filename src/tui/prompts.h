#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/keys.h"
#include "tui/toolkit.h"

// Questions asked on one screen line: the question at (col, row) in the instance's question
// colours (nothing when empty), the input field right after it, edited in place. On return the
// field shows its final text and the cursor's position and shape are as before the prompt.
// Each prompt starts in overwrite mode; Ins toggles insert mode for that prompt only. Every
// prompt returns the key that ended it.
namespace quillet::tui {

// A one-position field holding Y or N (main instance). Typing Y or N ends at once; ENTER takes
// the field as it is (emptied with Del or AltD means No); ESC leaves the variable unchanged.
KeyCode PromptYesNo(Toolkit& tk, int col, int row, std::string_view question, bool& variable);

struct NumberPromptResult {
  KeyCode key = 0;          // ENTER or ESC
  bool endedEmpty = false;  // ENTER on an empty field: the variable is unchanged
};

// A number of 1 to 3 digits within lowest..highest (highest 0 means 255; a lowest not below the
// highest becomes 0) (main instance). The variable changes only when a number within the
// bounds is accepted with ENTER; a refused number is edited again. ESC or an empty field end
// with the variable unchanged.
NumberPromptResult PromptNumber(Toolkit& tk, int col, int row, int width, std::string_view question,
                                std::uint8_t& variable, int lowest, int highest);

// Whether a number prompt of the main instance starts empty when the value is 0 (on at start).
void SetBlankWhenZero(Toolkit& tk, bool blankWhenZero);

// A text of characters 32 to 126 (the file directory window's instance), in a field `width`
// positions wide. ENTER stores the edited text, ESC leaves the variable as it was given.
struct TextPrompt {
  int width = 1;
  // How many characters the text may hold; more than the width scrolls the field (a path as long
  // as the file system allows). 0: as many as the field shows.
  int capacity = 0;
  // The text is upper-cased first and typed letters become capitals; off, the typed case stays
  // (file and folder names, which the file system tells apart by case).
  bool capitals = true;
};
KeyCode PromptText(Toolkit& tk, int col, int row, const TextPrompt& field, std::string_view question,
                   std::string& variable);

}  // namespace quillet::tui
