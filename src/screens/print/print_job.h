#pragma once

// The printer output every print screen uses: opening the chosen port, the " Printer Error "
// box while the printer is not ready or a write fails, the user's printer codes, lines on pages
// with form feeds, and closing the job.
//
// A printer that cannot be opened, written or closed never ends the program: the box (or a
// message box with the system's error text) is shown, the job stops, and the caller's screen
// and its tafel go on as they were. A job can always be stopped: Esc between its lines, and
// while a printer takes no data or a print command runs on, the box's busy state after a
// second, whose Esc stops the job (a command is ended). A signal that ends the program is acted
// on during such a wait at once.

#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::print {

// One print job, from OpenPrinter to ClosePrinter.
struct PrintJob {
  int port = 0;             // 0 PRN, 1 to 9 LPT1 to LPT9
  std::string destination;  // where the port prints ("lp -o raw", "/dev/lp0"), for messages
  std::unique_ptr<platform::PrinterOutput> output;  // dropped unfinished, the job is cancelled
  // Set when the user pressed Esc in the " Printer Error " box (or the job could not go on):
  // nothing more is sent, and every print loop stops at its next line.
  bool abortRequested = false;
  int linesOnPage = 0;  // lines printed since the last form feed (PrintPageLine)
  int sendsSinceKeyCheck = 0;  // the keyboard is looked at every kSendsBetweenKeyChecks sends
};

// How often a job looks for Esc between its lines: a few hundred lines go out in far less than
// a tenth of a second to any destination that takes them; one that stalls is watched while it
// waits.
inline constexpr int kSendsBetweenKeyChecks = 256;

// "PRN" for port 0, "LPT1" to "LPT9" for ports 1 to 9.
std::string PortName(int port);

// Opens the port of options.printerPortNumber for a new job, shows the " Printer Error " box
// while the printer is not ready (a busy one too) and sends the printer codes. False when the
// job is not to go on: the printer could not be opened (a box with the system's error text was
// shown) or the user pressed Esc in the box; the output is closed again then, with nothing sent.
bool OpenPrinter(tui::Toolkit& tk, PrintJob& job, const tafel::SetupOptions& options, platform::PrinterPorts& ports);

// The job's printer status (a platform::PrinterStatusCode): a file or spooler is always ready.
int PrinterStatus(PrintJob& job);

// The " Printer Error " box, shown again after each key while the printer is not ready; Esc
// sets abortRequested. errorText (the system's text of a failed write) goes on the box's
// fourth row when given.
void ShowPrinterError(tui::Toolkit& tk, PrintJob& job, std::string_view errorText = {});

// The bytes of printerString's codes ("27 15"), with no line end.
void SendPrinterCodes(tui::Toolkit& tk, PrintJob& job, std::string_view printerString);
// The text and CR LF, unless the job was aborted. A line whose write fails is not sent again.
void PrintLine(tui::Toolkit& tk, PrintJob& job, std::string_view text);
// One form feed (code 12).
void PrintFormFeed(tui::Toolkit& tk, PrintJob& job);

// A line on paged paper: a form feed first when the page already holds printLinesPerPage lines
// (0 is continuous paper), then the left margin of blanks and the text.
void PrintPageLine(tui::Toolkit& tk, PrintJob& job, const tafel::SetupOptions& options, std::string_view text);

// Ends the job. After an abort it is cancelled: nothing more reaches the printer, and a spooler
// never receives the job at all. Otherwise the job is handed over (a spooler command runs now)
// and a failure is shown in a box with the system's or the command's text. True when the
// whole job went out.
bool ClosePrinter(tui::Toolkit& tk, PrintJob& job);

// The end of every print job: a form feed (also on continuous paper), then ClosePrinter.
bool FinishPrintJob(tui::Toolkit& tk, PrintJob& job);

}  // namespace quillet::print
