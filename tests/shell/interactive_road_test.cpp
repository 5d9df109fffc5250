#include <gtest/gtest.h>

#include <csignal>

#include "match/editlist.h"
#include "platform/terminal.h"
#include "screens_fixture.h"
#include "shell/screens/interactive_road.h"
#include "support/keys_then_signal.h"
#include "support/temp_dir.h"
#include "tui/keys.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

using quillet::testing::ReadFileBytes;

std::string Tafel(const std::string& name, const std::string& surnameLine) {
  return "N " + name + "\r\nA Somewhere\r\nZ 1\r\n" + surnameLine + "\r\nW 01 Jan 1994\r\n";
}

TEST(InteractiveRoad, TitleMenuAndShutdownWriteTheConfiguration) {
  quillet::testing::TempDir dir;
  quillet::testing::ScopedChdir inDir(dir.Path());
  dir.Write("SMITH.TT", "N Ann Smith\r\n");
  tui::MemoryToolkit m;
  RunState state;
  state.options = tafel::ReadConfiguration();  // as start-up does: creates the file
  dir.Write("QUILLET.CFG", ReadFileBytes(dir.Path() / "QUILLET.CFG") + "kept after the record");
  state.editlist.entries[0] = "CO";
  state.editlist.entries[5] = "COUNTY";  // empty slots between are not written
  state.flags.tafelGiven = true;  // "quillet SMITH": opened straight after the title screen
  state.flags.tafelFileName = "SMITH.TT";
  // The title screen's key; the edit screen left without saving; Esc in the main menu.
  m.Press({'x', tui::KeyEsc, 'Y', 'N', tui::KeyEsc});
  RunInteractiveScreens(m.tk, state, "");
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(ScreensFixture::TrimRight(platform::RowText(m.display.shown, 1)), " " + kMark + " - Main Menu");

  const std::string config = ReadFileBytes(dir.Path() / "QUILLET.CFG");
  ASSERT_EQ(config.size(), 2048u + 21);
  EXPECT_EQ(config.substr(2048), "kept after the record");
  EXPECT_EQ(tafel::DecodeSetupOptions(config).lastTafelFile.str(), "SMITH.TT");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "EDITLIST.TXT"), "CO\r\nCOUNTY\r\n");
}

// Entries made on the Editlist screen reach EDITLIST.TXT when the program ends, and a batch run
// reads and applies them as they were made: CO=COUNTY, which finds its own result again, too.
TEST(InteractiveRoad, EditlistMadeOnItsScreenIsWrittenAtExitAndUsedByABatchRun) {
  quillet::testing::TempDir dir;
  quillet::testing::ScopedChdir inDir(dir.Path());
  tui::MemoryToolkit m;
  RunState state;
  state.options = tafel::ReadConfiguration();
  state.options.match.comparePlaces = true;  // whole places, through the Editlist
  state.options.match.completePlaceMatch = true;
  state.options.match.useEditlist = true;
  m.Press({'x', '3', tui::KeyEnter});
  m.Type("co=county");
  m.Press({tui::KeyEnter, tui::KeyDown, tui::KeyEnter});
  m.Type("SC");
  m.Press({tui::KeyEnter, tui::KeyEsc, tui::KeyEsc});
  RunInteractiveScreens(m.tk, state, "");
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "EDITLIST.TXT"), "CO=COUNTY\r\nSC\r\n");
  EXPECT_EQ(match::LoadEditlist().entries, state.editlist.entries);

  dir.Write("SMITH.TT", Tafel("Mary Smith", "S530 1850 1850 SMITH\\Barnwell Co., SC"));
  dir.Write("COLL.TXT", Tafel("John Doe", "S530 1800 1900 SMITH\\Barnwell County, SC"));
  const auto run = quillet::testing::RunQuillet(dir.Path(), "SMITH /MATCH /NOSAVE");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("Matching with COLL.TXT... TT's processed: 1   Matches found: 1 Done!"), std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFileBytes(dir.Path() / "EDITLIST.TXT"), "CO=COUNTY\r\nSC\r\n");
}

TEST(InteractiveRoad, ASignalToStopStillWritesTheEditlistAndTheConfiguration) {
  quillet::testing::TempDir dir;
  quillet::testing::ScopedChdir inDir(dir.Path());
  tui::MemoryToolkit m;
  quillet::testing::KeysThenSignal stop(m.keys, SIGTERM);
  m.tk.keys = &stop;
  RunState state;
  state.options = tafel::ReadConfiguration();  // as start-up does: creates the file
  state.options.unknownPlace = "NOWHERE";        // as the setup screen may have left it
  state.editlist.entries[0] = "CO";
  m.Press('x');  // the title screen; the main menu then waits
  EXPECT_THROW(RunInteractiveScreens(m.tk, state, ""), platform::TerminalSignalled);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "EDITLIST.TXT"), "CO\r\n");
  EXPECT_EQ(tafel::DecodeSetupOptions(ReadFileBytes(dir.Path() / "QUILLET.CFG")).unknownPlace.str(), "NOWHERE");
}

}  // namespace
}  // namespace quillet::shell
