#include "screens/shell/load_screen.h"

#include <string>

#include "names/text.h"
#include "platform/files.h"
#include "tui/file_name_field.h"
#include "tui/keys.h"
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

void DrawLoadScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Load Screen"), "", "F1=File Directory Window    ESC=Exit to Main Menu");
  tui::WriteAt(tk, 2, 5, c.LightGray, c.Blue, "Type the name of the tiny tafel file to edit and press ENTER");
  tui::WriteAt(tk, 2, 7, c.LightGray, c.Blue, "(TT extension assumed)");
  tui::WriteAt(tk, 2, 9, c.LightGray, c.Blue, "When a Tiny Tafel is loaded, the following happens:");
  for (int i = 0; i < 7; ++i) tui::WriteAt(tk, 2, 11 + i, c.LightGray, c.Blue, kExplanation[i]);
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

// The folder a new file would go into, when the name has one and it is not there.
bool FolderIsMissing(const std::string& name) {
  const auto cut = name.find_last_of("/\\");
  if (cut == std::string::npos) return false;
  return !platform::IsDirectory(cut == 0 ? name.substr(0, 1) : name.substr(0, cut));
}

// A family-tree file: its name ends in ".GED", in any letter case.
bool IsGedcomName(std::string_view name) {
  const std::string_view part = tui::NameWithoutFolders(name);
  return part.size() > 4 && names::UpperCase(part.substr(part.size() - 4), names::CaseTable{}) == ".GED";
}

// A GEDCOM file named: the tafel of the same name with ".TT" is made from it, when the user
// agrees (an existing one keeps its header lines). The name becomes the tafel's.
bool AcceptGedcomName(tui::Toolkit& tk, std::string& name, LoadChoice& choice) {
  const std::string tafelName = name.substr(0, name.size() - 4) + ".TT";
  const std::string question = "Make " + names::ShortenFromLeft(tafelName, 30) + " from it? (Y/N)";
  if (tui::UpperKey(AskOnRows7And8(tk, name, " is a GEDCOM file.", question)) != 'Y') return false;
  choice.gedcomFileName = name;
  name = tafelName;
  choice.createNew = !platform::IsPlainFile(name);
  return true;
}

// Whether the typed name can be taken; may change it (".TT" added, emptied for a folder, a
// GEDCOM file's tafel) and sets in choice whether the file is to be created and from what.
bool AcceptName(tui::Toolkit& tk, std::string& name, LoadChoice& choice) {
  choice = LoadChoice{};
  // Such a file could not be named again: on the command line it is a wildcard.
  if (platform::HasWildcard(name)) {
    tui::ShowFileNameBox(tk, " That's not a Filename! ", name, " holds a * or a ?!",
                         "A file name must not hold them: type another name.");
    return false;
  }
  if (platform::IsDirectory(name) && tui::HasExtension(name)) {
    const std::string folder = name;
    name.clear();
    AskOnRows7And8(tk, folder, " is the name of a subdirectory.", "You must chose a different name.  Press any key.");
    return false;
  }
  if (IsGedcomName(name) && platform::IsPlainFile(name)) return AcceptGedcomName(tk, name, choice);
  tui::AddExtensionUnlessAFile(name, ".TT");
  if (tui::NameWithoutFolders(name) == ".TT") return false;
  if (platform::IsPlainFile(name)) return true;
  if (FolderIsMissing(name)) {
    AskOnRows7And8(tk, name, " is in a folder that does not exist.", "You must choose a different name.  Press any key.");
    return false;
  }
  const tui::KeyCode answer = AskOnRows7And8(tk, name, " does not exist.", "Create it? (Y/N)");
  if (tui::UpperKey(answer) != 'Y') return false;
  choice.createNew = true;
  return true;
}

}  // namespace

std::optional<LoadChoice> LoadScreen::Run(InteractiveSession& s) const {
  tui::Toolkit& tk = s.tk;
  DrawLoadScreen(tk);
  LoadChoice choice;
  const auto accept = [&choice](tui::Toolkit& t, std::string& name) { return AcceptName(t, name, choice); };
  const tui::FileNameField field{.column = 2, .row = 6, .mask = "*.TT", .accept = accept, .showTakenName = false};
  std::string name;
  if (given) {
    field.Draw(tk, *given);  // drawn, and the command line's name taken at once
    name = *given;
    // A family-tree file named on the command line: the same offer as for a typed one (declined,
    // the file is opened as it is).
    if (IsGedcomName(name) && platform::IsPlainFile(name)) AcceptGedcomName(tk, name, choice);
  } else {
    tui::FileName typed(s.Options().lastTafelFile.str());
    if (!field.Run(tk, typed)) return std::nullopt;
    name = typed.str();
  }
  s.Options().lastTafelFile = name;
  choice.fileName = name;
  return choice;
}

}  // namespace quillet::shell
