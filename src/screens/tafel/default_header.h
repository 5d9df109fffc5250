#pragma once

// The default header store: the header lines of one tafel kept in QUILLET.CFG, to be copied into
// any other tafel later. The edit screen opens its menu with AltH.

#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::tafel {

// The menu over the legend rows: retrieve the stored header into the tafel, store the tafel's
// header, or view the stored one; after any of them QUILLET.CFG is written at once. Esc changes
// nothing. The caller redraws its screen afterwards.
void DefaultHeaderMenu(tui::Toolkit& tk, TafelDocument& tafel, SetupOptions& options);

}  // namespace quillet::tafel
