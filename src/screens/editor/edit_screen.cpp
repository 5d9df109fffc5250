#include "screens/editor/edit_screen.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/editor/gedcom_screen.h"
#include "screens/editor/line_forms.h"
#include "screens/match/matching_screen.h"
#include "names/text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screens/print/printing.h"
#include "screens/tafel/default_header.h"
#include "tafel/sort_save.h"
#include "tafel/tafel_progress.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/scroll_list.h"
#include "tui/window.h"

namespace quillet::editor {
namespace {

using names::IntToStr;
using tafel::kCounterSlot;
using tafel::kFirstSurnameSlot;

// The list: rows 3 to 23, each a blank, 77 columns of the line and a blank (columns 1 to 79);
// column 80 holds the scroll arrows (rows 3 and 23) and the track between them.
constexpr int kListTop = 3;
constexpr int kListRows = 21;
constexpr int kLineColumns = 77;
constexpr int kFirstHighlightColumn = 17;  // column c shows character c - 1 of the line
constexpr int kMarkerColumn = 79;          // the right arrow of a line longer than 77
constexpr int kScrollColumn = 80;
constexpr int kTrackTop = 4;
constexpr int kTrackRows = 19;
// The section title: half blocks and the title, 29 characters from column 52 of row 2.
constexpr int kTitleColumn = 52;
constexpr int kTitleWidth = 29;
constexpr int kSaveMessageMs = 500;

const char* const kLegend1 = "F1=Help    F10=Save TT   AltH=Header  AltM=Match Report  AltP=Print";
const char* const kLegend2 = "AltS=Sort  INS=Add Line  DEL=Delete   ENTER=Edit Line    ESC=Exit";

struct EditScreen {
  EditSession& s;
  tui::ScrollList list{.count = 1, .rows = kListRows};
  bool exit = false;

