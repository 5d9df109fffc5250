#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/screen_buffer.h"
#include "platform/screen_device.h"

namespace quillet::platform {

// The real terminal through ncursesw: shows the 80x25 screen at the top-left of the terminal
// and reads the keyboard in raw mode (so Ctrl+C, Ctrl+S and Ctrl+Z arrive as keys).
//
// Output: each CP437 cell through one 256-entry table to its Unicode glyph (ASCII stand-ins when
// the locale is not UTF-8); 16 foreground and 8 background colours through colour pairs (bold
// for the bright colours on 8-colour terminals; reverse and bold on terminals without colour
// or with NO_COLOR set); blink as blink; only changed cells are sent. A terminal smaller than
// 80x25 shows a notice instead of the screen until it is resized, and the keys typed meanwhile
// are dropped (they would act on a screen nobody can see); resizing redraws.
//
// The terminal is put back (modes, cursor, screen) when the object goes, and also when the
// program is ended by a fatal signal (the handler restores, then lets the signal end the
// program). SIGHUP, SIGTERM and the other ending signals (kEndingSignals: the terminal closed,
// an ssh session dropped, the system asked the program to stop) do not end it on the spot: they wake the key wait, and WaitKey and
// KeyWaiting throw TerminalSignalled, so that the program unwinds to where its document lives,
// keeps what it can and ends with the signal's usual status. Ctrl+C is a key like any other.
class Terminal : public ScreenDevice, public KeySource {
 public:
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Show(const ScreenBuffer& screen) override;
  bool HasColour() const override;
  KeyEvent WaitKey() override;
  bool KeyWaiting() override;

  // Gives the terminal back to the shell; idempotent (also called by the destructor). A
  // terminal that has hung up is sent nothing more: only the signal handling is put back.
  void Restore();

  struct State;

 private:
  friend std::unique_ptr<Terminal> OpenTerminal(std::string& error);
  explicit Terminal(std::unique_ptr<State> state);
  void Redraw();
  bool HandleResize();

  std::unique_ptr<State> state_;
};

// Thrown by WaitKey when the keyboard's input has ended (the terminal was closed): the program
// cannot go on with its screens and ends through main, which restores what it can.
class TerminalGone : public std::runtime_error {
 public:
  TerminalGone() : std::runtime_error("the terminal has closed its input") {}

  // What the user is told on standard error once the terminal is given back, added by the
  // places the exception passes on its way out (where an unsaved tafel went, say).
  std::string afterword;

 protected:
  explicit TerminalGone(const std::string& what) : std::runtime_error(what) {}
};

// Thrown by WaitKey and KeyWaiting once an ending signal (kEndingSignals) has come; further ones are let be
// while the program unwinds.
class TerminalSignalled : public TerminalGone {
 public:
  explicit TerminalSignalled(int sig);
  int signal;  // one of kEndingSignals
};

// Ends the program with the signal's usual status, as if the signal had ended it (standard
// output is flushed first).
[[noreturn]] void EndBySignal(int sig);

// The notice a terminal of width x height cells, smaller than 80x25, shows: lines of at most
// width characters.
std::vector<std::string> SmallTerminalNotice(int width, int height);
// Text in lines of at most width characters (at least 1), broken at blanks; a word longer than
// a line fills whole lines, and its rest begins the next.
std::vector<std::string> WrapText(std::string_view text, int width);

// True when standard input and output are both terminals.
bool HaveTerminal();

// Opens the terminal for the full-screen program. Nothing, with a message in `error`, when
// standard input or output is not a terminal, or the terminal type is not known or cannot
// move the cursor (TERM=dumb).
std::unique_ptr<Terminal> OpenTerminal(std::string& error);

}  // namespace quillet::platform
