/*
 * Runs a form of text and yes/no fields, numbered from 1, over variables reached through load and
 * store functions. A form is created, its fields are placed and bound, and Run then feeds keys to
 * HandleKey until one ends it. Each key passes the hook first, then becomes typed text, the accept
 * key or a command, and the current field is redrawn. Edits are stored as they happen, so Esc
 * undoes nothing. Setup calls given a bad number or position throw FormAbort.
 */
#include "tui/form.h"

#include <algorithm>

#include "names/text.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

constexpr int maxFields = 42;
constexpr std::size_t maxFieldText = 80;

// The numbers tell the caller's mistakes apart: 1 for a field count outside 1 to 42, 4 for a field
// number (8 when setting a prompt), 6 for a field's position and 9 for a prompt's.
[[noreturn]] void AbEnd(int number) { throw FormAbort(number); }

FormField& CheckedField(InputForm& form, int field, int badFieldNumber = 4) {
  if (field < 1 || field > form.FieldCount()) AbEnd(badFieldNumber);
  return form.Field(field);
}

FormField& Current(InputForm& form) { return form.Field(form.current); }

// A field without a load function keeps its text and only has its cursor moved.
void Reload(FormField& f) {
  if (f.load) f.line.text = f.load();  // whole: a longer value keeps its hidden rest
  CursorToEnd(f.line);
}

void Store(FormField& f) {
  if (f.store) f.store(f.line.text);
}

// Decides whether the user may leave the field or accept the form. A yes/no field turns a single
// blank into "Y" and refuses any letter but Y and N; "X" therefore holds the user there, although
// EnterChar has already stored it as No.
bool Validate(FormField& f) {
  if (f.kind == FormFieldKind::text) return true;
  std::string& text = f.line.text;
  if (text.empty()) {
    Store(f);  // an emptied yes/no field is No
    return true;
  }
  if (text == " ") {
    text = "Y";
    Store(f);
  }
  return text == "Y" || text == "N";
}

void DrawField(Toolkit& tk, const InputForm& form, const FormField& f, bool active) {
  std::string shown(ShownText(f.line));
  const int filled = static_cast<int>(shown.size());
  shown.resize(static_cast<std::size_t>(f.line.width), static_cast<char>(form.padChar));
  const Colour text = active ? form.activeText : form.inactiveText;
  const Colour bg = active ? form.activeBg : form.inactiveBg;
  const Colour pad = active ? form.activePad : form.inactivePad;
  WriteAt(tk, f.column, f.row, text, bg, shown);
  // The blanks after the text get their own colour: 8 characters shown in a width of 50 leave 42
  // positions to recolour.
  if (filled < f.line.width) WriteAttrOnly(tk, f.column + filled, f.row, MakeAttr(pad, bg), f.line.width - filled);
}

void PlaceCursor(Toolkit& tk, const FormField& f) { GotoXY(tk, f.column + ShownCursor(f.line) - 1, f.row); }

void ShowPrompt(Toolkit& tk, const InputForm& form, FormField& f) {
  // Showing a prompt twice would save the prompt itself as the background to restore.
  if (f.prompt.empty() || f.promptShown) return;
  // Column 0 asks for centring: a prompt of 20 characters starts at column 30. The result is kept
  // for later showings.
  if (f.promptColumn == 0) f.promptColumn = (80 - static_cast<int>(f.prompt.size())) / 2;
  f.promptSaved.clear();
  const int first = platform::ScreenBuffer::Index(f.promptColumn, f.promptRow);
  for (int k = 0; k <= static_cast<int>(f.prompt.size()); ++k) {
    const int index = first + k;
    if (index >= 0 && index < platform::screenCells) f.promptSaved.push_back(tk.screen.cells[index]);
  }
  WriteAt(tk, f.promptColumn, f.promptRow, form.promptFg, form.promptBg, f.prompt);
  f.promptShown = true;
}

