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
// program is ended by a signal (the handler restores, then lets the signal end the program).
class Terminal : public ScreenDevice, public KeySource {
 public:
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Show(const ScreenBuffer& screen) override;
  bool HasColour() const override;
  KeyEvent WaitKey() override;
  bool KeyWaiting() override;

  // Gives the terminal back to the shell; idempotent (also called by the destructor).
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
};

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
