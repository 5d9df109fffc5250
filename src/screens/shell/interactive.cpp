#include "screens/shell/interactive.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"
#include "screens/shell/help_screen.h"
#include "screens/shell/interactive_road.h"
#include "screens/shell/title_screen.h"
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
    tk.caseTable = &state.coding.caseTable;
    try {
      failures = RunInteractiveScreens(tk, state);
    } catch (const tui::FormAbort& abort) {
      // The form engine stopped the program on a fault of the program itself: its message was
      // on the screen; repeat it below, and end as a failure.
      terminal->Restore();
      std::cerr << abort.what() << "\n";
      return kFormMisuseStatus;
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
