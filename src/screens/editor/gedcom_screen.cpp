/*
 * Asks for a family-tree file and replaces the tafel's surname lines with those made from it.
 * GedcomScreen::Run gets the name and hands it to GedcomTakeOver::Run, which checks the file, asks
 * about living people, reads the tree with a running count, asks before replacing existing lines
 * and only then writes to the tafel. Every refusal or failure comes before that write, so a false
 * result means the tafel was not touched. Neither method marks the tafel as changed; the caller
 * learns of the replacement from the result.
 */
#include "screens/editor/gedcom_screen.h"

#include <optional>
#include <string>
#include <vector>

#include "gedcom/family_tree.h"
#include "gedcom/tafel_from_tree.h"
#include "names/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tui/file_name_field.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::editor {
namespace {

using tui::FileName;

constexpr int kTextWidth = 76;  // a box's lines run from column 3 to 78

// Text cut into lines of a box's width at blanks.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > kTextWidth) {
    // The search starts at index 76, so a blank just past a full line still counts and all 76
    // characters stay. The blank at the cut is dropped; a run without a usable blank is cut hard
    // at 76 and loses nothing.
    std::size_t cut = rest.rfind(' ', kTextWidth);
    if (cut == std::string::npos || cut == 0) cut = kTextWidth;
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
  }
  lines.push_back(rest);
  return lines;
}

// "Reading TREE.GED... 8192 people" over the legend rows while the file is read.
class ReadingPanel : public gedcom::GedcomProgress {
 public:
  explicit ReadingPanel(tui::Toolkit& tk) : tk_(tk) {}

  void ReadingStarted(const std::string& fileName) override {
    const auto& c = tk_.scheme;
    window_.emplace(tk_, 1, 24, 80, 25, c.Yellow, c.Black, tui::kFrameBlank);
    // Escaping can lengthen the name, so it comes before the shortening to 50.
    text_ = "Reading " + names::ShortenFromLeft(platform::EscapeControlBytes(fileName), 50) + "... ";
    Show(0);
  }
  void PeopleRead(int people) override { Show(people); }

 private:
  void Show(int people) {
    const auto& c = tk_.scheme;
    // The text is centred and shifts as the number gains digits, so the row is cleared before each
    // count.
    tui::ClearArea(tk_, 1, 25, 80, 25, c.Yellow, c.Black);
    tui::WriteCentred(tk_, 25, c.Yellow, c.Black, text_ + names::IntToStr(people) + " people");
    tui::ShowScreen(tk_);
  }
  tui::Toolkit& tk_;
  std::string text_;
  std::optional<tui::ScopedWindow> window_;  // over the legend rows while the file is read
};

void DrawGedcomScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("GEDCOM Screen"), "",
                       "F1=File Directory Window    ESC=Exit to TT Edit Screen");
  // The two empty strings leave rows 5 and 6 free for the file name field and the message refusing
  // a name.
  const char* const kText[] = {
      "Type the name of the GEDCOM file to make the surname lines from and press ENTER",
      "",
      "",
      "A GEDCOM file is what a family-tree program (webtrees, Gramps and the others)",
      "exports.  One surname line is made for every surname of its people, with the",
      "earliest and latest birth year (else christening or baptism) and their places.",
      " - The surname lines of this tafel are replaced; a surname it had keeps its",
      "   interest marks.  Header lines it lacks come from the file's submitter.",
      " - Living people (no death, burial or cremation, and no event of theirs 100",
      "   years old) are left out unless you take them in.",
      " - Long places lose their middle parts so that a line fits in 80 columns.",
      " - When there are more surnames than a tafel holds, those borne by the most",
      "   people are kept.",
  };
  int row = 4;
  for (const char* line : kText) tui::WriteAt(tk, 2, row++, c.LightGray, c.Blue, line);
}

