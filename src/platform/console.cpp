#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace quillet::platform {
namespace {

// Standard output, with the keyboard of standard input when that is a terminal.
class StandardConsole : public Console {
 public:
  StandardConsole(bool colour, bool clearing, bool keyboard) : Console(std::cout, colour, clearing), keyboard_(keyboard) {}

  bool CanReadKey() const override { return keyboard_; }

  // One key without echo or line editing; the terminal's settings are put back before returning.
  int ReadOneKey() override {
    if (!keyboard_) return 0;
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    const ssize_t got = ::read(STDIN_FILENO, &key, 1);
    if (got == 1 && key == 27) {
      // Esc alone, or the start of a function or cursor key's sequence (which is another key)?
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 1;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      unsigned char more = 0;
      if (::read(STDIN_FILENO, &more, 1) == 1) key = more;
    }
    ::tcflush(STDIN_FILENO, TCIFLUSH);  // the rest of a function key's sequence
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? key : 0;
  }

 private:
  bool keyboard_;
};

}  // namespace

Console::Console(std::ostream& out, bool colour, bool clearing) : out_(out), colour_(colour), clearing_(clearing) {}

std::unique_ptr<Console> Console::ForStandardOutput(bool colourAllowed) {
  const bool terminal = ::isatty(STDOUT_FILENO) != 0;
  return std::make_unique<StandardConsole>(ConsoleInColour(terminal, colourAllowed, std::getenv("NO_COLOR")), terminal,
                                           terminal && ::isatty(STDIN_FILENO) != 0);
}

void Console::Write(std::string_view text) { out_ << text; }

void Console::SetColour(int pcColour) {
  if (colour_) out_ << AnsiColour(pcColour);
}

void Console::ResetColour() {
  if (colour_) out_ << "\x1b[0m";
}

void Console::ClearScreen() {
  if (clearing_) out_ << "\x1b[H\x1b[2J";
}

void Console::Flush() { out_ << std::flush; }

bool ConsoleInColour(bool outputIsTerminal, bool colourAllowed, const char* noColour) {
  return outputIsTerminal && colourAllowed && (noColour == nullptr || *noColour == '\0');
}

const char* AnsiColour(int pcColour) {
  // PC colour order is black, blue, green, cyan, red, magenta, brown, grey; the terminal's is
  // black, red, green, yellow, blue, magenta, cyan, white. 8 to 15 are the bright ones.
  static const char* const codes[16] = {
      "\x1b[0;30m", "\x1b[0;34m", "\x1b[0;32m", "\x1b[0;36m", "\x1b[0;31m", "\x1b[0;35m", "\x1b[0;33m", "\x1b[0;37m",
      "\x1b[0;90m", "\x1b[0;94m", "\x1b[0;92m", "\x1b[0;96m", "\x1b[0;91m", "\x1b[0;95m", "\x1b[0;93m", "\x1b[0;97m"};
  return codes[pcColour & 15];
}

}  // namespace quillet::platform
