#pragma once

// The print screens: a tafel in its saved form (AltP on the edit screen) and a matching report
// file (F10 after a matching run), through the print settings dialog and the printer output.

#include <string>
#include <string_view>

#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::print {

// The three questions on a framed screen: the port (0 the PRN device, 1 to 9 LPT1 to LPT9), the
// left margin and the lines per page, each stored into options at once. False when one of them
// was left with Esc.
bool AskPrintSettings(tui::Toolkit& tk, tafel::SetupOptions& options, std::string_view firstPrompt);

// The print screen of the tafel: it is sorted and its W and Z lines renewed first, as saving
// does, then printed with the printer codes, the margin and the page breaks. Returns to the
// caller, which redraws its screen, on every path; a printer that fails never ends the program.
void PrintTafel(tui::Toolkit& tk, tafel::TafelDocument& tafel, tafel::SetupOptions& options);

// The print screen of a report file.
void PrintMatchingReport(tui::Toolkit& tk, tafel::SetupOptions& options, const std::string& reportFileName);

}  // namespace quillet::print
