/*
 * Asks for a file name in a one-field form and holds helpers for the rules that judge it. Run
 * builds a form on the caller's name, lets the user type or pick one, then hands a copy to accept,
 * and starts over until accept returns true or Esc is pressed. The form edits the name itself, so
 * after Esc it keeps what was typed.
 */
#include "tui/file_name_field.h"

#include "platform/files.h"
#include "tui/directory_window.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "names/text.h"

namespace quillet::tui {
namespace {

// The one-field form bound to name; F1 and AltH open the directory window.
InputForm NameForm(Toolkit& tk, const FileNameField& field, FileName& name) {
  const auto& c = tk.scheme;
  InputForm form = CreateForm(tk, 1);
  PlaceField(form, 1, {.column = field.column, .row = field.row});
  BindTextField(form, 1, name, std::string(50, '*'));
  SetFieldOptions(form, 1, true, false);
  SetFormColours(form, c.fieldFg, c.fieldPadFg, c.fieldBg, c.fieldFg, c.fieldPadFg, c.fieldBg, c.alertFg, c.alertBg);
  form.acceptKey = KeyEnter;
  // The hook holds references to the name and the field, so both must outlive the form.
  form.keyHook = [&tk, &name, &field](InputForm&, KeyCode& key, int&) {
    if (key != KeyF1 && key != KeyAltH) return HookAction::none;
    const DirectoryWindowResult picked = OpenDirectoryWindow(tk, field.mask);
    if (!picked.result.empty()) name = picked.result;
    return HookAction::reloadAll;  // the picked name is shown; ENTER takes it
  };
  DrawForm(tk, form);
  return form;
}

}  // namespace

void FileNameField::Draw(Toolkit& tk, std::string_view name) const {
  FileName shown(name);
  NameForm(tk, *this, shown);
}

bool FileNameField::Run(Toolkit& tk, FileName& name) const {
  for (;;) {
    // The field starts afresh from the (possibly changed) name each time round.
    InputForm form = NameForm(tk, *this, name);
    if (form.Run(tk, 1) == KeyEsc) return false;
    // accept is promised a name that is not empty, so ENTER on an empty field just asks again.
    if (name.empty()) continue;
    bool taken = false;
    {
      // What the rules made of the name stands also when their question is never answered.
      std::string checked(name.str());
      // The destructor copies checked back even when accept throws. It runs at the end of this
      // block, so name is up to date before Draw reads it.
      struct Keep {
        FileName& name;
        const std::string& checked;
        ~Keep() { name = checked; }
      } keep{name, checked};
      taken = accept(tk, checked);
    }
    if (taken && showTakenName) Draw(tk, name.str());
    if (taken) return true;
  }
}

std::string_view NameWithoutFolders(std::string_view name) {
  const auto cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// Dots in folder names do not count: "v1.2/tree" has no extension, but "tree." has.
bool HasExtension(std::string_view name) { return NameWithoutFolders(name).find('.') != std::string_view::npos; }

KeyCode ShowFileNameBox(Toolkit& tk, std::string_view title, std::string_view name, const std::string& problem,
                        std::string_view second, bool footer) {
  const int room = 77 - static_cast<int>(problem.size());  // the text runs from column 3 to 79
  MessageBox box =
      MakeErrorBox(tk, std::string(title), {names::ShortenFromLeft(name, room) + problem, std::string(second)});
  box.bottom = 15;
  box.firstLineRow = 12;
  if (!footer) box.footer.clear();
  const KeyCode key = box.Run(tk);
  CursorUnderline(tk);
  return key;
}

void ShowFileNameProblem(Toolkit& tk, int row, std::string_view name, std::string_view problem) {
  const ColourScheme& c = tk.scheme;
  constexpr int kColumn = 26;
  ClearArea(tk, kColumn - 1, row, 80, row, c.LightGray, c.Blue);
  // Columns 26 to 79 are 54 positions, so a problem text of 14 characters leaves 40 for the name.
  const int room = 80 - kColumn - static_cast<int>(problem.size());  // up to column 79
  WriteAt(tk, kColumn, row, c.LightRed, c.Blue, names::ShortenFromLeft(name, room) + std::string(problem));
}

void AddExtensionUnlessAFile(std::string& name, std::string_view extension) {
  // A file that exists without an extension keeps its bare name, so it can still be chosen.
  if (HasExtension(name) || platform::IsPlainFile(name)) return;
  name = (name + std::string(extension)).substr(0, kFileNameCapacity);
}

}  // namespace quillet::tui
