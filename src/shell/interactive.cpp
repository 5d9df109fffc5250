#include "shell/interactive.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/terminal.h"
#include "shell/screens/help_screen.h"
#include "shell/screens/interactive_road.h"
#include "shell/screens/title_screen.h"
#include "tui/form.h"
#include "tui/toolkit.h"


namespace quillet::shell {
namespace {

// One key from a terminal on standard input, without echo or line editing; the terminal's
// settings are put back before returning.
int ReadOneKey() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char key = 0;
  ssize_t got = ::read(STDIN_FILENO, &key, 1);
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

}  // namespace

int RunInteractive(RunState& state) {
  std::string error;
  std::unique_ptr<platform::Terminal> terminal = platform::OpenTerminal(error);
  if (!terminal) {
    std::cerr << "quillet: " << error << "\n"
              << "To clean a tafel without a terminal: quillet SMITH /BATCH  (quillet ? for help)\n";
    return 1;
  }
  {
    tui::Toolkit tk(*terminal, *terminal);
    tui::StartToolkit(tk, state.flags.forceMono);
    tk.caseTable = state.coding.caseTable;
    try {
      RunInteractiveScreens(tk, state);
    } catch (const tui::FormAbort& abort) {
      // The form engine stopped the program: its message was on the screen; repeat it below.
      terminal->Restore();
      std::cerr << abort.what() << "\n";
      return 0;
    } catch (const platform::TerminalSignalled& signalled) {
      terminal->Restore();
      std::cerr << "quillet: " << signalled.what() << "\n" << signalled.afterword << std::flush;
      platform::EndBySignal(signalled.signal);
    } catch (const platform::TerminalGone& gone) {
      terminal->Restore();
      std::cerr << "quillet: " << gone.what() << "\n" << gone.afterword;
      return 1;
    }
  }
  // The terminal goes back to the shell before the exit screen, so its lines stay visible.
  terminal->Restore();
  if (::isatty(STDOUT_FILENO)) std::cout << "\x1b[H\x1b[2J";  // the exit screen starts on a clear screen
  WriteExitScreen(std::cout);
  return 0;
}

void ShowCommandLineHelp(bool forceMono) {
  HelpOutput how;
  how.colour = HelpInColour(::isatty(STDOUT_FILENO) != 0, forceMono, std::getenv("NO_COLOR"));
  how.clearScreen = ::isatty(STDOUT_FILENO) != 0;
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) how.readKey = ReadOneKey;
  WriteCommandLineHelp(std::cout, how);
}

}  // namespace quillet::shell
