#pragma once

// The program setup screen: the twelve settings of QUILLET.CFG that govern loading, editing and
// printing, with a help box for each and the TMS-compatible preset.

#include "screens/shell/interactive_session.h"

namespace quillet::shell {

// Runs the screen until Esc, then writes QUILLET.CFG at once; the settings the running program
// holds take effect at once.
void RunSetupScreen(InteractiveSession& session);

}  // namespace quillet::shell
