/*
 * Prints a matching report file line by line, after the settings questions and with a message box
 * when the file cannot be read. The report is opened first, then the printer, and from there each
 * way out ends the job through ClosePrinter, directly or by FinishPrintJob. Esc during printing
 * reaches the loop as the job's abortRequested.
 */
#include "platform/files.h"
#include "screens/print/print_job.h"
#include "screens/print/printing.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::print {

namespace {

// The longest report line read; a longer one prints its first 255 characters.
constexpr std::size_t kReportLineLength = 255;

void ShowReportError(tui::Toolkit& tk, const std::string& reportFileName, int errorCode) {
  const std::string name = reportFileName.substr(0, 60);
  tui::MakeErrorBox(tk, " Error! ", {"The report " + name + " cannot be read:",
                                                             platform::ErrorText(errorCode)}).Run(tk);
}

}  // namespace

void PrintMatchingReport(tui::Toolkit& tk, tafel::SetupOptions& options, const std::string& reportFileName,
                         platform::PrinterPorts& printers) {
  const tui::ColourScheme& s = tk.scheme;
  DrawScreenFrame(tk, tui::ScreenTitle("Print Matching Report"), "", "ESC=Exit");
  if (!AskPrintSettings(tk, options, "Send report to printer on port number? ")) return;
  // The report is opened before the printer, so a report that cannot be read costs no job.
  platform::TextFileReader report;
  if (const int code = report.Open(reportFileName); code != 0) {
    ShowReportError(tk, reportFileName, code);
    return;
  }
  PrintJob job;
  if (!OpenPrinter(tk, job, options, printers)) return;

  CursorHidden(tk);
  WriteAt(tk, 2, 13, s.LightGray, s.Blue, "Sending output to printer...");
  ShowScreen(tk);
  std::string line;
  // PrintPageLine counts the lines: at 60 a page, the 61st sends a form feed before itself.
  try {
    while (!job.abortRequested && report.ReadLine(line, kReportLineLength)) PrintPageLine(tk, job, options, line);
  } catch (const platform::FatalFileError& error) {
    // Half a report is not printed: the job is dropped.
    job.abortRequested = true;
    // This must follow the setting of abortRequested: with it ClosePrinter cancels the output,
    // without it the lines sent so far would be handed over as a finished job.
    ClosePrinter(tk, job);
    ShowReportError(tk, reportFileName, error.errorCode);
    return;
  }
  report.Close();
  // Called after an Esc as well: the form feed is then not sent, the job is cancelled and the
  // result is false, so "Done!" shows only when the whole job went out.
  if (!FinishPrintJob(tk, job)) return;

  const tui::ScopedWindow done(tk, 1, 24, 80, 25, s.legendFg, s.legendBg, tui::kFrameBlank);
  WriteAt(tk, 2, 25, s.legendFg + tui::colourBlink, s.legendBg, "Done! - Press any key.");
  tui::ReadKey(tk);
}

void PrintMatchingReport(tui::Toolkit& tk, tafel::SetupOptions& options, const std::string& reportFileName) {
  platform::SystemPrinters printers;
  PrintMatchingReport(tk, options, reportFileName, printers);
}

}  // namespace quillet::print