void HidePrompt(Toolkit& tk, FormField& f) {
  if (!f.promptShown) return;
  // Cells before the start of the screen were not saved, so the saved run begins at cell 0 in that
  // case.
  int index = std::max(platform::ScreenBuffer::Index(f.promptColumn, f.promptRow), 0);
  for (const platform::Cell& cell : f.promptSaved) tk.screen.cells[index++] = cell;
  f.promptShown = false;
}

// Leaves the current field for another; refused (false) while the current one does not validate.
bool MoveTo(Toolkit& tk, InputForm& form, int target) {
  FormField& from = Current(form);
  if (!Validate(from)) return false;
  Store(from);
  DrawField(tk, form, from, false);
  HidePrompt(tk, from);
  // A neighbour number outside the form keeps the user in the field.
  if (target >= 1 && target <= form.FieldCount()) form.current = target;
  FormField& to = Current(form);
  ShowPrompt(tk, form, to);
  PlaceCursor(tk, to);
  // The new field is not yet drawn in the active colours; HandleKey does that after the move.
  return true;
}

void DrawAll(Toolkit& tk, const InputForm& form) {
  for (const FormField& f : form.fields) DrawField(tk, form, f, false);
}

// Judges one character at a time, so a '#' field can still hold text that is no number, such as
// "1-2".
bool TakesChar(char mask, char c) {
  if (mask != '#') return true;
  return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e';
}

void EnterChar(Toolkit& tk, InputForm& form, FormField& f, char c) {
  const char maskChar = f.mask[static_cast<std::size_t>(f.line.cursor - 1)];
  if (maskChar == '!') c = names::UpperCaseChar(c, CaseTableOf(tk));
  // A refused character returns before the clearing below, so a letter typed in a number field
  // does not wipe its value.
  if (!TakesChar(maskChar, c)) return;
  if (form.firstKey) {
    // The first character typed replaces the old value: "12" becomes "5" when 5 is typed.
    if (f.clearOnFirstKey) {
      f.line.text.clear();
      f.line.cursor = 1;
    }
    form.firstKey = false;
  }
  if (TypeChar(f.line, c, form.insertMode)) Store(f);
}

// The moving and editing keys; true when the key ends the form.
bool Command(Toolkit& tk, InputForm& form, KeyCode key) {
  FormField& f = Current(form);
  switch (key) {
    case KeyEsc: return form.escapeAllowed;
    case KeyEnter:
    case KeyTab:
    // ENTER arrives here only when it is not the form's accept key, which HandleKey takes first.
    case KeyCtrlRight: MoveTo(tk, form, f.next); break;
    case KeyShiftTab:
    case KeyCtrlLeft: MoveTo(tk, form, f.previous); break;
    case KeyUp: MoveTo(tk, form, f.up); break;
    case KeyDown: MoveTo(tk, form, f.down); break;
    case KeyIns:
      form.insertMode = !form.insertMode;
      if (form.insertMode) {
        CursorFullBlock(tk);
      } else {
        CursorUnderline(tk);
      }
      break;
    default:
      if (EditLine(f.line, key) == LineEdit::changed) Store(f);
      break;
  }
  return false;
}

