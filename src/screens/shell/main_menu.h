#pragma once

// The main menu, hub of an interactive run, and the information menu of documents.

#include <optional>

#include "screens/shell/interactive_session.h"

namespace quillet::shell {

// The main menu on the session. Running it opens the screen of each entry chosen and comes back
// to the menu, with the bar on that entry, until Esc; the screens keep what they change in the
// session. It returns the entry the bar was on at the Esc (1 to 6). With a tafel named on the
// command line it opens that tafel at once the first time round.
struct MainMenu {
  InteractiveSession& session;

  int Run() const;
};

// The five information documents, each in the viewer; Running it returns to the main menu on Esc
// and gives the number of the document last viewed (1 to 5), nothing when none was.
struct InfoMenu {
  InteractiveSession& session;

  std::optional<int> Run() const;
};
// A shipped document (working folder first, then the data folder) in the viewer.
void ViewShippedDocument(InteractiveSession& session, const char* name);

}  // namespace quillet::shell
