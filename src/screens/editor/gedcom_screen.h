#pragma once

// A tafel's surname lines made from a family-tree (GEDCOM) file: AltG on the edit screen asks
// for the file (typed, or picked in the directory window with F1), whether to take in living
// people, and, when the tafel has surname lines, whether to replace them; then it shows what the
// file held. The tafel keeps its header lines (its empty kinds filled from the file's submitter)
// and the interest marks of the surnames it had.

#include <string>

#include "names/counted_string.h"
#include "names/soundex.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::editor {

// What the GEDCOM screen did: the name as the user left it in the file question (typed or
// picked; the one offered after Esc there), to be offered next time, and whether the surname
// lines were replaced by those of that file.
struct GedcomOutcome {
  names::CountedString<255> fileName{};
  bool replaced = false;
};

// The whole screen, offering the name last used first. The caller redraws its screen
// afterwards.
struct GedcomScreen {
  tafel::TafelDocument& tafel;
  const tafel::SetupOptions& options;
  const names::NameCoding& coding;
  names::CountedString<255> offered{};

  GedcomOutcome Run(tui::Toolkit& tk) const;
};

// From the living people's question on, for a file already chosen (the load screen's .GED
// name). Running it returns true when the surname lines were replaced.
struct GedcomTakeOver {
  tafel::TafelDocument& tafel;
  const tafel::SetupOptions& options;
  const names::NameCoding& coding;
  std::string fileName;

  bool Run(tui::Toolkit& tk) const;
};

}  // namespace quillet::editor
