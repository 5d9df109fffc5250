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

// The whole screen; fileName is the name offered (the last one used) and keeps the one typed.
// True when the surname lines were replaced. The caller redraws its screen afterwards.
bool RunGedcomScreen(tui::Toolkit& tk, tafel::TafelDocument& tafel, const tafel::SetupOptions& options,
                     const names::NameCoding& coding, names::CountedString<255>& fileName);

// From the living people's question on, for a file already chosen (the load screen's .GED
// name). True when the surname lines were replaced.
bool TakeGedcomFile(tui::Toolkit& tk, tafel::TafelDocument& tafel, const tafel::SetupOptions& options,
                    const names::NameCoding& coding, const std::string& fileName);

}  // namespace quillet::editor
