#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/lp.h>
#endif

#include <poll.h>

#include <cerrno>
#include <chrono>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace quillet::platform {

namespace {

// Writes all of bytes to a descriptor that does not wait (O_NONBLOCK): while the destination
// takes nothing, waits for it a step at a time and asks wait between the steps. 0, the errno of
// the write that failed, or ECANCELED when wait stopped the job.
int WriteWaiting(int fd, std::string_view bytes, PrinterWait* wait) {
  const auto start = std::chrono::steady_clock::now();
  int refusedWhenReady = 0;  // writes refused although poll said the device would take data
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(done));
      refusedWhenReady = 0;
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done == 0) return EIO;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    pollfd out{fd, POLLOUT, 0};
    const int ready = poll(&out, 1, wait ? kPrinterWaitStepMs : -1);
    if (ready > 0 && ++refusedWhenReady > 1) {
      // A device that cannot tell when it will take data (a line printer) says it always
      // will: wait a step all the same instead of trying again at once.
      const timespec step{0, kPrinterWaitStepMs * 1000000L};
      nanosleep(&step, nullptr);
    }
    if (wait && !wait->GoOn(MillisecondsSince(start))) return ECANCELED;
  }
  return 0;
}

// Writes to a pipe or socket whose reader has gone would raise SIGPIPE and end the program with
// the tafel unsaved (where the program has not ignored it): the signal is held back around the
// write, and one it left pending is taken, so the write fails with EPIPE instead.
int WriteWithoutBrokenPipeSignal(int fd, std::string_view bytes, PrinterWait* wait) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  sigset_t pending;
  sigpending(&pending);
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const int code = WriteWaiting(fd, bytes, wait);
  if (code == EPIPE && !wasPending) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return code;
}

class PrinterFile final : public PrinterOutput {
 public:
  PrinterFile(int fd, const struct stat& info, off_t jobStart)
      : fd_(fd),
        lineDevice_(S_ISCHR(info.st_mode)),
        pipe_(S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)),
        regular_(S_ISREG(info.st_mode)),
        jobStart_(jobStart) {}
  ~PrinterFile() override { Cancel(); }

  int Write(std::string_view bytes) override {
    if (fd_ < 0) return EBADF;
    if (regular_) return WriteAll(fd_, bytes);
    return pipe_ ? WriteWithoutBrokenPipeSignal(fd_, bytes, wait_) : WriteWaiting(fd_, bytes, wait_);
  }

  int Status() override {
#ifdef LPGETSTATUS
    if (fd_ >= 0 && lineDevice_) {
      int status = 0;
      // A character device that is no line printer (/dev/null, a terminal) has no status: ready.
      if (ioctl(fd_, LPGETSTATUS, &status) == 0) return PrinterStatusOfLpStatus(status);
    }
#endif
    return kPrinterReady;
  }

  PrinterFailure Finish() override {
    PrinterFailure failure;
    if (fd_ < 0) return failure;
    if (close(fd_) != 0 && errno != EINTR) failure = {errno, ErrorText(errno), {}};
    fd_ = -1;
    return failure;
  }

  void Cancel() override {
    if (fd_ < 0) return;
    if (regular_ && ftruncate(fd_, jobStart_) != 0) {
      // The aborted lines stay in the file; there is nothing better to do with them.
    }
    close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool lineDevice_;
  bool pipe_;
  bool regular_;
  off_t jobStart_;  // the file's length before the job
};

}  // namespace

std::unique_ptr<PrinterOutput> OpenPrinterFile(const std::string& path, PrinterFailure& failure) {
  // A missing device must not be replaced by a plain file of its name.
  const bool mayCreate = path.rfind("/dev/", 0) != 0;
  // Opened without waiting, so a fifo without a reader fails at once and a printer that is off
  // line can still be asked for its status. A destination that may stall (a device, a fifo)
  // stays so: its writes wait a step at a time with the keyboard in view (WriteWaiting).
  int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
  if (mayCreate) flags |= O_CREAT;
  int fd = -1;
  do {
    fd = open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  struct stat info;
  off_t jobStart = 0;
  int code = fd < 0 ? errno : 0;
  if (code == 0 && fstat(fd, &info) != 0) code = errno;
  if (code == 0 && S_ISDIR(info.st_mode)) code = EISDIR;
  if (code == 0 && S_ISREG(info.st_mode)) {
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) code = errno;
  }
  if (code == 0 && S_ISREG(info.st_mode)) jobStart = info.st_size;
  if (code != 0) {
    if (fd >= 0) close(fd);
    failure = {code, ErrorText(code), {}};
    return nullptr;
  }
  return std::make_unique<PrinterFile>(fd, info, jobStart);
}

}  // namespace quillet::platform
