#pragma once

// The default header store: the header lines of one tafel kept in QUILLET.CFG, to be copied into
// any other tafel later. The edit screen opens its menu with AltH.

#include <optional>

#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::tafel {

// The menu's entries, numbered as they are shown.
enum class HeaderAction { kRetrieve = 1, kStore, kView };

// The menu over the legend rows: retrieve the stored header into the tafel, store the tafel's
// header, or view the stored one; after any of them QUILLET.CFG is written at once. Running it
// returns the entry carried out, nothing after Esc, which changes nothing. The caller redraws its
// screen afterwards.
struct DefaultHeaderMenu {
  TafelDocument& tafel;
  SetupOptions& options;

  std::optional<HeaderAction> Run(tui::Toolkit& tk) const;
};

}  // namespace quillet::tafel
