// AltM in the real program, in a real terminal (tmux makes its own): the demo tafel matched
// against the demo collection, the report viewed, and the report file the same, byte for byte,
// as the one of a batch run with the criteria the screen left in QUILLET.CFG; so is the CSV of
// the matches that both write.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/program_mark.h"

namespace {

namespace fs = std::filesystem;
using quillet::testing::ReadFileBytes;
using quillet::testing::TempDir;
using quillet::testing::TmuxSession;
using quillet::testing::WaitForTheEnd;

constexpr const char* kNow = "QUILLET_NOW=1994-01-05T10:00";

// The demo tafel, the demo collection and the case table, in a folder of their own.
void CopyDemo(const fs::path& data, const fs::path& to) {
  for (const char* name : {"demo/PENHALLW.TT", "demo/GENPOOL.TXT", "ALPHABET.DAT"}) {
    fs::copy_file(data / name, to / fs::path(name).filename());
  }
}

TEST(TmuxMatching, AltMViewsTheReportTheBatchRunWrites) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  const char* data = std::getenv("QUILLET_TEST_DATA");
  ASSERT_TRUE(binary && data);
  TempDir dir;
  CopyDemo(data, dir.Path());
  // The shell around the program writes its exit status into the pane.
  TmuxSession tmux(std::string("LANG=C.UTF-8 TERM=tmux-256color ") + kNow + " sh -c \"" + binary +
                       " PENHALLW.TT; echo quillet ended with status \\$?\"",
                   80, 25, dir.Path());
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitUntil([&] {
    const std::string screen = tmux.Screen();
    return screen.find(kMark + " - Edit Screen") != std::string::npos ||
           screen.find(kMark + " - Main Menu") != std::string::npos;
  })) << tmux.Screen();
  if (tmux.Screen().find(kMark + " - Main Menu") != std::string::npos) {
    GTEST_SKIP() << "the edit screen, which opens the matching screen with AltM, is not built yet";
  }

  tmux.SendKeys("M-m");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Matching Report Screen")) << tmux.Screen();
  tmux.SendKeys("-l GENPOOL.TXT");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Type the name of the report file")) << tmux.Screen();
  tmux.SendKeys("Enter");  // MATCH.REP
  ASSERT_TRUE(tmux.WaitFor("Match on (S)oundex code or (N)ame spelling? N")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Match filespec : GENPOOL.TXT"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("Enter Enter Enter Enter Enter");  // every remembered answer: places not compared
  ASSERT_TRUE(tmux.WaitFor("MATCH.CSV")) << tmux.Screen();
  tmux.SendKeys("y");  // the matches to a CSV too
  ASSERT_TRUE(tmux.WaitFor("ENTER=View Report   F10=Print Report")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Matches found : 6"), std::string::npos) << tmux.Screen();

  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Viewing, MATCH.REP")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Tiny Tafel Matching Report ----"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Name         : Miriam Haskett"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("ENTER=View Report   F10=Print Report")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Edit Screen")) << tmux.Screen();

  // Out without saving, through the main menu; QUILLET.CFG is written as the program ends.
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Go back to the Main Menu now? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitFor("Save this Tiny Tafel to disk? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("n");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  EXPECT_NE(tmux.Screen(true).find("quillet ended with status 0\n"), std::string::npos) << tmux.Screen(true);

  // The batch run of the same tafel in a fresh copy, with the settings the screen left.
  TempDir batch;
  CopyDemo(data, batch.Path());
  fs::copy_file(dir.Path() / "QUILLET.CFG", batch.Path() / "QUILLET.CFG");
  const auto run = quillet::testing::RunQuillet(batch.Path(), "PENHALLW.TT /MATCH /NOSAVE /CSV", kNow);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("Matching with GENPOOL.TXT... "), std::string::npos) << run.out;
  const std::string report = ReadFileBytes(dir.Path() / "MATCH.REP");
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report, ReadFileBytes(batch.Path() / "MATCH.REP"));
  const std::string csv = ReadFileBytes(dir.Path() / "MATCH.CSV");
  EXPECT_NE(csv.find("Miriam Haskett,"), std::string::npos) << csv;
  EXPECT_EQ(csv, ReadFileBytes(batch.Path() / "MATCH.CSV"));
}

}  // namespace
