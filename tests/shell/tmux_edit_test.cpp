#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/program_mark.h"

// The edit screen of the real program in a real terminal (tmux makes its own, so this runs the
// same with or without a terminal around the test).
namespace {

namespace fs = std::filesystem;
using quillet::testing::ReadFileBytes;
using quillet::testing::TempDir;
using quillet::testing::TmuxSession;
using quillet::testing::WaitForTheEnd;

// The demo tafel in a folder of its own, and the program on it in an 80x25 pane.
struct DemoTafel {
  TempDir dir;
  std::string original;
  std::string binary = std::getenv("QUILLET_BINARY") ? std::getenv("QUILLET_BINARY") : "";

  DemoTafel() {
    const char* data = std::getenv("QUILLET_TEST_DATA");
    if (data) fs::copy_file(fs::path(data) / "demo" / "PENHALLW.TT", dir.Path() / "PENHALLW.TT");
    original = ReadFileBytes(dir.Path() / "PENHALLW.TT");
  }
  // The shell around the program writes its exit status into the pane (tmux's own notice of a
  // dead pane does not always come).
  std::string Command() const {
    return "LANG=C.UTF-8 TERM=tmux-256color QUILLET_NOW=1994-01-05T10:00 sh -c \"ulimit -c 0; " + binary +
           " PENHALLW.TT; echo quillet ended with status \\$?\"";
  }
  std::string Saved() const { return ReadFileBytes(dir.Path() / "PENHALLW.TT"); }
};

// The fields of a process's /proc stat line after its name: its state, then its parent.
std::string StatAfterName(int pid) {
  const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close == std::string::npos ? std::string() : stat.substr(close + 2);
}

// Whether the process has ended (an ended process that nobody has reaped yet counts too).
bool ProcessEnded(int pid) { return ::kill(pid, 0) != 0 || StatAfterName(pid).starts_with("Z"); }

// The program the pane's shell runs: its child.
int ProgramOfPane(const TmuxSession& tmux) {
  const std::string shell = tmux.Display("#{pane_pid}");
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string fields = StatAfterName(std::atoi(name.c_str()));
    const auto blank = fields.find(' ');
    if (blank != std::string::npos && fields.substr(blank + 1, shell.size() + 1) == shell + " ") {
      return std::atoi(name.c_str());
    }
  }
  return 0;
}

// Past the title screen onto the edit screen, then the first surname line (BRAMWITH) deleted.
void OpenAndDeleteTheFirstSurnameLine(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("▀ Name of Person with Data")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(kMark + " - Edit Screen"), std::string::npos);
  tmux.SendKeys("PageDown Up");  // line 22, then line 21: the first surname line
  ASSERT_TRUE(tmux.WaitFor("▀ Surname Line 1 of 15")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("B653 1802:1877.BRAMWITH"), std::string::npos) << tmux.Screen();
  tmux.SendKeys("DC");
  ASSERT_TRUE(tmux.WaitFor("▀ Surname Line 1 of 14")) << tmux.Screen();
}

TEST(TmuxEdit, EditSaveAndLeaveWriteTheFile) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  DemoTafel demo;
  ASSERT_FALSE(demo.original.empty());
  TmuxSession tmux(demo.Command(), 80, 25, demo.dir.Path());
  ASSERT_TRUE(tmux.Started());
  OpenAndDeleteTheFirstSurnameLine(tmux);
  tmux.SendKeys("F10");
  ASSERT_TRUE(tmux.WaitUntil([&] { return demo.Saved().find("Z 14 " + kMark + "\r\n") != std::string::npos; }));
  EXPECT_EQ(demo.Saved().find("BRAMWITH"), std::string::npos);
  EXPECT_NE(demo.Saved().find("\r\nW 05 Jan 1994\r\n"), std::string::npos);

  // A surname line added before the W line: End, Ins, the surname on the surname form, Esc.
  tmux.SendKeys("End IC");
  ASSERT_TRUE(tmux.WaitFor(" Edit Surname Line ")) << tmux.Screen();
  tmux.SendKeys("-l SMITH");
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("▀ Surname Line 15 of 15")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Go back to the Main Menu now? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitFor("Save this Tiny Tafel to disk? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  EXPECT_NE(tmux.Screen(true).find("quillet ended with status 0\n"), std::string::npos) << tmux.Screen(true);
  const std::string saved = demo.Saved();
  EXPECT_NE(saved.find("N Ada Penhallow\r\nA 14 Lantern Row\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Z 15 " + kMark + "\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nS530 0000 0000 SMITH\\UNKNOWN/UNKNOWN\r\nT261 "), std::string::npos) << saved;
  EXPECT_EQ(saved.find("BRAMWITH"), std::string::npos);
}

