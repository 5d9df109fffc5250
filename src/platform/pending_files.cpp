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
constexpr std::size_t kNameSize = 32;      // room for a temporary file's name
// A batch run keeps at most 320 saves waiting and as many in the commit in flight.
constexpr std::size_t kPendingSlots = 1024;
constexpr std::size_t kFolderSlots = 16;   // the folders saves went to
constexpr std::size_t kUnfinishedSlots = 4;  // a report and its CSV, with room to spare

// An entry of the tables. A thread claims a free entry (kFilling) with the signals held back,
// fills it in and marks it kPending. A pending file's entry is free again once the file is
// renamed or removed; a folder stays in its entry for the rest of the run, unchanged, so the
// handler may read it while the entries of files come and go. The handler removes the file of
// every kPending file entry. A file being copied into its file (kCopying) is left alone: the
// handler waits until the copy is done and the entry free.
enum SlotState : int { kFree = 0, kFilling = 1, kPending = 2, kCopying = 3 };
struct FolderSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
struct FileSlot {
  std::atomic<int> state{kFree};
  std::size_t folder = 0;
  char name[kNameSize];  // the name in that folder
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only use lock-free atomics");
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only use lock-free atomics");

std::array<FolderSlot, kFolderSlots> folders;
std::array<FileSlot, kPendingSlots> files;
std::array<FolderSlot, kUnfinishedSlots> unfinished;  // their whole paths
// Set by the handler before it walks the table: from then on no entry is filled, so none can
// change under it and no file is created that it would miss.
std::atomic<bool> ending{false};

// Claims a free entry of table: its index, or -1 when all are taken. The search starts after
// the entry claimed last, where the entries freed longest ago lie, and only tries to take an
// entry that looks free.
template <typename Table>
int Claim(Table& table) {
  static std::atomic<std::size_t> next{0};
  const std::size_t start = next.load(std::memory_order_relaxed);
  for (std::size_t n = 0; n < table.size(); ++n) {
    const std::size_t i = (start + n) % table.size();
    int expected = kFree;
    if (table[i].state.load(std::memory_order_relaxed) == kFree &&
        table[i].state.compare_exchange_strong(expected, kFilling)) {
      next.store(i + 1, std::memory_order_relaxed);
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The entry that holds folder, put there if it is new: its index, or -1 when the table is full.
// Only the thread that saves fills the table.
int FolderEntry(const std::string& folder) {
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (folders[i].state.load() == kPending && folder == folders[i].path) return static_cast<int>(i);
  }
  const int entry = Claim(folders);
  if (entry < 0) return -1;
  std::memcpy(folders[static_cast<std::size_t>(entry)].path, folder.c_str(), folder.size() + 1);
  folders[static_cast<std::size_t>(entry)].state.store(kPending);
  return entry;
}

// Waits a little while entry holds state, but never for ever: up to limit pauses of 0.1 ms.
void WaitWhile(const std::atomic<int>& entry, int state, int limit) {
  for (int wait = 0; entry.load() == state && wait < limit; ++wait) {
    const timespec pause{0, 100 * 1000};
    nanosleep(&pause, nullptr);
  }
}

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
  EndingSignalsHeld held;
  const int entry = Claim(files);
  const int folderEntry = entry < 0 ? -1 : FolderEntry(folder);
  if (entry < 0 || folderEntry < 0) {  // a table is full: the file goes unregistered
    if (entry >= 0) files[static_cast<std::size_t>(entry)].state.store(kFree);
    return mkostemp(path.data(), O_CLOEXEC);
  }
  FileSlot& file = files[static_cast<std::size_t>(entry)];
  if (ending.load()) {  // the program is ending: nothing new
    file.state.store(kFree);
    errno = EINTR;
    return -1;
  }
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    file.state.store(kFree);
    errno = error;
    return -1;
  }
  file.folder = static_cast<std::size_t>(folderEntry);
  const std::size_t nameStart = folder.size() + 1;
  std::memcpy(file.name, path.c_str() + nameStart, path.size() - nameStart + 1);
  file.state.store(kPending);
  slot = entry;
  return fd;
}

void ForgetPendingFile(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= files.size()) return;
  files[static_cast<std::size_t>(slot)].state.store(kFree);
}

bool BeginCopyOfPendingFile(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= files.size()) return !ending.load();
  std::atomic<int>& state = files[static_cast<std::size_t>(slot)].state;
  int expected = kPending;
  if (!state.compare_exchange_strong(expected, kCopying)) return false;
  // The handler sets ending before it looks at any entry: either it sees kCopying and waits,
  // or the copy sees ending here and does not begin.
  if (ending.load()) {
    state.store(kPending);
    return false;
  }
  return true;
}

int RegisterUnfinishedFile(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  EndingSignalsHeld held;
  const int entry = Claim(unfinished);
  if (entry < 0) return -1;
  FolderSlot& slot = unfinished[static_cast<std::size_t>(entry)];
  if (ending.load()) {
    slot.state.store(kFree);
    return -1;
  }
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  slot.state.store(kPending);
  return entry;
}

void ForgetUnfinishedFile(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= unfinished.size()) return;
  unfinished[static_cast<std::size_t>(slot)].state.store(kFree);
}

void RemovePendingFiles() {
  ending.store(true);
  for (FolderSlot& file : unfinished) {
    WaitWhile(file.state, kFilling, 1000);
    if (file.state.load() == kPending) unlink(file.path);
  }
  for (FileSlot& file : files) {
    // An entry being filled belongs to another thread (the filling thread holds the signals
    // back), which finishes it in moments. A copy into a file is waited for longer (up to 10
    // s): cut off, it would leave the file half written.
    WaitWhile(file.state, kFilling, 1000);
    WaitWhile(file.state, kCopying, 100000);
    if (file.state.load() != kPending) continue;
    // The folder's path, "/" and the name, put together without the library.
    char path[PATH_MAX + kNameSize];
    std::size_t length = 0;
    for (const char* c = folders[file.folder].path; *c != '\0' && length < PATH_MAX; ++c) path[length++] = *c;
    path[length++] = '/';
    for (const char* c = file.name; *c != '\0' && length + 1 < sizeof path; ++c) path[length++] = *c;
    path[length] = '\0';
    unlink(path);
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
  struct sigaction ending[kEndingSignalCount];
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

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : kEndingSignals) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void IgnoreFileSizeAndPipeSignals() {
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace quillet::platform
