#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"

extern char** environ;

namespace quillet::platform {

namespace {

// A file without a name in the temporary folder: it is gone as soon as it is closed, or when
// the program ends in any way, so no half job is ever left on the disk. -1 with errno set when
// none can be made.
int UnnamedTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  std::string dir = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  int fd = -1;
#ifdef O_TMPFILE
  fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  // A file system without unnamed files: a named one, removed at once.
  std::string name = dir + "/quillet-print-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

// The first line with any text among what a command wrote on its standard error, with control
// characters as blanks; empty when it wrote nothing.
std::string FirstMessageLine(int fd) {
  char buffer[4096];
  if (lseek(fd, 0, SEEK_SET) != 0) return {};
  ssize_t length;
  do {
    length = read(fd, buffer, sizeof buffer);
  } while (length < 0 && errno == EINTR);
  std::string line;
  for (ssize_t k = 0; k < length; ++k) {
    const char c = buffer[k];
    if (c == '\n' || c == '\r') {
      if (line.find_first_not_of(' ') != std::string::npos) break;
      line.clear();
    } else {
      line += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  line.erase(0, first);
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

void Pause(int milliseconds) {
  const timespec step{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&step, nullptr);
}

// A running command and its process group, stopped when it is dropped before it has ended (the
// job was stopped, or the program is ending by a signal and unwinds past the wait).
class RunningCommand {
 public:
  explicit RunningCommand(pid_t child) : child_(child) {}
  ~RunningCommand() {
    if (child_ > 0) Stop();
  }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // Whether it has ended; status then holds how. Never waits.
  bool Ended(int& status) {
    const pid_t ended = waitpid(child_, &status, WNOHANG);
    if (ended == child_ || (ended < 0 && errno != EINTR)) {
      if (ended < 0) status = 0;
      child_ = -1;
      return true;
    }
    return false;
  }
  // SIGTERM to it and all it started, SIGKILL when it has not ended two seconds later.
  void Stop() {
    Signal(SIGTERM);
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    while (!Ended(status)) {
      if (MillisecondsSince(start) >= kPrinterCommandStopMs) {
        Signal(SIGKILL);
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        return;
      }
      Pause(20);
    }
  }

 private:
  void Signal(int sig) {
    if (kill(-child_, sig) != 0) kill(child_, sig);  // the group, or the command alone
  }
  pid_t child_;
};

// Runs command directly (the program found on PATH) with input as its standard input, its
// output thrown away and its error output into errors, and waits for it to end, asking wait
// between the steps whether to go on. How it failed, or nothing when it ended with status 0.
PrinterFailure RunCommand(const std::vector<std::string>& command, int input, int errors, PrinterWait* wait) {
  const std::string& program = command.front();
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  // The command starts with no signal held back and the usual actions for the signals this
  // program may hold back or ignore.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGWINCH}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);  // a group of its own, to be stopped whole
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return {spawned, program + ": " + ErrorText(spawned), {}};

  int status = 0;
  RunningCommand running(child);
  const auto start = std::chrono::steady_clock::now();
  while (!running.Ended(status)) {
    Pause(wait ? 20 : 5);
    if (wait && MillisecondsSince(start) >= kPrinterWaitStepMs && !wait->GoOn(MillisecondsSince(start))) {
      running.Stop();
      return {ECANCELED, program + " was stopped", {}};
    }
  }

  PrinterFailure failure;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return failure;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    failure.text = program + ": command not found (status 127)";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 126) {
    failure.text = program + ": command cannot be run (status 126)";
  } else if (WIFEXITED(status)) {
    failure.text = program + " ended with status " + std::to_string(WEXITSTATUS(status));
  } else {
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    const char* name = strsignal(sig);
    failure.text = program + " was ended by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  failure.detail = FirstMessageLine(errors);
  return failure;
}

class PrinterCommand final : public PrinterOutput {
 public:
  PrinterCommand(std::vector<std::string> command, int spool) : command_(std::move(command)), spool_(spool) {}
  ~PrinterCommand() override { Cancel(); }

  int Write(std::string_view bytes) override { return spool_ < 0 ? EBADF : WriteAll(spool_, bytes); }
  int Status() override { return kPrinterReady; }

  PrinterFailure Finish() override {
    if (spool_ < 0) return {};
    PrinterFailure failure;
    const int errors = UnnamedTemporaryFile();
    if (errors < 0) {
      failure = {errno, ErrorText(errno), {}};
    } else if (lseek(spool_, 0, SEEK_SET) != 0) {
      failure = {errno, ErrorText(errno), {}};
    } else {
      failure = RunCommand(command_, spool_, errors, wait_);
    }
    if (errors >= 0) close(errors);
    Cancel();
    return failure;
  }

  // The job was only ever in the unnamed spool file: closing it drops it.
  void Cancel() override {
    if (spool_ >= 0) close(spool_);
    spool_ = -1;
  }

 private:
  std::vector<std::string> command_;
  int spool_;
};

}  // namespace

std::unique_ptr<PrinterOutput> OpenPrinterCommand(const std::vector<std::string>& command, PrinterFailure& failure) {
  if (command.empty()) {
    // A setting of "|" alone names no program.
    failure = {ENOENT, ErrorText(ENOENT), {}};
    return nullptr;
  }
  const int spool = UnnamedTemporaryFile();
  if (spool < 0) {
    failure = {errno, "no room for the print job: " + ErrorText(errno), {}};
    return nullptr;
  }
  return std::make_unique<PrinterCommand>(command, spool);
}

}  // namespace quillet::platform
