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
#include "tui/line_editor.h"
#include "tui/toolkit.h"

// The form engine: one-line input fields placed anywhere on the screen, each bound to a
// variable of the calling screen. The calling screen draws everything else (window, labels,
// legend) and reads its variables afterwards; every change of a field is stored into its
// variable at once, whichever way the form ends.
//
// A form is a value its screen owns: the screen creates it, places and binds its fields, runs it
// (once or repeatedly) and lets it go. Running returns the key that ended it. A key hook may run
// other forms, prompts, pick menus and windows of its own while the form waits for it:
//
//   InputForm form = CreateForm(tk, 1);
//   PlaceField(form, 1, {.column = 2, .row = 6});
//   BindTextField(form, 1, name, std::string(50, '*'));
//   form.acceptKey = KeyEnter;
//   if (form.Run(tk, 1) == KeyEsc) ...
//
// Misuse (a bad field count, field number or position) throws FormAbort, which unwinds the
// screens (their windows close on the way); the interactive run (shell/interactive.h) then
// gives the terminal back, repeats "ZRIO AbEnd# " and the number on standard error, and ends
// the program with a status that is not 0.
namespace quillet::tui {

enum class FormFieldKind { text, yesNo };

struct FormField {
  int column = 1, row = 1;                        // the first position on the screen
  int up = 1, down = 1, previous = 1, next = 1;   // field numbers reached by Up, Down, back, forward keys
  FormFieldKind kind = FormFieldKind::text;
  std::function<std::string()> load;              // reads the bound variable (a yes/no field: "Y" or "N")
  std::function<void(const std::string&)> store;  // writes the field's text into it
  // One character per position: "*" anything, "!" anything upper-cased, "#" a digit, "-", ".",
  // "E" or "e".
  std::string mask = "*";
  LineEditor line;               // the text (longer than the mask only when bound from a longer value)
  bool clearOnFirstKey = false;  // the first character typed after entering replaces the text
  bool autoAdvance = false;      // typing the last position moves to the next field
  std::string prompt;            // shown while the field is current
  int promptColumn = 0, promptRow = 0;      // column 0: centred on the row
  std::vector<platform::Cell> promptSaved;  // the cells under the prompt while it is shown
  bool promptShown = false;

  const std::string& Text() const { return line.text; }
};

// What a key hook asks of the form after it ran: nothing, the current field reloaded from its
// variable, or every field reloaded and redrawn (after the hook changed bound variables itself,
// through a pick list or a file directory window). A reloaded field's cursor goes to the end of
// its text.
enum class HookAction { none, reloadField, reloadAll };

struct InputForm;
// Called before each key is handled (typed characters above 127 excepted) with the running form,
// the key (the hook may replace it) and the current field's number (the hook may change it: the
// form then moves there).
using FormKeyHook = std::function<HookAction(InputForm& form, KeyCode& key, int& field)>;

struct InputForm {
  std::vector<FormField> fields;  // field number n is fields[n - 1]
  int current = 1;
  bool escapeAllowed = true;      // Esc ends the form (without validating)
  KeyCode acceptKey = KeyF10;     // validates the current field and ends the form
  bool insertMode = false;        // for the whole form, across fields and runs
  std::uint8_t padChar = 250;     // shown in the unfilled positions
  Colour activeText = 0, activePad = 0, activeBg = 0;
  Colour inactiveText = 0, inactivePad = 0, inactiveBg = 0;
  Colour promptFg = 0, promptBg = 0;
  FormKeyHook keyHook;
  bool drawn = false;
  bool firstKey = false;  // the next character is the first typed since the field was entered

  FormField& Field(int field);
  const FormField& Field(int field) const;
  int FieldCount() const { return static_cast<int>(fields.size()); }

  // Runs until the accept key passes validation or Esc is pressed with escapeAllowed, and
  // returns that key. A startField that is not a field number keeps the current one.
  KeyCode Run(Toolkit& tk, int startField);
};

// The engine stops the program on misuse; number says which (1 bad field count, 4 bad field
// number, 6 bad position, 8 bad prompt field, 9 bad prompt position).
class FormAbort : public std::runtime_error {
 public:
  explicit FormAbort(int abEndNumber);
  int number;
};

// A form of 1 to 42 empty fields, with the engine's default colours from the scheme.
InputForm CreateForm(const Toolkit& tk, int fieldCount);
// Where a field stands, and the fields the moving keys lead to from it (a field alone on its
// form leads to itself).
struct FieldPlace {
  int column = 1, row = 1;
  int up = 1, down = 1, previous = 1, next = 1;
};
void PlaceField(InputForm& form, int field, const FieldPlace& place);
// Places field at column, row, with the fields of the form in a circle: Up and the backward keys
// lead to the field before it (from the first to the last), Down, Enter and the forward keys to
// the one after it (from the last to the first).
void PlaceInCircle(InputForm& form, int field, int column, int row);
void SetFieldOptions(InputForm& form, int field, bool clearOnFirstKey, bool autoAdvance);
// Binds a text field to any text variable through its read and write; the text is taken whole.
void BindTextFieldTo(InputForm& form, int field, std::function<std::string()> load,
                     std::function<void(const std::string&)> store, std::string_view mask);
template <std::size_t N>
void BindTextField(InputForm& form, int field, names::CountedString<N>& variable, std::string_view mask) {
  BindTextFieldTo(
      form, field, [&variable] { return std::string(variable.str()); },
      [&variable](const std::string& text) { variable = text; }, mask);
}
void BindTextField(InputForm& form, int field, std::string& variable, std::string_view mask);
void BindYesNoField(InputForm& form, int field, bool& variable);
void SetFieldPrompt(InputForm& form, int field, int column, int row, std::string_view text);
void SetFormColours(InputForm& form, Colour activeText, Colour activePad, Colour activeBg, Colour inactiveText,
                    Colour inactivePad, Colour inactiveBg, Colour promptFg, Colour promptBg);

// Draws every field in the inactive look.
void DrawForm(Toolkit& tk, InputForm& form);
// For key hooks: puts one character into a field as if typed, without the mask's rules.
void InsertFieldChar(InputForm& form, int field, char ch);
// Puts the field's variable into it again (its cursor to the end of its text).
void ReloadField(InputForm& form, int field);

}  // namespace quillet::tui
