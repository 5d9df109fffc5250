#include "platform/pending_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace quillet::platform {

namespace {

constexpr std::size_t kRandomLetters = 6;  // the XXXXXX of mkstemp
constexpr std::size_t kPendingSlots = 128; // a batch run keeps at most 64 saves waiting

// One entry of the table. A thread claims a free entry (kFilling) with the signals held back,
// fills in the path, creates the file and marks it kPending; once the file is renamed or
// removed the entry is free again. The handler removes the file of every kPending entry.
enum SlotState : int { kFree = 0, kFilling = 1, kPending = 2 };
struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only use lock-free atomics");
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only use lock-free atomics");

std::array<Slot, kPendingSlots> slots;
// Set by the handler before it walks the table: from then on no entry is filled, so none can
// change under it and no file is created that it would miss.
std::atomic<bool> ending{false};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds the ending signals back on this thread while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : kEndingSignals) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

void EndOnSignal(int sig) {
  RemovePendingFiles();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns, with the default action: the program ends
}

}  // namespace

bool IsSaveTemporaryName(std::string_view name) {
  const std::string_view prefix = kSaveTemporaryPrefix;
  if (name.size() != prefix.size() + kRandomLetters || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size())) {
    if (!IsLetterOrDigit(c)) return false;
  }
  return true;
}

int CreatePendingFile(const std::string& folder, std::string& path, int& slot) {
  path = folder + "/" + kSaveTemporaryPrefix + std::string(kRandomLetters, 'X');
  slot = -1;
  if (path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SignalsHeld held;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    int expected = kFree;
    if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
      slot = static_cast<int>(i);
      break;
    }
  }
  if (slot < 0) return mkostemp(path.data(), O_CLOEXEC);  // the table is full: unregistered
  Slot& entry = slots[static_cast<std::size_t>(slot)];
  if (ending.load()) {  // the program is ending: nothing new
    entry.state.store(kFree);
    slot = -1;
    errno = EINTR;
    return -1;
  }
  std::memcpy(entry.path, path.c_str(), path.size() + 1);
  const int fd = mkostemp(entry.path, O_CLOEXEC);
  const int error = errno;
  if (fd < 0) {
    entry.state.store(kFree);
    slot = -1;
    errno = error;
    return -1;
  }
  path = entry.path;
  entry.state.store(kPending);
  return fd;
}

void ForgetPendingFile(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return;
  slots[static_cast<std::size_t>(slot)].state.store(kFree);
}

void RemovePendingFiles() {
  ending.store(true);
  for (Slot& entry : slots) {
    // An entry being filled belongs to another thread (the filling thread holds the signals
    // back), which finishes it in moments; wait for it, but never for ever.
    for (int wait = 0; entry.state.load() == kFilling && wait < 1000; ++wait) {
      const timespec pause{0, 100 * 1000};
      nanosleep(&pause, nullptr);
    }
    if (entry.state.load() == kPending) unlink(entry.path);
  }
}

void RemoveLeftoverTemporaryFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int fd = dirfd(dir);
  const time_t minuteAgo = time(nullptr) - 60;
  while (dirent* entry = readdir(dir)) {
    if (!IsSaveTemporaryName(entry->d_name)) continue;
    struct stat info;
    if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && info.st_mtime < minuteAgo) {
      unlinkat(fd, entry->d_name, 0);
    }
  }
  closedir(dir);
}

struct ScopedSaveSignals::Previous {
  struct sigaction ending[3];
  struct sigaction fileSize;
};

ScopedSaveSignals::ScopedSaveSignals() : previous_(std::make_unique<Previous>()) {
  struct sigaction action {};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);  // one cleaning at a time
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previous_->ending[i]);
    if (previous_->ending[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previous_->fileSize);
}

ScopedSaveSignals::~ScopedSaveSignals() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous_->ending[i], nullptr);
  sigaction(SIGXFSZ, &previous_->fileSize, nullptr);
}

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

}  // namespace quillet::platform
