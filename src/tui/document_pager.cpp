#include "tui/document_pager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace quillet::tui {

DocumentPager::~DocumentPager() { Close(); }

int DocumentPager::Open(const std::string& path, const std::string& fileName) {
  Close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  fd_ = fd;
  fileName_ = fileName;
  block_.assign(documentBlockSize, 0);
  Rewind();
  return 0;
}

void DocumentPager::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  block_.clear();
  blockCount_ = 0;
}

void DocumentPager::LoadBlock(int index) {
  std::fill(block_.begin(), block_.end(), 0);
  blockIndex_ = index;
  blockCount_ = 0;
  const off_t start = static_cast<off_t>(index) * documentBlockSize;
  while (blockCount_ < documentBlockSize) {
    ssize_t got = ::pread(fd_, block_.data() + blockCount_, documentBlockSize - blockCount_, start + blockCount_);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw platform::FatalFileError(fileName_, errno);
    }
    if (got == 0) break;
    blockCount_ += static_cast<int>(got);
  }
}

int DocumentPager::ByteAt(std::uint64_t offset) {
  const int index = static_cast<int>(offset / documentBlockSize);
  if (index != blockIndex_) LoadBlock(index);
  const int at = static_cast<int>(offset % documentBlockSize);
  return at < blockCount_ ? block_[at] : -1;
}

void DocumentPager::Rewind() {
  LoadBlock(0);
  offset_ = 0;
  atEnd_ = blockCount_ == 0;
}

void DocumentPager::SeekEnd() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) throw platform::FatalFileError(fileName_, errno);
  offset_ = static_cast<std::uint64_t>(info.st_size);
  // A file that grew or shrank since: walk to its real end from the block of the old one.
  while (ByteAt(offset_) >= 0) ++offset_;
  while (offset_ > 0 && ByteAt(offset_ - 1) < 0) --offset_;
  atEnd_ = true;
}

std::string DocumentPager::NextLine() {
  std::string line;
  if (atEnd_) return line;
  for (;;) {
    const int byte = ByteAt(offset_);
    if (byte < 0) {
      atEnd_ = true;
      break;
    }
    ++offset_;
    if (byte == '\r') break;
    if (byte == '\n') continue;
    if (line.size() < documentLineCapacity) line.push_back(static_cast<char>(byte));
  }
  return line;
}

void DocumentPager::MoveBackLine() {
  if (offset_ == 0) return;
  atEnd_ = false;
  do {
    --offset_;
  } while (offset_ > 0 && ByteAt(offset_ - 1) != '\n');
}

void DocumentPager::MoveBackLines(int count) {
  for (int i = 0; i < count; ++i) MoveBackLine();
}

}  // namespace quillet::tui
