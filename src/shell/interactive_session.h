#pragma once

// What the screens of an interactive run share: the toolkit, the settings, the tafel being
// chosen and the bits of state that live from one menu visit to the next.

#include <string>

#include "names/soundex.h"
#include "shell/data_files.h"
#include "shell/document_viewer.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::shell {

struct InteractiveSession {
  InteractiveSession(tui::Toolkit& toolkit, tafel::SetupOptions& setup, names::NameCoding& nameCoding)
      : tk(toolkit), options(setup), coding(nameCoding) {}

  tui::Toolkit& tk;
  tafel::SetupOptions& options;
  names::NameCoding& coding;

  // The tafel to open: named on the command line (tafelGiven, opened at once the first time
  // the main menu runs), or chosen on the load screen; createNewTafel when the user agreed to
  // create a file that did not exist.
  bool tafelGiven = false;
  bool createNewTafel = false;
  std::string tafelFileName;
  int lineCapacity = 3521;  // slots of a line table; lineCapacity - 21 surname lines

  int mainMenuSelection = 1;  // the bar comes back on the entry last chosen
  ViewerState viewer;
  std::string dataFolder = InstalledDataFolder();
};

}  // namespace quillet::shell
