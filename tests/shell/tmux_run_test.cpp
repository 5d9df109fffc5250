#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/program_mark.h"

// The real program in a real terminal: tmux makes its own pseudo-terminal, so this runs the same
// with or without a terminal around the test (as in CI, with no standard input).
namespace {

namespace fs = std::filesystem;
using quillet::testing::ReadFileBytes;
using quillet::testing::TempDir;
using quillet::testing::WaitForTheEnd;

// The program in a UTF-8 terminal; the shell around it writes its exit status into the pane
// (tmux's own notice of a dead pane does not always come).
std::string ProgramThenItsStatus(const char* binary) {
  return std::string("LANG=C.UTF-8 TERM=tmux-256color sh -c \"") + binary + "; echo quillet ended with status \\$?\"";
}

TEST(TmuxRun, MenuIntoTheViewerAndOutWritesTheConfiguration) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  const char* data = std::getenv("QUILLET_TEST_DATA");
  ASSERT_TRUE(binary && data);
  TempDir dir;
  fs::copy_file(fs::path(data) / "ABOUT.DOC", dir.Path() / "ABOUT.DOC");

  quillet::testing::TmuxSession tmux(ProgramThenItsStatus(binary), 80, 25, dir.Path());
  ASSERT_TRUE(tmux.Started());

  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("Maximum surname lines per TT = 3500")) << tmux.Screen();
  tmux.SendKeys("6");
  ASSERT_TRUE(tmux.WaitFor("Viewing, ABOUT.DOC")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("ABOUT QUILLET v" + kVersionText), std::string::npos);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("Escape");
  // The exit screen, then the end of the program (a leak check may take a while); the whole
  // status line, which tmux may show in parts.
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  const std::string exitScreen = tmux.Screen(true);
  EXPECT_NE(exitScreen.find("Quillet " + kVersionText), std::string::npos) << exitScreen;
  EXPECT_NE(exitScreen.find("issue tracker."), std::string::npos) << exitScreen;
  EXPECT_NE(exitScreen.find("quillet ended with status 0\n"), std::string::npos) << exitScreen;

  const std::string config = ReadFileBytes(dir.Path() / "QUILLET.CFG");
  ASSERT_EQ(config.size(), 2048u);
  EXPECT_EQ(config[0], 1);  // a new file holds the defaults
  EXPECT_FALSE(fs::exists(dir.Path() / "EDITLIST.TXT"));  // an empty list makes no file
}

// A setting changed on the setup screen is in QUILLET.CFG as soon as the screen is left; an
// Editlist entry reaches EDITLIST.TXT when the program ends.
TEST(TmuxRun, SetupAndEditlistChangesReachTheirFiles) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  ASSERT_TRUE(binary);
  TempDir dir;
  quillet::testing::TmuxSession tmux(ProgramThenItsStatus(binary), 80, 25, dir.Path());
  ASSERT_TRUE(tmux.Started());
  constexpr std::size_t kHighlightSurnames = 1142;

  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("Maximum surname lines per TT")) << tmux.Screen();
  tmux.SendKeys("4");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Program Setup")) << tmux.Screen();
  tmux.SendKeys("Down Down Down Down Down Down n");
  ASSERT_TRUE(tmux.WaitFor("N  Enable the surname highlighting feature?")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  std::string config = ReadFileBytes(dir.Path() / "QUILLET.CFG");
  ASSERT_EQ(config.size(), 2048u);
  EXPECT_EQ(config[kHighlightSurnames], 0);  // written as the setup screen was left

  tmux.SendKeys("3");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Edit Editlist Screen")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Edit Line")) << tmux.Screen();
  tmux.SendKeys("-l 'north carolina=nc'");
  ASSERT_TRUE(tmux.WaitFor("NORTH CAROLINA=NC")) << tmux.Screen();  // capitals as typed
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("replace")) << tmux.Screen();
  EXPECT_FALSE(fs::exists(dir.Path() / "EDITLIST.TXT"));  // not before the program ends
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  EXPECT_NE(tmux.Screen(true).find("quillet ended with status 0\n"), std::string::npos) << tmux.Screen(true);

  config = ReadFileBytes(dir.Path() / "QUILLET.CFG");
  ASSERT_EQ(config.size(), 2048u);
  EXPECT_EQ(config[kHighlightSurnames], 0);
  EXPECT_EQ(config[0], 1);  // the other settings as they were
  EXPECT_EQ(ReadFileBytes(dir.Path() / "EDITLIST.TXT"), "NORTH CAROLINA=NC\r\n");
}

// An Editlist that cannot be written when the program ends is reported in a box and again
// after the exit screen; the settings are written all the same, and the status is 1.
TEST(TmuxRun, AFileThatCannotBeWrittenAtTheEndIsReported) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  ASSERT_TRUE(binary);
  TempDir dir;
  fs::create_symlink("no-such-folder/EDITLIST.TXT", dir.Path() / "EDITLIST.TXT");  // read as empty
  quillet::testing::TmuxSession tmux(ProgramThenItsStatus(binary), 80, 25, dir.Path());
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("Maximum surname lines per TT")) << tmux.Screen();
  tmux.SendKeys("3");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Edit Editlist Screen")) << tmux.Screen();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Edit Line")) << tmux.Screen();
  tmux.SendKeys("-l 'co'");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("delete")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Could not write EDITLIST.TXT: No such file or directory.")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("The changes to the Editlist are lost."), std::string::npos) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  const std::string screen = tmux.Screen(true);
  EXPECT_NE(screen.find("issue tracker."), std::string::npos) << screen;  // the exit screen
  // After the exit screen, on lines of 80 columns.
  EXPECT_NE(screen.find("issue tracker.\nquillet: Could not write EDITLIST.TXT: No such file or directory."),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("are lost.\nquillet ended with status 1\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Fatal"), std::string::npos) << screen;
  EXPECT_EQ(ReadFileBytes(dir.Path() / "QUILLET.CFG").size(), 2048u);
}

TEST(TmuxRun, ATerminalThatCannotMoveTheCursorIsRefused) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  ASSERT_TRUE(binary);
  for (const std::string term : {"dumb", "no-such-terminal"}) {
    TempDir dir;
    quillet::testing::TmuxSession tmux("LANG=C.UTF-8 TERM=" + term + " sh -c \"" + binary +
                                           "; echo quillet ended with status \\$?\"",
                                       80, 25, dir.Path());
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
    const std::string screen = tmux.Screen(true);
    EXPECT_EQ(screen.rfind("quillet: Quillet cannot use the terminal type \"" + term + "\"", 0), 0u) << screen;
    EXPECT_NE(screen.find("(for example xterm-256color)."), std::string::npos) << screen;
    EXPECT_NE(screen.find("quillet ended with status 1\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("press any key"), std::string::npos) << term << ": no title screen\n" << screen;
  }
}

}  // namespace
