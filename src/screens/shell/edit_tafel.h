#pragma once

// "Edit a Tiny Tafel": the load screen, then the tafel read in (or started empty) with its
// progress on the screen, then the edit screen.

#include "screens/shell/interactive_session.h"

namespace quillet::shell {

// A tafel named on the command line and not yet opened is taken at once.
void EditTafel(InteractiveSession& session);

}  // namespace quillet::shell
