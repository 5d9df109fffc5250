#include "shell/interactive.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"
#include "shell/screens/help_screen.h"
#include "shell/screens/interactive_road.h"
#include "shell/screens/title_screen.h"
#include "tui/form.h"
#include "tui/toolkit.h"

namespace quillet::shell {

int RunInteractive(RunState& state) {
  std::string error;
  std::unique_ptr<platform::Terminal> terminal = platform::OpenTerminal(error);
  if (!terminal) {
    std::cerr << "quillet: " << error << "\n"
              << "To clean a tafel without a terminal: quillet SMITH /BATCH  (quillet ? for help)\n";
    return 1;
  }
  std::vector<std::string> failures;  // files that could not be written on the way out
  {
    tui::Toolkit tk(*terminal, *terminal);
    tui::StartToolkit(tk, state.flags.forceMono);
    tk.caseTable = state.coding.caseTable;
    try {
      failures = RunInteractiveScreens(tk, state);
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
  const std::unique_ptr<platform::Console> console = platform::Console::ForStandardOutput(false);
  console->ClearScreen();  // the exit screen starts on a clear screen
  WriteExitScreen(*console);
  for (const std::string& failure : failures) std::cerr << "quillet: " << failure << "\n";
  return failures.empty() ? 0 : 1;
}

void ShowCommandLineHelp(bool forceMono) {
  WriteCommandLineHelp(*platform::Console::ForStandardOutput(!forceMono));
}

}  // namespace quillet::shell
