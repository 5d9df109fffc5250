/*
 * Create leaves an open descriptor in fd_ for Write and Identity to use; Close or the destructor
 * ends it and joins the thread that frees a replaced large file.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace quillet::platform {

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (freeing_.joinable()) freeing_.join();
}

int OutputFile::Create(const std::string& path) {
  CreateInPlaceOfLarge(path);
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ < 0 ? errno : 0;
}

void OutputFile::CreateInPlaceOfLarge(const std::string& path) {
  constexpr off_t kLarge = 1 << 20;
  const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (old < 0) return;
  struct stat status {};
  // unlink comes last, so the name goes only after every other test has passed.
  if (::fstat(old, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1 ||
      status.st_uid != ::geteuid() || status.st_size < kLarge ||
      ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 || ::unlink(path.c_str()) != 0) {
    ::close(old);
    return;
  }
  // If this fails, fd_ stays -1 and Create goes on to its ordinary open.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // fchmod ignores the umask: an old mode of 0664 is kept even under umask 022.
  if (fd_ >= 0) ::fchmod(fd_, status.st_mode & 07777);
  // The old text is freed when its last descriptor closes.
  freeing_ = std::thread([old] { ::close(old); });
}

int OutputFile::Write(std::string_view bytes) { return WriteAll(fd_, bytes); }

int OutputFile::Close() {
  // fd_ is cleared first so that the destructor does not close the same number again.
  const int fd = fd_;
  fd_ = -1;
  if (freeing_.joinable()) freeing_.join();
  return ::close(fd) != 0 ? errno : 0;
}

FileIdentity OutputFile::Identity() const { return IdentityOfDescriptor(fd_); }

}  // namespace quillet::platform
