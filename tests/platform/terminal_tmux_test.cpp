#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

// Runs a shell command and returns its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
  pclose(pipe);
  return out;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// A private tmux server with one pane running the terminal check program. tmux makes its own
// pseudo-terminal, so this needs neither a terminal nor standard input.
class TmuxPane {
 public:
  TmuxPane(const std::string& term, const std::string& doneFile, const std::string& environment = "")
      : tmux_("tmux -L quillet-test-" + std::to_string(getpid()) + " -f /dev/null") {
    const std::string program = std::string(QUILLET_TERMINAL_CHECK) + " " + doneFile;
    Output(tmux_ + " new-session -d -s check -x 100 -y 30 'env TERM=" + term + " LC_ALL=C.UTF-8 ESCDELAY=25 " + environment + " " + program +
           "' 2>&1");
    Output(tmux_ + " set-window-option -t check remain-on-exit on 2>&1");
  }
  ~TmuxPane() { Output(tmux_ + " kill-server 2>/dev/null"); }

  std::string Capture(bool withColours = false) {
    return Output(tmux_ + " capture-pane -p " + (withColours ? "-e " : "") + "-t check");
  }
  void Keys(const std::string& keys) { Output(tmux_ + " send-keys -t check " + keys); }
  void Resize(int width, int height) {
    Output(tmux_ + " resize-window -t check -x " + std::to_string(width) + " -y " + std::to_string(height));
  }

  // Waits until the pane shows `text`; gives up after a few seconds (the check then fails on
  // what the pane shows).
  bool WaitFor(const std::string& text) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (Capture().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  std::string tmux_;
};

TEST(TerminalTmuxTest, DrawsGlyphsAndColoursAndReadsKeys) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string term : {"tmux-256color", "screen", "linux"}) {
    quillet::testing::TempDir dir;
    const std::string doneFile = dir / "done";
    TmuxPane pane(term, doneFile);
    ASSERT_TRUE(pane.WaitFor("READY")) << term << ":\n" << pane.Capture();
    const std::string screen = pane.Capture();
    EXPECT_NE(screen.find(" Quillet v2.00 - Terminal Check"), std::string::npos) << term << ":\n" << screen;
    EXPECT_NE(screen.find("▀▀▀▀▀▀▀▀"), std::string::npos) << term;
    EXPECT_NE(screen.find("╔═══════"), std::string::npos) << term << ":\n" << screen;
    EXPECT_NE(screen.find("Glyphs: ☺⌂éß░█ READY"), std::string::npos) << term << ":\n" << screen;
    EXPECT_NE(screen.find("║█"), std::string::npos) << term << ": the shadow beside the window\n" << screen;
    EXPECT_NE(screen.find("╝█\n          ████"), std::string::npos) << term << ": the shadow below the window";
    const std::string coloured = pane.Capture(true);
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
    EXPECT_TRUE(pane.WaitFor("READY")) << "redrawn after the resize\n" << pane.Capture();

    pane.Keys("q");
    for (int attempt = 0; attempt < 200 && !dir.Exists("done"); ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(quillet::testing::ReadFileBytes(doneFile), "ended") << term << ": the program ends in order";
    EXPECT_EQ(pane.Capture().find("Terminal Check"), std::string::npos) << term << ": the screen was given back\n"
                                                                         << pane.Capture();
  }
}

TEST(TerminalTmuxTest, NoColorShowsTheScreenInReverseAndBold) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  quillet::testing::TempDir dir;
  TmuxPane pane("tmux-256color", dir / "done", "NO_COLOR=1");
  ASSERT_TRUE(pane.WaitFor("READY")) << pane.Capture();
  const std::string coloured = pane.Capture(true);
  for (const char* colour : {"41m", "44m", "45m", "31m", "37m", "38;5"}) {
    EXPECT_EQ(coloured.find(colour), std::string::npos) << colour << " in\n" << coloured;
  }
  EXPECT_NE(coloured.find("\x1b[7m"), std::string::npos) << "the title bar in reverse video\n" << coloured;
  pane.Keys("q");
}

}  // namespace
