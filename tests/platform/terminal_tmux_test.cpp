/*
 * Runs the terminal check program in a tmux pane and judges it from outside, by the text and
 * colour codes tmux reports for the pane. Each test starts a pane, waits for READY before looking
 * at anything else, then sends keys or resizes and polls the screen for the result. The program
 * shows each key it acts on as "KEY n", and after giving the terminal back it writes "ended" into
 * the done file, which is how a test tells an orderly end. Without tmux the tests are skipped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/terminal.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"
#include "support/program_mark.h"

namespace {

using quillet::testing::HaveTmux;
using quillet::testing::TmuxSession;

// The terminal check program in a pane of 100x30 cells.
struct TmuxPane : TmuxSession {
  // The variables stand before the program in one command line, so they hold for that program
  // only. The extra environment must be NAME=value text.
  TmuxPane(const std::string& term, const std::string& doneFile, const std::string& environment = "")
      : TmuxSession("TERM=" + term + " LC_ALL=C.UTF-8 ESCDELAY=25 " + environment + " " + QUILLET_TERMINAL_CHECK +
                        " " + doneFile,
                    100, 30) {}
  std::string Capture(bool withColours = false) const { return Screen(false, withColours); }
  void Keys(const std::string& keys) const { SendKeys(keys); }
};

TEST(TerminalTmuxTest, DrawsGlyphsAndColoursAndReadsKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string term : {"tmux-256color", "screen", "linux"}) {
    // Declared before the pane and so destroyed after it. A new folder for each TERM value also
    // keeps an earlier round's "ended" from passing a later one.
    quillet::testing::TempDir dir;
    const std::string doneFile = dir / "done";
    TmuxPane pane(term, doneFile);
    ASSERT_TRUE(pane.Started()) << term;
    ASSERT_TRUE(pane.WaitFor("READY")) << term << ":\n" << pane.Capture();
    // The frame goes out in one burst, but tmux may show it in parts: the bottom row comes last.
    pane.WaitFor(" q=Quit");
    const std::string screen = pane.Capture();
    EXPECT_NE(screen.find(" " + kMark + " - Terminal Check"), std::string::npos) << term << ":\n" << screen;
    EXPECT_NE(screen.find("▀▀▀▀▀▀▀▀"), std::string::npos) << term;
    EXPECT_NE(screen.find("╔═══════"), std::string::npos) << term << ":\n" << screen;
    // The program writes these as CP437 bytes: 0x01 must arrive as ☺, 0x82 as é and 0xDB as █.
    EXPECT_NE(screen.find("Glyphs: ☺⌂éß░█ READY"), std::string::npos) << term << ":\n" << screen;
    EXPECT_NE(screen.find("║█"), std::string::npos) << term << ": the shadow beside the window\n" << screen;
    EXPECT_NE(screen.find("╝█\n          ████"), std::string::npos) << term << ": the shadow below the window";
    const std::string coloured = pane.Capture(true);
    // Only the end of the colour sequence is matched, so other attributes may come before the 41
    // in the same sequence.
    EXPECT_NE(coloured.find("41m"), std::string::npos) << term << ": a red background\n" << coloured;
    EXPECT_NE(coloured.find("45m"), std::string::npos) << term << ": the magenta legend rows";
    EXPECT_NE(coloured.find("\x1b[5"), std::string::npos) << term << ": blinking text";

    struct KeyCase {
      const char* sent;
      const char* shown;
    } keys[] = {
        {"F1", "KEY 187 "},      {"-l é", "KEY 130 TYPED"}, {"M-m", "KEY 178 "}, {"C-t", "KEY 20 "},
        {"C-c", "KEY 3 "},       {"BTab", "KEY 143 "},      {"Home", "KEY 199 "}, {"DC", "KEY 211 "},
        {"PageDown", "KEY 209 "}, {"F10", "KEY 196 "},      {"BSpace", "KEY 8 "},
    };
    // The expected numbers all differ, so text left from the key before cannot satisfy a wait. The
    // space after the number matters too: without it "KEY 20" would also match "KEY 209".
    for (const KeyCase& k : keys) {
      pane.Keys(k.sent);
      EXPECT_TRUE(pane.WaitFor(k.shown)) << term << ": " << k.sent << "\n" << pane.Capture();
    }
    if (term == "tmux-256color") {
      pane.Keys("C-Left");
      EXPECT_TRUE(pane.WaitFor("KEY 243 ")) << pane.Capture();
    }
    pane.Keys("Escape");
    EXPECT_TRUE(pane.WaitFor("KEY 27 ")) << term << ": Esc alone\n" << pane.Capture();

    pane.Resize(70, 20);
    EXPECT_TRUE(pane.WaitFor("needs a terminal of at least 80x25")) << pane.Capture();
    pane.Resize(100, 30);
    // READY is drawn once, before the key loop, so it can return only by a repaint of the kept
    // screen.
    EXPECT_TRUE(pane.WaitFor("READY")) << "redrawn after the resize\n" << pane.Capture();

    pane.Keys("q");
    // The file is written after the terminal was given back; tmux may show that a little later.
    pane.WaitUntil([&] { return quillet::testing::ReadFileBytes(doneFile) == "ended"; });
    EXPECT_EQ(quillet::testing::ReadFileBytes(doneFile), "ended") << term << ": the program ends in order";
    pane.WaitUntil([&] { return pane.Capture().find("Terminal Check") == std::string::npos; });
    EXPECT_EQ(pane.Capture().find("Terminal Check"), std::string::npos) << term << ": the screen was given back\n"
                                                                         << pane.Capture();
  }
}

TEST(TerminalTmuxTest, TooSmallATerminalShowsTheWholeNoticeAndIgnoresKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  quillet::testing::TempDir dir;
  const std::string doneFile = dir / "done";
  TmuxPane pane("tmux-256color", doneFile);
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.WaitFor("READY")) << pane.Capture();
  // Leaves a key's number on the screen, so the later comparison also shows a key that acted
  // behind the notice: it would have overwritten the 187.
  pane.Keys("F1");
  ASSERT_TRUE(pane.WaitFor("KEY 187 ")) << pane.Capture();
  pane.WaitFor(" q=Quit");
  const std::string before = pane.Capture();

  // 60x20 is too small both ways, while 80x24 is wide enough and just one row short of 80x25.
  for (auto [width, height] : {std::pair{60, 20}, {80, 24}}) {
    pane.Resize(width, height);
    std::string notice;
    for (const std::string& line : quillet::platform::SmallTerminalNotice(width, height)) notice += line + "\n";
    // The match must be at position 0, and the newline after each line lets nothing follow the
    // notice's text on its rows.
    EXPECT_TRUE(pane.WaitUntil([&] { return pane.Capture().rfind(notice, 0) == 0; }))
        << width << "x" << height << ": the whole notice, wrapped\n" << pane.Capture();
    // Keys behind the notice act on nothing: not a character, not Esc, not the key that quits.
    for (const char* key : {"x", "Escape", "F10", "q"}) pane.Keys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let them arrive while it shows
  }
  pane.Resize(100, 30);
  ASSERT_TRUE(pane.WaitFor("READY")) << pane.Capture();
  pane.WaitFor(" q=Quit");
  EXPECT_EQ(pane.Capture(), before) << "the screen comes back as it was";
  EXPECT_NE(quillet::testing::ReadFileBytes(doneFile), "ended") << "q behind the notice ended the program";

  pane.Keys("M-m");
  EXPECT_TRUE(pane.WaitFor("KEY 178 ")) << "keys act again\n" << pane.Capture();
  pane.Keys("q");
  EXPECT_TRUE(pane.WaitUntil([&] { return quillet::testing::ReadFileBytes(doneFile) == "ended"; }));
}

TEST(TerminalTmuxTest, NoColorShowsTheScreenInReverseAndBold) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  quillet::testing::TempDir dir;
  TmuxPane pane("tmux-256color", dir / "done", "NO_COLOR=1");
  ASSERT_TRUE(pane.Started());
  ASSERT_TRUE(pane.WaitFor("READY")) << pane.Capture();
  pane.WaitFor(" q=Quit");
  const std::string coloured = pane.Capture(true);
  // Red, blue and magenta backgrounds, red and white text, and the start of a 256-colour
  // foreground.
  for (const char* colour : {"41m", "44m", "45m", "31m", "37m", "38;5"}) {
    EXPECT_EQ(coloured.find(colour), std::string::npos) << colour << " in\n" << coloured;
  }
  // The full sequence is matched, so reverse video must be set by itself here.
  EXPECT_NE(coloured.find("\x1b[7m"), std::string::npos) << "the title bar in reverse video\n" << coloured;
  pane.Keys("q");
}

}  // namespace
