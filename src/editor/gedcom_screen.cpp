/*
 * Asks for a GEDCOM file and puts the surnames of its people into the open tafel. RunGedcomScreen
 * saves the screen, has a name typed or picked until it is a plain file, and passes it to
 * TakeGedcomFile, which works from a name alone and draws only windows over what is shown. The
 * file is first read into a tree of its own, so a failed reading or a refused question leaves the
 * document as it was. Both entry points return true only after the tree has gone into the tafel.
 */
#include "editor/gedcom_screen.h"

#include <string>
#include <vector>

#include "gedcom/family_tree.h"
#include "gedcom/tafel_from_tree.h"
#include "names/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tui/directory_window.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::editor {
namespace {

using FileName = names::CountedString<255>;

constexpr int kTextWidth = 76;  // a box's lines run from column 3 to 78

// A question on the legend rows; the answer key, upper-cased.
tui::KeyCode AskOnLegend(tui::Toolkit& tk, const std::string& first, const std::string& second) {
  const auto& c = tk.scheme;
  tui::OpenWindow(tk, 1, 24, 80, 25, c.alertFg, c.alertBg, tui::kFrameBlank);
  if (!first.empty()) tui::WriteCentred(tk, 24, c.alertFg, c.alertBg, first);
  tui::WriteCentred(tk, 25, c.alertFg, c.alertBg, second);
  // Callers compare the result with 'Y' alone, so Esc, Enter or a stray key counts as no.
  const tui::KeyCode key = tui::UpperKey(tui::ReadKey(tk));
  tui::CloseWindow(tk);
  return key;
}

// Text cut into lines of a box's width at blanks.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > kTextWidth) {
    // The search may land on index 76 itself: a blank there leaves a full line of 76 characters
    // before it.
    std::size_t cut = rest.rfind(' ', kTextWidth);
    // With no blank to cut at, or only a leading one, the line is cut hard at 76; a cut at 0 would
    // add an empty line.
    if (cut == std::string::npos || cut == 0) cut = kTextWidth;
    lines.push_back(rest.substr(0, cut));
    // The blank at the cut is dropped, but after a hard cut inside a word no character is lost.
    rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
  }
  lines.push_back(rest);
  return lines;
}

// "Reading TREE.GED... 8192 people" over the legend rows while the file is read.
class ReadingPanel : public gedcom::GedcomProgress {
 public:
  explicit ReadingPanel(tui::Toolkit& tk) : tk_(tk) {}
  ~ReadingPanel() override {
    // A file that cannot be opened fails before ReadingStarted is called, so there may be no
    // window to close.
    if (open_) tui::CloseWindow(tk_);
  }
  void ReadingStarted(const std::string& fileName) override {
    const auto& c = tk_.scheme;
    tui::OpenWindow(tk_, 1, 24, 80, 25, c.Yellow, c.Black, tui::kFrameBlank);
    open_ = true;
    // With the name held to 50, the fixed words bring the line to 69 columns, which leaves 11 of
    // the 80 for the count.
    text_ = "Reading " + names::ShortenFromLeft(platform::EscapeControlBytes(fileName), 50) + "... ";
    Show(0);
  }
  void PeopleRead(int people) override { Show(people); }

 private:
  void Show(int people) {
    const auto& c = tk_.scheme;
    // The line is centred afresh for each count, so the row is cleared first, or ends of a longer
    // text could remain.
    tui::ClearArea(tk_, 1, 25, 80, 25, c.Yellow, c.Black);
    tui::WriteCentred(tk_, 25, c.Yellow, c.Black, text_ + names::IntToStr(people) + " people");
    tui::ShowScreen(tk_);
  }
  tui::Toolkit& tk_;
  std::string text_;
  bool open_ = false;
};

void DrawGedcomScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("GEDCOM Screen"), "",
                       "F1=File Directory Window    ESC=Exit to TT Edit Screen");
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
  // The two empty strings after the first line keep rows 5 and 6 free for the name field and its
  // error message.
  int row = 4;
  for (const char* line : kText) tui::WriteAt(tk, 2, row++, c.LightGray, c.Blue, line);
}

