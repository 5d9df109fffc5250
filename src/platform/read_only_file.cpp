/*
 * Wraps one POSIX descriptor and answers questions about the file behind it. Open must succeed
 * first; on a closed object the reads and Size give 0 and the identity is unknown. Read and ReadAt
 * both go through ReadChecked, so an interrupted call is repeated and other errors are thrown. The
 * UTF-8 verdict is worked out through ReadAt and kept in encoding_ until the next Open.
 */
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/text_encoding.h"

namespace quillet::platform {

namespace {

// One read, repeated when a signal interrupts it: the bytes it brought; a failure is fatal.
template <typename ReadCall>
std::size_t ReadChecked(const std::string& fileName, ReadCall read) {
  ssize_t got;
  do {
    got = read();
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw FatalFileError(fileName, errno);
  return static_cast<std::size_t>(got);
}

}  // namespace

FileIdentity IdentityOfDescriptor(int fd) {
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) return {};
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), true};
}

int ReadOnlyFile::Open(const std::string& path, std::string_view fileName) {
  // Lets one object be reopened without leaking its descriptor; if the new open fails, the object
  // stays closed.
  Close();
  // Without O_NONBLOCK a pipe would hold the caller up before it could be told apart.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    const int error = errno;
    fd_ = -1;
    return error;
  }
  fileName_ = std::string(fileName);
  // The verdict belongs to the previous file, so it must be looked for afresh.
  encoding_ = kNotLooked;
  if (IsPlainFile()) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool ReadOnlyFile::IsPlainFile() const {
  struct stat status {};
  return fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

bool ReadOnlyFile::IsDirectory() const {
  struct stat status {};
  return fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode);
}

std::uint64_t ReadOnlyFile::Size() const {
  struct stat status {};
  if (fd_ < 0) return 0;
  if (::fstat(fd_, &status) != 0) throw FatalFileError(fileName_, errno);
  return static_cast<std::uint64_t>(status.st_size);
}

FileIdentity ReadOnlyFile::Identity() const { return IdentityOfDescriptor(fd_); }

std::size_t ReadOnlyFile::Read(char* into, std::size_t room) {
  if (fd_ < 0) return 0;
  return ReadChecked(fileName_, [&] { return ::read(fd_, into, room); });
}

std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, char* into, std::size_t room) const {
  if (fd_ < 0) return 0;
  std::size_t got = 0;
  // pread may bring less than asked before the end, so only a read of 0 bytes stops early.
  while (got < room) {
    const std::size_t read = ReadChecked(fileName_, [&] {
      return ::pread(fd_, into + got, room - got, static_cast<off_t>(offset + got));
    });
    if (read == 0) break;  // the end of the file
    got += read;
  }
  return got;
}

bool ReadOnlyFile::LooksLikeUtf8() const {
  if (const int known = encoding_.load(); known != kNotLooked) return known == kUtf8;
  std::lock_guard lock(looking_);
  // Another thread may have finished the scan while this one waited for the lock.
  if (const int known = encoding_.load(); known != kNotLooked) return known == kUtf8;
  Utf8Scanner scanner;
  std::string block(64 * 1024, '\0');
  // A 100000-byte file comes as 65536 bytes, then 34464, then 0, unless the scanner settles
  // sooner.
  for (std::uint64_t offset = 0; !scanner.Settled();) {
    const std::size_t got = ReadAt(offset, block.data(), block.size());
    if (got == 0) break;
    scanner.Add(std::string_view(block.data(), got));
    offset += got;
  }
  const bool utf8 = platform::LooksLikeUtf8(scanner.Result());
  // Stored only after the scan: if ReadAt throws, encoding_ stays kNotLooked and the next call
  // scans again.
  encoding_ = utf8 ? kUtf8 : kNotUtf8;
  return utf8;
}

}  // namespace quillet::platform