// Handles one key; true when the form has ended.
bool HandleKey(Toolkit& tk, InputForm& form, KeyCode& lastKey) {
  const int startField = form.current;
  KeyCode key = ReadKey(tk);
  // A typed character is text and ends no form, whatever its code; one of 128 or above (a box
  // or accented character) passes no hook either.
  const bool typedText = IsTypedText(key);
  if (!(typedText && key >= 128) && form.keyHook) {
    // The hook may change key and field: a new field number asks for a move, and a new key is
    // handled in place of the one read. Whether it counts as text was settled before the hook.
    int field = form.current;
    const HookAction action = form.keyHook(form, key, field);
    if (action == HookAction::reloadField) {
      Reload(Current(form));
      DrawField(tk, form, Current(form), true);
    } else if (action == HookAction::reloadAll) {
      // Loading must come before the move, because MoveTo stores the field it leaves and would
      // write the old text over a value the hook has just set. The second load picks up whatever
      // that store changed.
      for (FormField& f : form.fields) Reload(f);
      DrawAll(tk, form);
      MoveTo(tk, form, field);
      for (FormField& f : form.fields) Reload(f);
      DrawAll(tk, form);
    }
    if (field != form.current) MoveTo(tk, form, field);
  }

  bool ended = false;
  if (key == form.acceptKey && !typedText) {
    // MoveTo checks a field as it is left, so accepting needs to check just the one being edited.
    if (Validate(Current(form))) {
      Store(Current(form));
      ended = true;
    }
  } else if (!typedText) {
    ended = Command(tk, form, key);
  }
  // Fetched only now, since the hook or a command may have changed the current field.
  FormField& f = Current(form);
  if (!ended && typedText) EnterChar(tk, form, f, static_cast<char>(key));

  DrawField(tk, form, f, true);
  PlaceCursor(tk, f);
  const bool fieldChanged = form.current != startField;
  // A key that stays in the field, even a cursor key, ends the state in which typing replaces the
  // whole value.
  form.firstKey = fieldChanged;
  const int length = static_cast<int>(f.line.text.size());
  // Advances when the text fills the field and the cursor stands on its last position. A key that
  // has already changed the field must not move on a second time.
  if (!ended && !fieldChanged && key >= 32 && key <= 126 && f.autoAdvance && length >= f.line.capacity &&
      f.line.cursor == f.line.capacity) {
    if (MoveTo(tk, form, f.next)) {
      FormField& next = Current(form);
      DrawField(tk, form, next, true);
      PlaceCursor(tk, next);
    }
  }
  // This is the key as the hook left it, and Run returns it.
  lastKey = key;
  return ended;
}

}  // namespace

FormField& InputForm::Field(int field) { return fields[static_cast<std::size_t>(field - 1)]; }
const FormField& InputForm::Field(int field) const { return fields[static_cast<std::size_t>(field - 1)]; }

FormAbort::FormAbort(int abEndNumber)
    : std::runtime_error("ZRIO AbEnd# " + names::IntToStr(abEndNumber)), number(abEndNumber) {}

InputForm CreateForm(const Toolkit& tk, int fieldCount) {
  if (fieldCount < 1 || fieldCount > maxFields) AbEnd(1);
  const ColourScheme& s = tk.scheme;
  InputForm form;
  SetFormColours(form, s.White, s.Black, s.Blue, s.Blue, s.LightGray, s.LightGray, s.Yellow, s.Red);
  form.fields.resize(static_cast<std::size_t>(fieldCount));
  for (FormField& f : form.fields) f.line = MakeLineEditor("", 1);
  return form;
}

// Neighbour numbers are not checked here; MoveTo stays in the field when one lies outside the
// form.
void PlaceField(InputForm& form, int field, const FieldPlace& place) {
  FormField& f = CheckedField(form, field);
  if (place.column < 1 || place.column > platform::screenColumns || place.row < 1 || place.row > platform::screenRows) {
    AbEnd(6);
  }
  f.up = place.up, f.down = place.down, f.previous = place.previous, f.next = place.next;
  f.column = place.column, f.row = place.row;
}

void PlaceInCircle(InputForm& form, int field, int column, int row) {
  const int count = form.FieldCount();
  // The ends are joined: of three fields, the first has 3 before it and 2 after it, and the third
  // leads back to 1. A single field is its own neighbour.
  const int before = field == 1 ? count : field - 1;
  const int after = field == count ? 1 : field + 1;
  PlaceField(form, field,
             {.column = column, .row = row, .up = before, .down = after, .previous = before, .next = after});
}

void SetFieldOptions(InputForm& form, int field, bool clearOnFirstKey, bool autoAdvance) {
  FormField& f = CheckedField(form, field);
  f.clearOnFirstKey = clearOnFirstKey;
  f.autoAdvance = autoAdvance;
}

