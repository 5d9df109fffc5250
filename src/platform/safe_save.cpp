#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/pending_files.h"
#include "platform/rescue_file.h"
#include "platform/resolved_name.h"

namespace quillet::platform {

// How a save replaces a file without ever losing it.
//
// Each save writes the new bytes to a temporary file in the file's own folder (a name of fixed
// length that wildcard searches never find, see pending_files.h, and that a signal handler
// removes should the program be ended before the rename), checks every write, gives it the old
// file's permissions and owner, and only once the bytes are on the disk renames it over the old
// file; then the folder is flushed so the new name lasts too. The first save of a group into a
// folder removes the temporary files an earlier run that was killed left there. A rename within one folder replaces the
// file in one step: at every moment the name holds either the whole old file or the whole new
// one. Any failure before the rename removes the temporary file and leaves the old file as it
// was.
//
// Flushing is the costly step: one fsync per file makes the file system commit its journal
// once per file. A SaveGroup therefore writes the temporary files of many saves first and then
// flushes them all at once with syncfs(), which writes out every dirty file of the file system
// and waits for the disk. Each temporary file is then asked with sync_file_range() whether any
// of its writes failed (it has nothing left to write, so this costs no disk time): a file whose
// bytes did not all reach the disk fails alone. Should syncfs itself fail, each temporary file
// of that file system is flushed on its own with fsync instead. Only after that are the
// temporary files closed (close can report a late error too) and renamed one by one, and each
// folder is flushed once. A group of one save (SaveFileSafely) uses fsync: a single file is
// cheaper to flush alone than the whole file system.
//
// Replacing a file also frees the old one, and on some file systems (ext4 mounted with
// discard) that waits for the disk as well. A group therefore keeps a handle on each old file
// across its rename and lets a helper thread close those handles, which frees the old files
// while the run goes on with the next tafels. By then every old file has been replaced by
// its flushed new copy, so this only decides when the space of the old copies comes back.
//
// A batch run commits a group on a helper thread (CommitInBackground) while it reads, repairs
// and writes the temporary files of the next group: the waits for the disk overlap with that
// work. The helper thread holds the ending signals back, so a handler always runs on another
// thread: the table of pending temporary files (pending_files.h) is shared, lock-free, and an
// entry leaves it only once its file is renamed or removed, whichever thread does that. The
// caller keeps the identities of the files the helper replaces, for Replaces. Only one commit
// is in flight at a time, and the caller takes its failures when it is done.

namespace {

// The file a save really replaces: a symbolic link is followed to its target.
std::string SaveTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) != nullptr) return real;
  // A dangling link: create the file it points to.
  ssize_t length = readlink(path.c_str(), real, sizeof real - 1);
  if (length <= 0) return path;
  std::string target(real, static_cast<std::size_t>(length));
  std::size_t slash = path.find_last_of('/');
  if (target[0] != '/' && slash != std::string::npos) target = path.substr(0, slash + 1) + target;
  return target;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Flushes every dirty file of the file system fd lies on; 0 or the errno.
int FlushFileSystem(int fd) {
#ifdef __linux__
  return syncfs(fd) == 0 ? 0 : errno;
#else
  (void)fd;
  return ENOSYS;
#endif
}

// After FlushFileSystem: 0 when every byte of the file reached the disk, else the errno of the
// write that failed. Waits for what is still being written, which after the flush is nothing.
int CheckFlushed(int fd) {
#ifdef __linux__
  const unsigned int wait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  return sync_file_range(fd, 0, 0, wait) == 0 ? 0 : errno;
#else
  return fsync(fd) == 0 ? 0 : errno;
#endif
}

// A handle that keeps a file's contents alive after its name is taken by another file.
int HoldFile(const std::string& path) {
#ifdef O_PATH
  return open(path.c_str(), O_PATH | O_CLOEXEC);
#else
  (void)path;
  return -1;
#endif
}

void CloseAll(const std::vector<int>& fds) {
  for (int fd : fds) close(fd);
}

// Copies the whole of the flushed temporary file from into the file at target, in place (the
// same file, under all its names), cuts it to that length and flushes it: 0, or the errno.
int CopyInPlace(int from, const std::string& target) {
  const int to = open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (to < 0) return errno;
  int code = lseek(from, 0, SEEK_SET) == 0 ? 0 : errno;
  off_t length = 0;
  char buffer[64 * 1024];
  while (code == 0) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) code = errno;
    if (got <= 0) break;
    code = WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(got)));
    length += got;
  }
  if (code == 0 && ftruncate(to, length) != 0) code = errno;
  if (code == 0 && fsync(to) != 0) code = errno;
  if (close(to) != 0 && code == 0) code = errno;
  return code;
}