// AltG on the demo tafel with the demo's family-tree file: the surname lines made from it, the
// box with what it held, F10, and the file on disk.
TEST(TmuxEdit, SurnameLinesFromTheDemoGedcomFile) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  DemoTafel demo;
  const char* data = std::getenv("QUILLET_TEST_DATA");
  ASSERT_NE(data, nullptr);
  fs::copy_file(fs::path(data) / "demo" / "PENHALLW.GED", demo.dir.Path() / "PENHALLW.GED");
  TmuxSession tmux(demo.Command(), 80, 25, demo.dir.Path());
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("▀ Name of Person with Data")) << tmux.Screen();
  tmux.SendKeys("M-g");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - GEDCOM Screen")) << tmux.Screen();
  tmux.SendKeys("-l PENHALLW.GED");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Take living people in too? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("n");
  ASSERT_TRUE(tmux.WaitFor("Replace them with those of the GEDCOM file? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitFor(" Surname Lines Made from GEDCOM ")) << tmux.Screen();
  const std::string box = tmux.Screen();
  EXPECT_NE(box.find("People: 12"), std::string::npos) << box;
  EXPECT_NE(box.find("Left out as living: 2"), std::string::npos) << box;
  EXPECT_NE(box.find("Surnames: 6"), std::string::npos) << box;
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Edit Screen")) << tmux.Screen();
  tmux.SendKeys("F10");
  ASSERT_TRUE(tmux.WaitUntil([&] { return demo.Saved().find("Z 6 " + kMark + "\r\n") != std::string::npos; }))
      << demo.Saved();
  const std::string saved = demo.Saved();
  EXPECT_NE(saved.find("N Ada Penhallow\r\nA 14 Lantern Row\r\n"), std::string::npos) << saved;
  // The surnames the tafel had keep their interest marks.
  EXPECT_NE(saved.find("\r\nP540 1788*1902 PENHALLOW\\Wickerby, Fennmarch/Port Sallow, Fennmarch\r\n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("\r\nM451 1844 1844 MULLENHOFF\\Bellcombe, Vell Co./Bellcombe, Vell Co.\r\n"),
            std::string::npos)
      << saved;
  EXPECT_EQ(saved.find("BRAMWITH"), std::string::npos);
  EXPECT_NE(saved.find("\r\nW 05 Jan 1994\r\n"), std::string::npos);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Go back to the Main Menu now? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("y");
  ASSERT_TRUE(tmux.WaitFor("Save this Tiny Tafel to disk? (Y/N)")) << tmux.Screen();
  tmux.SendKeys("n");
  ASSERT_TRUE(tmux.WaitFor(kMark + " - Main Menu")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  EXPECT_NE(tmux.Screen(true).find("quillet ended with status 0\n"), std::string::npos) << tmux.Screen(true);
}

// The program asked to end with the tafel edited and not saved: SIGHUP and SIGTERM sent while the
// terminal stays give the terminal back, keep the edits in a rescue file beside the tafel, say
// where on standard error and end with the signal; a terminal that really goes (the window
// closed, the connection dropped) can be shown nothing more, but the edits are kept all the same.
TEST(TmuxEdit, EndingWithUnsavedEditsKeepsThemInARescueFile) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // What F10 writes for the same edit: the rescue file holds exactly that.
  std::string saved;
  {
    DemoTafel demo;
    TmuxSession tmux(demo.Command(), 80, 25, demo.dir.Path());
    ASSERT_TRUE(tmux.Started());
    OpenAndDeleteTheFirstSurnameLine(tmux);
    tmux.SendKeys("F10");
    ASSERT_TRUE(tmux.WaitUntil([&] { return demo.Saved() != demo.original; }));
    saved = demo.Saved();
  }
  constexpr int kClosedTerminal = 0;
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPWR, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                  kClosedTerminal}) {
    SCOPED_TRACE(sig);
    DemoTafel demo;
    TmuxSession tmux(demo.Command(), 80, 25, demo.dir.Path());
    ASSERT_TRUE(tmux.Started());
    OpenAndDeleteTheFirstSurnameLine(tmux);
    const int pid = ProgramOfPane(tmux);
    ASSERT_GT(pid, 1);
    const fs::path rescue = demo.dir.Path() / "PENHALLW.TT.unsaved";
    if (sig == kClosedTerminal) {
      tmux.KillPane();
      ASSERT_TRUE(tmux.WaitUntil([&] { return ProcessEnded(pid) && fs::exists(rescue); }));
    } else {
      ASSERT_EQ(::kill(pid, sig), 0);
      ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
      const std::string screen = tmux.Screen(true);
      EXPECT_NE(screen.find("quillet ended with status " + std::to_string(128 + sig) + "\n"), std::string::npos)
          << "ended by the signal\n" << screen;
      EXPECT_EQ(screen.find("Edit Screen"), std::string::npos) << "the terminal was given back\n" << screen;
      EXPECT_NE(screen.find(sig == SIGHUP ? "quillet: the terminal hung up (SIGHUP)" : "quillet: "), std::string::npos)
          << screen;
      EXPECT_NE(screen.find("(SIG" + std::string(sigabbrev_np(sig)) + ")\n"), std::string::npos) << screen;
      EXPECT_NE(screen.find("The unsaved changes to PENHALLW.TT are kept in PENHALLW.TT.unsaved"), std::string::npos)
          << screen;
    }
    EXPECT_EQ(ReadFileBytes(rescue), saved);
    EXPECT_EQ(demo.Saved(), demo.original) << sig;
  }

  // Without an edit there is nothing to keep.
  DemoTafel demo;
  TmuxSession tmux(demo.Command(), 80, 25, demo.dir.Path());
  ASSERT_TRUE(tmux.Started());
  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("▀ Name of Person with Data")) << tmux.Screen();
  ASSERT_EQ(::kill(ProgramOfPane(tmux), SIGUSR1), 0);
  ASSERT_TRUE(WaitForTheEnd(tmux)) << tmux.Screen(true);
  EXPECT_NE(tmux.Screen(true).find("Nothing was changed in PENHALLW.TT"), std::string::npos) << tmux.Screen(true);
  EXPECT_FALSE(fs::exists(demo.dir.Path() / "PENHALLW.TT.unsaved"));
}

