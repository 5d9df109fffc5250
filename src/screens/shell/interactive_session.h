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
  // The run's flags (a tafel named on the command line, tafelGiven, is opened at once the first
  // time the main menu runs), the settings and the Editlist.
  RunState& run;
  std::optional<tafel::TafelDocument> tafel;  // the one tafel held while it is edited

  int mainMenuSelection = 1;  // the bar comes back on the entry last chosen
  tui::ViewerState viewer;
  std::string dataFolder = InstalledDataFolder();

  bool commandLineTafelTaken = false;

  RunFlags& Flags() { return run.flags; }
  // The tafel named on the command line, the first time it is asked for; nothing after that and
  // when none was named.
  bool CommandLineTafelWaits() const { return run.flags.tafelGiven && !commandLineTafelTaken; }
  std::optional<std::string> TakeCommandLineTafel() {
    if (!CommandLineTafelWaits()) return std::nullopt;
    commandLineTafelTaken = true;
    return run.flags.tafelFileName;
  }
  tafel::SetupOptions& Options() { return run.options; }
};

}  // namespace quillet::shell