void FlushFolder(const std::string& folder) {
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) { return WriteAllGathered(fd, std::span(&bytes, 1)); }

int WriteAllGathered(int fd, std::span<const std::string_view> texts) {
  constexpr std::size_t kMostAtOnce = 64;  // well under IOV_MAX
  std::size_t next = 0;         // the first text not wholly written
  std::size_t writtenOfIt = 0;  // of which this many bytes are
  while (next < texts.size()) {
    iovec parts[kMostAtOnce];
    std::size_t count = 0;
    for (std::size_t k = next; k < texts.size() && count < kMostAtOnce; ++k) {
      const std::string_view text = k == next ? texts[k].substr(writtenOfIt) : texts[k];
      if (text.empty()) continue;
      parts[count++] = iovec{const_cast<char*>(text.data()), text.size()};
    }
    if (count == 0) return 0;
    ssize_t done = writev(fd, parts, static_cast<int>(count));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    if (done == 0) return EIO;
    // Past the texts written whole, to where the write stopped.
    auto left = static_cast<std::size_t>(done);
    while (next < texts.size() && left >= texts[next].size() - writtenOfIt) {
      left -= texts[next].size() - writtenOfIt;
      ++next;
      writtenOfIt = 0;
    }
    writtenOfIt += left;
  }
  return 0;
}

struct SaveGroup::Pending {
  std::string fileName;   // as given to Add
  std::string target;     // the file replaced
  std::string folder;     // its folder
  std::string temporary;  // the new bytes, waiting
  int slot = -1;          // its entry in the table of pending temporary files
  int fd = -1;            // the temporary file, open until it is flushed
  dev_t device = 0;       // the file system of both
  bool replacesFile = false;
  bool inPlace = false;   // copied into the file instead of renamed over it
  dev_t targetDevice = 0;
  ino_t targetInode = 0;
  int errorCode = 0;      // set when flushing or closing failed
};

// A commit running on the helper thread. The thread owns saves and failures until done is
// set (it then only closes the handles on the old files); replaced and taken belong to the
// caller's thread.
struct SaveGroup::InFlight {
  std::vector<Pending> saves;
  std::vector<std::pair<dev_t, ino_t>> replaced;
  std::vector<Failure> failures;
  std::atomic<bool> done{false};
  bool taken = false;  // its failures are handed over: the commit is over
  std::thread thread;
};

SaveGroup::SaveGroup(std::size_t limit)
    : limit_(std::max<std::size_t>(limit, 1)), mostWaiting_(limit_ * kMostWaitingPerLimit) {
  // Each waiting save holds its temporary file open, and so does each save of the commit in
  // flight; after a commit a handle on each old file waits to be closed: the groups stay well
  // inside the open-file limit.
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    const rlim_t room = files.rlim_cur > 32 ? (files.rlim_cur - 32) / 3 : 1;
    mostWaiting_ = std::min<std::size_t>(mostWaiting_, std::max<rlim_t>(room, 1));
    limit_ = std::min(limit_, mostWaiting_);
  }
}

SaveGroup::~SaveGroup() {
  if (inFlight_ && inFlight_->thread.joinable()) inFlight_->thread.join();
  for (Pending& save : pending_) {
    if (save.fd >= 0) close(save.fd);
    unlink(save.temporary.c_str());
    ForgetPendingFile(save.slot);
  }
  if (releaser_.joinable()) releaser_.join();
}

void SaveGroup::ReleaseOldFiles(std::vector<int> fds) {
  if (releaser_.joinable()) releaser_.join();
  if (fds.empty()) return;
  try {
    releaser_ = std::thread(CloseAll, std::move(fds));
  } catch (const std::system_error&) {
    CloseAll(fds);  // no thread to spare: free them here
  }
}

bool SaveGroup::Full() const {
  // While a commit runs, more saves may wait: the next commit shares its flush among them.
  const bool committing = inFlight_ && !inFlight_->done.load(std::memory_order_acquire);
  return pending_.size() >= (committing ? mostWaiting_ : limit_);
}
bool SaveGroup::Empty() const { return pending_.empty() && (!inFlight_ || inFlight_->taken); }

