#pragma once

// The interactive run on a ready toolkit: title screen, main menu until Esc, then the
// Editlist and the configuration written back. The terminal around it is opened and given
// back by RunInteractive (shell/interactive.h).

#include <string>
#include <vector>

#include "shell/run_flags.h"
#include "screens/shell/interactive_session.h"
#include "tui/toolkit.h"

namespace quillet::shell {

// Runs the screens; on the way out writes EDITLIST.TXT and QUILLET.CFG where they changed, also
// when the terminal goes or the program is asked to stop (platform::TerminalGone, passed on,
// with what could not be written in its afterword). With state.flags.tafelGiven the main menu
// opens that tafel at once. Returns a message for each file that could not be written, shown
// in a box before it returns; empty when all went well.
std::vector<std::string> RunInteractiveScreens(tui::Toolkit& tk, RunState& state, const std::string& dataFolder = InstalledDataFolder());

}  // namespace quillet::shell
