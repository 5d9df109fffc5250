#include "match/collection_reader.h"

#include <algorithm>

#include "names/byte_scan.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace quillet::match {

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
  BlockRead();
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
  encodingKnown_ = utf8_ = false;
  lineBytes_ = kCollectionLineCapacity;
}

void CollectionReader::SettleEncoding() {
  if (!names::HasHighAscii(std::string_view(data_, filled_))) return;
  encodingKnown_ = true;
  utf8_ = (piece_ != nullptr ? *piece_->file : file_).LooksLikeUtf8();
  // A character takes up to four bytes.
  if (utf8_) lineBytes_ = 4 * kCollectionLineCapacity;
}

std::string_view CollectionReader::Utf8LineInCp437(std::string_view line) {
  if (!names::HasHighAscii(line)) return line.substr(0, kCollectionLineCapacity);
  cp437Line_ = platform::Utf8ToCp437Nearest(line);
  if (cp437Line_.size() > kCollectionLineCapacity) cp437Line_.resize(kCollectionLineCapacity);
  return cp437Line_;
}

bool CollectionReader::Refill() {
  position_ = 0;
  filled_ = 0;
  if (source_ != nullptr) {
    if (piece_->end != CollectionPiece::End::Continues) return false;
    piece_ = &source_->NextPiece();
    data_ = piece_->bytes.data();
    filled_ = piece_->bytes.size();
    BlockRead();
    return filled_ > 0;
  }
  filled_ = file_.Read(buffer_.data(), buffer_.size());
  BlockRead();
  return filled_ > 0;
}

std::string_view CollectionReader::ReadBytesOfLineSlowly() {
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
    // One pass over the line for either end.
    const std::size_t found =
        names::FindFirstOfEither(std::string_view(data_ + start, filled_ - start), '\r', '\n');
    const std::size_t stop = found == std::string_view::npos ? filled_ : start + found;
    const std::size_t length = stop - start;
    const std::string_view piece(data_ + start, std::min(length, lineBytes_));
    if (length != 0) afterCarriageReturn_ = false;
    position_ = stop;
    if (stop == filled_) {  // the line goes on in the next block
      carried_.append(piece.substr(0, lineBytes_ - carried_.size()));
      carrying = true;
      continue;
    }
    ++position_;
    const bool carriageReturn = data_[stop] == '\r';
    if (carriageReturn || !afterCarriageReturn_) {  // a CR, or a lone LF, ends the line
      afterCarriageReturn_ = carriageReturn;
      // The LF of a CR LF in the same block is passed over at once, not searched for as a line.
      if (carriageReturn && position_ < filled_ && data_[position_] == '\n') {
        ++position_;
        afterCarriageReturn_ = false;
      }
      if (!carrying) return piece;
      carried_.append(piece.substr(0, lineBytes_ - carried_.size()));
      return carried_;
    }
    afterCarriageReturn_ = false;  // the LF of a CR LF
  }
}

// ---------------------------------------------------------------------------------------------
// CollectionSplitter

void CollectionPiece::Load(std::string& room) {
  bytes.swap(room);
  bytes.resize(size);
  bytes.resize(file->ReadAt(offset, bytes.data(), size));  // shorter if the file shrank meanwhile
}

std::string_view CollectionSplitter::Bytes(std::uint64_t position, std::size_t count) {
  const std::uint64_t windowEnd = windowStart_ + window_.size();
  const bool inWindow = position >= windowStart_ && position <= windowEnd;
  if (!inWindow || (position + count > windowEnd && !windowAtEnd_)) {
    constexpr std::size_t kWindow = 8192;
    window_.resize(std::max(kWindow, count));
    windowStart_ = position;
    const std::size_t got = file_->ReadAt(position, window_.data(), window_.size());
    windowAtEnd_ = got < window_.size();
    window_.resize(got);
  }
  return std::string_view(window_).substr(static_cast<std::size_t>(position - windowStart_));
}

namespace {

// The position of the first CR or LF in text, npos when it has none.
std::size_t FindLineEnd(std::string_view text) { return names::FindFirstOfEither(text, '\r', '\n'); }

}  // namespace

void CollectionSplitter::NextPiece(CollectionPiece& piece) {
  piece.file = file_;
  piece.offset = pieceStart_;
  piece.boundaryLine.clear();
  // A chunk is cut at least pieceBytes into it; once it went on into a further piece, at the
  // first tafel start there is. Without one a piece ends at limit.
  const std::uint64_t earliest = pieceStart_ + (continued_ ? 1 : pieceBytes_);
  const std::uint64_t limit = pieceStart_ + 4 * static_cast<std::uint64_t>(pieceBytes_);
  const auto cut = [&](std::uint64_t end, CollectionPiece::End kind) {
    piece.size = static_cast<std::size_t>(end - pieceStart_);
    piece.end = kind;
    pieceStart_ = end;
    continued_ = kind == CollectionPiece::End::Continues;
  };
  // Line starts: after a LF, and after a CR unless a LF follows it (that LF belongs to it).
  // The search begins with the byte before earliest, so the first line start found is at or
  // after it.
  std::uint64_t position = earliest - 1;
  bool inLine = true;  // position lies inside a line (or at its end), not at its start
  for (;;) {
    if (position >= limit) return cut(limit, CollectionPiece::End::Continues);
    if (inLine) {
      std::string_view bytes = Bytes(position, 1);
      if (bytes.empty()) return cut(position, CollectionPiece::End::FileEnd);
      bytes = bytes.substr(0, static_cast<std::size_t>(limit - position));
      const std::size_t end = FindLineEnd(bytes);
      if (end == std::string_view::npos) {
        position += bytes.size();
        continue;
      }
      position += end + 1;
      if (bytes[end] == '\r') {
        const std::string_view next = Bytes(position, 1);
        if (next.empty()) return cut(position, CollectionPiece::End::FileEnd);
        if (next[0] == '\n') ++position;
      }
      inLine = false;
      continue;
    }
    // At a line start. Most lines show at once that they start no tafel: the first byte after
    // their blanks is no N.
    {
      const std::string_view ahead = Bytes(position, 1);
      std::size_t blanks = 0;
      while (blanks < ahead.size() && blanks < kCollectionLineCapacity && ahead[blanks] == ' ') ++blanks;
      if (blanks < ahead.size() && blanks < kCollectionLineCapacity && ahead[blanks] != 'N') {
        position += blanks;
        inLine = true;
        continue;
      }
    }
    // Its first 255 bytes decide whether it starts a tafel. A line that the end of the file
    // cuts off is left to the chunk before it.
    const std::string_view bytes = Bytes(position, kCollectionLineCapacity + 1);
    std::size_t size = FindLineEnd(bytes.substr(0, kCollectionLineCapacity));
    const bool ended = size != std::string_view::npos || bytes.size() > kCollectionLineCapacity;
    if (size == std::string_view::npos) size = std::min(bytes.size(), kCollectionLineCapacity);
    const std::string_view line = bytes.substr(0, size);
    if (!ended) return cut(position + bytes.size(), CollectionPiece::End::FileEnd);
    if (IsTafelStartLine(TrimBlanks(line))) {
      piece.boundaryLine = line;
      return cut(position, CollectionPiece::End::Boundary);
    }
    position += size;
    inLine = true;
  }
}

}  // namespace quillet::match
