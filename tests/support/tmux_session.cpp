/*
 * Drives a program in a tmux pane through shell commands, one tmux call per action. Command puts
 * the private socket in front of each call, Screen and Display read the pane's state, and the wait
 * methods poll until a condition holds or time runs out. The destructor stops the server and with
 * it the session.
 */
#include "support/tmux_session.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

namespace quillet::testing {
namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
    ::pclose(pipe);
  }
  return out;
}

constexpr auto patientWait = std::chrono::seconds(60);
constexpr auto stuckWait = std::chrono::seconds(2);

}  // namespace

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& command, int width, int height, const std::filesystem::path& folder)
    : socket_(socketFolder_ / "tmux") {
  // remain-on-exit is set before the pane starts, so that a program that ends at once still
  // leaves its last screen to read.
  std::string start = "-f /dev/null start-server \\; set-option -g remain-on-exit on \\; "
                      "new-session -d -s test -x " + std::to_string(width) + " -y " + std::to_string(height);
  if (!folder.empty()) start += " -c " + Quoted(folder.string());
  // exec puts the command in the place of the pane's shell, and env clears host settings that
  // could change the display. command is not quoted by itself, so it may be several words and
  // begin with NAME=value settings, such as TERM, which is cleared too.
  start += " " + Quoted("exec env -u LC_ALL -u LC_CTYPE -u LANG -u TERM -u NO_COLOR -u ESCDELAY " + command);
  started_ = std::system((Command(start) + " >/dev/null 2>&1").c_str()) == 0;
}

TmuxSession::~TmuxSession() { std::system((Command("kill-server") + " >/dev/null 2>&1").c_str()); }

std::string TmuxSession::Command(const std::string& args) const {
  return "env -u TMUX tmux -S " + Quoted(socket_) + " " + args;
}

std::string TmuxSession::Screen(bool history, bool colours) const {
  return Output(Command(std::string("capture-pane -p ") + (history ? "-S - " : "") + (colours ? "-e " : "") +
                        "-t test 2>/dev/null"));
}

void TmuxSession::SendKeys(const std::string& keys) const {
  // keys is left unquoted, so "Down Enter" sends two keys; text with characters special to the
  // shell must come already quoted.
  Output(Command("send-keys -t test " + keys + " 2>&1"));
}

void TmuxSession::Resize(int width, int height) const {
  Output(Command("resize-window -t test -x " + std::to_string(width) + " -y " + std::to_string(height) + " 2>&1"));
}

std::string TmuxSession::Display(const std::string& format) const {
  std::string out = Output(Command("display-message -p -t test " + Quoted(format) + " 2>/dev/null"));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxSession::KillPane() const { Output(Command("kill-pane -t test 2>&1")); }

bool TmuxSession::WaitFor(const std::string& text, bool history) {
  return WaitUntil([&] { return Screen(history).find(text) != std::string::npos; });
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done) {
  // A wait that runs out after 60 seconds sets stuck_, and later waits on this session give up
  // after about 2, so one hung program does not cost the full time at every step.
  const auto deadline = std::chrono::steady_clock::now() + (stuck_ ? stuckWait : patientWait);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  stuck_ = true;
  return false;
}

bool WaitForTheEnd(TmuxSession& tmux) {
  const std::regex ended("quillet ended with status [0-9]+\n");
  // Reads the history too, as the line may have scrolled off the visible screen.
  return tmux.WaitUntil([&] { return std::regex_search(tmux.Screen(true), ended); });
}

}  // namespace quillet::testing