bool SaveGroup::Replaces(std::string_view dosName) const {
  const bool committing = inFlight_ && !inFlight_->taken;
  if (pending_.empty() && !committing) return false;
  struct stat info;
  bool known = false;
  const std::string path = ResolveDosName(dosName, info, known);
  if ((!known || S_ISLNK(info.st_mode)) && stat(path.c_str(), &info) != 0) return false;
  const bool waiting = std::any_of(pending_.begin(), pending_.end(), [&](const Pending& save) {
    return save.replacesFile && save.targetDevice == info.st_dev && save.targetInode == info.st_ino;
  });
  return waiting || (committing && std::find(inFlight_->replaced.begin(), inFlight_->replaced.end(),
                                            std::pair(info.st_dev, info.st_ino)) != inFlight_->replaced.end());
}

SaveOutcome SaveGroup::Add(std::string_view dosName, std::string_view bytes) {
  Pending save;
  save.fileName = std::string(dosName);
  struct stat original;
  bool known = false;
  save.target = ResolveDosName(dosName, original, known);
  if (save.target.empty()) return {ENOENT};
  if (!known || S_ISLNK(original.st_mode)) {
    save.target = SaveTarget(save.target);
    save.replacesFile = stat(save.target.c_str(), &original) == 0;
  } else {
    save.replacesFile = true;  // a plain file, as the name was resolved
  }
  std::size_t slash = save.target.find_last_of('/');
  save.folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : save.target.substr(0, slash));

  if (save.replacesFile) {
    if (S_ISDIR(original.st_mode)) return {EISDIR};
    if (!S_ISREG(original.st_mode)) return {EINVAL};
    // A file the user may not write is not replaced behind their back. The user's own file
    // with the owner's write permission needs no asking.
    if (!OwnWritable(original) && access(save.target.c_str(), W_OK) != 0) return {errno};
    save.targetDevice = original.st_dev;
    save.targetInode = original.st_ino;
  }

  if (std::find(sweptFolders_.begin(), sweptFolders_.end(), save.folder) == sweptFolders_.end()) {
    RemoveLeftoverTemporaryFiles(save.folder);
    sweptFolders_.push_back(save.folder);
  }
  save.fd = CreatePendingFile(save.folder, save.temporary, save.slot);
  if (save.fd < 0) return {errno};

  int code = WriteAll(save.fd, bytes);
  if (code == 0) {
    if (save.replacesFile) {
      // A new file that cannot be given the old one's owner and group, or would leave its other
      // names with the old content, is copied into the old file instead.
      save.inPlace = original.st_nlink > 1 || fchown(save.fd, original.st_uid, original.st_gid) != 0;
      if (fchmod(save.fd, original.st_mode & 07777) != 0) code = errno;
    } else if (fchmod(save.fd, NewFileMode()) != 0) {
      code = errno;
    }
  }
  // The temporary file lies beside the file it replaces, on its file system.
  struct stat written;
  if (code == 0 && !save.replacesFile && fstat(save.fd, &written) != 0) code = errno;
  if (code != 0) {
    close(save.fd);
    unlink(save.temporary.c_str());
    ForgetPendingFile(save.slot);
    return {code};
  }
  save.device = save.replacesFile ? original.st_dev : written.st_dev;
  pending_.push_back(std::move(save));
  return {};
}