void BindTextFieldTo(InputForm& form, int field, std::function<std::string()> load,
                     std::function<void(const std::string&)> store, std::string_view mask) {
  FormField& f = CheckedField(form, field);
  f.kind = FormFieldKind::text;
  f.load = std::move(load);
  f.store = std::move(store);
  f.mask = mask.empty() ? std::string("*") : std::string(mask.substr(0, maxFieldText));
  // The mask has one character for each position, so its length sets the editor's width. The new
  // editor is empty, so Reload must follow.
  f.line = MakeLineEditor("", static_cast<int>(f.mask.size()));
  Reload(f);
}

void BindTextField(InputForm& form, int field, std::string& variable, std::string_view mask) {
  // Both functions hold a reference, so the variable must outlive the form.
  BindTextFieldTo(
      form, field, [&variable] { return variable; }, [&variable](const std::string& text) { variable = text; },
      mask);
}

void BindYesNoField(InputForm& form, int field, bool& variable) {
  FormField& f = CheckedField(form, field);
  f.kind = FormFieldKind::yesNo;
  f.load = [&variable] { return std::string(variable ? "Y" : "N"); };
  f.store = [&variable](const std::string& text) { variable = text == "Y"; };
  // This mask turns a typed "y" into "Y", the one text that is stored as true.
  f.mask = "!";
  f.line = MakeLineEditor("", 1);
  Reload(f);
}

void SetFieldPrompt(InputForm& form, int field, int column, int row, std::string_view text) {
  FormField& f = CheckedField(form, field, 8);
  // Column 0 is allowed, unlike for a field, because ShowPrompt takes it as a request to centre.
  if (column < 0 || column > platform::screenColumns || row < 1 || row > platform::screenRows) AbEnd(9);
  f.prompt = std::string(text.substr(0, maxFieldText));
  f.promptColumn = column;
  f.promptRow = row;
}

void SetFormColours(InputForm& form, Colour activeText, Colour activePad, Colour activeBg, Colour inactiveText,
                    Colour inactivePad, Colour inactiveBg, Colour promptFg, Colour promptBg) {
  form.activeText = activeText, form.activePad = activePad, form.activeBg = activeBg;
  form.inactiveText = inactiveText, form.inactivePad = inactivePad, form.inactiveBg = inactiveBg;
  form.promptFg = promptFg, form.promptBg = promptBg;
}

void DrawForm(Toolkit& tk, InputForm& form) {
  DrawAll(tk, form);
  form.drawn = true;
}

KeyCode InputForm::Run(Toolkit& tk, int startField) {
  InputForm& form = *this;
  if (!form.drawn) DrawForm(tk, form);
  // A start number outside the form leaves the current field as it was, so a second run can go on
  // where the last one stopped.
  if (startField >= 1 && startField <= form.FieldCount() && startField != form.current) {
    FormField& old = Current(form);
    DrawField(tk, form, old, false);
    HidePrompt(tk, old);  // a prompt left standing by the last run
    form.current = startField;
  }
  FormField& f = Current(form);
  DrawField(tk, form, f, true);
  ShowPrompt(tk, form, f);
  PlaceCursor(tk, f);
  // Set on each run, so the first character typed can replace the value even in a field visited
  // before.
  form.firstKey = true;
  CursorUnderline(tk);
  KeyCode lastKey = 0;
  while (!HandleKey(tk, form, lastKey)) {
  }
  return lastKey;
}

// Skips the mask and the clearing on the first key. The character is stored, but the field is not
// redrawn.
void InsertFieldChar(InputForm& form, int field, char ch) {
  FormField& f = CheckedField(form, field);
  if (TypeChar(f.line, ch, form.insertMode)) Store(f);
}

void ReloadField(InputForm& form, int field) { Reload(CheckedField(form, field)); }

}  // namespace quillet::tui
