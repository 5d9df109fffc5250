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
// its current value (0 shown as "0") and stored into options at once. Running them returns false
// when one of them was left with Esc.
struct PrintSettingsQuestions {
  tafel::SetupOptions& options;
  std::string_view firstPrompt;

  bool Run(tui::Toolkit& tk) const;
};

// How a print screen ended.
enum class PrintEnding {
  // Nothing was sent: Esc at a question, a printer that could not be opened (a box said why)
  // or Esc in its " Printer Error " box, a report that cannot be read.
  kNotStarted,
  // The job began and was stopped: Esc between its lines or in the " Printer Error " box, a
  // failure told in a box, a report that could not be read to its end. Nothing of it is
  // printed where the destination can still cancel it (a spooler never receives it).
  kStopped,
  kPrinted,  // the whole job went out, and the user was told so
};

// The print screen of the tafel: its W and Z lines are renewed and its surname lines sorted
// first, as saving does; then every line that is not empty is printed (header, Z and W lines
// with their first 40 characters, the others with 80; a header line with nothing after its
// letter counts as empty), with the printer codes, the left margin, the page breaks and a form
// feed at the end. Lines longer than they print stay whole in the tafel.
struct TafelPrint {
  tafel::TafelDocument& tafel;
  tafel::SetupOptions& options;
  platform::PrinterPorts* printers = nullptr;  // the system's printers unless others are given

  PrintEnding Run(tui::Toolkit& tk) const;
};

// The print screen of a report file (a DOS-style name): every line as it is in the file (up to
// 255 characters, empty lines too), with the printer codes, the left margin, the page breaks
// and a form feed at the end. A report that cannot be read is told in a message box and
// nothing of it is printed.
struct ReportPrint {
  tafel::SetupOptions& options;
  std::string reportFileName;
  platform::PrinterPorts* printers = nullptr;  // the system's printers unless others are given

  PrintEnding Run(tui::Toolkit& tk) const;
};

}  // namespace quillet::print
