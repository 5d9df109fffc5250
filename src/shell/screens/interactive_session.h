#pragma once

// What the screens of an interactive run share: the toolkit, the run's state (its flags, the
// settings, the name coding and the Editlist), the tafel being edited, and the bits of state
// that live from one menu visit to the next. Screens take it, or the parts they need, by
// reference: nothing is copied in and back out.

#include <optional>
#include <string>

#include "shell/data_files.h"
#include "tui/document_viewer.h"
#include "shell/run_flags.h"
#include "tafel/document.h"
#include "tui/toolkit.h"

namespace quillet::shell {

struct InteractiveSession {
  InteractiveSession(tui::Toolkit& toolkit, RunState& runState) : tk(toolkit), run(runState) {}

  tui::Toolkit& tk;
  // The tafel to open (run.flags: named on the command line, tafelGiven, opened at once the
  // first time the main menu runs; or chosen on the load screen, with createNewTafel when the
  // user agreed to create a file that did not exist), the settings and the Editlist.
  RunState& run;
  std::optional<tafel::TafelDocument> tafel;  // the one tafel held while it is edited

  int mainMenuSelection = 1;  // the bar comes back on the entry last chosen
  tui::ViewerState viewer;
  std::string dataFolder = InstalledDataFolder();

  RunFlags& Flags() { return run.flags; }
  tafel::SetupOptions& Options() { return run.options; }
};

}  // namespace quillet::shell
