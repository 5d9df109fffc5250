#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/pending_files.h"

namespace quillet::platform {

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  Finished();
}

int OutputFile::Create(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return errno;
  // Registered once it is open, so that a signal before then leaves an old file as it was.
  unfinishedSlot_ = RegisterUnfinishedFile(path);
  struct stat status {};
  plainFile_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  written_ = 0;
  return 0;
}

int OutputFile::Write(std::string_view bytes) {
  const int error = WriteAll(fd_, bytes);
  if (error == 0) written_ += bytes.size();
  return error;
}

int OutputFile::WriteGathered(std::span<const std::string_view> texts) {
  const int error = WriteAllGathered(fd_, texts);
  if (error == 0) {
    for (const std::string_view text : texts) written_ += text.size();
  }
  return error;
}

int OutputFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  int error = 0;
  // What is left of the old text goes.
  if (plainFile_ && ::ftruncate(fd, static_cast<off_t>(written_)) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

void OutputFile::Finished() {
  ForgetUnfinishedFile(unfinishedSlot_);
  unfinishedSlot_ = -1;
}

FileIdentity OutputFile::Identity() const { return IdentityOfDescriptor(fd_); }

}  // namespace quillet::platform
