#include "match/collection_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  nextCarriageReturn_ = kUnknown;
  nextLineFeed_ = kUnknown;
  ssize_t got;
  do {
    got = ::read(fd_, buffer_.data(), buffer_.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw platform::FatalFileError(fileName_, errno);
  filled_ = static_cast<std::size_t>(got);
  return filled_ > 0;
}

std::size_t CollectionReader::Next(char c, std::size_t& known) {
  if (known == kUnknown || known < position_) {
    const void* found = std::memchr(buffer_.data() + position_, c, filled_ - position_);
    known = found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()) : filled_;
  }
  return known;
}

std::string_view CollectionReader::ReadLine() {
  carried_.clear();
  bool carrying = false;
  for (;;) {
    if (position_ == filled_ && !Refill()) return carried_;
    const std::size_t start = position_;
    const std::size_t stop = std::min(Next('\r', nextCarriageReturn_), Next('\n', nextLineFeed_));
    const std::size_t length = stop - start;
    const std::string_view piece(buffer_.data() + start, std::min(length, kCollectionLineCapacity));
    if (length != 0) afterCarriageReturn_ = false;
    position_ = stop;
    if (stop == filled_) {  // the line goes on in the next block
      carried_.append(piece.substr(0, kCollectionLineCapacity - carried_.size()));
      carrying = true;
      continue;
    }
    ++position_;
    const bool carriageReturn = buffer_[stop] == '\r';
    if (carriageReturn || !afterCarriageReturn_) {  // a CR, or a lone LF, ends the line
      afterCarriageReturn_ = carriageReturn;
      if (!carrying) return piece;
      carried_.append(piece.substr(0, kCollectionLineCapacity - carried_.size()));
      return carried_;
    }
    afterCarriageReturn_ = false;  // the LF of a CR LF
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
