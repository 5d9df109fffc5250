#include "match/collection_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace quillet::match {

std::string_view TrimBlanks(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// ---------------------------------------------------------------------------------------------
// CollectionFile

int CollectionFile::Open(const std::string& path, std::string_view fileName) {
  Close();
  // Without O_NONBLOCK a pipe in the folder would hold the run up before it could be told apart.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    const int error = errno;
    fd_ = -1;
    return error;
  }
  fileName_ = std::string(fileName);
  if (IsPlainFile()) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

void CollectionFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::size_t CollectionFile::Read(char* into, std::size_t room) {
  if (fd_ < 0) return 0;
  ssize_t got;
  do {
    got = ::read(fd_, into, room);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw platform::FatalFileError(fileName_, errno);
  return static_cast<std::size_t>(got);
}

bool CollectionFile::IsPlainFile() const {
  struct stat status {};
  return fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
}

bool CollectionFile::SameFile(int otherFd) const {
  struct stat mine {}, other {};
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0 || ::fstat(otherFd, &other) != 0) return false;
  return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

// ---------------------------------------------------------------------------------------------
// CollectionReader

CollectionReader::~CollectionReader() { Close(); }

int CollectionReader::Open(const std::string& path, std::string_view fileName) {
  Close();
  if (const int error = file_.Open(path, fileName); error != 0) return error;
  if (file_.IsPlainFile()) Refill();
  return 0;
}

void CollectionReader::Open(const CollectionPiece& first, PieceSource& source) {
  Close();
  piece_ = &first;
  source_ = &source;
  data_ = first.bytes.data();
  filled_ = first.bytes.size();
}

void CollectionReader::Close() {
  file_.Close();
  data_ = buffer_.data();
  piece_ = nullptr;
  source_ = nullptr;
  atBoundary_ = false;
  filled_ = 0;
  position_ = 0;
  afterCarriageReturn_ = false;
  nextCarriageReturn_ = kUnknown;
  nextLineFeed_ = kUnknown;
}

bool CollectionReader::Refill() {
  position_ = 0;
  filled_ = 0;
  nextCarriageReturn_ = kUnknown;
  nextLineFeed_ = kUnknown;
  if (source_ != nullptr) {
    if (piece_->end != CollectionPiece::End::Continues) return false;
    piece_ = &source_->NextPiece();
    data_ = piece_->bytes.data();
    filled_ = piece_->bytes.size();
    return filled_ > 0;
  }
  filled_ = file_.Read(buffer_.data(), buffer_.size());
  return filled_ > 0;
}

std::size_t CollectionReader::Next(char c, std::size_t& known) {
  if (known == kUnknown || known < position_) {
    const void* found = std::memchr(data_ + position_, c, filled_ - position_);
    known = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data_) : filled_;
  }
  return known;
}

std::string_view CollectionReader::ReadLine() {
  carried_.clear();
  bool carrying = false;
  for (;;) {
    if (position_ == filled_) {
      // A chunk's bytes end with a line end, just before the line that starts the next one.
      if (piece_ != nullptr && piece_->end == CollectionPiece::End::Boundary && !carrying) {
        atBoundary_ = true;
        return piece_->boundaryLine;
      }
      if (!Refill()) return carried_;
    }
    const std::size_t start = position_;
    const std::size_t stop = std::min(Next('\r', nextCarriageReturn_), Next('\n', nextLineFeed_));
    const std::size_t length = stop - start;
    const std::string_view piece(data_ + start, std::min(length, kCollectionLineCapacity));
    if (length != 0) afterCarriageReturn_ = false;
    position_ = stop;
    if (stop == filled_) {  // the line goes on in the next block
      carried_.append(piece.substr(0, kCollectionLineCapacity - carried_.size()));
      carrying = true;
      continue;
    }
    ++position_;
    const bool carriageReturn = data_[stop] == '\r';
    if (carriageReturn || !afterCarriageReturn_) {  // a CR, or a lone LF, ends the line
      afterCarriageReturn_ = carriageReturn;
      if (!carrying) return piece;
      carried_.append(piece.substr(0, kCollectionLineCapacity - carried_.size()));
      return carried_;
    }
    afterCarriageReturn_ = false;  // the LF of a CR LF
  }
}

// ---------------------------------------------------------------------------------------------
// CollectionSplitter

void CollectionSplitter::Start() {
  pending_.clear();
  fileEnded_ = false;
  scanned_ = 0;
  continued_ = false;
}

bool CollectionSplitter::ReadMore() {
  // In small reads, so that little is read past the line a piece ends before.
  const std::size_t room = std::min<std::size_t>(pieceBytes_, 16 * 1024);
  const std::size_t had = pending_.size();
  pending_.resize(had + room);
  const std::size_t got = file_.Read(pending_.data() + had, room);
  pending_.resize(had + got);
  if (got == 0) fileEnded_ = true;
  return got > 0;
}

std::size_t CollectionSplitter::LineStartFrom(std::size_t from) const {
  // A line starts after a LF, and after a CR unless a LF follows it (that LF belongs to it).
  for (std::size_t t = from - 1; t < pending_.size(); ++t) {
    if (pending_[t] == '\n') return t + 1;
    if (pending_[t] == '\r') {
      if (t + 1 == pending_.size()) return std::string::npos;
      return pending_[t + 1] == '\n' ? t + 2 : t + 1;
    }
  }
  return std::string::npos;
}

void CollectionSplitter::HandOut(CollectionPiece& piece, std::size_t size) {
  // The piece takes the buffer; what follows its bytes is copied back.
  piece.bytes.swap(pending_);
  pending_.assign(piece.bytes, size);
  piece.bytes.resize(size);
}

void CollectionSplitter::NextPiece(CollectionPiece& piece) {
  piece.bytes.clear();
  piece.boundaryLine.clear();
  // A chunk is cut at least pieceBytes into it; once it went on into a further piece, at the
  // first tafel start there is.
  const std::size_t earliest = continued_ ? 1 : pieceBytes_;
  for (;;) {
    std::size_t line = scanned_ != 0 ? scanned_ : LineStartFrom(earliest);
    scanned_ = 0;
    while (line != std::string::npos && line < pending_.size()) {
      std::size_t end = line;
      while (end < pending_.size() && pending_[end] != '\r' && pending_[end] != '\n') ++end;
      if (end == pending_.size()) break;  // not complete yet
      const std::string_view raw(pending_.data() + line, std::min(end - line, kCollectionLineCapacity));
      if (IsTafelStartLine(TrimBlanks(raw))) {
        piece.boundaryLine.assign(raw);
        piece.end = CollectionPiece::End::Boundary;
        HandOut(piece, line);
        continued_ = false;
        return;
      }
      if (pending_[end] == '\r' && end + 1 == pending_.size()) break;  // a LF may follow
      line = end + 1 + (pending_[end] == '\r' && pending_[end + 1] == '\n' ? 1 : 0);
    }
    if (line != std::string::npos) scanned_ = line;  // the search goes on from this line
    if (fileEnded_) {
      piece.bytes.swap(pending_);
      pending_.clear();
      piece.end = CollectionPiece::End::FileEnd;
      return;
    }
    if (pending_.size() >= 4 * pieceBytes_) {
      // No tafel starts here: the chunk goes on. Cut at a line start when one is known,
      // otherwise inside the line, keeping its last byte back (a CR there may own a LF).
      const std::size_t cut = scanned_ > 0 ? scanned_ : pending_.size() - 1;
      piece.end = CollectionPiece::End::Continues;
      HandOut(piece, cut);
      scanned_ = 0;
      continued_ = true;
      return;
    }
    ReadMore();
  }
}

}  // namespace quillet::match
