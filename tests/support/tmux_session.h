#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace quillet::testing {

bool HaveTmux();

// A tmux server of the test's own, its socket in a temporary folder, so that tests running at
// the same time (or inside tmux) never share one; it is killed when the object goes, also when
// an assertion has ended the test early. tmux makes its own pseudo-terminal, so a test needs
// neither a terminal nor standard input. The pane stays after its program ends.
class TmuxSession {
 public:
  // Runs the shell command line `command` in one pane of width x height cells, in `folder`.
  // The pane gets none of the caller's locale, TERM, NO_COLOR or ESCDELAY settings: the
  // command sets what it needs.
  TmuxSession(const std::string& command, int width, int height, const std::filesystem::path& folder = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool Started() const { return started_; }
  // The pane's text; with history also the lines scrolled off it, with colours the escape
  // sequences of its attributes.
  std::string Screen(bool history = false, bool colours = false) const;
  // Keys as tmux's send-keys takes them ("F1", "C-c", "-l é").
  void SendKeys(const std::string& keys) const;
  void Resize(int width, int height) const;
  // A tmux format about the pane ("#{pane_pid}", "#{pane_dead_signal}"), without its line end.
  std::string Display(const std::string& format) const;
  // Closes the pane as a closed terminal window does: its program loses its terminal.
  void KillPane() const;

  // Waits until the screen shows text, or until done() holds. The deadline is generous, for
  // sanitizer builds on a loaded machine; after one wait has run out the pane is taken to be
  // stuck and later waits give up soon, so that a failing test still ends in good time.
  bool WaitFor(const std::string& text, bool history = false);
  bool WaitUntil(const std::function<bool()>& done);

 private:
  std::string Command(const std::string& args) const;
  TempDir socketFolder_;
  std::string socket_;
  bool started_ = false;
  bool stuck_ = false;
};

// Waits for the whole line "quillet ended with status N" that the shell around the program
// writes into the pane when it ends (tmux may show the line in parts).
bool WaitForTheEnd(TmuxSession& tmux);

}  // namespace quillet::testing
