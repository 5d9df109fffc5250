#include "tui/form.h"

#include <algorithm>

#include "names/text.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

constexpr int maxFields = 42;
constexpr std::size_t maxFieldText = 80;

[[noreturn]] void AbEnd(Toolkit& tk, int number) {
  WriteAt(tk, 1, 12, 15, 0, "ZRIO AbEnd# " + names::IntToStr(number));
  ShowScreen(tk);
  throw FormAbort(number);
}

InputForm& FormOf(Toolkit& tk, int noFormNumber = 3) {
  if (!tk.form) AbEnd(tk, noFormNumber);
  return *tk.form;
}

FormField& Field(Toolkit& tk, int field, int noFormNumber = 3, int badFieldNumber = 4) {
  InputForm& form = FormOf(tk, noFormNumber);
  if (field < 1 || field > static_cast<int>(form.fields.size())) AbEnd(tk, badFieldNumber);
  return form.fields[static_cast<std::size_t>(field - 1)];
}

int Length(const FormField& f) { return static_cast<int>(f.text.size()); }

void CursorToEnd(FormField& f) { f.cursor = std::clamp(Length(f) + 1, 1, f.capacity); }

void Reload(FormField& f) {
  if (f.load) f.text = f.load();  // whole: a longer value keeps its hidden rest
  CursorToEnd(f);
}

void Store(FormField& f) {
  if (!f.store) return;
  f.store(f.text);
}

bool Validate(FormField& f) {
  if (f.kind == FormFieldKind::text) return true;
  if (f.text.empty()) {
    Store(f);  // an emptied yes/no field is No
    return true;
  }
  if (f.text == " ") {
    f.text = "Y";
    Store(f);
  }
  return f.text == "Y" || f.text == "N";
}

void DrawField(Toolkit& tk, const InputForm& form, const FormField& f, bool active) {
  std::string shown = f.text.substr(0, static_cast<std::size_t>(f.capacity));
  const int filled = static_cast<int>(shown.size());
  shown.resize(static_cast<std::size_t>(f.capacity), static_cast<char>(form.padChar));
  const Colour text = active ? form.activeText : form.inactiveText;
  const Colour bg = active ? form.activeBg : form.inactiveBg;
  const Colour pad = active ? form.activePad : form.inactivePad;
  WriteAt(tk, f.column, f.row, text, bg, shown);
  if (filled < f.capacity) WriteAttrOnly(tk, f.column + filled, f.row, MakeAttr(pad, bg), f.capacity - filled);
}

void PlaceCursor(Toolkit& tk, const FormField& f) { GotoXY(tk, f.column + f.cursor - 1, f.row); }

void ShowPrompt(Toolkit& tk, const InputForm& form, FormField& f) {
  if (f.prompt.empty() || f.promptShown) return;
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
  int index = std::max(platform::ScreenBuffer::Index(f.promptColumn, f.promptRow), 0);
  for (const platform::Cell& cell : f.promptSaved) tk.screen.cells[index++] = cell;
  f.promptShown = false;
}

// Leaves the current field for another; refused (false) while the current one does not validate.
bool MoveTo(Toolkit& tk, InputForm& form, int target) {
  FormField& from = form.fields[static_cast<std::size_t>(form.current - 1)];
  if (!Validate(from)) return false;
  Store(from);
  DrawField(tk, form, from, false);
  HidePrompt(tk, from);
  // A neighbour number outside the form keeps the user in the field.
  if (target >= 1 && target <= static_cast<int>(form.fields.size())) form.current = target;
  FormField& to = form.fields[static_cast<std::size_t>(form.current - 1)];
  ShowPrompt(tk, form, to);
  PlaceCursor(tk, to);
  return true;
}

void DrawAll(Toolkit& tk, const InputForm& form) {
  for (const FormField& f : form.fields) DrawField(tk, form, f, false);
}

bool TakesChar(char mask, char c) {
  if (mask != '#') return true;
  return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e';
}

// Puts c at the cursor by the insert mode and moves the cursor right; the text never grows
// beyond the field's capacity.
void PutChar(const InputForm& form, FormField& f, char c) {
  const std::size_t at = static_cast<std::size_t>(f.cursor - 1);
  if (form.insertMode) {
    if (Length(f) >= f.capacity) return;
    f.text.insert(at, 1, c);
  } else if (f.cursor <= Length(f)) {
    f.text[at] = c;
  } else {
    f.text.push_back(c);
  }
  if (f.cursor < f.capacity) ++f.cursor;
  Store(f);
}

