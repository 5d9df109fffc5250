#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/temp_dir.h"

// The real program in a real terminal: tmux makes its own pseudo-terminal, so this runs the same
// with or without a terminal around the test (as in CI, with no standard input).
namespace {

namespace fs = std::filesystem;
using quillet::testing::ReadFileBytes;
using quillet::testing::TempDir;

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  return out;
}

struct Tmux {
  std::string socket = "quillet-test-" + std::to_string(::getpid());
  // A server of its own, also when the tests themselves run inside tmux.
  std::string Command(const std::string& args) const { return "env -u TMUX tmux -L " + socket + " " + args; }
  int Run(const std::string& args) const { return std::system((Command(args) + " >/dev/null 2>&1").c_str()); }
  // The visible screen; with history also the lines scrolled off it.
  std::string Screen(bool history = false) const {
    return Capture(Command(std::string("capture-pane -p ") + (history ? "-S - " : "") + "-t quillet"));
  }
  // Waits (a generous while, for slow and sanitizer builds) until the screen shows text.
  bool WaitFor(const std::string& text, bool history = false) const {
    for (int i = 0; i < 1200; ++i) {
      if (Screen(history).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  ~Tmux() { Run("kill-server"); }
};

TEST(TmuxRun, MenuIntoTheViewerAndOutWritesTheConfiguration) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const char* binary = std::getenv("QUILLET_BINARY");
  const char* data = std::getenv("QUILLET_TEST_DATA");
  ASSERT_TRUE(binary && data);
  TempDir dir;
  fs::copy_file(fs::path(data) / "ABOUT.DOC", dir.Path() / "ABOUT.DOC");

  Tmux tmux;
  // remain-on-exit keeps the pane after the program ends, to read the exit screen; the shell
  // around the program writes its exit status there (tmux itself does not always).
  ASSERT_EQ(tmux.Run("-f /dev/null new-session -d -s quillet -x 80 -y 25 -c '" + dir.Path().string() +
                     "' 'env LANG=C.UTF-8 TERM=tmux-256color sh -c \"" + binary +
                     "; echo quillet ended with status \\$?\"'"),
            0);
  tmux.Run("set-option -t quillet remain-on-exit on");
  tmux.Run("set-option -s escape-time 0");

  ASSERT_TRUE(tmux.WaitFor("press any key to begin")) << tmux.Screen();
  tmux.Run("send-keys -t quillet x");
  ASSERT_TRUE(tmux.WaitFor("Maximum surname lines per TT = 3500")) << tmux.Screen();
  tmux.Run("send-keys -t quillet 6");
  ASSERT_TRUE(tmux.WaitFor("Viewing, ABOUT.DOC")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("ABOUT QUILLET v2.00"), std::string::npos);
  tmux.Run("send-keys -t quillet Escape");
  ASSERT_TRUE(tmux.WaitFor("Quillet v2.00 - Main Menu")) << tmux.Screen();
  tmux.Run("send-keys -t quillet Escape");
  // The exit screen, then the end of the program (a leak check may take a while).
  ASSERT_TRUE(tmux.WaitFor("quillet ended with status", true)) << tmux.Screen(true);
  const std::string exitScreen = tmux.Screen(true);
  EXPECT_NE(exitScreen.find("Quillet 2.00"), std::string::npos) << exitScreen;
  EXPECT_NE(exitScreen.find("issue tracker."), std::string::npos) << exitScreen;
  EXPECT_NE(exitScreen.find("quillet ended with status 0\n"), std::string::npos) << exitScreen;

  const std::string config = ReadFileBytes(dir.Path() / "QUILLET.CFG");
  ASSERT_EQ(config.size(), 2048u);
  EXPECT_EQ(config[0], 1);  // a new file holds the defaults
  EXPECT_TRUE(fs::exists(dir.Path() / "EDITLIST.TXT"));  // written back, empty here
}

}  // namespace
