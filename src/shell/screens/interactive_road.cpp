#include "shell/screens/interactive_road.h"

#include "match/editlist.h"
#include "shell/screens/main_menu.h"
#include "shell/screens/title_screen.h"
#include "tafel/setup_options.h"
#include "tui/screen.h"

namespace quillet::shell {

void RunInteractiveScreens(tui::Toolkit& tk, RunState& state, const std::string& dataFolder) {
  // A terminal keeps its own font: there is no screen font to load or restore.

  ShowTitleScreen(tk);

  InteractiveSession session(tk, state);
  session.dataFolder = dataFolder;
  RunMainMenu(session);

  match::SaveEditlist(state.editlist);
  tafel::WriteConfiguration(state.options, tafel::MissingConfiguration::kCreateWithDefaults);
}

}  // namespace quillet::shell