void EnterChar(Toolkit& tk, InputForm& form, FormField& f, char c) {
  const char maskChar = f.mask[static_cast<std::size_t>(f.cursor - 1)];
  if (maskChar == '!') c = names::UpperCaseChar(c, tk.caseTable);
  if (!TakesChar(maskChar, c)) return;
  if (form.firstKey) {
    if (f.clearOnFirstKey) {
      f.text.clear();
      f.cursor = 1;
    }
    form.firstKey = false;
  }
  PutChar(form, f, c);
}

// The editing and moving keys; true when the key ends the form.
bool Command(Toolkit& tk, InputForm& form, KeyCode key) {
  FormField& f = form.fields[static_cast<std::size_t>(form.current - 1)];
  switch (key) {
    case KeyEsc: return form.escapeAllowed;
    case KeyEnter:
    case KeyTab:
    case KeyCtrlRight: MoveTo(tk, form, f.next); break;
    case KeyShiftTab:
    case KeyCtrlLeft: MoveTo(tk, form, f.previous); break;
    case KeyUp: MoveTo(tk, form, f.up); break;
    case KeyDown: MoveTo(tk, form, f.down); break;
    case KeyLeft:
      if (f.cursor > 1) --f.cursor;
      break;
    case KeyRight:
      if (f.cursor <= Length(f) && f.cursor < f.capacity) ++f.cursor;
      break;
    case KeyHome: f.cursor = 1; break;
    case KeyEnd: CursorToEnd(f); break;
    case KeyBackspace:
      if (f.cursor > 1) {
        --f.cursor;
        if (f.cursor <= Length(f)) f.text.erase(static_cast<std::size_t>(f.cursor - 1), 1);
        Store(f);
      }
      break;
    case KeyDel:
      if (f.cursor <= Length(f)) {
        f.text.erase(static_cast<std::size_t>(f.cursor - 1), 1);
        Store(f);
      }
      break;
    case KeyAltD:
      f.text.clear();
      f.cursor = 1;
      Store(f);
      break;
    case KeyIns:
      form.insertMode = !form.insertMode;
      if (form.insertMode) {
        CursorFullBlock(tk);
      } else {
        CursorUnderline(tk);
      }
      break;
    default: break;
  }
  return false;
}

// Handles one key; true when the form has ended.
bool HandleKey(Toolkit& tk, InputForm& form) {
  const int startField = form.current;
  KeyCode key = ReadKey(tk);
  const bool typedHigh = tk.highCharTyped && key >= 128;
  if (!typedHigh && form.keyHook) {
    int field = form.current;
    int action = 0;
    form.keyHook(key, field, action);
    if (!tk.form) return true;  // the hook released the form: nothing is left to run
    if (action == 1) {
      Reload(form.fields[static_cast<std::size_t>(form.current - 1)]);
    } else if (action == 3) {
      for (FormField& f : form.fields) Reload(f);
      DrawAll(tk, form);
      MoveTo(tk, form, field);
      for (FormField& f : form.fields) Reload(f);
      DrawAll(tk, form);
    }
    if (field != form.current) MoveTo(tk, form, field);
  }

  bool ended = false;
  FormField* f = &form.fields[static_cast<std::size_t>(form.current - 1)];
  if (key == form.acceptKey) {
    if (Validate(*f)) {
      Store(*f);
      ended = true;
    }
  } else if (!typedHigh) {
    ended = Command(tk, form, key);
  }
  f = &form.fields[static_cast<std::size_t>(form.current - 1)];
  const bool isChar = key >= 32 && (key < 128 || typedHigh);
  if (!ended && isChar) EnterChar(tk, form, *f, static_cast<char>(key));

  DrawField(tk, form, *f, true);
  PlaceCursor(tk, *f);
  const bool fieldChanged = form.current != startField;
  form.firstKey = fieldChanged;
  if (!ended && !fieldChanged && key >= 32 && key <= 126 && f->autoAdvance && Length(*f) >= f->capacity &&
      f->cursor == f->capacity) {
    if (MoveTo(tk, form, f->next)) {
      FormField& next = form.fields[static_cast<std::size_t>(form.current - 1)];
      DrawField(tk, form, next, true);
      PlaceCursor(tk, next);
    }
  }
  tk.lastFormKey = key;
  return ended;
}

}  // namespace

FormAbort::FormAbort(int abEndNumber)
    : std::runtime_error("ZRIO AbEnd# " + names::IntToStr(abEndNumber)), number(abEndNumber) {}

void CreateForm(Toolkit& tk, int fieldCount) {
  if (fieldCount < 1 || fieldCount > maxFields) AbEnd(tk, 1);
  tk.form = std::make_unique<InputForm>();
  tk.form->fields.resize(static_cast<std::size_t>(fieldCount));
}

