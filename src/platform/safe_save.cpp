#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/pending_files.h"
#include "platform/rescue_file.h"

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

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    if (done == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(done));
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

SaveGroup::SaveGroup(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {
  // Each waiting save holds its temporary file open, and after a commit a handle on each old
  // file waits for the helper thread: the group stays well inside the open-file limit.
  rlimit files;
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    const rlim_t room = files.rlim_cur > 32 ? (files.rlim_cur - 32) / 2 : 1;
    limit_ = std::min<std::size_t>(limit_, std::max<rlim_t>(room, 1));
  }
}

SaveGroup::~SaveGroup() {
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

bool SaveGroup::Full() const { return pending_.size() >= limit_; }
bool SaveGroup::Empty() const { return pending_.empty(); }

bool SaveGroup::Replaces(std::string_view dosName) const {
  if (pending_.empty()) return false;
  struct stat info;
  if (stat(ResolveDosName(dosName).c_str(), &info) != 0) return false;
  return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& save) {
    return save.replacesFile && save.targetDevice == info.st_dev && save.targetInode == info.st_ino;
  });
}

SaveOutcome SaveGroup::Add(std::string_view dosName, std::string_view bytes) {
  Pending save;
  save.fileName = std::string(dosName);
  save.target = SaveTarget(ResolveDosName(dosName));
  if (save.target.empty()) return {ENOENT};
  std::size_t slash = save.target.find_last_of('/');
  save.folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : save.target.substr(0, slash));

  struct stat original;
  save.replacesFile = stat(save.target.c_str(), &original) == 0;
  if (save.replacesFile) {
    if (S_ISDIR(original.st_mode)) return {EISDIR};
    if (!S_ISREG(original.st_mode)) return {EINVAL};
    // A file the user may not write is not replaced behind their back.
    if (access(save.target.c_str(), W_OK) != 0) return {errno};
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
  struct stat written;
  if (code == 0 && fstat(save.fd, &written) != 0) code = errno;
  if (code != 0) {
    close(save.fd);
    unlink(save.temporary.c_str());
    ForgetPendingFile(save.slot);
    return {code};
  }
  save.device = written.st_dev;
  pending_.push_back(std::move(save));
  return {};
}

std::vector<SaveGroup::Failure> SaveGroup::Commit() {
  // First every temporary file onto the disk.
  if (pending_.size() == 1) {
    if (fsync(pending_[0].fd) != 0) pending_[0].errorCode = errno;
  } else {
    std::vector<dev_t> flushed;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const dev_t device = pending_[i].device;
      if (std::find(flushed.begin(), flushed.end(), device) != flushed.end()) continue;
      flushed.push_back(device);
      const bool flushed = FlushFileSystem(pending_[i].fd) == 0;
      for (std::size_t j = i; j < pending_.size(); ++j) {
        if (pending_[j].device != device) continue;
        int& code = pending_[j].errorCode;
        code = flushed ? CheckFlushed(pending_[j].fd) : (fsync(pending_[j].fd) == 0 ? 0 : errno);
      }
    }
  }

  // Then each file replaced by its flushed temporary file.
  std::vector<Failure> failures;
  std::vector<std::string> folders;
  std::vector<int> oldFiles;
  const bool holdOldFiles = pending_.size() > 1;
  for (Pending& save : pending_) {
    int code = save.errorCode;
    std::string keptIn;
    if (save.inPlace && code == 0) {
      code = CopyInPlace(save.fd, save.target);
      // Cut off part-way, the file may be damaged: the whole new content stays, under a name
      // of its own that no later save takes for a leftover.
      if (code != 0) keptIn = KeepAsRescueFile(save.temporary, save.target);
      close(save.fd);
      save.fd = -1;
      if (keptIn.empty()) unlink(save.temporary.c_str());
      ForgetPendingFile(save.slot);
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
    } else if (std::find(folders.begin(), folders.end(), save.folder) == folders.end()) {
      folders.push_back(save.folder);
    }
  }
  pending_.clear();
  for (const std::string& folder : folders) FlushFolder(folder);
  ReleaseOldFiles(std::move(oldFiles));
  return failures;
}

SaveOutcome SaveFileSafely(std::string_view dosName, std::string_view bytes) {
  SaveGroup group(1);
  if (SaveOutcome outcome = group.Add(dosName, bytes); !outcome.ok()) return outcome;
  std::vector<SaveGroup::Failure> failures = group.Commit();
  return failures.empty() ? SaveOutcome{} : SaveOutcome{failures.front().errorCode, failures.front().keptIn};
}

}  // namespace quillet::platform
