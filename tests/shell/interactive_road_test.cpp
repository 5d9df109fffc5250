#include <gtest/gtest.h>

#include <csignal>

#include "platform/terminal.h"
#include "support/keys_then_signal.h"

#include "screens_fixture.h"
#include "shell/screens/interactive_road.h"
#include "support/temp_dir.h"
#include "tui/keys.h"

namespace quillet::shell {
namespace {

using quillet::testing::ReadFileBytes;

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
  EXPECT_EQ(ScreensFixture::TrimRight(platform::RowText(m.display.shown, 1)), " Quillet v2.00 - Main Menu");

  const std::string config = ReadFileBytes(dir.Path() / "QUILLET.CFG");
  ASSERT_EQ(config.size(), 2048u + 21);
  EXPECT_EQ(config.substr(2048), "kept after the record");
  EXPECT_EQ(tafel::DecodeSetupOptions(config).lastTafelFile.str(), "SMITH.TT");
  EXPECT_EQ(ReadFileBytes(dir.Path() / "EDITLIST.TXT"), "CO\r\nCOUNTY\r\n");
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
