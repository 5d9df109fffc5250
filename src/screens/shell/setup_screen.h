#pragma once

// The program setup screen: the twelve settings of QUILLET.CFG that govern loading, editing and
// printing, with a help box for each and the TMS-compatible preset.

#include "platform/files.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::shell {

// The screen on the run's settings. Running it shows the settings until Esc, then writes
// QUILLET.CFG at once and returns how that went (a failure was told in a box); the settings the
// running program holds take effect at once, written or not.
struct SetupScreen {
  tafel::SetupOptions& options;

  platform::SaveOutcome Run(tui::Toolkit& tk) const;
};

}  // namespace quillet::shell
