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

enum MainEntry { kEditTafel = 1, kFindSoundex, kEditEditlist, kProgramSetup, kInformation, kAbout };

}  // namespace

void ViewShippedDocument(InteractiveSession& s, const char* name) {
  tui::ViewDocument(s.tk, s.viewer, name, FindDataFile(name, s.dataFolder));
}

std::optional<int> InfoMenu::Run() const {
  InteractiveSession& s = session;
  std::optional<int> viewed;
  for (;;) {
    tui::DrawScreenFrame(s.tk, tui::ScreenTitle(kMenuName), "", kMenuLegend);
    tui::PickMenu menu;
    tui::InitPickMenu(s.tk, menu);
    for (const InfoEntry& e : kInfoEntries) menu.entries[menu.entryCount++] = e.text;
    const std::optional<int> chosen = menu.Run(s.tk, viewed.value_or(1));
    if (!chosen) return viewed;
    viewed = *chosen;
    ViewShippedDocument(s, kInfoEntries[*viewed - 1].document);
  }
}

int MainMenu::Run() const {
  InteractiveSession& s = session;
  int selection = kEditTafel;  // the bar comes back on the entry last chosen
  for (;;) {
    int choice = kEditTafel;
    if (!s.CommandLineTafelWaits()) {
      const auto& c = s.tk.scheme;
      tui::DrawScreenFrame(s.tk, tui::ScreenTitle(kMenuName), "", kMenuLegend);
      tui::WriteAt(s.tk, 2, 3, c.LightGray, c.Blue,
                   "Maximum surname lines per TT = " + names::IntToStr(s.Flags().lineCapacity - tafel::kFirstSurnameSlot));
      tui::PickMenu menu;
      tui::InitPickMenu(s.tk, menu);
      for (const char* entry : kMainEntries) menu.entries[menu.entryCount++] = entry;
      const std::optional<int> chosen = menu.Run(s.tk, selection);
      if (!chosen) return selection;
      choice = selection = *chosen;
    }
    switch (choice) {
      case kEditTafel:
        EditTafel{s}.Run();
        break;
      case kFindSoundex:
        names::SoundexFinder{s.run.coding}.Run(s.tk);
        break;
      case kEditEditlist:
        match::EditlistScreen{s.run.editlist}.Run(s.tk);
        break;
      case kProgramSetup:
        SetupScreen{s.Options()}.Run(s.tk);
        break;
      case kInformation:
        InfoMenu{s}.Run();
        break;
      case kAbout:
        ViewShippedDocument(s, "ABOUT.DOC");
        break;
    }
  }
}

}  // namespace quillet::shell
