#include <algorithm>

#include "names/text.h"
#include "platform/clock.h"
#include "screens/print/print_job.h"
#include "screens/print/printing.h"
#include "tafel/sort_save.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::print {

namespace {

// A line as the tafel prints it: a line of header form (the header, Z and W lines) with its
// first 40 characters, and nothing when only blanks follow its kind letter; any other line with
// its first 80 characters, and nothing when it is empty. The tafel keeps the whole line.
std::string PrintedLine(std::string_view line) {
  if (tafel::LineKind(line) != '\0') {
    std::string cut = names::LeftPart(line, static_cast<int>(tafel::kHeaderLineWidth));
    const std::string_view text = std::string_view(cut).substr(std::min<std::size_t>(2, cut.size()));
    return names::StripChar('R', ' ', text).empty() ? std::string() : cut;
  }
  return names::LeftPart(line, static_cast<int>(tafel::kSurnameLineWidth));
}

}  // namespace

void PrintTafel(tui::Toolkit& tk, tafel::TafelDocument& tafel, tafel::SetupOptions& options,
                platform::PrinterPorts& printers) {
  const tui::ColourScheme& s = tk.scheme;
  DrawScreenFrame(tk, tui::ScreenTitle("Print Tiny Tafel"), "", "ESC=Exit");
  if (!AskPrintSettings(tk, options, "Send tiny tafel to printer on port number? ")) return;
  PrintJob job;
  if (!OpenPrinter(tk, job, options, printers)) return;

  CursorHidden(tk);
  WriteAt(tk, 2, 13, s.LightGray, s.Blue, "Sorting surname lines...");
  // The tafel prints in its saved form.
  tafel::UpdateDateLine(tafel, platform::CurrentLocalTime());
  tafel::UpdateCounterLine(tafel);
  tafel::SortSurnameLines(tafel);
  ClearArea(tk, 1, 11, 80, 11, s.LightGray, s.Blue);  // the lines-per-page question stood here
  WriteAt(tk, 2, 11, s.LightGray, s.Blue, "Sending output to printer...");
  ShowScreen(tk);

  for (int slot = 1; slot <= tafel.lineCount && !job.abortRequested; ++slot) {
    const std::string line = PrintedLine(tafel.lines[slot]);
    if (!line.empty()) PrintPageLine(tk, job, options, line);
  }
  if (!FinishPrintJob(tk, job)) return;

  ClearArea(tk, 1, 24, 80, 25, s.legendFg, s.legendBg);
  WriteAt(tk, 2, 25, s.legendFg + tui::colourBlink, s.legendBg, "Done! - Press any key.");
  tui::ReadKey(tk);
}

void PrintTafel(tui::Toolkit& tk, tafel::TafelDocument& tafel, tafel::SetupOptions& options) {
  platform::SystemPrinters printers;
  PrintTafel(tk, tafel, options, printers);
}

}  // namespace quillet::print
