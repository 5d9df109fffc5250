/*
 * Gives print callers an immediate return: the settings question answers false, as after Esc, and
 * nothing is printed.
 */
#include "print/printing.h"

namespace quillet::print {

bool AskPrintSettings(tui::Toolkit&, tafel::SetupOptions&, std::string_view) { return false; }
void PrintTafel(tui::Toolkit&, tafel::TafelDocument&, tafel::SetupOptions&) {}
void PrintMatchingReport(tui::Toolkit&, tafel::SetupOptions&, const std::string&) {}

}  // namespace quillet::print
