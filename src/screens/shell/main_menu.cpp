/*
 * Runs the program's top-level loop and the submenu of shipped documents. Each pass draws the
 * frame, fills a new PickMenu, and acts on the number it returns, counted from 1; no number means
 * the menu was left, which ends that loop. A tafel waiting from the command line skips the menu
 * and goes straight to EditTafel. The bar's place in the main menu is kept in the session.
 */
#include "screens/shell/main_menu.h"

#include <optional>
#include <string>

#include "screens/match/editlist_screen.h"
#include "screens/names/soundex_finder.h"
#include "names/text.h"
#include "screens/shell/edit_tafel.h"
#include "screens/shell/setup_screen.h"
#include "tui/pick_menu.h"
#include "tui/screen.h"

namespace quillet::shell {
namespace {

const char* const kMenuName = "Main Menu";
// 0x18 and 0x19 are the up and down arrows of code page 437.
const char* const kMenuLegend = "\x18\x19=Scroll    ENTER=Select    ESC=Exit Program";

const char* const kMainEntries[] = {
    " Edit a Tiny Tafel       ", " Find Soundex Codes      ", " Edit the Editlist       ",
    " Program Setup           ", " What do I do with a TT? ", " About the Editor        ",
};

struct InfoEntry {
  const char* text;
  const char* document;
};
const InfoEntry kInfoEntries[] = {
    {" Why make a TT, and exactly what is it? ", "WHYTT.DOC"},
    {" Advice on creating and matching TT's. ", "ADVICE.DOC"},
    {" The Fidonet GenData Echo  ", "GENDATA.DOC"},
    {" The Tafel Matching System (TMS) ", "TMS.DOC"},
    {" The Varnel (VRNL) ", "VRNL.DOC"},
};

// Follows the order of kMainEntries, counting from 1: the third entry returns 3, kEditEditlist. A
// new entry needs the same position in both.
enum MainEntry { kEditTafel = 1, kFindSoundex, kEditEditlist, kProgramSetup, kInformation, kAbout };

}  // namespace

void ViewShippedDocument(InteractiveSession& s, const char* name) {
  tui::ViewDocument(s.tk, s.viewer, name, FindDataFile(name, s.dataFolder));
}

void RunInfoMenu(InteractiveSession& s) {
  // Local, so each visit starts on the first entry; within a visit the bar returns to the document
  // last viewed.
  int selection = 1;
  for (;;) {
    tui::DrawScreenFrame(s.tk, tui::ScreenTitle(kMenuName), "", kMenuLegend);
    tui::PickMenu menu;
    tui::InitPickMenu(s.tk, menu);
    for (const InfoEntry& e : kInfoEntries) menu.entries[menu.entryCount++] = e.text;
    const std::optional<int> chosen = menu.Run(s.tk, selection);
    if (!chosen) return;
    selection = *chosen;
    // The menu counts from 1 and the array from 0: choice 2 opens kInfoEntries[1], ADVICE.DOC.
    ViewShippedDocument(s, kInfoEntries[selection - 1].document);
  }
}

void RunMainMenu(InteractiveSession& s) {
  for (;;) {
    int choice = kEditTafel;
    // EditTafel takes the waiting name, which makes this test true from the next pass on; were it
    // not taken, the menu would never appear.
    if (!s.CommandLineTafelWaits()) {
      const auto& c = s.tk.scheme;
      tui::DrawScreenFrame(s.tk, tui::ScreenTitle(kMenuName), "", kMenuLegend);
      // Slots before kFirstSurnameSlot hold no surname lines, so they are subtracted from the
      // capacity.
      tui::WriteAt(s.tk, 2, 3, c.LightGray, c.Blue,
                   "Maximum surname lines per TT = " + names::IntToStr(s.Flags().lineCapacity - tafel::kFirstSurnameSlot));
      tui::PickMenu menu;
      tui::InitPickMenu(s.tk, menu);
      for (const char* entry : kMainEntries) menu.entries[menu.entryCount++] = entry;
      const std::optional<int> chosen = menu.Run(s.tk, s.mainMenuSelection);
      if (!chosen) return;
      choice = s.mainMenuSelection = *chosen;
    }
    switch (choice) {
      case kEditTafel:
        EditTafel(s);
        break;
      case kFindSoundex:
        names::RunSoundexFinder(s.tk, s.run.coding);
        break;
      case kEditEditlist:
        match::RunEditlistScreen(s.tk, s.run.editlist);
        break;
      case kProgramSetup:
        RunSetupScreen(s);
        break;
      case kInformation:
        RunInfoMenu(s);
        break;
      case kAbout:
        ViewShippedDocument(s, "ABOUT.DOC");
        break;
    }
  }
}

}  // namespace quillet::shell
