#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "names/counted_string.h"
#include "platform/screen_buffer.h"
#include "tui/colour_scheme.h"
#include "tui/keys.h"
#include "tui/toolkit.h"

// The form engine: one-line input fields placed anywhere on the screen, each bound to a
// variable of the calling screen. The calling screen draws everything else (window, labels,
// legend) and reads its variables afterwards; every change of a field is stored into its
// variable at once, whichever way the form ends. One form exists at a time (tk.form).
//
// Calling order: CreateForm; per field PlaceField, SetFieldOptions, BindTextField or
// BindYesNoField, SetFieldPrompt (optional); then SetFormColours, AllowEscape, SetAcceptKey,
// SetKeyHook (optional), DrawForm; RunForm once or more; ReleaseForm.
//
// Misuse (a bad field count, field number, position, or an operation without a form) writes
// "ZRIO AbEnd# " and the number at column 1 of row 12 and throws FormAbort: main restores the
// terminal and ends the program with status 0.
namespace quillet::tui {

enum class FormFieldKind { text, yesNo };

struct FormField {
  int column = 1, row = 1;  // the first position on the screen
  int up = 1, down = 1, previous = 1, next = 1;  // field numbers reached by Up, Down, back, forward keys
  FormFieldKind kind = FormFieldKind::text;
  std::function<std::string()> load;                // reads the bound variable (a yes/no field: "Y" or "N")
  std::function<void(const std::string&)> store;    // writes the field's text into it
  // One character per position: "*" anything, "!" anything upper-cased, "#" a digit, "-", ".", "E", "e".
  std::string mask = "*";
  int capacity = 1;        // the mask's length
  std::string text;        // more than capacity only when bound from a longer value
  int cursor = 1;          // 1 to capacity, at most the text's length + 1
  bool clearOnFirstKey = false;  // the first character typed after entering replaces the text
  bool autoAdvance = false;      // typing the last position moves to the next field
  std::string prompt;            // shown while the field is current
  int promptColumn = 0, promptRow = 0;  // column 0: centred on the row
  std::vector<platform::Cell> promptSaved;  // the cells under the prompt while it is shown
  bool promptShown = false;
};

// The hook is called before each key is handled (typed characters above 127 excepted), with the
// key (may be replaced), the current field's number (may be changed: the form moves there) and
// an action, 0 on entry: 1 reloads the current field from its variable, 3 reloads and redraws
// every field (after the hook changed bound variables itself).
using FormKeyHook = std::function<void(KeyCode& key, int& field, int& action)>;

struct InputForm {
  std::vector<FormField> fields;  // field number n is fields[n - 1]
  int current = 1;
  bool escapeAllowed = true;
  KeyCode acceptKey = KeyF10;
  bool insertMode = false;
  std::uint8_t padChar = 250;
  Colour activeText = 15, activeBg = 1, activePad = 0;
  Colour inactiveText = 1, inactiveBg = 7, inactivePad = 7;
  Colour promptFg = 14, promptBg = 4;
  FormKeyHook keyHook;
  bool drawn = false;
  bool firstKey = false;
};

// The program stops on misuse of the form engine; number says which (1 bad field count,
// 3 no form, 4 bad field number, 6 bad position, 7/8/9 bad prompt, 10 release without a form).
class FormAbort : public std::runtime_error {
 public:
  explicit FormAbort(int abEndNumber);
  int number;
};

void CreateForm(Toolkit& tk, int fieldCount);
void PlaceField(Toolkit& tk, int field, int up, int down, int previous, int next, int column, int row);
void SetFieldOptions(Toolkit& tk, int field, bool clearOnFirstKey, bool autoAdvance);
// Binds a text field to any text variable through its read and write; the text is taken whole.
void BindTextFieldTo(Toolkit& tk, int field, std::function<std::string()> load,
                     std::function<void(const std::string&)> store, std::string_view mask);
template <std::size_t N>
void BindTextField(Toolkit& tk, int field, names::CountedString<N>& variable, std::string_view mask) {
  BindTextFieldTo(
      tk, field, [&variable] { return std::string(variable.str()); }, [&variable](const std::string& text) { variable = text; }, mask);
}
void BindTextField(Toolkit& tk, int field, std::string& variable, std::string_view mask);
void BindYesNoField(Toolkit& tk, int field, bool& variable);
void SetFieldPrompt(Toolkit& tk, int field, int column, int row, std::string_view text);
void SetFormColours(Toolkit& tk, Colour activeText, Colour activePad, Colour activeBg, Colour inactiveText,
                    Colour inactivePad, Colour inactiveBg, Colour promptFg, Colour promptBg);
void AllowEscape(Toolkit& tk, bool escapeAllowed);
void SetAcceptKey(Toolkit& tk, KeyCode key);
void SetKeyHook(Toolkit& tk, FormKeyHook hook);
// Draws every field in the inactive look.
void DrawForm(Toolkit& tk);
// Runs until the accept key passes validation or Esc is pressed with escapeAllowed; the key
// that ended it is in tk.lastFormKey. A startField that is not a field number keeps the current one.
void RunForm(Toolkit& tk, int startField);
// For key hooks: puts one character into the field as if typed, without the mask's rules.
void InsertFieldChar(Toolkit& tk, int field, char ch);
void ReleaseForm(Toolkit& tk);

// The current field's number and text, for hooks and callers.
int CurrentField(const Toolkit& tk);
const FormField& FieldOf(const Toolkit& tk, int field);

}  // namespace quillet::tui
