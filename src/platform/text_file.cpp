#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/text_encoding.h"

namespace quillet::platform {

namespace {

constexpr std::size_t kBufferSize = 32 * 1024;
constexpr char kCtrlZ = 26;

// Opens a plain file for reading. Folders, pipes and devices are refused at once (a pipe would
// otherwise wait for a writer for ever): EISDIR for a folder, EINVAL for the others. The file
// stays open without waiting (O_NONBLOCK), which changes nothing for a plain file.
int OpenForReading(std::string_view dosName, int& fd) {
  std::string path = ResolveDosName(dosName);
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat info;
  int code = 0;
  if (fstat(fd, &info) != 0) {
    code = errno;
  } else if (S_ISDIR(info.st_mode)) {
    code = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    code = EINVAL;
  }
  if (code != 0) {
    close(fd);
    fd = -1;
  }
  return code;
}

}  // namespace

TextFileReader::TextFileReader() = default;
TextFileReader::~TextFileReader() { Close(); }

int TextFileReader::Open(std::string_view dosName) {
  Close();
  fileName_ = std::string(dosName);
  return OpenForReading(dosName, fd_);
}

void TextFileReader::OpenOrThrow(std::string_view dosName) {
  if (int code = Open(dosName); code != 0) throw FatalFileError(std::string(dosName), code);
}

bool TextFileReader::IsOpen() const { return fd_ >= 0; }

void TextFileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  position_ = filled_ = fills_ = 0;
  endOfText_ = skipLineFeed_ = wholeText_ = utf8_ = false;
}

bool TextFileReader::FillBuffer() {
  if (endOfText_ || fd_ < 0) return false;
  if (wholeText_) {  // the second pass over a text that fits in the buffer
    endOfText_ = true;
    return false;
  }
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  ssize_t got;
  do {
    got = read(fd_, buffer_.get(), kBufferSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw FatalFileError(fileName_, errno);
  if (got == 0) {
    endOfText_ = true;
    // With two or more fills the later bytes have overwritten the first ones, so a 40 KB file must
    // be read again from the disk. filled_ keeps its value here, because Rewind only sets
    // position_ back to 0.
    wholeText_ = fills_ <= 1;  // the buffer still holds the whole text for Rewind
    position_ = filled_;
    return false;
  }
  ++fills_;
  position_ = 0;
  filled_ = static_cast<std::size_t>(got);
  return true;
}

bool TextFileReader::ReadLine(std::string& line, std::size_t maxLength) {
  if (!utf8_) return ReadBytesOfLine(line, maxLength);
  // A character takes up to four bytes, and a letter may come with marks that join it.
  constexpr std::size_t kBytesPerCharacter = 16;
  const std::size_t byteLength =
      maxLength > std::string::npos / kBytesPerCharacter ? std::string::npos : maxLength * kBytesPerCharacter;
  if (!ReadBytesOfLine(utf8Line_, byteLength)) {
    line.clear();
    return false;
  }
  line = Utf8ToCp437Nearest(utf8Line_);
  if (line.size() > maxLength) line.resize(maxLength);
  return true;
}

bool TextFileReader::DetectUtf8() {
  Rewind();
  utf8_ = false;
  Utf8Scanner scanner;
  while (!scanner.Settled() && (position_ < filled_ || FillBuffer())) {
    const std::string_view block(buffer_.get() + position_, filled_ - position_);
    position_ = filled_;
    const std::size_t end = block.find(kCtrlZ);
    scanner.Add(block.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  Rewind();
  utf8_ = LooksLikeUtf8(scanner.Result());
  return utf8_;
}

bool TextFileReader::ReadBytesOfLine(std::string& line, std::size_t maxLength) {
  line.clear();
  if (skipLineFeed_) {
    skipLineFeed_ = false;
    if (position_ == filled_) FillBuffer();
    if (position_ < filled_ && buffer_[position_] == '\n') ++position_;
  }
  bool any = false;  // a byte of this line was seen
  for (;;) {
    if (position_ == filled_ && !FillBuffer()) return any;
    const char* begin = buffer_.get() + position_;
    const char* end = buffer_.get() + filled_;
    const char* stop = end;  // the first CR, LF or Ctrl-Z
    for (char c : {'\n', '\r', kCtrlZ}) {
      if (const void* found = std::memchr(begin, c, static_cast<std::size_t>(stop - begin))) {
        stop = static_cast<const char*>(found);
      }
    }
    if (stop != begin) {
      any = true;
      if (line.size() < maxLength) {
        std::size_t room = maxLength - line.size();
        line.append(begin, std::min<std::size_t>(room, static_cast<std::size_t>(stop - begin)));
      }
    }
    position_ += static_cast<std::size_t>(stop - begin);
    if (stop == end) continue;
    if (*stop == kCtrlZ) {
      endOfText_ = true;
      wholeText_ = fills_ == 1;
      position_ = filled_;
      return any;
    }
    ++position_;
    if (*stop == '\r') skipLineFeed_ = true;
    return true;
  }
}

void TextFileReader::Rewind() {
  if (fd_ < 0) throw FatalFileError(fileName_, EBADF);
  endOfText_ = skipLineFeed_ = false;
  if (wholeText_ || fills_ == 0) {  // read again from the buffer (or not yet read), without asking the file
    position_ = 0;
    return;
  }
  if (lseek(fd_, 0, SEEK_SET) < 0) throw FatalFileError(fileName_, errno);
  position_ = filled_ = fills_ = 0;
}

int ReadWholeFile(std::string_view dosName, std::string& bytes) {
  bytes.clear();
  int fd;
  if (int code = OpenForReading(dosName, fd); code != 0) return code;
  char chunk[16 * 1024];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int code = errno;
      close(fd);
      return code;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return 0;
}

FileState ReadFileState(std::string_view dosName) {
  FileState identity;
  struct stat info;
  if (stat(ResolveDosName(dosName).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return identity;
  std::string bytes;
  if (ReadWholeFile(dosName, bytes) != 0) return identity;
  identity.exists = true;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  identity.size = bytes.size();
  identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  identity.hash = hash;
  return identity;
}

bool FileChangedSince(const FileState& then, const FileState& now) {
  if (!now.exists) return false;
  if (!then.exists) return true;
  // Whether it was written in place, replaced by a new file (another file, a new time) or left
  // alone, the bytes decide: a file saved again unchanged by another program loses nothing.
  return then.size != now.size || then.hash != now.hash;
}

}  // namespace quillet::platform
