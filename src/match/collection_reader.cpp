#include "match/collection_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace quillet::match {

CollectionReader::~CollectionReader() { Close(); }

int CollectionReader::Open(const std::string& path, std::string_view fileName) {
  Close();
  // Without O_NONBLOCK a pipe in the folder would hold the run up before it could be told apart.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    const int error = errno;
    fd_ = -1;
    return error;
  }
  fileName_ = std::string(fileName);
  position_ = 0;
  afterCarriageReturn_ = false;
  if (IsPlainFile()) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    Refill();
  }
  return 0;
}

void CollectionReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  filled_ = 0;
  position_ = 0;
}

bool CollectionReader::Refill() {
  position_ = 0;
  filled_ = 0;
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw platform::FatalFileError(fileName_, errno);
  filled_ = static_cast<std::size_t>(got);
  return filled_ > 0;
}

void CollectionReader::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    if (position_ == filled_ && !Refill()) return;
    // Scan to the next line end in one go; most bytes are plain text.
    const char* start = buffer_.data() + position_;
    const char* end = buffer_.data() + filled_;
    const char* stop = start;
    while (stop != end && *stop != '\r' && *stop != '\n') ++stop;
    if (stop != start) {
      afterCarriageReturn_ = false;
      const std::size_t room = kCollectionLineCapacity - line.size();
      line.append(start, std::min<std::size_t>(room, static_cast<std::size_t>(stop - start)));
    }
    position_ += static_cast<std::size_t>(stop - start);
    if (stop == end) continue;
    ++position_;
    if (*stop == '\r') {
      afterCarriageReturn_ = true;
      return;
    }
    if (!afterCarriageReturn_) return;  // a lone LF ends a line
    afterCarriageReturn_ = false;       // the LF of a CR LF
  }
}

bool CollectionReader::IsPlainFile() const {
  struct stat status {};
  return fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

bool CollectionReader::SameFile(int otherFd) const {
  struct stat mine {}, other {};
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::fstat(otherFd, &other) != 0) return false;
  return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

}  // namespace quillet::match
