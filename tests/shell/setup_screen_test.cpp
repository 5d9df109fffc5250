#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screens_fixture.h"
#include "screens/shell/setup_screen.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "tafel/setup_options.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::shell {
namespace {

using namespace quillet::tui;
namespace fs = std::filesystem;
using Keys = std::vector<KeyCode>;

// Where each field's input stands.
struct FieldPlace {
  int column, row;
};
// Index k holds field k + 1. The first ten are one-letter yes/no answers, the eleventh is the
// unknown place and the twelfth the printer string. No two share a row, so the cursor's row alone
// identifies the field.
const FieldPlace kFields[] = {{2, 4},  {2, 5},  {2, 6},  {2, 7},   {2, 8},   {2, 9},
                              {2, 10}, {2, 11}, {2, 14}, {2, 15},  {43, 18}, {2, 22}};

// Runs the screen until it waits for a key the script does not have, and keeps what it showed
// then (a box that closed as the run was given up is still on it).
void RunUntilItWaits(Screens& f) {
  EXPECT_THROW(RunSetupScreen(f.session), platform::ScriptedKeysExhausted);
  // The copy brings the cursor along as well, which the tests read from tk.screen.
  f.m.tk.screen = f.m.display.shown;
}

struct SetupScreenTest : ::testing::Test, ScreensFixture {
  // The base classes are built first, so the options hold their defaults and the working folder is
  // already the temporary one. The text after the record lets a test see that a save keeps the
  // bytes behind it.
  SetupScreenTest() { dir.Write("QUILLET.CFG", tafel::EncodeSetupOptions(options) + "kept after the record"); }

  // The keys go in before the typed text, so a test that needs a key after its typing calls this
  // again.
  void Queue(const Keys& keys, const std::string& typed = "") {
    for (KeyCode k : keys) m.Press(k);
    m.Type(typed);
  }
  // The member hides the free function of the same name; without the qualifier the call would look
  // no further than this class.
  void RunUntilItWaits() { shell::RunUntilItWaits(*this); }
  // For scripts that leave the screen by themselves. A key left over means that it returned too
  // early.
  void Run() {
    RunSetupScreen(session);
    EXPECT_EQ(m.keys.Remaining(), 0u);
  }
  // The field drawn in the setup screen's active colours (0 when none is).
  int ActiveField() const {
    const auto& c = m.tk.scheme;
    for (int k = 0; k < 12; ++k)
      if (m.AttrAt(kFields[k].column, kFields[k].row) == MakeAttr(c.setupFieldFg, c.setupFieldBg)) return k + 1;
    return 0;
  }
  // The yes/no answers of fields 1 to 10 as the screen shows them.
  std::string Answers() const {
    std::string shown;
    for (int k = 0; k < 10; ++k) shown += static_cast<char>(m.CharAt(kFields[k].column, kFields[k].row));
    return shown;
  }
  // Reads just as many cells as the text has, so whatever follows it on the row does not matter.
  std::string Shown(int col, int row, std::string_view text) const {
    return m.TextAt(col, row, static_cast<int>(text.size()));
  }
};

TEST_F(SetupScreenTest, QuestionsAndFields) {
  options.printerString = "27 64";
  RunUntilItWaits();
  // The defaults answered, the current field in the setup colours, the others in the form colours.
  EXPECT_SCREEN(m.tk.screen, "setup_screen");
  EXPECT_EQ(Answers(), "YYYYYYYNYY");
  EXPECT_EQ(ActiveField(), 1);
  EXPECT_EQ(m.tk.screen.cursor.column, 2);
  EXPECT_EQ(m.tk.screen.cursor.row, 4);
}

TEST_F(SetupScreenTest, CtrlTForcesTheTmsValuesAndShowsThemAtOnce) {
  struct Case {
    bool highlight;
    const char* unknownPlace;
    const char* shownPlace;
  } cases[] = {
      {false, "", "UNKNOWN"},
      {true, "Planet Earth", "Planet Earth"},
  };
  // CtrlT sets most answers but leaves the highlighting and the printer string as they were. An
  // empty unknown place becomes UNKNOWN, while one already filled in stays.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unknownPlace);
    Screens f;
    f.options = tafel::SetupOptions{};  // every option No
    f.options.highlightSurnames = c.highlight;
    // On beforehand, so that the N expected in eighth place shows CtrlT turning an option off as
    // well as others on.
    f.options.allowSpecialChars = true;
    f.options.unknownPlace = c.unknownPlace;
    f.options.printerString = "27 64";
    f.m.Press({KeyDown, KeyCtrlT});
    shell::RunUntilItWaits(f);
    std::string answers;
    for (int k = 0; k < 10; ++k) answers += static_cast<char>(f.m.CharAt(kFields[k].column, kFields[k].row));
    EXPECT_EQ(answers, std::string("YYYYYY") + (c.highlight ? "Y" : "N") + "NYY");
    // Only the length of the expected place is compared, because the padding after it is not
    // spaces and survives the trimming.
    EXPECT_EQ(Trimmed(f.m.TextAt(43, 18, 20)).substr(0, std::string(c.shownPlace).size()), c.shownPlace);
    EXPECT_EQ(f.m.TextAt(2, 22, 5), "27 64");
    // The forced values come from SetTmsCompatibleOptions, then the three that depend on the case
    // are put over them. Comparing the whole structure also catches a change to an option that is
    // not on the screen.
    tafel::SetupOptions expected;
    tafel::SetTmsCompatibleOptions(expected);
    expected.highlightSurnames = c.highlight;
    expected.unknownPlace = c.shownPlace;
    expected.printerString = "27 64";
    EXPECT_EQ(f.options, expected);
    // The cursor stays in the field it was in.
    EXPECT_EQ(f.m.tk.screen.cursor.row, 5);
  }
}

