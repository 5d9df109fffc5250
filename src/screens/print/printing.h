#pragma once

// The print screens: a tafel in its saved form (AltP on the edit screen) and a matching report
// file (F10 after a matching run), through the print settings dialog and the printer output
// (print/printer.h). Both return to their caller on every path, with the tafel intact: a
// printer that fails never ends the program. The caller redraws its own screen afterwards.

#include <string>
#include <string_view>

#include "platform/printer.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::print {

// The three questions on a framed screen: the port (0 the PRN device, 1 to 9 LPT1 to LPT9), the
// left margin (0 to 99) and the lines per page (0 to 99, 0 continuous paper), each starting at
// its current value (0 shown as "0") and stored into options at once. False when one of them
// was left with Esc.
bool AskPrintSettings(tui::Toolkit& tk, tafel::SetupOptions& options, std::string_view firstPrompt);

// The print screen of the tafel: its W and Z lines are renewed and its surname lines sorted
// first, as saving does; then every line that is not empty is printed (header, Z and W lines
// with their first 40 characters, the others with 80; a header line with nothing after its
// letter counts as empty), with the printer codes, the left margin, the page breaks and a form
// feed at the end. Lines longer than they print stay whole in the tafel.
void PrintTafel(tui::Toolkit& tk, tafel::TafelDocument& tafel, tafel::SetupOptions& options,
                platform::PrinterPorts& printers);
// The same on the system's printers (platform::SystemPrinters).
void PrintTafel(tui::Toolkit& tk, tafel::TafelDocument& tafel, tafel::SetupOptions& options);

// The print screen of a report file (a DOS-style name): every line as it is in the file (up to
// 255 characters, empty lines too), with the printer codes, the left margin, the page breaks
// and a form feed at the end. A report that cannot be read is told in a message box and
// nothing of it is printed.
void PrintMatchingReport(tui::Toolkit& tk, tafel::SetupOptions& options, const std::string& reportFileName,
                         platform::PrinterPorts& printers);
// The same on the system's printers (platform::SystemPrinters).
void PrintMatchingReport(tui::Toolkit& tk, tafel::SetupOptions& options, const std::string& reportFileName);

}  // namespace quillet::print