std::vector<SaveGroup::Failure> SaveGroup::CommitPending(std::vector<Pending>& saves, std::vector<int>& oldFiles) {
  // First every temporary file onto the disk.
  if (saves.size() == 1) {
    if (fsync(saves[0].fd) != 0) saves[0].errorCode = errno;
  } else {
    std::vector<dev_t> flushed;
    for (std::size_t i = 0; i < saves.size(); ++i) {
      const dev_t device = saves[i].device;
      if (std::find(flushed.begin(), flushed.end(), device) != flushed.end()) continue;
      flushed.push_back(device);
      const bool flushed = FlushFileSystem(saves[i].fd) == 0;
      for (std::size_t j = i; j < saves.size(); ++j) {
        if (saves[j].device != device) continue;
        int& code = saves[j].errorCode;
        code = flushed ? CheckFlushed(saves[j].fd) : (fsync(saves[j].fd) == 0 ? 0 : errno);
      }
    }
  }

  // Then each file replaced by its flushed temporary file.
  std::vector<Failure> failures;
  std::vector<const std::string*> folders;
  folders.reserve(saves.size());
  oldFiles.reserve(saves.size());
  const bool holdOldFiles = saves.size() > 1;
  for (Pending& save : saves) {
    int code = save.errorCode;
    std::string keptIn;
    if (save.inPlace && code == 0) {
      {
        // No signal cuts the copy off: held back here, and a handler elsewhere waits for it.
        EndingSignalsHeld held;
        if (!BeginCopyOfPendingFile(save.slot)) {
          code = EINTR;  // the program is ending: the file stays as it was
        } else {
          code = CopyInPlace(save.fd, save.target);
          // Cut off part-way, the file may be damaged: the whole new content stays, under a
          // name of its own that no later save takes for a leftover.
          if (code != 0) keptIn = KeepAsRescueFile(save.temporary, save.target);
        }
        close(save.fd);
        save.fd = -1;
        if (keptIn.empty()) unlink(save.temporary.c_str());
        ForgetPendingFile(save.slot);
      }
      if (code != 0) failures.push_back({save.fileName, code, keptIn});
      continue;
    }
    if (close(save.fd) != 0 && code == 0) code = errno;
    save.fd = -1;
    int oldFile = code == 0 && holdOldFiles && save.replacesFile ? HoldFile(save.target) : -1;
    if (code == 0 && rename(save.temporary.c_str(), save.target.c_str()) != 0) code = errno;
    if (oldFile >= 0) oldFiles.push_back(oldFile);
    if (code != 0) unlink(save.temporary.c_str());
    ForgetPendingFile(save.slot);
    if (code != 0) {
      failures.push_back({save.fileName, code, {}});
    } else if (std::none_of(folders.begin(), folders.end(), [&](const std::string* f) { return *f == save.folder; })) {
      folders.push_back(&save.folder);
    }
  }
  for (const std::string* folder : folders) FlushFolder(*folder);
  return failures;
}

std::vector<SaveGroup::Failure> SaveGroup::WaitForCommit() {
  if (!inFlight_) return {};
  inFlight_->thread.join();
  std::vector<Failure> failures = inFlight_->taken ? std::vector<Failure>{} : std::move(inFlight_->failures);
  inFlight_.reset();
  return failures;
}

std::vector<SaveGroup::Failure> SaveGroup::Commit() {
  std::vector<Failure> failures = WaitForCommit();
  if (pending_.empty()) return failures;
  std::vector<int> oldFiles;
  std::vector<Failure> now = CommitPending(pending_, oldFiles);
  pending_.clear();
  ReleaseOldFiles(std::move(oldFiles));
  failures.insert(failures.end(), std::make_move_iterator(now.begin()), std::make_move_iterator(now.end()));
  return failures;
}

std::vector<SaveGroup::Failure> SaveGroup::CommitInBackground() {
  std::vector<Failure> failures = WaitForCommit();
  if (pending_.empty()) return failures;
  auto flight = std::make_unique<InFlight>();
  for (const Pending& save : pending_) {
    if (save.replacesFile) flight->replaced.emplace_back(save.targetDevice, save.targetInode);
  }
  flight->saves = std::move(pending_);
  pending_.clear();
  InFlight* commit = flight.get();
  try {
    EndingSignalsHeld held;  // and the helper thread holds them back all its life
    flight->thread = std::thread([this, commit] {
      std::vector<int> oldFiles;
      commit->failures = CommitPending(commit->saves, oldFiles);
      commit->done.store(true, std::memory_order_release);
      // The old files are freed meanwhile, by a thread of their own: that only gives their
      // space back, and on some disks it takes as long as the commit.
      ReleaseOldFiles(std::move(oldFiles));
    });
  } catch (const std::system_error&) {
    std::vector<int> oldFiles;  // no thread to spare: committed here
    std::vector<Failure> now = CommitPending(commit->saves, oldFiles);
    CloseAll(oldFiles);
    failures.insert(failures.end(), std::make_move_iterator(now.begin()), std::make_move_iterator(now.end()));
    return failures;
  }
  inFlight_ = std::move(flight);
  return failures;
}

std::vector<SaveGroup::Failure> SaveGroup::FinishedCommit() {
  if (!inFlight_ || inFlight_->taken || !inFlight_->done.load(std::memory_order_acquire)) return {};
  inFlight_->taken = true;  // the thread may still be closing old files: joined at the next commit
  return std::move(inFlight_->failures);
}

SaveOutcome SaveFileSafely(std::string_view dosName, std::string_view bytes) {
  SaveGroup group(1);
  if (SaveOutcome outcome = group.Add(dosName, bytes); !outcome.ok()) return outcome;
  std::vector<SaveGroup::Failure> failures = group.Commit();
  return failures.empty() ? SaveOutcome{} : SaveOutcome{failures.front().errorCode, failures.front().keptIn};
}

}  // namespace quillet::platform
