#include "screens/match/editlist_screen.h"

#include <string>
#include <vector>

#include "names/text.h"
#include "tui/form.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"
#include "tui/scroll_list.h"

namespace quillet::match {
namespace {

using names::PadRight;

const char* const kExplanation[] = {
    "This list is used by the matching report routines when they are comparing",
    "places.  Using this list during a report is optional.  It is used to modify",
    "a place field before it is compared with another place field.  Use an equal",
    "sign do a search and replace within a field (OLD=NEW).  If no equal sign is",
    "used, the information will be deleted from the field.  Press F1 if you need",
    "a more thorough explanation.",
};

// The list shows 15 slots on rows 9 to 23; column 80 holds the arrows and the scroll track.
constexpr int kListTop = 9;
constexpr int kListRows = 15;
constexpr int kKindColumn = 71;

const std::vector<std::string> kHelpPage1 = {
    "The Editlist is an optional aid for matching reports.  When a report is run",
    "with it, the place fields are changed for the moment, just before they are",
    "compared; no tafel is ever changed by it.  An entry makes one of two kinds",
    "of change: DELETIONS and REPLACEMENTS.",
    "",
    "Look at these two surname lines:",
    "",
    "  H352 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC",
    "  H352 1877*1986*HUTSON\\Barnwell County, SC/Dorchester County, SC",
    "",
    "A partial place comparison, which looks at the places word by word, would",
    "match them on Barnwell or on SC.  A complete comparison would not, because",
    "Co. and County are not the same.",
    "",
    "Before places are compared they are put into capitals, and their punctuation",
    "and blanks are removed.  With the two deletion entries CO and COUNTY in the",
    "list, both places come down to BARNWELL SC, and a complete comparison finds",
    "the match as well.",
    "",
    "A replacement entry is written OLD=NEW: the text before the equal sign is",
    "looked for in the place field, and where it is found it is replaced by the",
    "text after the equal sign.  For example, the entry",
};
const std::vector<std::string> kHelpPage2 = {
    "  NORTH CAROLINA=NC",
    "",
    "turns the place WAKE COUNTY NORTH CAROLINA into WAKE COUNTY NC, so that it",
    "matches the tafels that use the state's short name.",
    "",
    "Never make a place field longer.  Write GEORGIA=GA rather than GA=GEORGIA:",
    "a place field holds only so many characters, and one that is already full",
    "loses its end when a replacement makes it longer.",
    "",
    "Do not write entries that replace a text with something that holds it",
    "again, such as UNKNOWN=UNKNOWN or AMERICA=NORTH AMERICA.  The replacement",
    "would find its own result and be made again and again; the line editor",
    "refuses such entries.",
    "",
    "An entry without an equal sign is a deletion: the word is taken out of the",
    "place field wherever it stands as a whole word.",
    "",
    "Entries are typed in capitals, as places are compared in capitals.",
};

EditlistEntry& Slot(Editlist& list, int slot) { return list.entries[static_cast<std::size_t>(slot - 1)]; }

void DrawScreen(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::DrawScreenFrame(tk, tui::ScreenTitle("Edit Editlist Screen"), "",
                       "F1=Help   AltS=Sort   DEL=Erase Line   ENTER=Edit Line   ESC=Exit");
  tui::ClearArea(tk, 1, 3, 80, 8, c.LightGray, c.Red);
  int row = 3;
  for (const char* line : kExplanation) tui::WriteAt(tk, 2, row++, c.LightGray, c.Red, line);
  tui::WriteAt(tk, 80, kListTop, c.Black, c.Cyan, "\x18");
  tui::WriteAt(tk, 80, kListTop + kListRows - 1, c.Black, c.Cyan, "\x19");
}

// Each row: a blank, the slot number in 7 columns, the entry in 70, a blank; then the kind of
// entry from column 71. The bar row's entry is in the bar colour, its number and kind not.
// PgDn keeps the bar on its row when a whole page fits below it, so the last slot can stand
// high on the page: the rows under it are empty.
void DrawList(tui::Toolkit& tk, Editlist& list, const tui::ScrollList& view) {
  const auto& c = tk.scheme;
  for (int b = 1; b <= kListRows; ++b) {
    const int slot = view.Top() + b - 1;
    const int row = kListTop + b - 1;
    if (slot > kEditlistSlots) {
      tui::ClearArea(tk, 1, row, 79, row, c.LightGray, c.Blue);
      continue;
    }
    const bool bar = b == view.barRow;
    const tui::Colour bg = bar ? c.barBg : c.Blue;
    const std::string_view entry = Slot(list, slot).str();
    tui::WriteAt(tk, 1, row, c.LightGray, bg, " " + PadRight(names::IntToStr(slot), 7, ' '));
    tui::WriteAt(tk, 9, row, bar ? c.barFg : c.LightGray, bg, PadRight(entry, 70, ' '));
    tui::WriteAt(tk, 79, row, c.LightGray, bg, " ");
    if (!entry.empty()) {
      tui::WriteAt(tk, kKindColumn, row, c.LightGray, bg,
                   entry.find('=') != std::string_view::npos ? "replace" : "delete");
    }
  }
  tui::DrawScrollTrack(tk, {80, kListTop + 1, kListRows - 2, c.LightBlue, c.Black, c.Cyan}, view);
}

// The " Invalid Line! " box; true when the user chose DEL to erase the line.
bool EraseInvalidLine(tui::Toolkit& tk) {
  const auto& c = tk.scheme;
  tui::MessageBox box = tui::MakeErrorBox(
      tk, " Invalid Line! ",
      {"There is a problem with this editlist line.  Either both sides of the equal",
       "sign are the same, or the search cirteria is a subset of the replace",
       "criteria.  Here are some examples of these types of errors:", "", "", "",
       "Although this program has ample error checking for avoiding it, these",
       "examples could cause it to loop an infinite number of times when performing",
       "a search and replace in the place fields.  You may press DEL to erase the",
       "line or any other key to go back and edit it."});
  box.bottom = 21;
  box.footer = " DEL=Erase Line, or any other key to re-edit ";
  const tui::ScopedWindow window = tui::OpenMessageBox(tk, box);
  tui::WriteCentred(tk, 15, c.LightGray, c.Red, "USA=USA      and      USA=SOMEPLACE USA");
  return tui::ReadKey(tk) == tui::KeyDel;
}

// Edits one slot on a one-line form until it holds a valid entry or is erased. Every key
// typed is stored in the slot at once; Enter and Esc both end the editing.
void EditSlot(tui::Toolkit& tk, EditlistEntry& entry) {
  const auto& c = tk.scheme;
  const tui::ScopedWindow window(tk, 1, 10, 80, 15, c.White, c.Cyan, tui::kFrameSingle);
  tui::WriteAt(tk, 3, 10, c.Black, c.Cyan, " Edit Line ");
  tui::WriteAt(tk, 3, 14, c.Black, c.Cyan, "Alt-D=Delete field    ENTER or ESC=Save and Exit");
  tui::InputForm form = tui::CreateForm(tk, 1);
  tui::PlaceField(form, 1, {.column = 3, .row = 12});
  tui::SetFieldOptions(form, 1, false, false);
  tui::BindTextField(form, 1, entry, std::string(entry.capacity, '!'));
  tui::SetFormColours(form, c.LightCyan, c.LightGray, c.Black, c.LightCyan, c.LightGray, c.Black, c.White, c.Red);
  tui::DrawForm(tk, form);
  form.escapeAllowed = true;
  form.acceptKey = tui::KeyEnter;
  for (;;) {
    form.Run(tk, 1);
    // An entry that passes can still be one whose replacement would find its own result for
    // ever (CO=COUNTY): matching stops such a repetition, so it is taken like any other.
    if (IsValidEditlistEntry(entry.str())) break;
    if (EraseInvalidLine(tk)) {
      entry = "";
      break;
    }
  }
}

// The two help pages in one full-screen window.
void ShowHelp(tui::Toolkit& tk) {
  tui::MessageBox page = tui::MakeErrorBox(tk, " Using the Editlist (screen 1 of 2) ", kHelpPage1, 1);
  page.bottom = 25;
  page.footer = " press any key for the next screen ";
  const tui::ScopedWindow window = tui::OpenMessageBox(tk, page);
  tui::ReadKey(tk);
  page.title = " Using the Editlist (screen 2 of 2) ";
  page.lines = kHelpPage2;
  page.footer = " press any key ";
  tui::DrawMessageBox(tk, page);
  tui::ReadKey(tk);
}

}  // namespace

void RunEditlistScreen(tui::Toolkit& tk, Editlist& editlist) {
  DrawScreen(tk);
  tui::CursorHidden(tk);
  tui::ScrollList view;
  view.count = kEditlistSlots;
  view.rows = kListRows;
  view.pageDownKeepsBar = false;
  SortEditlist(editlist);
  DrawList(tk, editlist, view);
  for (;;) {
    const tui::KeyCode key = tui::ReadKey(tk);
    if (key == tui::KeyEsc) break;
    if (tui::MoveInList(view, key)) {
      DrawList(tk, editlist, view);
      continue;
    }
    switch (key) {
      case tui::KeyEnter:
        EditSlot(tk, Slot(editlist, view.current));
        tui::CursorHidden(tk);
        DrawList(tk, editlist, view);
        break;
      case tui::KeyDel:
        Slot(editlist, view.current) = "";  // the slot stays where it is until the next sort
        DrawList(tk, editlist, view);
        break;
      case tui::KeyAltS:
        SortEditlist(editlist);  // the bar stays on its row and slot number
        DrawList(tk, editlist, view);
        break;
      case tui::KeyF1:
        ShowHelp(tk);
        tui::CursorHidden(tk);
        break;
      default:
        break;
    }
  }
  SortEditlist(editlist);
}

}  // namespace quillet::match
