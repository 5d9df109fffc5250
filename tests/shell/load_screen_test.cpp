#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "screens_fixture.h"
#include "screens/shell/load_screen.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::shell {
namespace {

using namespace quillet::tui;
namespace fs = std::filesystem;

struct LoadScreenTest : ::testing::Test, ScreensFixture {};

std::optional<LoadChoice> RunLoadScreen(InteractiveSession& session) { return LoadScreen{}.Run(session); }

TEST_F(LoadScreenTest, TypedNamesAreCompletedCheckedAndOfferedForCreation) {
  struct Case {
    const char* typed;      // keys typed into the field, ending with the answers
    std::string name;       // the accepted name, "" after Esc
    bool create;
  } cases[] = {
      {"SMITH\r", "SMITH.TT", false},          // SMITH.TT exists
      {"SMITH.TXT\r", "SMITH.TXT", false},     // another extension, taken as it is
      {"JONES\ry", "JONES.TT", true},          // missing: created on y
      {"JONES\rn\x1b", "", false},             // declined, then Esc
      {"DATA\rY", "DATA.TT", true},            // a folder without a dot is DATA.TT
      {".TT\r\x1b", "", false},                // refused without a word
      {"bad*na?me\r \x1b", "", false},         // a wildcard is no name for a new file
      {"SM?TH.TT\r \x1b", "", false},          // nor for one that exists
      {"nofolder/NEW\r \x1b", "", false},      // no folder to create it in
      {"DATA/NEW\ry", "DATA/NEW.TT", true},    // in a folder that is there
  };
  dir.Write("SMITH.TT", "N Ann Smith\r\n");
  dir.Write("SMITH.TXT", "");
  fs::create_directory("DATA");
  for (const Case& c : cases) {
    Screens f;
    f.m.Type(c.typed);
    const std::optional<LoadChoice> chosen = RunLoadScreen(f.session);
    EXPECT_EQ(chosen ? chosen->fileName : "", c.name) << c.typed;
    EXPECT_EQ(chosen && chosen->createNew, c.create) << c.typed;
    EXPECT_EQ(f.m.keys.Remaining(), 0u) << c.typed;
    if (!c.name.empty()) {
      EXPECT_EQ(f.options.lastTafelFile.str(), c.name);
    }
  }
}

TEST_F(LoadScreenTest, AGedcomFileOffersToMakeTheTafelOfItsName) {
  struct Case {
    const char* typed;
    std::string name;
    std::string gedcom;
    bool create;
  } cases[] = {
      {"FAMILY.GED\ry", "FAMILY.TT", "FAMILY.GED", true},  // a new tafel
      {"smith.ged\rY", "smith.TT", "smith.ged", false},    // SMITH.TT exists and keeps its header
      {"FAMILY.GED\rn\x1b", "", "", false},              // declined, then Esc
      {"NONE.GED\rn\x1b", "", "", false},                // no such file: an ordinary new name
  };
  dir.Write("SMITH.TT", "N Ann Smith\r\n");
  dir.Write("FAMILY.GED", "0 HEAD\n0 TRLR\n");
  dir.Write("smith.ged", "0 HEAD\n0 TRLR\n");
  for (const Case& c : cases) {
    Screens f;
    f.m.Type(c.typed);
    const std::optional<LoadChoice> chosen = RunLoadScreen(f.session);
    EXPECT_EQ(chosen ? chosen->fileName : "", c.name) << c.typed;
    EXPECT_EQ(chosen ? chosen->gedcomFileName : "", c.gedcom) << c.typed;
    EXPECT_EQ(chosen && chosen->createNew, c.create) << c.typed;
  }
  // Named on the command line, the file gets the same question.
  for (const char* answer : {"y", "n"}) {
    Screens f;
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = "FAMILY.GED";
    f.m.Type(answer);
    const std::optional<LoadChoice> chosen = LoadScreen{.given = f.session.TakeCommandLineTafel()}.Run(f.session);
    EXPECT_EQ(chosen->fileName, *answer == 'y' ? "FAMILY.TT" : "FAMILY.GED");
    EXPECT_EQ(chosen->gedcomFileName, *answer == 'y' ? "FAMILY.GED" : "");
  }
  m.Type("FAMILY.GED\r");
  EXPECT_THROW(RunLoadScreen(session), platform::ScriptedKeysExhausted);  // stopped at the question
  EXPECT_SCREEN(m.tk.screen, "load_screen_gedcom_question");
}

TEST_F(LoadScreenTest, ScreenTextAndTheCreateQuestion) {
  m.Type("JONES\r");
  EXPECT_THROW(RunLoadScreen(session), platform::ScriptedKeysExhausted);  // stopped at the question
  EXPECT_SCREEN(m.tk.screen, "load_screen_create_question");
}

TEST_F(LoadScreenTest, WildcardNamesAndMissingFoldersAreRefused) {
  m.Type("bad*na?me\r");
  EXPECT_THROW(RunLoadScreen(session), platform::ScriptedKeysExhausted);  // the box waits for its key
  EXPECT_EQ(platform::RowText(m.display.shown, 10).substr(2, 24), " That's not a Filename! ");
  EXPECT_EQ(Trimmed(platform::RowText(m.display.shown, 12).substr(2, 76)), "bad*na?me holds a * or a ?!");
  EXPECT_FALSE(fs::exists(dir.Path() / "bad*na?me.TT"));

  Screens f;
  f.m.Type("nofolder/NEW\r");
  EXPECT_THROW(RunLoadScreen(f.session), platform::ScriptedKeysExhausted);
  EXPECT_EQ(Trimmed(f.m.TextAt(26, 7, 54)), "nofolder/NEW.TT is in a folder that does not exist.");
  EXPECT_EQ(Trimmed(f.m.TextAt(26, 8, 54)), "You must choose a different name.  Press any key.");
}

TEST_F(LoadScreenTest, FolderWithADotIsRefusedAndTheFieldEmptied) {
  fs::create_directory("OLD.DIR");
  m.Type("OLD.DIR\r");
  EXPECT_THROW(RunLoadScreen(session), platform::ScriptedKeysExhausted);
  EXPECT_SCREEN(m.tk.screen, "load_screen_folder_refused");
  EXPECT_EQ(options.lastTafelFile.str(), "");  // a refused name is not remembered

  Screens f;
  f.m.Type("OLD.DIR\r ");  // any key after the message: the field is edited again, empty
  EXPECT_THROW(RunLoadScreen(f.session), platform::ScriptedKeysExhausted);
  EXPECT_EQ(Trimmed(f.m.TextAt(26, 7, 54)), "");
  EXPECT_EQ(f.m.TextAt(2, 6, 3), "\xfa\xfa\xfa");
}

TEST_F(LoadScreenTest, LongNamesAreShortenedFromTheLeftSoTheWholeMessageShows) {
  // The message runs from column 26 to 79: 54 characters.
  const std::string tafel = "A-NEW-TAFEL-WITH-A-RATHER-LONG-NAME-FOR-THE-TEST";  // 48, then ".TT"
  // 28 characters. The message text after the name takes 31 of the 54 columns and the arrow one,
  // which leaves room for the last 22 of the name.
  const std::string folder = "OLD-TAFELS-OF-THE-FAMILY.DIR";
  fs::create_directory(folder);
  struct Case {
    std::string typed, row7;
  } cases[] = {
      {tafel + "\r", "\x11" + (tafel + ".TT").substr(51 - 37) + " does not exist."},
      {folder + "\r", "\x11" + folder.substr(folder.size() - 22) + " is the name of a subdirectory."},
  };
  for (const Case& c : cases) {
    Screens f;
    f.m.Type(c.typed);
    EXPECT_THROW(RunLoadScreen(f.session), platform::ScriptedKeysExhausted);  // at the message
    // Checks the expected texts themselves: 1 + 37 + 16 for the missing tafel and 1 + 22 + 31 for
    // the folder both make 54.
    ASSERT_EQ(c.row7.size(), 54u);
    // Reads one cell more than the message has, column 80, which must stay blank.
    EXPECT_EQ(f.m.TextAt(26, 7, 55), c.row7 + " ") << c.typed;
  }
}

TEST_F(LoadScreenTest, OfferedNameIsTakenOrReplacedByTheFirstKey) {
  dir.Write("OLDNAME.TT", "");
  dir.Write("SMITH.TT", "");
  options.lastTafelFile = "OLDNAME.TT";
  m.Press(KeyEnter);
  EXPECT_EQ(RunLoadScreen(session)->fileName, "OLDNAME.TT");

  Screens f;
  f.options.lastTafelFile = "OLDNAME.TT";
  f.m.Type("SMITH\r");
  EXPECT_EQ(RunLoadScreen(f.session)->fileName, "SMITH.TT");
}

TEST_F(LoadScreenTest, F1PicksAFileFromTheDirectoryWindow) {
  dir.Write("JONES.TT", "");
  m.Press({KeyF1, KeyRight, KeyEnter});  // ".." first, then JONES.TT
  m.Press(KeyEnter);                     // confirms the picked name in the field
  const std::optional<LoadChoice> chosen = RunLoadScreen(session);
  EXPECT_EQ(chosen->fileName, here + "JONES.TT");
  EXPECT_FALSE(chosen->createNew);
}

TEST_F(LoadScreenTest, F1PickInADeepFolderKeepsTheWholePath) {
  // A path longer than the field shows: the picked name must come back whole, not cut.
  const fs::path deep = fs::path(here) / std::string(40, 'A') / std::string(40, 'B');
  fs::create_directories(deep);
  quillet::testing::ScopedChdir inDeep{deep.string()};
  quillet::testing::WriteFileBytes((deep / "JONES.TT").string(), "");
  m.Press({KeyF1, KeyRight, KeyEnter, KeyEnter});
  const std::optional<LoadChoice> chosen = RunLoadScreen(session);
  EXPECT_EQ(chosen->fileName, (deep / "JONES.TT").string());
  EXPECT_FALSE(chosen->createNew);
}

TEST_F(LoadScreenTest, CommandLineTafelIsTakenWithoutAKey) {
  flags.tafelGiven = true;
  flags.tafelFileName = "SMITH.TT";
  const std::optional<LoadChoice> chosen = LoadScreen{.given = session.TakeCommandLineTafel()}.Run(session);
  EXPECT_EQ(chosen->fileName, "SMITH.TT");
  EXPECT_FALSE(chosen->createNew);
  EXPECT_EQ(session.TakeCommandLineTafel(), std::nullopt) << "it is taken once";
  EXPECT_EQ(options.lastTafelFile.str(), "SMITH.TT");
}

}  // namespace
}  // namespace quillet::shell
