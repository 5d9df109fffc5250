#pragma once

// The load screen: asks for the tafel to edit, offers the file directory window, refuses
// folder names and offers to create a file that does not exist.

#include "shell/screens/interactive_session.h"

namespace quillet::shell {

// On return session.tafelFileName is the accepted name (empty after Esc) and
// session.createNewTafel tells whether the file is to be created. With session.tafelGiven the
// screen is drawn and the command line's name accepted at once; the flag is cleared.
void RunLoadScreen(InteractiveSession& session);

}  // namespace quillet::shell