// The file name on row 5 until it names a plain file; F1 opens the directory window on *.GED.
// False on Esc.
bool AskGedcomFileName(tui::Toolkit& tk, FileName& name) {
  const auto& c = tk.scheme;
  tui::InputForm form = tui::CreateForm(tk, 1);
  tui::PlaceField(form, 1, 1, 1, 1, 1, 2, 5);
  tui::BindTextField(form, 1, name, std::string(50, '*'));
  tui::SetFieldOptions(form, 1, true, false);
  tui::SetFormColours(form, c.fieldFg, c.fieldPadFg, c.fieldBg, c.fieldFg, c.fieldPadFg, c.fieldBg, c.alertFg,
                      c.alertBg);
  form.acceptKey = tui::KeyEnter;
  form.keyHook = [&tk, &name](tui::InputForm&, tui::KeyCode& key, int&) {
    if (key != tui::KeyF1 && key != tui::KeyAltH) return tui::HookAction::none;
    const tui::DirectoryWindowResult picked = tui::OpenDirectoryWindow(tk, "*.GED");
    // The field is bound to name, so storing the pick there and reloading is enough to show it;
    // leaving the directory window without a pick keeps what was typed.
    if (!picked.result.empty()) name = picked.result;
    return tui::HookAction::reloadAll;  // the picked name is shown; ENTER takes it
  };
  tui::DrawForm(tk, form);
  for (;;) {
    if (tui::RunForm(tk, form, 1) == tui::KeyEsc) return false;
    if (name.empty()) continue;
    const std::string typed(name.str());
    // The complaint about the previous name goes before the new one is checked; an empty name
    // never gets this far, so it leaves the old message standing.
    tui::ClearArea(tk, 26, 6, 80, 6, c.LightGray, c.Blue);
    if (platform::IsPlainFile(typed)) return true;
    const std::string problem = platform::IsDirectory(typed) ? " is a folder." : " does not exist.";
    // Name and problem share 54 columns from column 26, ending at 79: " does not exist." takes 16
    // and leaves 38 for the name, which loses its left part first.
    tui::WriteAt(tk, 26, 6, c.LightRed, c.Blue,
                 names::ShortenFromLeft(typed, 54 - static_cast<int>(problem.size())) + problem);
  }
}

}  // namespace

bool TakeGedcomFile(tui::Toolkit& tk, tafel::TafelDocument& tafel, const tafel::SetupOptions& options,
                    const names::NameCoding& coding, const std::string& fileName) {
  // This must be settled before the reading, since people taken as living are dropped while the
  // file is read and are not in the tree afterwards.
  const bool includeLiving = AskOnLegend(tk, "Living people are usually left out of a published tafel.",
                                         "Take living people in too? (Y/N)") == 'Y';
  // One date serves both the reading and the filling of the tafel, so the two agree even when
  // midnight passes between them.
  const platform::LocalTime today = platform::CurrentLocalTime();
  gedcom::TreeFileReading reading;
  {
    // The inner block ends the panel's life here, so its window is closed before a message box or
    // the next question opens.
    ReadingPanel panel(tk);
    reading = gedcom::ReadFamilyTreeFile(fileName, includeLiving, today, panel);
  }
  if (!reading.ok) {
    tui::ShowMessageBox(tk, tui::MakeErrorBox(tk, " Not a GEDCOM File ", Wrapped(reading.message)));
    return false;
  }
  // Asked only once the file has proved readable, and not at all for a tafel without surname
  // lines; until the answer is Y the document is untouched.
  if (tafel.SurnameCount() > 0 &&
      AskOnLegend(tk, "This tafel has " + names::IntToStr(tafel.SurnameCount()) + " surname lines.",
                  "Replace them with those of the GEDCOM file? (Y/N)") != 'Y') {
    return false;
  }
  const gedcom::TreeFigures figures = gedcom::PutTreeIntoTafel(tafel, reading.tree, true, options, coding, today);
  // "GEDCOM file: " takes 13 of the 76 columns, so the name gets 63.
  std::vector<std::string> lines = {"GEDCOM file: " +
                                    names::ShortenFromLeft(platform::EscapeControlBytes(fileName), kTextWidth - 13)};
  for (const std::string& line : gedcom::FigureLines(figures)) lines.push_back(line.substr(0, kTextWidth));
  tui::MessageBox box = tui::MakeHelpBox(tk, " Surname Lines Made from GEDCOM ", lines, 7);
  tui::ShowMessageBox(tk, box);
  return true;
}

bool RunGedcomScreen(tui::Toolkit& tk, tafel::TafelDocument& tafel, const tafel::SetupOptions& options,
                     const names::NameCoding& coding, FileName& fileName) {
  tui::SaveScreen(tk, 1);
  DrawGedcomScreen(tk);
  tui::CursorUnderline(tk);
  const bool chosen = AskGedcomFileName(tk, fileName);
  tui::CursorHidden(tk);
  // After Esc no file is taken, and the screen saved in slot 1 is still restored and disposed of
  // below, as it is on every path.
  const bool replaced = chosen && TakeGedcomFile(tk, tafel, options, coding, std::string(fileName.str()));
  tui::RestoreScreen(tk, 1);
  tui::DisposeScreen(tk, 1);
  return replaced;
}

}  // namespace quillet::editor
