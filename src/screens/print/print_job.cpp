#include "screens/print/print_job.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "screens/print/printer_codes.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::print {

namespace {

// The room for a text line inside a full-width box, from column 3 to a blank before the frame.
constexpr std::size_t kBoxTextWidth = 76;

std::string BoxLine(std::string_view text) { return std::string(text.substr(0, kBoxTextWidth)); }

std::string WhereItPrints(const PrintJob& job) { return PortName(job.port) + " (" + job.destination + ")"; }

// The box for a printer that could not be opened or a job that did not go out: the headline,
// the system's (or the command's) text, and what the command said, if anything.
void ShowPrinterFailure(tui::Toolkit& tk, std::string_view headline, const platform::PrinterFailure& failure) {
  std::vector<std::string> lines{BoxLine(headline), BoxLine(failure.text)};
  if (!failure.detail.empty()) lines.push_back(BoxLine(failure.detail));
  tui::MessageBox box = tui::MakeErrorBox(tk, " Printer Error ", std::move(lines), 10);
  box.firstLineRow = 12;
  box.bottom = 15;
  box.Run(tk);
}

// The " Printer Error " box, with errorText on its fourth row when given.
tui::MessageBox PrinterErrorBox(tui::Toolkit& tk, std::string_view errorText) {
  std::vector<std::string> lines{"The printer is not ready.  Please make sure that it is turned on, has paper,",
                                 "and is on-line before continuing."};
  if (!errorText.empty()) lines.push_back(BoxLine(errorText));
  tui::MessageBox box = tui::MakeErrorBox(tk, " Printer Error ", std::move(lines), 10);
  box.firstLineRow = 12;
  box.bottom = 15;
  box.footer = " ESC=Abort printing, press any other key to continue ";
  return box;
}

// Whether Esc was pressed since the last look: the job is then to stop, and the key goes no
// further (no question after the job takes it). Other keys typed meanwhile are dropped. An
// ending signal that came meanwhile is acted on here (the key check passes it on).
bool EscPressed(tui::Toolkit& tk, PrintJob& job) {
  while (tui::KeyPressed(tk)) {
    if (tui::ReadKey(tk) == tui::KeyEsc) {
      job.abortRequested = true;
      return true;
    }
  }
  return false;
}

// While a destination takes no data or a print command has not ended, the keyboard stays in
// view: after a second the " Printer Error " box shows that the printer is busy, and Esc (in
// the box or before it shows) stops the job.
class JobWait final : public platform::PrinterWait {
 public:
  JobWait(tui::Toolkit& tk, PrintJob& job, platform::PrinterOutput& output) : tk_(tk), job_(job), output_(output) {
    output_.WaitWith(this);
  }
  ~JobWait() override { output_.WaitWith(nullptr); }
  JobWait(const JobWait&) = delete;
  JobWait& operator=(const JobWait&) = delete;

  bool GoOn(int waitedMs) override {
    if (waitedMs >= kBusyBoxMs && !box_) {
      box_.emplace(tui::OpenMessageBox(tk_, PrinterErrorBox(tk_, "Still busy: " + WhereItPrints(job_))));
      tui::ShowScreen(tk_);
    }
    return !EscPressed(tk_, job_);
  }

 private:
  static constexpr int kBusyBoxMs = 1000;
  tui::Toolkit& tk_;
  PrintJob& job_;
  platform::PrinterOutput& output_;
  std::optional<tui::ScopedWindow> box_;  // the busy box, closed when the wait ends
};

bool IsPrinterFault(int status) {
  return status == platform::kPrinterOutOfPaper || status == platform::kPrinterOffLine ||
         status == platform::kPrinterIoError;
}

// Sends bytes of the job; a write that fails shows the box, and the bytes are not sent again.
void Send(tui::Toolkit& tk, PrintJob& job, std::string_view bytes) {
  if (job.abortRequested || !job.output) return;
  // A line-printer device with a fault holds a write until the fault is mended, and the user
  // could not stop the job meanwhile: the box comes first. A busy printer is only taking in
  // what was sent before, so the write waits for it.
  if (IsPrinterFault(PrinterStatus(job))) ShowPrinterError(tk, job);
  if (job.abortRequested) return;
  // A long job looks at the keyboard every so many lines, so Esc stops it at once wherever it
  // prints; a destination that stalls is watched by the wait itself.
  if (++job.sendsSinceKeyCheck >= kSendsBetweenKeyChecks) {
    job.sendsSinceKeyCheck = 0;
    if (EscPressed(tk, job)) return;
  }
  JobWait wait(tk, job, *job.output);
  const int code = job.output->Write(bytes);
  if (code == ECANCELED && job.abortRequested) return;
  if (code != 0) ShowPrinterError(tk, job, WhereItPrints(job) + ": " + platform::ErrorText(code));
}

}  // namespace

