#include "shell/screens/interactive_road.h"

#include "match/editlist.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "shell/screens/main_menu.h"
#include "shell/screens/title_screen.h"
#include "tafel/setup_options.h"
#include "tui/screen.h"

namespace quillet::shell {

namespace {

void WriteBack(RunState& state) {
  match::SaveEditlist(state.editlist);
  tafel::WriteConfiguration(state.options, tafel::MissingConfiguration::kCreateWithDefaults);
}

}  // namespace

void RunInteractiveScreens(tui::Toolkit& tk, RunState& state, const std::string& dataFolder) {
  // A terminal keeps its own font: there is no screen font to load or restore.

  ShowTitleScreen(tk);

  InteractiveSession session(tk, state);
  session.dataFolder = dataFolder;
  try {
    RunMainMenu(session);
  } catch (const platform::TerminalGone&) {
    // The terminal went, or the program was asked to stop: the Editlist and the settings are
    // kept as at an orderly end, as far as they can be, before the program ends.
    try {
      WriteBack(state);
    } catch (const platform::FatalFileError&) {
    }
    throw;
  }
  WriteBack(state);
}

}  // namespace quillet::shell
