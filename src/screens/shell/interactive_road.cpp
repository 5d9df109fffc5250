#include "screens/shell/interactive_road.h"

#include "match/editlist.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "screens/shell/main_menu.h"
#include "screens/shell/title_screen.h"
#include "tafel/setup_options.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::shell {

namespace {

// Writes EDITLIST.TXT and QUILLET.CFG where they changed; a message for each that could not be
// written (the other is written all the same).
std::vector<std::string> WriteBack(RunState& state) {
  std::vector<std::string> failures;
  const auto report = [&failures](const char* fileName, const platform::SaveOutcome& outcome, const char* lost) {
    if (outcome.ok()) return;
    failures.push_back(std::string("Could not write ") + fileName + ": " + platform::ErrorText(outcome.errorCode) +
                       ".  " + lost);
  };
  report(match::kEditlistFileName, match::SaveEditlistWhenChanged(state.editlist),
         "The changes to the Editlist are lost.");
  report(tafel::kConfigFileName,
         tafel::WriteConfiguration(state.options, tafel::MissingConfiguration::kCreateWithDefaults),
         "The changes to the settings are lost.");
  return failures;
}

}  // namespace

std::vector<std::string> RunInteractiveScreens(tui::Toolkit& tk, RunState& state, const std::string& dataFolder) {
  // A terminal keeps its own font: there is no screen font to load or restore.

  ShowTitleScreen(tk);

  InteractiveSession session(tk, state);
  session.dataFolder = dataFolder;
  try {
    RunMainMenu(session);
  } catch (platform::TerminalGone& gone) {
    // The terminal went, or the program was asked to stop: the Editlist and the settings are
    // kept as at an orderly end, as far as they can be, before the program ends.
    for (const std::string& failure : WriteBack(state)) gone.afterword += failure + "\n";
    throw;
  }
  std::vector<std::string> failures = WriteBack(state);
  if (!failures.empty()) {
    std::vector<std::string> lines;  // each message on two lines, the failure and what it costs
    for (const std::string& failure : failures) {
      const std::size_t cut = failure.find(".  ");
      lines.push_back(failure.substr(0, cut + 1));
      lines.push_back(failure.substr(cut + 3));
    }
    tui::MakeErrorBox(tk, " Error! ", lines).Run(tk);
  }
  return failures;
}

}  // namespace quillet::shell