// The fields form a ring of twelve: eleven Downs from field 1 reach field 12 and a twelfth returns
// to 1. Enter and Tab both step forward, so one of each ends in field 3.
TEST_F(SetupScreenTest, FieldsWrapAroundBothWays) {
  struct Case {
    Keys keys;
    int field;
  } cases[] = {
      {{}, 1},
      {{KeyUp}, 12},
      {{KeyUp, KeyUp}, 11},
      {{KeyUp, KeyDown}, 1},
      {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 12},
      {{KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, 1},
      {{KeyEnter, KeyTab}, 3},
      {{KeyShiftTab}, 12},
  };
  for (const Case& c : cases) {
    Screens f;
    for (KeyCode k : c.keys) f.m.Press(k);
    shell::RunUntilItWaits(f);
    const auto& s = f.m.tk.scheme;
    const FieldPlace at = kFields[c.field - 1];
    EXPECT_EQ(f.m.AttrAt(at.column, at.row), MakeAttr(s.setupFieldFg, s.setupFieldBg)) << c.keys.size();
    EXPECT_EQ(f.m.tk.screen.cursor.row, at.row) << c.keys.size();
  }
}

// Each help box over its rows, its text inside the frame and no footer.
TEST_F(SetupScreenTest, F1ExplainsTheFieldUnderTheCursor) {
  // The top and bottom are the rows of the frame itself; the text lies between them.
  struct Help {
    const char* title;
    int top, bottom;
  } helps[] = {
      {" Name Case ", 10, 16},
      {" Force Field to Uppercase ", 11, 16},
      {" Force to Uppercase during Load ", 11, 16},
      {" Strip Unnecessary Characters ", 10, 16},
      {" Consider Spaces Unnecessary ", 10, 17},
      {" Strip Surname Numbers ", 10, 16},
      {" Surname Highlighting ", 10, 15},
      {" Allow Use of Special Characters Box ", 7, 19},
      {" Strip High-ASCII ", 10, 16},
      {" Convert Characters ", 9, 17},
      {" Unknown Places ", 8, 18},
      {" Printer String ", 9, 17},
  };
  for (int field = 1; field <= 12; ++field) {
    const Help& h = helps[field - 1];
    SCOPED_TRACE(h.title);
    Screens f;
    // The screen opens in field 1, so field - 1 Downs lead to the field whose help is wanted.
    for (int k = 1; k < field; ++k) f.m.Press(KeyDown);
    f.m.Press(KeyF1);
    shell::RunUntilItWaits(f);
    const auto& s = f.m.tk.scheme;
    EXPECT_EQ(f.m.TextAt(3, h.top, static_cast<int>(std::string(h.title).size())), h.title);
    EXPECT_EQ(f.m.AttrAt(3, h.top), MakeAttr(s.Black, s.LightGray));
    // 218 is the upper left corner in the PC character set. 0xC0, 0xC4 and 0xD9 below make up the
    // bottom edge, and 179 is the upright line at the side.
    EXPECT_EQ(f.m.CharAt(1, h.top), 218);
    EXPECT_EQ(f.m.AttrAt(1, h.top), MakeAttr(s.White, s.Red));
    EXPECT_EQ(f.m.TextAt(1, h.bottom, 80), "\xc0" + std::string(78, '\xc4') + "\xd9");
    EXPECT_NE(Trimmed(f.m.TextAt(3, h.top + 1, 76)), "");
    EXPECT_EQ(f.m.AttrAt(3, h.top + 1), MakeAttr(s.LightGray, s.Red));
    for (int row = h.top + 1; row < h.bottom; ++row) {
      EXPECT_EQ(f.m.CharAt(80, row), 179) << row;
      // Column 80 is the frame, so a blank in column 79 on every row shows that no line of text
      // runs up against it.
      EXPECT_EQ(f.m.CharAt(79, row), ' ') << row;
    }
    EXPECT_TRUE(f.m.tk.screen.cursor.Hidden());
  }
}

TEST_F(SetupScreenTest, AnyKeyClosesTheHelpAndTheFieldIsAsItWas) {
  // The reference picture: two Ups lead from field 1 over field 12 to field 11. The second run
  // goes the same way and then opens and closes the help.
  Queue({KeyUp, KeyUp});
  RunUntilItWaits();
  Screens help;
  // Field 11 takes text, so an x that got past the box would show up behind UNKNOWN.
  help.m.Press({KeyUp, KeyUp, KeyF1, 'x'});
  shell::RunUntilItWaits(help);
  EXPECT_EQ(help.m.Text(), m.Text());
  EXPECT_EQ(help.m.tk.screen.cursor, m.tk.screen.cursor);
  EXPECT_EQ(help.m.tk.screen.cursor.column, 50);  // after UNKNOWN in field 11
  EXPECT_EQ(help.options.unknownPlace, "UNKNOWN");
}

TEST_F(SetupScreenTest, EscWritesTheRecordAtOnceAndABatchRunUsesIt) {
  // Field 3 (upper-case on load) and field 10 (accents) to No, another unknown place.
  Queue({KeyDown, KeyDown}, "n");
  Queue({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, "N");
  Queue({KeyDown, KeyAltD}, "Someplace");
  EXPECT_TRUE(state.coding.ConvertsAccents());
  Queue({KeyEsc});
  Run();
  EXPECT_FALSE(options.upperOnLoad);
  EXPECT_FALSE(options.convertAccents);
  EXPECT_FALSE(state.coding.ConvertsAccents());  // the soundex coder follows at once
  EXPECT_EQ(options.unknownPlace, "Someplace");
  EXPECT_EQ(dir.Read("QUILLET.CFG"), tafel::EncodeSetupOptions(options) + "kept after the record");
  EXPECT_TRUE(m.tk.screen.cursor.Hidden());

  // A batch run reads the file and never writes it.
  dir.Write("LEE.TT", "N Ann Lee\r\nL000 1850 1900 lee\\Hull/\r\n");
  const quillet::testing::RunResult run = quillet::testing::RunQuillet(dir.Path(), "LEE /BATCH");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(dir.Read("LEE.TT").find("\r\nL000 1850 1900 lee\\Hull/Someplace\r\n"), std::string::npos)
      << dir.Read("LEE.TT");
  EXPECT_EQ(dir.Read("QUILLET.CFG"), tafel::EncodeSetupOptions(options) + "kept after the record");
}

// The settings hold for the run, and the user hears at once that the file did not take them.
TEST_F(SetupScreenTest, AMissingFileIsNotCreatedAndTheUserIsTold) {
  fs::remove(dir.Path() / "QUILLET.CFG");  // the end of the run creates it
  Queue({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown}, "N");
  Queue({KeyEsc});
  RunUntilItWaits();
  EXPECT_SCREEN(m.tk.screen, "setup_screen_settings_not_saved");
  EXPECT_FALSE(dir.Exists("QUILLET.CFG"));
  EXPECT_FALSE(options.highlightSurnames);
}

TEST(SetupScreenFolder, AFolderThatCannotBeWrittenIsReportedWithTheSystemsError) {
  // Run by the folder's user (root could write into it), in folders that user can reach
  // wherever the clone is.
  const fs::path reachable = quillet::testing::FolderNobodyCanReach();
  // Two folders are needed: one that refuses new files and one where the unprivileged run can
  // leave the screen it saw.
  quillet::testing::TempDir dir(reachable), results(reachable);
  const std::string record = tafel::EncodeSetupOptions(tafel::DefaultSetupOptions());
  dir.Write("QUILLET.CFG", record);
  // Read and search rights only: the record can still be opened, but nothing can be created in the
  // folder. The record has to be written before this.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  quillet::testing::GiveToUnprivileged(dir.Path());
  quillet::testing::GiveToUnprivileged(results.Path());
  quillet::testing::ScopedChdir inDir(dir.Path());
  Screens s;
  s.m.Press({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown});
  s.m.Type("N");
  s.m.Press({KeyEsc});
  // The outcome comes back in two ways: the returned number tells whether the option changed in
  // memory, and the file in the results folder holds the screen.
  const int status = quillet::testing::RunUnprivileged([&] {
    try {
      RunSetupScreen(s.session);
    } catch (const platform::ScriptedKeysExhausted&) {  // the box waits for its key
      quillet::testing::WriteFileBytes(results.Path() / "screen", platform::ScreenText(s.m.display.shown));
    }
    return s.options.highlightSurnames ? 1 : 0;  // the change holds in memory
  });
  EXPECT_EQ(status, 0);
  // ScreenText gives the frame as line-drawing characters in UTF-8, unlike the single bytes
  // compared in the tests above.
  const std::string screen = results.Read("screen");
  EXPECT_NE(screen.find("─ Settings Not Saved ─"), std::string::npos) << screen;
  EXPECT_NE(screen.find("QUILLET.CFG could not be written: Permission denied."), std::string::npos) << screen;
  EXPECT_NE(screen.find("The new settings are used for the rest of this run"), std::string::npos) << screen;
  EXPECT_EQ(dir.Read("QUILLET.CFG"), record);
  // One entry, the record itself, is all that may be in the folder after the failed save.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);  // no temporary file
}

}  // namespace
}  // namespace quillet::shell
