#pragma once

// "Edit a Tiny Tafel": the load screen, then the tafel read in (or started empty) with its
// progress on the screen, then the edit screen.

#include <optional>

#include "screens/editor/edit_screen.h"
#include "screens/shell/interactive_session.h"

namespace quillet::shell {

// The main menu's entry on the session; the tafel is held in the session while it is edited
// and let go after. A tafel named on the command line and not yet opened is taken at once.
// Running it returns how the edit screen was left; nothing when no tafel reached it (Esc on
// the load screen, a file that could not be read).
struct EditTafel {
  InteractiveSession& session;

  std::optional<editor::EditExit> Run() const;
};

}  // namespace quillet::shell