void PlaceField(Toolkit& tk, int field, int up, int down, int previous, int next, int column, int row) {
  FormField& f = Field(tk, field);
  if (column < 1 || column > platform::screenColumns || row < 1 || row > platform::screenRows) AbEnd(tk, 6);
  f.up = up, f.down = down, f.previous = previous, f.next = next;
  f.column = column, f.row = row;
}

void SetFieldOptions(Toolkit& tk, int field, bool clearOnFirstKey, bool autoAdvance) {
  FormField& f = Field(tk, field);
  f.clearOnFirstKey = clearOnFirstKey;
  f.autoAdvance = autoAdvance;
}

void BindTextFieldTo(Toolkit& tk, int field, std::function<std::string()> load,
                     std::function<void(const std::string&)> store, std::string_view mask) {
  FormField& f = Field(tk, field);
  f.kind = FormFieldKind::text;
  f.load = std::move(load);
  f.store = std::move(store);
  f.mask = mask.empty() ? std::string("*") : std::string(mask.substr(0, maxFieldText));
  f.capacity = static_cast<int>(f.mask.size());
  Reload(f);
}

void BindTextField(Toolkit& tk, int field, std::string& variable, std::string_view mask) {
  BindTextFieldTo(
      tk, field, [&variable] { return variable; }, [&variable](const std::string& text) { variable = text; }, mask);
}

void BindYesNoField(Toolkit& tk, int field, bool& variable) {
  FormField& f = Field(tk, field);
  f.kind = FormFieldKind::yesNo;
  f.load = [&variable] { return std::string(variable ? "Y" : "N"); };
  f.store = [&variable](const std::string& text) { variable = text == "Y"; };
  f.mask = "!";
  f.capacity = 1;
  Reload(f);
}

void SetFieldPrompt(Toolkit& tk, int field, int column, int row, std::string_view text) {
  FormField& f = Field(tk, field, 7, 8);
  if (column < 0 || column > platform::screenColumns || row < 1 || row > platform::screenRows) AbEnd(tk, 9);
  f.prompt = std::string(text.substr(0, maxFieldText));
  f.promptColumn = column;
  f.promptRow = row;
}

void SetFormColours(Toolkit& tk, Colour activeText, Colour activePad, Colour activeBg, Colour inactiveText,
                    Colour inactivePad, Colour inactiveBg, Colour promptFg, Colour promptBg) {
  InputForm& form = FormOf(tk);
  form.activeText = activeText, form.activePad = activePad, form.activeBg = activeBg;
  form.inactiveText = inactiveText, form.inactivePad = inactivePad, form.inactiveBg = inactiveBg;
  form.promptFg = promptFg, form.promptBg = promptBg;
}

void AllowEscape(Toolkit& tk, bool escapeAllowed) { FormOf(tk).escapeAllowed = escapeAllowed; }
void SetAcceptKey(Toolkit& tk, KeyCode key) { FormOf(tk).acceptKey = key; }
void SetKeyHook(Toolkit& tk, FormKeyHook hook) { FormOf(tk).keyHook = std::move(hook); }

void DrawForm(Toolkit& tk) {
  InputForm& form = FormOf(tk);
  DrawAll(tk, form);
  form.drawn = true;
}

void RunForm(Toolkit& tk, int startField) {
  InputForm& form = FormOf(tk);
  if (!form.drawn) DrawForm(tk);
  if (startField >= 1 && startField <= static_cast<int>(form.fields.size()) && startField != form.current) {
    FormField& old = form.fields[static_cast<std::size_t>(form.current - 1)];
    DrawField(tk, form, old, false);
    HidePrompt(tk, old);  // a prompt left standing by the last run
    form.current = startField;
  }
  FormField& f = form.fields[static_cast<std::size_t>(form.current - 1)];
  DrawField(tk, form, f, true);
  ShowPrompt(tk, form, f);
  PlaceCursor(tk, f);
  form.firstKey = true;
  CursorUnderline(tk);
  while (tk.form && !HandleKey(tk, *tk.form)) {
  }
}

void InsertFieldChar(Toolkit& tk, int field, char ch) {
  FormField& f = Field(tk, field);
  PutChar(*tk.form, f, ch);
}

void ReleaseForm(Toolkit& tk) {
  if (!tk.form) AbEnd(tk, 10);
  tk.form.reset();
}

int CurrentField(const Toolkit& tk) { return tk.form ? tk.form->current : 0; }

const FormField& FieldOf(const Toolkit& tk, int field) {
  return tk.form->fields.at(static_cast<std::size_t>(field - 1));
}

}  // namespace quillet::tui
