#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "match/editlist.h"
#include "platform/terminal.h"
#include "screens_fixture.h"
#include "screens/shell/interactive_road.h"
#include "support/keys_then_signal.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "tui/keys.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

namespace fs = std::filesystem;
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

// Leaving the program in a folder the user may read but not write: files the run did not change
// are not written, so nothing fails; a changed Editlist is reported in a box, and the settings
// are still tried.
TEST(InteractiveRoad, LeavingAReadOnlyFolderWritesOnlyWhatChanged) {
  const fs::path reachable = quillet::testing::FolderNobodyCanReach();
  quillet::testing::TempDir dir(reachable), results(reachable);
  dir.Write("EDITLIST.TXT", "CO\r\nCOUNTY\r\n");
  dir.Write("QUILLET.CFG", tafel::EncodeSetupOptions(tafel::DefaultSetupOptions()) + "kept after the record");
  const std::map<std::string, std::string> before = {{"EDITLIST.TXT", dir.Read("EDITLIST.TXT")},
                                                     {"QUILLET.CFG", dir.Read("QUILLET.CFG")}};
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  for (const auto* folder : {&dir, &results}) quillet::testing::GiveToUnprivileged(folder->Path());

  for (const bool changeEditlist : {false, true}) {
    SCOPED_TRACE(changeEditlist ? "Editlist changed" : "nothing changed");
    const int status = quillet::testing::RunUnprivileged([&] {
      quillet::testing::ScopedChdir inDir(dir.Path());
      tui::MemoryToolkit m;
      RunState state;
      state.options = tafel::ReadConfiguration();
      state.editlist = match::LoadEditlist();
      if (changeEditlist) state.editlist.entries[2] = "PARISH";
      m.Press({'x', tui::KeyEsc, ' '});  // the title screen, Esc in the main menu, the box's key
      const std::vector<std::string> failures = RunInteractiveScreens(m.tk, state, "");
      std::string shown;
      for (int row = 10; row <= 14; ++row) shown += ScreensFixture::TrimRight(platform::RowText(m.display.shown, row)) + "\n";
      std::string written;
      for (const std::string& failure : failures) written += failure + "\n";
      quillet::testing::WriteFileBytes(results.Path() / "failures", written);
      quillet::testing::WriteFileBytes(results.Path() / "box", shown);
      return static_cast<int>(m.keys.Remaining());
    });
    EXPECT_EQ(status, changeEditlist ? 0 : 1);  // the box's key is left when there is no box
    EXPECT_EQ(results.Read("failures"),
              changeEditlist ? "Could not write EDITLIST.TXT: Permission denied.  The changes to the Editlist are lost.\n" : "");
    if (changeEditlist) {
      for (const char* line : {"Could not write EDITLIST.TXT: Permission denied.", "The changes to the Editlist are lost."})
        EXPECT_NE(results.Read("box").find(line), std::string::npos) << results.Read("box");
    }
    for (const auto& [name, bytes] : before) EXPECT_EQ(dir.Read(name), bytes) << name;
  }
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