  tafel::TafelDocument& Doc() { return s.tafel; }
  tui::Toolkit& Tk() { return s.tk; }
};

// ---------------------------------------------------------------------------------------------
// Drawing

void DrawScrollArrows(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::WriteAt(tk, kScrollColumn, kListTop, c.Black, c.Cyan, "\x18");
  tui::WriteAt(tk, kScrollColumn, kListTop + kListRows - 1, c.Black, c.Cyan, "\x19");
}

// Row `row` (1 to 21) of the list, showing the line of slot; cleared below the last line.
void DrawListRow(EditScreen& e, int row, int slot) {
  tui::Toolkit& tk = e.Tk();
  const auto& c = tk.scheme;
  const int y = kListTop + row - 1;
  const tafel::TafelDocument& doc = e.Doc();
  if (slot > doc.lineCount) {
    tui::ClearArea(tk, 1, y, kMarkerColumn, y, c.LightGray, c.Blue);
    return;
  }
  const bool bar = row == e.list.barRow;
  const int fg = bar ? c.barFg : c.LightGray;
  const int bg = bar ? c.barBg : c.Blue;
  const std::string_view line = doc.lines[slot];
  std::string text(kMarkerColumn, ' ');
  text.replace(1, std::min<std::size_t>(line.size(), kLineColumns), line.substr(0, kLineColumns));
  tui::WriteAt(tk, 1, y, fg, bg, text);
  if (e.s.options.highlightSurnames && slot > kCounterSlot && slot != doc.lineCount) {
    // The surnames: from character 16 to the one before the first backslash. The colour stops
    // at the last column of the line's text, off the marker and the scroll track.
    const std::size_t backslash = line.find('\\');
    const int last = std::min<int>(backslash == std::string_view::npos ? kLineColumns : static_cast<int>(backslash) + 1,
                                   kLineColumns + 1);
    if (last >= kFirstHighlightColumn) {
      tui::ColourArea(tk, kFirstHighlightColumn, y, last, y, bar ? c.LightCyan : c.Cyan, bg);
    }
  }
  if (line.size() > kLineColumns) tui::WriteAt(tk, kMarkerColumn, y, c.LightRed, bg, "\x1A");
}

// The title of the section the line of slot belongs to, by its kind.
std::string SectionTitle(const tafel::TafelDocument& doc, int slot) {
  const char kind = tafel::LineKind(doc, slot);
  for (const tafel::HeaderKind& header : tafel::kHeaderKinds) {
    if (kind != '\0' && header.letter == kind) return header.title;
  }
  return " Surname Line " + IntToStr(slot - kCounterSlot) + " of " + IntToStr(doc.SurnameCount()) + " ";
}

void Redraw(EditScreen& e) {
  tui::Toolkit& tk = e.Tk();
  const auto& c = tk.scheme;
  tui::SetListCount(e.list, e.Doc().lineCount);
  const int top = e.list.Top();
  for (int row = 1; row <= kListRows; ++row) DrawListRow(e, row, top + row - 1);
  const std::string title = SectionTitle(e.Doc(), e.list.current);
  tui::WriteMarked(tk, kTitleColumn, 2, c.LightGreen, c.LightGray, c.Blue,
                   tui::RepeatChar(kTitleWidth - static_cast<int>(title.size()), 223) + "~" + title);
  tui::DrawScrollTrack(tk, {kScrollColumn, kTrackTop, kTrackRows, c.LightBlue, c.Black, c.Cyan}, e.list);
}

// ---------------------------------------------------------------------------------------------
// Message boxes

void ShowBox(tui::Toolkit& tk, int top, const char* title, std::vector<std::string> lines) {
  tui::MakeErrorBox(tk, title, std::move(lines), top).Run(tk);
}

void ShowNotHere(tui::Toolkit& tk) {
  ShowBox(tk, 10, " Not here... ",
          {"You cannot insert lines into the header area.  You may only insert surname",
           "lines and they must be in the surname area.  To insert one, place the",
           "highlight bar on a surname line or on the last line in the TT (the W line)",
           "and then press your INS key.  The new surname line will be inserted before",
           "the highlighted line."});
}

void ShowLineLimit(tui::Toolkit& tk, int capacity) {
  ShowBox(tk, 11, " Surname Line Limit Reached ",
          {"This editor cannot hold more than " + IntToStr(capacity - kFirstSurnameSlot) +
               " surname lines.  The limit has been",
           "reached.  You may not add more surname lines unless some are first deleted."});
}

// Why the line whose first character is letter may not be deleted (or, for W and Z, edited).
void ShowMayNotBeDeleted(tui::Toolkit& tk, char letter) {
  switch (letter) {
    case 'N':
      ShowBox(tk, 11, " Line may not be deleted. ",
              {"This line is mandatory.  It must contain the name of the person that has",
               "custody of the information in the Tiny Tafel."});
      break;
    case 'W':
      ShowBox(tk, 11, " Line may not be edited or deleted. ",
              {"The W line contains the date that the Tiny Tafel was generated.  The editor",
               "will automatically update this line as needed."});
      break;
    case 'Z':
      ShowBox(tk, 10, " Line may not be edited or deleted. ",
              {"The Z line contains the number of surname lines that follow it.  This line",
               "must exist and have the correct number if the Tiny Tafel is to be valid. The",
               "editor will automatically update this line as needed.  The line may also",
               "contain optional text, which the editor uses to show its usage."});
      break;
    default:
      ShowBox(tk, 11, " Line may not be deleted. ",
              {"This header line is empty.  Empty header lines are not printed or saved to",
               "disk.  However, you may not delete them off of the screen."});
      break;
  }
}

void ShowHowToStart(tui::Toolkit& tk) {
  tui::MessageBox box = tui::MakeErrorBox(
      tk, " How to start a TT. ",
      {"To add the first surname line, press your END key to go to the last line",
       "(the W line) and then press the INS key.  Surname lines may be inserted",
       "between the last line (the W line) and the counter line (the Z line).  All",
       "other lines are \"fixed\" (may not be moved or deleted)."},
      10);
  box.footer = " press any key to begin ";
  box.Run(tk);
}

void ShowSaveFailure(tui::Toolkit& tk, const std::string& fileName, const platform::SaveOutcome& saved) {
  const std::string because = "because: " + names::ShortenFromLeft(platform::ErrorText(saved.errorCode), 67) + ".";
  if (!saved.keptIn.empty()) {  // written in place and cut off part-way
    ShowBox(tk, 9, " Not Saved ",
            {"The tiny tafel could not be saved to", "  " + names::ShortenFromLeft(fileName, 74), because,
             "That file may now be damaged.  The whole tafel, as it was to be saved, is in",
             "  " + names::ShortenFromLeft(saved.keptIn, 74),
             "and it stays here too.  Put the cause right and press F10 again."});
    return;
  }
  ShowBox(tk, 9, " Not Saved ",
          {"The tiny tafel could not be saved to", "  " + names::ShortenFromLeft(fileName, 74), because,
           "Nothing is lost: the tafel stays here as you left it, and the file on disk",
           "is as it was.  Put the cause right (a read-only folder, a full disk, a name",
           "taken by a folder) and press F10 again, or leave without saving."});
}

void ShowFileError(tui::Toolkit& tk, const platform::FatalFileError& error) {
  ShowBox(tk, 10, " File Error ",
          {"A file could not be used:", "  " + names::ShortenFromLeft(error.fileName, 74),
           "because: " + names::ShortenFromLeft(platform::ErrorText(error.errorCode), 67) + ".",
           "The tafel you are editing is not touched."});
}

// The legend rows blank while a line form is open.
tui::ScopedWindow CoverLegend(tui::Toolkit& tk) {
  return tui::ScopedWindow(tk, 1, 24, 80, 25, tk.scheme.legendFg, tk.scheme.legendBg, tui::kFrameBlank);
}

// ---------------------------------------------------------------------------------------------
// Saving

// "<<<  Saving tiny tafel to disk.  >>>" over the legend rows while the tafel is written.
class SaveAnnouncement : public tafel::TafelProgress {
 public:
  explicit SaveAnnouncement(tui::Toolkit& tk) : tk_(tk) {}
  void SaveStarted() override {
    const auto& c = tk_.scheme;
    window_.emplace(tk_, 1, 24, 80, 25, c.Yellow, c.Black, tui::kFrameBlank);
    tui::WriteCentred(tk_, 25, c.Yellow, c.Black, "<<<  Saving tiny tafel to disk.  >>>");
    tui::ShowScreen(tk_);
  }
  void SaveDone() override {
    tui::PauseUnlessKey(tk_, kSaveMessageMs);
    window_.reset();
  }

