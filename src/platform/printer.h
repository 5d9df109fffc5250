#pragma once

// Where print jobs go: port 0, "PRN", is the system's print spooler; ports 1 to 9, "LPT1" to
// "LPT9", are the line-printer devices /dev/lp0 to /dev/lp8. The user may send any port
// elsewhere with an environment variable (QUILLET_PRN, QUILLET_LPT1 to QUILLET_LPT9), whose
// value follows one rule:
//
//   "|lpr -P office"   a leading "|" makes the rest a command: split at blanks and tabs into the
//                      program and its arguments and run directly, never through a shell (no
//                      quoting, variables or pipes), with the job on its standard input;
//   "/tmp/tafel.prn"   anything else is a file or device to print into.
//
// An unset or empty variable leaves the port's default: "|lp -o raw" for PRN, /dev/lp(n-1) for
// LPTn. "-o raw" hands the job to the printer byte for byte, as a PC printer port did: CR LF
// line ends, form feeds, the user's printer control codes and the CP437 characters of the
// tafel. Without it CUPS would lay the text out again through its text filter, which drops or
// misprints control codes and reads CP437 bytes as another character set. A printer that only
// takes PostScript or PDF wants QUILLET_PRN="|lp" instead.
//
// A command runs only once the job is complete: until then the job is kept in an unnamed
// temporary file, so a job the user aborts never reaches the spooler at all. A command that is
// stopped while it runs (PrinterWait) is sent SIGTERM, and SIGKILL two seconds later if it has
// not ended; it runs in a process group of its own, so whatever it started goes with it. A file receives
// each job at its end (it is created when missing; a name in /dev is never created); an
// aborted job is cut off again, leaving the file as it was. A device prints as the job is
// written, and what reached the printer before an abort stays printed.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::platform {

// The printer's status, as the print screens test it. Only a line-printer device reports one:
// a file or a spooler is always ready.
enum PrinterStatusCode : int {
  kPrinterReady = 0,
  kPrinterOutOfPaper = 1,
  kPrinterOffLine = 2,  // not selected
  kPrinterIoError = 4,
  // Neither ready nor one of the three faults: the printer still takes in earlier data, or it
  // hangs. When a job starts and in the " Printer Error " box loop it counts as not ready, like
  // the faults: the box shows for it, and shows again after each key until the printer is ready
  // or Esc is pressed. Between the lines of a job the printer is busy with the job itself, and
  // the next write simply waits for it.
  kPrinterBusy = 8,
};

// The status code of a status byte as the line-printer driver reports it (LPGETSTATUS): bit
// 80h not busy, 20h paper out, 10h selected, 08h no error (the error line is active low).
int PrinterStatusOfLpStatus(int lpStatus);

// Where one port prints, as its setting says.
struct PrinterDestination {
  bool isCommand = false;
  std::vector<std::string> command;  // a command: the program, then its arguments
  std::string path;                  // otherwise: the file or device

  // How the user would recognise it: "lp -o raw", "/dev/lp0".
  std::string Describe() const;
};

// The setting of a port ("|lp -o raw", "/dev/lp0") read by the rule above.
PrinterDestination ParsePrinterDestination(std::string_view setting);

// "QUILLET_PRN" for port 0, "QUILLET_LPT1" to "QUILLET_LPT9" for ports 1 to 9.
std::string PrinterVariableName(int port);
// "|lp -o raw" for port 0, "/dev/lp0" to "/dev/lp8" for ports 1 to 9.
std::string DefaultPrinterSetting(int port);

// Why a printer could not be opened or a job not finished.
struct PrinterFailure {
  int errorCode = 0;   // the errno, 0 for a command that ran and failed
  std::string text;    // the system's error text, or how the command ended ("lp ended with status 1")
  std::string detail;  // the first line the command wrote on its standard error, if any
};

// What a job does while its destination takes no data (a stuck printer, a fifo whose reader
// stalls) or its print command has not ended yet: the output waits a tenth of a second at a
// time, and asks between the waits whether to go on.
class PrinterWait {
 public:
  virtual ~PrinterWait() = default;
  // waitedMs: how long this wait has lasted so far. False stops the job.
  virtual bool GoOn(int waitedMs) = 0;
};

// How long each step of such a wait lasts, at most.
inline constexpr int kPrinterWaitStepMs = 100;
// A print command that is stopped gets this long to end after SIGTERM before SIGKILL ends it.
inline constexpr int kPrinterCommandStopMs = 2000;

// One print job on an open destination.
class PrinterOutput {
 public:
  // An output dropped unfinished is cancelled.
  virtual ~PrinterOutput() = default;

  // The waits of Write and Finish ask wait whether to go on (nothing: they wait as long as it
  // takes). A job stopped so gives ECANCELED.
  void WaitWith(PrinterWait* wait) { wait_ = wait; }

  // Sends bytes: 0, or the errno of the write that failed.
  virtual int Write(std::string_view bytes) = 0;
  // A PrinterStatusCode.
  virtual int Status() = 0;
  // Ends a complete job: a command is run with it and waited for, a file or device closed.
  // Whether that worked (errorCode 0 and empty text when it did).
  virtual PrinterFailure Finish() = 0;
  // Ends a job the user aborted: a command never runs, a file is cut back to where the job
  // began, a device is closed.
  virtual void Cancel() = 0;

 protected:
  PrinterWait* wait_ = nullptr;
};

// The ten ports, opened one job at a time.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;

  // Opens port's destination (0 to 9) for one job; nothing, with failure filled, when it
  // cannot be opened.
  virtual std::unique_ptr<PrinterOutput> Open(int port, PrinterFailure& failure) = 0;
  // Where port prints, for messages: "lp -o raw", "/dev/lp0".
  virtual std::string Describe(int port) = 0;
};

// The real destinations: each port's setting is read from its environment variable whenever
// the port is used, or given (for tests; an empty setting is the default).
class SystemPrinters : public PrinterPorts {
 public:
  SystemPrinters() = default;
  explicit SystemPrinters(std::array<std::string, 10> settings);

  std::unique_ptr<PrinterOutput> Open(int port, PrinterFailure& failure) override;
  std::string Describe(int port) override;

  PrinterDestination DestinationOf(int port) const;

 private:
  bool fromEnvironment_ = true;
  std::array<std::string, 10> settings_;
};

// The job goes straight into the file or device at path.
std::unique_ptr<PrinterOutput> OpenPrinterFile(const std::string& path, PrinterFailure& failure);
// The job is kept until it is complete, then handed to the command on its standard input.
std::unique_ptr<PrinterOutput> OpenPrinterCommand(const std::vector<std::string>& command, PrinterFailure& failure);

}  // namespace quillet::platform