std::string PortName(int port) { return port == 0 ? "PRN" : "LPT" + std::to_string(port); }

bool OpenPrinter(tui::Toolkit& tk, PrintJob& job, const tafel::SetupOptions& options, platform::PrinterPorts& ports) {
  job = PrintJob{};
  job.port = options.printerPortNumber <= 9 ? options.printerPortNumber : 0;
  job.destination = ports.Describe(job.port);
  platform::PrinterFailure failure;
  job.output = ports.Open(job.port, failure);
  if (!job.output) {
    job.abortRequested = true;
    ShowPrinterFailure(tk, "Cannot print on " + WhereItPrints(job) + ":", failure);
    return false;
  }
  if (PrinterStatus(job) != platform::kPrinterReady) ShowPrinterError(tk, job);
  if (job.abortRequested) {
    ClosePrinter(tk, job);
    return false;
  }
  if (!options.printerString.empty()) SendPrinterCodes(tk, job, options.printerString);
  return true;
}

int PrinterStatus(PrintJob& job) { return job.output ? job.output->Status() : platform::kPrinterReady; }

void ShowPrinterError(tui::Toolkit& tk, PrintJob& job, std::string_view errorText) {
  const tui::MessageBox box = PrinterErrorBox(tk, errorText);
  tui::KeyCode key = 0;
  do {
    key = box.Run(tk);
  } while (key != tui::KeyEsc && PrinterStatus(job) != platform::kPrinterReady);
  if (key == tui::KeyEsc) job.abortRequested = true;
}

void SendPrinterCodes(tui::Toolkit& tk, PrintJob& job, std::string_view printerString) {
  Send(tk, job, PrinterCodeBytes(printerString));
}

void PrintLine(tui::Toolkit& tk, PrintJob& job, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Send(tk, job, line);
}

void PrintFormFeed(tui::Toolkit& tk, PrintJob& job) { Send(tk, job, "\f"); }

void PrintPageLine(tui::Toolkit& tk, PrintJob& job, const tafel::SetupOptions& options, std::string_view text) {
  if (options.printLinesPerPage > 0 && job.linesOnPage >= options.printLinesPerPage) {
    PrintFormFeed(tk, job);
    job.linesOnPage = 0;
  }
  std::string line(options.printLeftMargin, ' ');
  line += text;
  PrintLine(tk, job, line);
  ++job.linesOnPage;
}

bool ClosePrinter(tui::Toolkit& tk, PrintJob& job) {
  if (!job.output) return false;
  std::unique_ptr<platform::PrinterOutput> output = std::move(job.output);
  if (job.abortRequested) {
    output->Cancel();
    return false;
  }
  platform::PrinterFailure failure;
  {
    JobWait wait(tk, job, *output);
    failure = output->Finish();
  }
  if (failure.errorCode == 0 && failure.text.empty()) return true;
  if (failure.errorCode == ECANCELED && job.abortRequested) return false;  // stopped with Esc
  ShowPrinterFailure(tk, "The print job did not reach " + WhereItPrints(job) + ":", failure);
  return false;
}

bool FinishPrintJob(tui::Toolkit& tk, PrintJob& job) {
  PrintFormFeed(tk, job);
  return ClosePrinter(tk, job);
}

}  // namespace quillet::print