 private:
  tui::Toolkit& tk_;
  std::optional<tui::ScopedWindow> window_;
};

// Saving would write over the file what loading left out of it: asked once more.
bool SaveLosingWhatWasLeftOut(EditScreen& e) {
  // The name shortened so that the question stays within its 79 columns.
  const std::string question =
      "Write this tafel over " + names::ShortenFromLeft(e.Doc().fileName, 37) + " all the same? (Y/N)";
  if (e.s.holdsNoTafel &&
      tui::AskOnLegendRows(e.Tk(), "This file held no tiny tafel: saving writes it over as one.", question) != 'Y') {
    return false;
  }
  if (e.s.holdsMoreThanOneTafel &&
      tui::AskOnLegendRows(e.Tk(), "This file held more than one tafel: saving keeps only this one.", question) != 'Y') {
    return false;
  }
  if (e.s.surnamesLeftOut > 0 &&
      tui::AskOnLegendRows(e.Tk(),
                      IntToStr(e.s.surnamesLeftOut) + " surname lines of the file did not fit in: saving drops them.",
                      question) != 'Y') {
    return false;
  }
  return true;
}

// Another program wrote the file since it was loaded or saved (a second editor, a copy over
// it): asked before it is written over. No keeps the tafel here, to be saved after a look.
bool SaveOverOtherChanges(EditScreen& e) {
  const std::string& name = e.Doc().fileName;
  if (!platform::FileChangedSince(e.s.onDisk, platform::ReadFileState(name))) return true;
  return tui::AskOnLegendRows(e.Tk(), "Another program changed " + names::ShortenFromLeft(name, 24) + " since it was loaded or saved.",
                         "Write this tafel over it? (Y/N)") == 'Y';
}

// Saves the tafel over its file; false (after telling the user) when it was not saved.
bool SaveHere(EditScreen& e) {
  if (!SaveOverOtherChanges(e) || !SaveLosingWhatWasLeftOut(e)) return false;
  SaveAnnouncement announcement(e.Tk());
  const platform::SaveOutcome saved = tafel::SaveTafel(e.Doc(), platform::CurrentLocalTime(), announcement);
  if (!saved.ok()) {
    ShowSaveFailure(e.Tk(), e.Doc().fileName, saved);
    return false;
  }
  e.s.holdsMoreThanOneTafel = false;
  e.s.holdsNoTafel = false;
  e.s.surnamesLeftOut = 0;
  e.s.changed = false;
  e.s.onDisk = platform::ReadFileState(e.Doc().fileName);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The keys

// Runs a command that may change the tafel; the session counts as changed when any line (or
// the number of lines) differs afterwards. A form left without a change changes nothing. The
// lines are compared also when the command ends by an exception (a signal that ends the
// program during a form), so that the rescue knows of the change.
class ChangeWatch {
 public:
  explicit ChangeWatch(EditScreen& e) : e_(e) {
    const tafel::TafelDocument& doc = e.Doc();
    before_.reserve(static_cast<std::size_t>(doc.lineCount));
    for (int slot = 1; slot <= doc.lineCount; ++slot) before_.emplace_back(doc.lines[slot].str());
  }
  ~ChangeWatch() {
    if (Changed()) MarkChanged(e_.s);
  }
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

 private:
  bool Changed() const {
    const tafel::TafelDocument& doc = e_.Doc();
    if (doc.lineCount != static_cast<int>(before_.size())) return true;
    for (int slot = 1; slot <= doc.lineCount; ++slot) {
      if (doc.lines[slot].str() != before_[static_cast<std::size_t>(slot - 1)]) return true;
    }
    return false;
  }
  EditScreen& e_;
  std::vector<std::string> before_;
};

template <typename Command>
void Changing(EditScreen& e, Command&& command) {
  ChangeWatch watch(e);
  command();
}

// The form of the line in the current slot, by the line's shape alone, wherever it stands.
void RunLineForm(EditScreen& e) {
  EditSession& s = e.s;
  const int slot = e.list.current;
  switch (tafel::LineKind(e.Doc(), slot)) {
    case 'N': EditNameLine(s); break;
    case 'A': EditAddressLines(s, slot); break;
    case 'T': EditTelephoneLine(s); break;
    case 'S': EditServiceLines(s, slot); break;
    case 'B':
    case 'C': EditBbsLines(s, slot); break;
    case 'D': EditDisketteLine(s); break;
    case 'F': EditSoftwareLine(s); break;
    case 'R': EditRemarkLines(s, slot); break;
    case 'W': ShowMayNotBeDeleted(e.Tk(), 'W'); break;
    case 'Z': ShowMayNotBeDeleted(e.Tk(), 'Z'); break;
    default:
      if (slot > kCounterSlot) EditSurnameLine(s, slot);
      break;
  }
}

// A surname line the form left without a surname is taken out (the next load would drop it, and
// the Z line would count a line that is not there); the others stay as the form left them.
void DropEmptySurnameLine(EditScreen& e, int slot) {
  tafel::TafelDocument& doc = e.Doc();
  if (slot <= kCounterSlot || slot >= doc.lineCount) return;
  // Only end blanks go (a line of blanks goes whole): a line without a soundex code starts with
  // the four blanks that stand in its columns.
  doc.lines[slot] = names::StripChar('R', ' ', doc.lines[slot].str());
  if (doc.lines[slot].empty()) tafel::RemoveLine(doc, slot);
  tafel::UpdateCounterLine(doc);
}

void EditCurrentLine(EditScreen& e) {
  const int slot = e.list.current;
  const bool surnameSlot = slot > kCounterSlot && slot < e.Doc().lineCount;
  {
    const tui::ScopedWindow legend = CoverLegend(e.Tk());
    RunLineForm(e);
  }
  if (surnameSlot) DropEmptySurnameLine(e, slot);
  Redraw(e);
}

// A new surname line before the highlighted one (or before the W line), on the surname form;
// taken back when the form leaves it without a surname.
void InsertSurnameLine(EditScreen& e) {
  tafel::TafelDocument& doc = e.Doc();
  const int slot = e.list.current;
  const int capacity = doc.lines.Capacity();
  if (doc.lineCount >= capacity) {
    ShowLineLimit(e.Tk(), capacity);
    return;
  }
  if (slot <= kCounterSlot) {
    ShowNotHere(e.Tk());
    return;
  }
  tafel::InsertEmptyLine(doc, slot);
  Redraw(e);  // the bar stays on its slot, now the new line
  {
    const tui::ScopedWindow legend = CoverLegend(e.Tk());
    RunLineForm(e);
  }
  DropEmptySurnameLine(e, slot);
  Redraw(e);
}

// Removes a surname line; a filled header line is erased back to its letter.
void DeleteOrErase(EditScreen& e) {
  tafel::TafelDocument& doc = e.Doc();
  const int slot = e.list.current;
  if (slot > kCounterSlot && slot != doc.lineCount) {
    tafel::RemoveLine(doc, slot);  // the bar stays on the slot, which holds the next line
    tafel::UpdateCounterLine(doc);
  } else if (doc.lines[slot].size() <= 2 || slot == 1 || slot == kCounterSlot || slot == doc.lineCount) {
    ShowMayNotBeDeleted(e.Tk(), doc.lines[slot].empty() ? ' ' : doc.lines[slot][0]);
    return;
  } else {
    doc.lines[slot].clear();
    tafel::FillHeaderLetters(doc);
  }
  Redraw(e);
}

void ShowEditHelp(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  struct HelpRow {
    int row;
    const char* key;  // nothing on a continued row
    const char* text;
  };
  static const HelpRow kRows[] = {
      {4, "ENTER", "= Edit the highlight line."},
      {6, "DEL or F5", "= Delete the highlighted surname line or erase the highlighted"},
      {7, nullptr, "  header line.  (header lines cannot be removed from the screen)"},
      {9, "INS or F3", "= Add a new surname line before the highlighted surname line...can"},
      {10, nullptr, "  also be done while the date line (the W line) is highlighted."},
      {12, "F10", "= Save the tiny tafel to disk.  (surname lines will be sorted"},
      {13, nullptr, "  first)"},
      {15, "AltH", "= Store/retrieve default header lines.  (name, addr, remarks...)"},
      {16, "AltG", "= Make the surname lines from a GEDCOM family-tree file."},
      {17, "AltM", "= Generate a matching report."},
      {19, "AltP", "= Print the tiny tafel.  (surname lines will be sorted first)"},
      {21, "AltS", "= Sort the surname lines by the first listed surname."},
      {23, "ESC", "= Exit to Main Menu.  (you will be asked if you wish to save the"},
      {24, nullptr, "  tiny tafel)"},
  };
  const tui::ScopedSnapshot editScreen(tk);
  tui::DrawBox(tk, 1, 1, 80, 25, c.White, c.Red, tui::kFrameSingle);
  tui::WriteAt(tk, 3, 1, c.Black, c.LightGray, " Edit Help ");
  tui::WriteCentred(tk, 25, c.Black, c.LightGray, " press any key ");
  tui::WriteAt(tk, 3, 2, c.Yellow, c.Red, "\x18\x19, HOME, END, PgUP, PgDN");
  tui::WriteAt(tk, 29, 2, c.LightGray, c.Red, "= Moves cursor up and down the tiny tafel.");
  for (const HelpRow& help : kRows) {
    if (help.key) tui::WriteAt(tk, 3, help.row, c.Yellow, c.Red, help.key);
    tui::WriteAt(tk, 13, help.row, c.LightGray, c.Red, help.text);
  }
  tui::ReadKey(tk);
}

// A screen of another subsystem over this one, which comes back as it was. A file that fails it
// there ends only that screen, with a message: the tafel being edited is never lost to it.
void RunOtherScreen(tui::Toolkit& tk, const std::function<void()>& screen) {
  std::optional<platform::FatalFileError> failed;
  {
    const tui::ScopedSnapshot editScreen(tk);
    try {
      screen();
    } catch (const platform::FatalFileError& error) {
      failed = error;  // the failed screen's windows are closed on the way out
    }
  }
  if (failed) ShowFileError(tk, *failed);
}

// Esc: back to the main menu, saving first when the user wants it. A save that fails keeps the
// user here, with the tafel as it is.
void AskToLeave(EditScreen& e) {
  if (tui::AskOnLegendRows(e.Tk(), "", "Go back to the Main Menu now? (Y/N)") != 'Y') return;
  if (tui::AskOnLegendRows(e.Tk(), "", "Save this Tiny Tafel to disk? (Y/N)") == 'Y' && !SaveHere(e)) {
    Redraw(e);
    return;
  }
  e.exit = true;
}

void HandleKey(EditScreen& e, tui::KeyCode key) {
  EditSession& s = e.s;
  if (tui::MoveInList(e.list, key)) {
    Redraw(e);
    return;
  }
  switch (key) {
    case tui::KeyEnter:
      Changing(e, [&e] { EditCurrentLine(e); });
      break;
    case tui::KeyIns:
    case tui::KeyF3:
      Changing(e, [&e] { InsertSurnameLine(e); });
      break;
    case tui::KeyDel:
    case tui::KeyF5:
      Changing(e, [&e] { DeleteOrErase(e); });
      break;
    case tui::KeyF1:
      ShowEditHelp(s.tk);
      break;
    case tui::KeyF10:
      SaveHere(e);
      Redraw(e);
      break;
    case tui::KeyAltH:
      Changing(e, [&s] { tafel::DefaultHeaderMenu(s.tk, s.tafel, s.options); });
      Redraw(e);
      break;
    case tui::KeyAltG:
      // Taken over, the tafel counts as changed even when the file gave the lines it had.
      if (RunGedcomScreen(s.tk, s.tafel, s.options, s.coding, s.gedcomFileName)) MarkChanged(s);
      Redraw(e);
      break;
    case tui::KeyAltM:
      RunOtherScreen(s.tk, [&s] {
        match::MatchingSession matching{s.tk, s.tafel, s.options, s.coding, s.editlist, s.viewer};
        match::RunMatchingScreen(matching);
      });
      break;
    case tui::KeyAltP:
      RunOtherScreen(s.tk, [&s] { print::PrintTafel(s.tk, s.tafel, s.options); });
      Redraw(e);
      break;
    case tui::KeyAltS:
      Changing(e, [&s] { tafel::SortSurnameLines(s.tafel); });
      Redraw(e);
      break;
    case tui::KeyEsc:
      AskToLeave(e);
      break;
    default:
      break;
  }
}

}  // namespace

void RunEditScreen(EditSession& session) {
  tui::Toolkit& tk = session.tk;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Edit Screen"), kLegend1, kLegend2);
  DrawScrollArrows(tk);
  if (session.tafel.fileName.empty()) return;
  tui::CursorHidden(tk);
  EditScreen e{session};
  Redraw(e);
  if (session.tafel.lines[1] == "N") {  // a tafel without a name starts on the name form
    Changing(e, [&session] { EditNameLine(session); });
    Redraw(e);
  }
  if (session.newTafel) {
    ShowHowToStart(tk);
    session.newTafel = false;
  }
  while (!e.exit) {
    HandleKey(e, tui::ReadKey(tk));
  }
}

}  // namespace quillet::editor
