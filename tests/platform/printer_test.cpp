/*
 * Checks how a printer setting is read and how jobs reach files, devices, fifos and commands. The
 * first tests cover parsing, environment variables and the status byte. The rest open a
 * PrinterOutput, write to it, end it with Finish, Cancel or destruction, and compare what arrived
 * or which PrinterFailure came back. Commands are small shell scripts written into a TempDir. Jobs
 * that would block are steered by a PrinterWait, handed over with WaitWith before the call that
 * may wait.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "support/temp_dir.h"

namespace quillet::platform {
namespace {

using quillet::testing::TempDir;

// After the bar, blanks and tabs only separate words, so "$HOME;rm" stays one word. Without the
// bar they belong to the path, as in "out put.prn".
TEST(PrinterDestinationTest, ALeadingBarMakesACommandAndAnythingElseAPath) {
  const struct {
    const char* setting;
    bool isCommand;
    std::vector<std::string> command;
    std::string path;
  } cases[] = {
      {"|lp -o raw", true, {"lp", "-o", "raw"}, ""},
      {"| lpr\t-P  office ", true, {"lpr", "-P", "office"}, ""},
      {"|/opt/print/send $HOME;rm", true, {"/opt/print/send", "$HOME;rm"}, ""},  // no shell reads it
      {"|", true, {}, ""},
      {"/tmp/tafel.prn", false, {}, "/tmp/tafel.prn"},
      {"out put.prn", false, {}, "out put.prn"},
      {"/dev/usb/lp0", false, {}, "/dev/usb/lp0"},
  };
  for (const auto& c : cases) {
    const PrinterDestination destination = ParsePrinterDestination(c.setting);
    EXPECT_EQ(destination.isCommand, c.isCommand) << c.setting;
    EXPECT_EQ(destination.command, c.command) << c.setting;
    EXPECT_EQ(destination.path, c.path) << c.setting;
  }
  // Describe joins the words with single blanks, so the tab and the double blank of the setting
  // are gone.
  EXPECT_EQ(ParsePrinterDestination("| lpr\t-P  office ").Describe(), "lpr -P office");
}

// Sets an environment variable for the life of the object, and puts back what it was.
class ScopedVariable {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the string literals
  // used here do.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change.
    if (const char* old = std::getenv(name)) before_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    // A variable that was set but empty is put back as empty; one that was not set at all is
    // removed again.
    if (before_) {
      setenv(name_, before_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(PrinterDestinationTest, EachPortHasItsVariableAndItsDefault) {
  // The variables are set before SystemPrinters is made, so they count whether it reads them then
  // or later. Port 0 uses QUILLET_PRN and port n QUILLET_LPTn, with /dev/lp(n-1) as default: port
  // 3 gives /dev/lp2. Ports 1 and 3 show their defaults only if the environment of the run leaves
  // their variables unset.
  ScopedVariable prn("QUILLET_PRN", "");
  ScopedVariable lpt2("QUILLET_LPT2", "/tmp/second.prn");
  ScopedVariable lpt9("QUILLET_LPT9", "|lpr -P far");
  SystemPrinters printers;
  EXPECT_EQ(printers.Describe(0), "lp -o raw") << "an empty variable leaves the default";
  EXPECT_TRUE(printers.DestinationOf(0).isCommand);
  EXPECT_EQ(printers.Describe(1), "/dev/lp0");
  EXPECT_EQ(printers.Describe(2), "/tmp/second.prn");
  EXPECT_EQ(printers.Describe(3), "/dev/lp2");
  EXPECT_EQ(printers.Describe(9), "lpr -P far");
  EXPECT_EQ(PrinterVariableName(0), "QUILLET_PRN");
  EXPECT_EQ(PrinterVariableName(7), "QUILLET_LPT7");
}

// Each case pins which condition wins. 0x30 has paper out set and busy showing, and still reports
// paper. 0x80 lacks both the select bit 0x10 and the no-fault bit 0x08, and off line wins; 0x90
// lacks only 0x08 and is an I/O error.
TEST(PrinterStatusTest, TheLinePrinterStatusByte) {
  const struct {
    int lpStatus;
    int status;
  } cases[] = {
      {0x98, kPrinterReady},       {0xD8, kPrinterReady},       // the acknowledge line does not count
      {0xB8, kPrinterOutOfPaper},  {0x30, kPrinterOutOfPaper},  // paper out comes first
      {0x88, kPrinterOffLine},     {0x80, kPrinterOffLine},
      {0x90, kPrinterIoError},     {0x18, kPrinterBusy},        // selected, no fault, but busy
  };
  for (const auto& c : cases) EXPECT_EQ(PrinterStatusOfLpStatus(c.lpStatus), c.status) << std::hex << c.lpStatus;
}

TEST(PrinterFileTest, AJobIsAddedToTheFileAndAnAbortedOneCutOffAgain) {
  enum Ending { finished, cancelled, dropped };
  const struct {
    const char* what;
    Ending ending;
    std::string file;  // after the job "job\r\n"
  } cases[] = {
      {"finished", finished, "earlier job\r\njob\r\n"},
      {"cancelled", cancelled, "earlier job\r\n"},
      {"dropped unfinished", dropped, "earlier job\r\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("out.prn", "earlier job\r\n");
    PrinterFailure failure;
    std::unique_ptr<PrinterOutput> output = OpenPrinterFile(dir / "out.prn", failure);
    ASSERT_TRUE(output) << failure.text;
    EXPECT_EQ(output->Status(), kPrinterReady);
    EXPECT_EQ(output->Write("job\r\n"), 0);
    if (c.ending == finished) {
      EXPECT_EQ(output->Finish().text, "");
    }
    if (c.ending == cancelled) output->Cancel();
    // Destroying the output comes before the read because, for the dropped job, the destructor is
    // what cuts the file back. After Finish it must leave the job in place.
    output.reset();
    EXPECT_EQ(dir.Read("out.prn"), c.file) << c.what;
  }
  TempDir dir;
  PrinterFailure failure;
  std::unique_ptr<PrinterOutput> output = OpenPrinterFile(dir / "new.prn", failure);
  ASSERT_TRUE(output) << "a missing file is made";
  // Control bytes must pass through unchanged, since printers take them as commands.
  EXPECT_EQ(output->Write("\x1b\x0f\f"), 0);
  output->Finish();
  EXPECT_EQ(dir.Read("new.prn"), "\x1b\x0f\f");
}

TEST(PrinterFileTest, WhatCannotBeOpenedSaysWhy) {
  TempDir dir;
  const struct {
    std::string path;
    int errorCode;
  } cases[] = {
      {dir / "no-folder/out.prn", ENOENT},
      {dir.Path().string(), EISDIR},
      {"/dev/quillet-test-no-such-printer", ENOENT},  // a device that is missing is not made a file
  };
  for (const auto& c : cases) {
    PrinterFailure failure;
    EXPECT_FALSE(OpenPrinterFile(c.path, failure)) << c.path;
    EXPECT_EQ(failure.errorCode, c.errorCode) << c.path;
    EXPECT_EQ(failure.text, std::strerror(c.errorCode)) << c.path;
  }
  // A failed open must not leave an ordinary file under /dev, where later jobs would silently pile
  // up.
  EXPECT_NE(access("/dev/quillet-test-no-such-printer", F_OK), 0);
}

TEST(PrinterFileTest, ADeviceWithoutAPrinterStatusIsReady) {
  PrinterFailure failure;
  std::unique_ptr<PrinterOutput> output = OpenPrinterFile("/dev/null", failure);
  ASSERT_TRUE(output) << failure.text;
  EXPECT_EQ(output->Status(), kPrinterReady);
  EXPECT_EQ(output->Write("anything"), 0);
  EXPECT_EQ(output->Finish().errorCode, 0);
}

TEST(PrinterFileTest, AFifoWhoseReaderWentAwayFailsTheWriteWithoutEndingTheProgram) {
  TempDir dir;
  const std::string fifo = dir / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  PrinterFailure failure;
  EXPECT_FALSE(OpenPrinterFile(fifo, failure)) << "no reader: the open fails at once";
  EXPECT_EQ(failure.errorCode, ENXIO);

  // With O_NONBLOCK the read end opens although no writer exists yet; a plain open would hang the
  // test here.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::unique_ptr<PrinterOutput> output = OpenPrinterFile(fifo, failure);
  ASSERT_TRUE(output) << failure.text;
  EXPECT_EQ(output->Write("read\r\n"), 0);
  char buffer[16];
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 6);
  close(reader);
  // Writing to a fifo without readers raises SIGPIPE, which by default ends the process. Getting
  // EPIPE back shows that the signal was kept from doing so, and the second write shows that this
  // holds beyond the first failure.
  EXPECT_EQ(output->Write("nobody reads this\r\n"), EPIPE);
  EXPECT_EQ(output->Write("nor this\r\n"), EPIPE);
}

TEST(PrinterCommandTest, TheCommandGetsTheJobOnlyWhenItIsComplete) {
  TempDir dir;
  // The script prints to its standard output, which must not count as a failure. It then writes
  // each argument followed by a bar into the file named by the first one, and appends the job from
  // its standard input.
  dir.Write("spool", "#!/bin/sh\necho 'request id is fake-1' \nprintf '%s|' \"$@\" > \"$1\"\ncat >> \"$1\"\n");
  chmod((dir / "spool").c_str(), 0755);
  PrinterFailure failure;
  std::unique_ptr<PrinterOutput> output =
      OpenPrinterCommand({dir / "spool", dir / "job", "$HOME", "a;b", "*"}, failure);
  ASSERT_TRUE(output) << failure.text;
  EXPECT_EQ(output->Write("line\r\n"), 0);
  EXPECT_EQ(output->Status(), kPrinterReady);
  // The script creates this file as soon as it runs, so its absence shows that the command has not
  // got that far.
  EXPECT_FALSE(dir.Exists("job")) << "nothing is sent before the job is complete";
  const PrinterFailure finished = output->Finish();
  EXPECT_EQ(finished.text, "");
  EXPECT_EQ(dir.Read("job"), dir / "job" + "|$HOME|a;b|*|line\r\n") << "the words reach the program as they are";
}

TEST(PrinterCommandTest, HowACommandFailed) {
  TempDir dir;
  auto script = [&](const std::string& name, const std::string& body) {
    dir.Write(name, "#!/bin/sh\n" + body + "\n");
    chmod((dir / name).c_str(), 0755);
    return dir / name;
  };
  // The error code is 0 when the command ran and ended badly, and an errno value when it could not
  // be started. The detail is the first line of standard error that is not blank, trimmed and with
  // its tab made a blank: "  printer\ton fire " becomes "printer on fire".
  const struct {
    std::vector<std::string> command;
    int errorCode;
    std::string text;
    std::string detail;
  } cases[] = {
      {{"false"}, 0, "false ended with status 1", ""},
      {{script("fire", "echo >&2; echo '  printer\ton fire ' >&2; echo more >&2; exit 3")}, 0,
       dir / "fire ended with status 3", "printer on fire"},
      {{script("killed", "kill -9 $$")}, 0, dir / "killed was ended by signal 9 (Killed)", ""},
      {{"quillet-test-no-such-command"}, ENOENT, "quillet-test-no-such-command: No such file or directory", ""},
  };
  for (const auto& c : cases) {
    PrinterFailure failure;
    std::unique_ptr<PrinterOutput> output = OpenPrinterCommand(c.command, failure);
    // Even an unknown command opens without error; its ENOENT comes from Finish.
    ASSERT_TRUE(output) << c.command[0];
    output->Write("job");
    const PrinterFailure finished = output->Finish();
    EXPECT_EQ(finished.errorCode, c.errorCode) << c.command[0];
    EXPECT_EQ(finished.text, c.text) << c.command[0];
    EXPECT_EQ(finished.detail, c.detail) << c.command[0];
  }
}

// A wait that stops the job once it has lasted a second, counting how often it was asked.
struct StopAfterASecond : PrinterWait {
  bool GoOn(int waitedMs) override {
    ++asked;
    return waitedMs < 1000;
  }
  int asked = 0;
};

// Whether the process has ended (one that nobody has reaped yet counts too).
bool Gone(pid_t pid) {
  // Signal 0 delivers nothing and only asks whether the process can be signalled.
  if (kill(pid, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state letter follows the command name, which stands in parentheses and may itself hold
  // some, hence the search from the end. In "12 (sh) Z" the last one is at 6 and the state at 8.
  // If the process vanishes before the read, the answer is false and the caller asks again.
  const auto close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}

// A command that does not end by itself is ended when the job is stopped: SIGTERM, and SIGKILL
// for one that lets SIGTERM be; what it started goes with it.
TEST(PrinterCommandTest, AStoppedJobEndsTheCommandAndAllItStarted) {
  TempDir dir;
  // The first script records its own pid and that of its background sleep, so both must go. The
  // second ignores SIGTERM, and so do the sleeps it starts.
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"a command that waits", "echo $$ > \"$1\"\nsleep 1000 &\necho $! >> \"$1\"\nwait"},
      {"one that lets SIGTERM be", "trap '' TERM\necho $$ > \"$1\"\nwhile :; do sleep 0.1; done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("stuck", "#!/bin/sh\n" + c.body + "\n");
    chmod((dir / "stuck").c_str(), 0755);
    // Pids left by the previous case must not be taken for those of this one.
    std::filesystem::remove(dir / "pids");
    PrinterFailure failure;
    std::unique_ptr<PrinterOutput> output = OpenPrinterCommand({dir / "stuck", dir / "pids"}, failure);
    ASSERT_TRUE(output) << failure.text;
    StopAfterASecond wait;
    output->WaitWith(&wait);
    const PrinterFailure finished = output->Finish();
    EXPECT_EQ(finished.errorCode, ECANCELED);
    EXPECT_EQ(finished.text, dir / "stuck was stopped");
    EXPECT_GT(wait.asked, 1);
    std::istringstream pids(dir.Read("pids"));
    for (pid_t pid; pids >> pid;) {
      // A killed process may take a moment to disappear, so each gets up to 500 tries of 10 ms,
      // about five seconds.
      for (int tries = 0; tries < 500 && !Gone(pid); ++tries) usleep(10000);
      EXPECT_TRUE(Gone(pid)) << pid;
    }
  }
}

// A fifo whose reader takes nothing (a stuck printer): the write waits a step at a time and is
// given up when the wait says so; a reader that starts reading lets it finish.
TEST(PrinterFileTest, AWriteToAStalledFifoCanBeStopped) {
  TempDir dir;
  const std::string fifo = dir / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrinterFailure failure;
  std::unique_ptr<PrinterOutput> output = OpenPrinterFile(fifo, failure);
  ASSERT_TRUE(output) << failure.text;
  StopAfterASecond wait;
  output->WaitWith(&wait);
  const std::string job(4 << 20, 'x');  // far more than a fifo holds
  EXPECT_EQ(output->Write(job), ECANCELED);
  EXPECT_GT(wait.asked, 1);

  // Reader and writer share one thread, so the fifo is emptied from inside the wait that Write
  // calls when it is full. The reader was opened with O_NONBLOCK; read therefore returns -1 on an
  // empty fifo and ends the loop instead of hanging.
  struct Drain : PrinterWait {
    int reader;
    bool GoOn(int) override {
      char buffer[65536];
      while (read(reader, buffer, sizeof buffer) > 0) {
      }
      return true;
    }
  } draining;
  draining.reader = reader;
  output->WaitWith(&draining);
  // The same output takes a new job after the stopped one. The bytes still in the fifo are drained
  // along with it.
  EXPECT_EQ(output->Write(std::string(200000, 'y')), 0);
  close(reader);
}

}  // namespace
}  // namespace quillet::platform
