#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quillet::platform {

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

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SaveOutcome SaveFileSafely(std::string_view dosName, std::string_view bytes) {
  std::string target = SaveTarget(ResolveDosName(dosName));
  if (target.empty()) return {ENOENT};
  std::size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  struct stat original;
  bool exists = stat(target.c_str(), &original) == 0;
  if (exists) {
    if (S_ISDIR(original.st_mode)) return {EISDIR};
    if (!S_ISREG(original.st_mode)) return {EINVAL};
    // A file the user may not write is not replaced behind their back.
    if (access(target.c_str(), W_OK) != 0) return {errno};
  }

  // A hidden temporary name, so that wildcard searches of the folder never take it for a tafel.
  std::string temporary = folder + "/." + base + ".save-XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return {errno};

  int code = WriteAll(fd, bytes);
  if (code == 0) {
    if (exists) {
      if (fchown(fd, original.st_uid, original.st_gid) != 0) {
        // Only the owner's group may be kept by a user who is not root; the mode still is.
      }
      if (fchmod(fd, original.st_mode & 07777) != 0) code = errno;
    } else if (fchmod(fd, NewFileMode()) != 0) {
      code = errno;
    }
  }
  if (code == 0 && fsync(fd) != 0) code = errno;
  if (close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && rename(temporary.c_str(), target.c_str()) != 0) code = errno;
  if (code != 0) {
    unlink(temporary.c_str());
    return {code};
  }
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return {};
}

}  // namespace quillet::platform
