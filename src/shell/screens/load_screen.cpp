#include "shell/screens/load_screen.h"

#include <string>

#include "names/text.h"
#include "platform/files.h"
#include "tui/directory_window.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::shell {
namespace {

constexpr std::size_t kNameCapacity = 255;
constexpr int kMessageColumn = 26;

const char* const kExplanation[] = {
    " - Empty header lines are added for fields that were not already inside",
    "   the tafel.  When saving a tafel, unused header lines are removed.",
    " - Excess header lines (if any) are not imported.",
    " - All soundex codes are validated.",
    " - The surname lines are sorted by the first listed surname.",
    " - The surname counter line (the Z line) is updated.",
    " - The date line (the W line) is updated.",
};

// The last part of a path: the dot tests look at the file's own name, not at its folders.
std::string NamePart(const std::string& name) {
  const auto cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

void DrawLoadScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Load Screen"), "", "F1=File Directory Window    ESC=Exit to Main Menu");
  tui::WriteAt(tk, 2, 5, c.LightGray, c.Blue, "Type the name of the tiny tafel file to edit and press ENTER");
  tui::WriteAt(tk, 2, 7, c.LightGray, c.Blue, "(TT extension assumed)");
  tui::WriteAt(tk, 2, 9, c.LightGray, c.Blue, "When a Tiny Tafel is loaded, the following happens:");
  for (int i = 0; i < 7; ++i) tui::WriteAt(tk, 2, 11 + i, c.LightGray, c.Blue, kExplanation[i]);
}

// The one-field form on row 6, bound to the name; F1 and AltH open the directory window.
tui::InputForm NameForm(tui::Toolkit& tk, std::string& name) {
  const auto& c = tk.scheme;
  tui::InputForm form = tui::CreateForm(tk, 1);
  tui::PlaceField(form, 1, 1, 1, 1, 1, 2, 6);
  tui::BindTextFieldTo(
      form, 1, [&name] { return name; }, [&name](const std::string& text) { name = text.substr(0, kNameCapacity); },
      std::string(50, '*'));
  tui::SetFieldOptions(form, 1, true, false);
  tui::SetFormColours(form, c.fieldFg, c.fieldPadFg, c.fieldBg, c.fieldFg, c.fieldPadFg, c.fieldBg, c.alertFg,
                      c.alertBg);
  form.acceptKey = tui::KeyEnter;
  form.keyHook = [&tk, &name](tui::InputForm&, tui::KeyCode& key, int&) {
    if (key != tui::KeyF1 && key != tui::KeyAltH) return tui::HookAction::none;
    const tui::DirectoryWindowResult picked = tui::OpenDirectoryWindow(tk, "*.TT");
    if (!picked.result.empty()) name = picked.result.substr(0, kNameCapacity);
    return tui::HookAction::reloadAll;  // show the picked name; Enter confirms it
  };
  tui::DrawForm(tk, form);
  return form;
}

// A two-line message at column 26 of rows 7 and 8, the first line a name followed by what is
// wrong with it; returns the key that answers it. A name too long for the row is shortened from
// the left, so that its end and the whole message show.
tui::KeyCode AskOnRows7And8(tui::Toolkit& tk, const std::string& name, const std::string& problem,
                            const std::string& second) {
  const auto& c = tk.scheme;
  const int room = 80 - kMessageColumn - static_cast<int>(problem.size());  // up to column 79
  tui::WriteAt(tk, kMessageColumn, 7, c.LightRed, c.Blue, names::ShortenFromLeft(name, room) + problem);
  tui::WriteAt(tk, kMessageColumn, 8, c.LightRed, c.Blue, second);
  const tui::KeyCode key = tui::ReadKey(tk);
  tui::ClearArea(tk, kMessageColumn, 7, 79, 8, c.LightGray, c.Blue);
  return key;
}

// The box for a name that cannot be a file's, over rows 10 to 15 as on the matching screen.
void ShowNotAFilename(tui::Toolkit& tk, const std::string& name, const std::string& problem, const char* second) {
  const int room = 77 - static_cast<int>(problem.size());  // the text runs from column 3 to 79
  tui::MessageBox box = tui::MakeErrorBox(tk, " That's not a Filename! ", {names::ShortenFromLeft(name, room) + problem, second});
  box.bottom = 15;
  box.firstLineRow = 12;
  tui::ShowMessageBox(tk, box);
}

// The folder a new file would go into, when the name has one and it is not there.
bool FolderIsMissing(const std::string& name) {
  const auto cut = name.find_last_of("/\\");
  if (cut == std::string::npos) return false;
  return !platform::IsDirectory(cut == 0 ? name.substr(0, 1) : name.substr(0, cut));
}

// A family-tree file: its name ends in ".GED", in any letter case.
bool IsGedcomName(const std::string& name) {
  const std::string part = NamePart(name);
  return part.size() > 4 && names::UpperCase(part.substr(part.size() - 4), names::CaseTable{}) == ".GED";
}

// A GEDCOM file typed: the tafel of the same name with ".TT" is made from it, when the user
// agrees (an existing one keeps its header lines).
bool AcceptGedcomName(InteractiveSession& s) {
  RunFlags& flags = s.Flags();
  std::string& name = flags.tafelFileName;
  const std::string tafelName = name.substr(0, name.size() - 4) + ".TT";
  const std::string question = "Make " + names::ShortenFromLeft(tafelName, 30) + " from it? (Y/N)";
  if (tui::UpperKey(AskOnRows7And8(s.tk, name, " is a GEDCOM file.", question)) != 'Y') return false;
  flags.gedcomFileName = name;
  name = tafelName;
  flags.createNewTafel = !platform::IsPlainFile(name);
  return true;
}

// Whether the typed name can be taken; may change it (".TT" added, emptied for a folder).
bool AcceptName(InteractiveSession& s) {
  RunFlags& flags = s.Flags();
  std::string& name = flags.tafelFileName;
  if (name.empty()) return false;
  // Such a file could not be named again: on the command line it is a wildcard.
  if (platform::HasWildcard(name)) {
    ShowNotAFilename(s.tk, name, " holds a * or a ?!", "A file name must not hold them: type another name.");
    return false;
  }
  if (platform::IsDirectory(name) && NamePart(name).find('.') != std::string::npos) {
    const std::string folder = name;
    name.clear();
    AskOnRows7And8(s.tk, folder, " is the name of a subdirectory.", "You must chose a different name.  Press any key.");
    return false;
  }
  if (IsGedcomName(name) && platform::IsPlainFile(name)) return AcceptGedcomName(s);
  if (NamePart(name).find('.') == std::string::npos && !platform::IsPlainFile(name))
    name = (name + ".TT").substr(0, kNameCapacity);
  if (NamePart(name) == ".TT") return false;
  if (platform::IsPlainFile(name)) return true;
  if (FolderIsMissing(name)) {
    AskOnRows7And8(s.tk, name, " is in a folder that does not exist.", "You must choose a different name.  Press any key.");
    return false;
  }
  const tui::KeyCode answer = AskOnRows7And8(s.tk, name, " does not exist.", "Create it? (Y/N)");
  if (tui::UpperKey(answer) != 'Y') return false;
  flags.createNewTafel = true;
  return true;
}

}  // namespace

void RunLoadScreen(InteractiveSession& s) {
  tui::Toolkit& tk = s.tk;
  RunFlags& flags = s.Flags();
  DrawLoadScreen(tk);
  flags.createNewTafel = false;
  if (!flags.tafelGiven) flags.tafelFileName = s.Options().lastTafelFile.str();
  if (!flags.tafelGiven) {
    for (;;) {
      // The field starts afresh from the (possibly changed) name each time round.
      tui::InputForm form = NameForm(tk, flags.tafelFileName);
      if (tui::RunForm(tk, form, 1) == tui::KeyEsc) {
        flags.tafelFileName.clear();
        return;
      }
      if (AcceptName(s)) break;
    }
  } else {
    NameForm(tk, flags.tafelFileName);  // drawn, and the command line's name taken at once
    // A family-tree file named on the command line: the same offer as for a typed one (declined,
    // the file is opened as it is).
    if (IsGedcomName(flags.tafelFileName) && platform::IsPlainFile(flags.tafelFileName)) AcceptGedcomName(s);
  }
  if (!flags.tafelFileName.empty()) s.Options().lastTafelFile = flags.tafelFileName;
  flags.tafelGiven = false;
}

}  // namespace quillet::shell