// The file name on row 5 until it names a plain file; F1 opens the directory window on *.GED.
// False on Esc.
bool AskGedcomFileName(tui::Toolkit& tk, FileName& name) {
  // The old refusal is cleared before the test, so it is gone when the name is accepted as well.
  const auto accept = [](tui::Toolkit& t, std::string& typed) {
    tui::ClearArea(t, 26, 6, 80, 6, t.scheme.LightGray, t.scheme.Blue);  // the last refusal goes
    if (platform::IsPlainFile(typed)) return true;
    tui::ShowFileNameProblem(t, 6, typed, platform::IsDirectory(typed) ? " is a folder." : " does not exist.");
    return false;
  };
  const tui::FileNameField field{.column = 2, .row = 5, .mask = "*.GED", .accept = accept, .showTakenName = false};
  return field.Run(tk, name);
}

}  // namespace

bool GedcomTakeOver::Run(tui::Toolkit& tk) const {
  // A file that is no family tree is refused before the question about living people.
  if (const gedcom::TreeFileReading check = gedcom::CheckFamilyTreeFile(fileName); !check.ok) {
    tui::MakeErrorBox(tk, check.notGedcom ? " Not a GEDCOM File " : " Error! ", Wrapped(check.message)).Run(tk);
    return false;
  }
  const bool includeLiving = tui::AskOnLegendRows(tk, "Living people are usually left out of a published tafel.",
                                               "Take living people in too? (Y/N)") == 'Y';
  // Taken once, so that reading the tree and filling the tafel work from the same date even if
  // midnight passes between them.
  const platform::LocalTime today = platform::CurrentLocalTime();
  gedcom::TreeFileReading reading;
  {
    // The block ends the panel, and with it the window over the legend rows, before an error box
    // or the next question appears.
    ReadingPanel panel(tk);
    reading = gedcom::ReadFamilyTreeFile(fileName, includeLiving, today, panel);
  }
  // A file that passed the first check can still fail in the full reading, so the result is tested
  // again.
  if (!reading.ok) {
    tui::MakeErrorBox(tk, reading.notGedcom ? " Not a GEDCOM File " : " Error! ", Wrapped(reading.message)).Run(tk);
    return false;
  }
  // A tafel without surname lines has nothing to lose and skips the question; any answer but Y
  // leaves the lines as they are.
  if (tafel.SurnameCount() > 0 &&
      tui::AskOnLegendRows(tk, "This tafel has " + names::IntToStr(tafel.SurnameCount()) + " surname lines.",
                  "Replace them with those of the GEDCOM file? (Y/N)") != 'Y') {
    return false;
  }
  const gedcom::TreeFigures figures = gedcom::PutTreeIntoTafel(tafel, reading.tree, true, options, coding, today);
  // "GEDCOM file: " takes 13 of the 76 positions, which leaves 63 for the name.
  std::vector<std::string> lines = {"GEDCOM file: " +
                                    names::ShortenFromLeft(platform::EscapeControlBytes(fileName), kTextWidth - 13)};
  for (const std::string& line : gedcom::FigureLines(figures)) lines.push_back(line.substr(0, kTextWidth));
  tui::MessageBox box = tui::MakeHelpBox(tk, " Surname Lines Made from GEDCOM ", lines, 7);
  box.Run(tk);
  return true;
}

GedcomOutcome GedcomScreen::Run(tui::Toolkit& tk) const {
  const tui::ScopedSnapshot editScreen(tk);
  DrawGedcomScreen(tk);
  tui::CursorUnderline(tk);
  GedcomOutcome outcome{.fileName = offered};
  const bool chosen = AskGedcomFileName(tk, outcome.fileName);
  tui::CursorHidden(tk);
  // Esc in the name field skips the take-over and leaves replaced false. The name goes back to the
  // caller either way, so it can be offered again after a refusal.
  outcome.replaced = chosen && GedcomTakeOver{tafel, options, coding, std::string(outcome.fileName.str())}.Run(tk);
  return outcome;
}

}  // namespace quillet::editor
