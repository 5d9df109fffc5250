#pragma once

// The main menu, hub of an interactive run, and the information menu of documents.

#include "screens/shell/interactive_session.h"

namespace quillet::shell {

// Runs the main menu until Esc. With a tafel named on the command line, opens it at once the
// first time round.
void RunMainMenu(InteractiveSession& session);
// The five information documents; Esc returns to the main menu.
void RunInfoMenu(InteractiveSession& session);
// A shipped document (working folder first, then the data folder) in the viewer.
void ViewShippedDocument(InteractiveSession& session, const char* name);

}  // namespace quillet::shell
