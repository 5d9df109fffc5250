#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "screens/shell/main_menu.h"
#include "tui/keys.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::shell {
namespace {

using namespace quillet::tui;

struct MainMenuTest : ::testing::Test, ScreensFixture {
  // The main menu's entries are on rows 11 to 16; the bar's pointer (character 16) at column 27.
  int BarRow() const {
    for (int row = 11; row <= 16; ++row)
      if (m.display.shown.At(27, row).ch == 16) return row - 10;
    return 0;
  }
};

TEST_F(MainMenuTest, EscEndsAtOnceFromTheDrawnMenu) {
  flags.lineCapacity = 3474;
  m.Press(KeyEsc);
  RunMainMenu(session);
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_SCREEN(m.display.shown, "main_menu");  // 3453 surname lines: the capacity less the header slots
  EXPECT_EQ(BarRow(), 1);
}

TEST_F(MainMenuTest, BarComesBackOnTheEntryThatStartedASubScreen) {
  struct Case {
    std::vector<KeyCode> keys;  // ending back in the main menu, before its Esc
    int bar;
  } cases[] = {
      {{'6', KeyEsc}, 6},                  // About: the viewer, left with Esc
      {{'5', KeyEsc}, 5},                  // the information menu, left with Esc
      {{'5', '2', KeyEsc, KeyEsc}, 5},     // a document from the information menu
      {{KeyDown, KeyDown, KeyEnter, KeyEsc}, 3},  // the Editlist screen, left with Esc
      {{'2', KeyEsc}, 2},                  // the soundex code finder
      {{'4', KeyEsc}, 4},                  // the setup screen
      {{'1', KeyEsc}, 1},                  // the load screen, left with Esc
  };
  dir.Write("QUILLET.CFG", tafel::EncodeSetupOptions(options));  // the setup screen writes it
  for (const Case& c : cases) {
    Screens f;
    for (KeyCode k : c.keys) f.m.Press(k);
    f.m.Press(KeyEsc);
    RunMainMenu(f.session);
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    int bar = 0;
    for (int row = 11; row <= 16; ++row)
      if (f.m.display.shown.At(27, row).ch == 16) bar = row - 10;
    EXPECT_EQ(bar, c.bar) << c.keys.size() << " keys";
    EXPECT_EQ(f.session.mainMenuSelection, c.bar);
  }
}

TEST_F(MainMenuTest, InformationMenuShowsItsDocuments) {
  m.Press({'5', '4'});  // TMS.DOC, then the viewer waits
  EXPECT_THROW(RunMainMenu(session), platform::ScriptedKeysExhausted);
  EXPECT_EQ(Trimmed(m.Row(1)), " Viewing, TMS.DOC");
  EXPECT_NE(m.Row(3).find("THE TAFEL MATCHING SYSTEM (TMS)"), std::string::npos);
}

TEST_F(MainMenuTest, DocumentsInTheWorkingFolderWinAndMissingOnesSayWhich) {
  dir.Write("ABOUT.DOC", "Our own about text\r\n");
  m.Press(KeyEsc);
  ViewShippedDocument(session, "ABOUT.DOC");
  EXPECT_EQ(Trimmed(m.Row(3)), "Our own about text");

  session.dataFolder = (dir.Path() / "nowhere").string();
  m.Press(KeyEsc);
  ViewShippedDocument(session, "VRNL.DOC");
  EXPECT_EQ(m.TextAt(3, 12, 45), "The file VRNL.DOC could not be found on disk!");
}

TEST_F(MainMenuTest, TafelNamedOnTheCommandLineOpensWithoutTheMenu) {
  dir.Write("SMITH.TT", "N Ann Smith\r\n");
  flags.tafelGiven = true;
  flags.tafelFileName = "SMITH.TT";
  m.Press({KeyEsc, 'Y', 'N'});  // the edit screen, left without saving
  m.Press(KeyEsc);              // then the menu
  RunMainMenu(session);
  EXPECT_FALSE(session.CommandLineTafelWaits());  // opened once, then the menu
  EXPECT_EQ(options.lastTafelFile.str(), "SMITH.TT");
  EXPECT_EQ(Trimmed(platform::RowText(m.display.shown, 1)), " " + kMark + " - Main Menu");
}

}  // namespace
}  // namespace quillet::shell
