#pragma once

// The load screen: asks for the tafel to edit, offers the file directory window, refuses
// folder names and offers to create a file that does not exist.

#include <optional>
#include <string>

#include "screens/shell/interactive_session.h"

namespace quillet::shell {

// The tafel the load screen chose: a file to load, or one to create (the user agreed to create a
// file that does not exist), and the family-tree (GEDCOM) file its surname lines are to be made
// from, when one was named and the user agreed.
struct LoadChoice {
  std::string fileName;
  bool createNew = false;
  std::string gedcomFileName;
};

struct LoadScreen {
  // The command line's tafel: the screen is drawn and the name taken at once.
  std::optional<std::string> given;

  // Asks for the tafel to edit, from the one last chosen; nothing after Esc. The name chosen is
  // remembered in the settings.
  std::optional<LoadChoice> Run(InteractiveSession& session) const;
};

}  // namespace quillet::shell