// Two editors on one tafel: the first saves; the second's save then asks before it writes over
// that, No keeps its edits on the screen, and Yes (when leaving) writes them.
TEST(TmuxEdit, TheSecondOfTwoEditorsAsksBeforeWritingOverTheFirstsSave) {
  if (!quillet::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  DemoTafel demo;
  TmuxSession first(demo.Command(), 80, 25, demo.dir.Path());
  TmuxSession second(demo.Command(), 80, 25, demo.dir.Path());
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(second.Started());
  OpenAndDeleteTheFirstSurnameLine(first);
  OpenAndDeleteTheFirstSurnameLine(second);
  second.SendKeys("DC");  // the second deletes one more line
  ASSERT_TRUE(second.WaitFor("▀ Surname Line 1 of 13")) << second.Screen();
  first.SendKeys("F10");
  ASSERT_TRUE(first.WaitUntil([&] { return demo.Saved().find("Z 14 " + kMark + "\r\n") != std::string::npos; }));
  const std::string firstSaved = demo.Saved();

  second.SendKeys("F10");
  ASSERT_TRUE(second.WaitFor("Another program changed PENHALLW.TT since it was loaded or saved.")) << second.Screen();
  EXPECT_NE(second.Screen().find("Write this tafel over it? (Y/N)"), std::string::npos) << second.Screen();
  second.SendKeys("n");
  ASSERT_TRUE(second.WaitFor("AltS=Sort")) << second.Screen();
  EXPECT_NE(second.Screen().find("▀ Surname Line 1 of 13"), std::string::npos) << "the edits stay";
  EXPECT_EQ(demo.Saved(), firstSaved);

  second.SendKeys("Escape");
  ASSERT_TRUE(second.WaitFor("Go back to the Main Menu now? (Y/N)")) << second.Screen();
  second.SendKeys("y");
  ASSERT_TRUE(second.WaitFor("Save this Tiny Tafel to disk? (Y/N)")) << second.Screen();
  second.SendKeys("y");
  ASSERT_TRUE(second.WaitFor("Write this tafel over it? (Y/N)")) << second.Screen();
  second.SendKeys("y");
  ASSERT_TRUE(second.WaitFor(kMark + " - Main Menu")) << second.Screen();
  EXPECT_NE(demo.Saved().find("Z 13 " + kMark + "\r\n"), std::string::npos) << demo.Saved();
}

}  // namespace
