#pragma once

// Reading other people's tafel files and collections for matching: in blocks of 9000 bytes
// through an own buffer, because collections are large and each line should cost one pass over
// its bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "names/byte_scan.h"
#include "platform/read_only_file.h"
#include "tafel/document.h"

namespace quillet::match {

inline constexpr std::size_t kCollectionBlockSize = 9000;
inline constexpr std::size_t kCollectionLineCapacity = 255;

// A line without its leading and trailing blanks (a view into it).
inline std::string_view TrimBlanks(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}
// A trimmed "N " line with a name after it starts a tafel.
inline bool IsTafelStartLine(std::string_view trimmed) { return tafel::IsNameLineWithName(trimmed); }

// A stretch of a file's bytes, for a run that compares on several threads: the calling thread
// cuts each file into pieces, and a chunk of consecutive pieces ends just before a line that
// starts a tafel (Boundary) or at the end of the file. Every line that starts a tafel starts
// one in whatever state the reading is, so each chunk can be read on its own.
struct CollectionPiece {
  enum class End : unsigned char {
    Continues,  // the chunk goes on in the next piece (which may cut a line anywhere)
    Boundary,   // the bytes end just before the line boundaryLine, which starts a tafel
    FileEnd,    // the last piece of the file
  };
  // Where the bytes lie in the file; the thread that compares them reads them (Load).
  std::shared_ptr<platform::ReadOnlyFile> file;
  std::uint64_t offset = 0;
  std::size_t size = 0;
  End end = End::FileEnd;
  std::string boundaryLine;  // the next chunk's first line, cut to 255 bytes
  std::string bytes;         // once loaded
  // Reads the bytes into room kept from earlier pieces; a read failure throws
  // platform::FatalFileError.
  void Load(std::string& room);
};

// Hands a reader the pieces that follow a Continues piece.
class PieceSource {
 public:
  virtual ~PieceSource() = default;
  // The next piece of the chunk; the one before it is no longer read.
  virtual const CollectionPiece& NextPiece() = 0;
};

class CollectionReader {
 public:
  CollectionReader() = default;
  ~CollectionReader();
  CollectionReader(const CollectionReader&) = delete;
  CollectionReader& operator=(const CollectionReader&) = delete;

  // Opens a file by its POSIX path and reads the first block (nothing for a file that is not a
  // plain file): 0, or the errno when it cannot be opened. A read failure throws platform::FatalFileError naming fileName.
  int Open(const std::string& path, std::string_view fileName);
  // Reads a chunk of pieces instead: first, then those the source gives after it.
  void Open(const CollectionPiece& first, PieceSource& source);
  void Close();

  // The next line, its bytes beyond 255 dropped. A line ends at a CR, and at a LF that does
  // not follow a CR (files from Unix systems); the LF of a CR LF belongs to its CR. The end of
  // the file also ends the line read so far, after which AtEnd() is true. The text stays valid
  // until the next call: it lies in the block buffer unless the line runs over a block's end.
  // A file in UTF-8 (platform::ReadOnlyFile::LooksLikeUtf8) gives its lines in CP437, 255
  // characters at most: it is asked once a block holds a byte above 127, as lines of plain
  // ASCII read the same either way.
  std::string_view ReadLine() {
    const std::string_view line = ReadBytesOfLine();
    return utf8_ ? Utf8LineInCp437(line) : line;
  }
  // True while no block read so far held a byte above 127, so that neither does the line just
  // read (unless it is the line that starts the next chunk, which this reader did not read).
  bool NoHighAsciiSoFar() const { return !encodingKnown_ && !atBoundary_; }
  // True once the file was found to be UTF-8.
  bool ReadsUtf8() const { return utf8_; }
  // True once a block read brought no more bytes.
  bool AtEnd() const { return filled_ == 0; }
  // True once ReadLine gave the line that starts the next chunk.
  bool AtBoundary() const { return atBoundary_; }

  bool IsPlainFile() const { return file_.IsPlainFile(); }
  bool SameFile(const platform::FileIdentity& other) const { return file_.SameFile(other); }

 private:
  bool Refill();
  // The usual line: whole in the block, ended by a CR LF, a CR or a lone LF with at least one
  // byte after it, and no LF of an earlier CR still to pass over. Any other goes the slow way,
  // which knows lines across blocks and the ends of pieces.
  std::string_view ReadBytesOfLine() {
    if (!afterCarriageReturn_ && position_ < filled_) {
      const std::size_t start = position_;
      const std::size_t found = names::FindFirstOfEither(std::string_view(data_ + start, filled_ - start), '\r', '\n');
      if (found != std::string_view::npos && start + found + 1 < filled_) {
        const std::size_t stop = start + found;
        const bool carriageReturn = data_[stop] == '\r';
        const bool lineFeedAfter = carriageReturn && data_[stop + 1] == '\n';
        position_ = stop + (lineFeedAfter ? 2 : 1);
        afterCarriageReturn_ = carriageReturn && !lineFeedAfter;
        return std::string_view(data_ + start, found < lineBytes_ ? found : lineBytes_);
      }
    }
    return ReadBytesOfLineSlowly();
  }
  std::string_view ReadBytesOfLineSlowly();
  // A block was read: the first with a byte above 127 settles whether the file is UTF-8.
  void BlockRead() {
    if (!encodingKnown_) SettleEncoding();
  }
  void SettleEncoding();
  std::string_view Utf8LineInCp437(std::string_view line);

  platform::ReadOnlyFile file_;
  std::array<char, kCollectionBlockSize> buffer_{};
  const char* data_ = buffer_.data();       // the block: the buffer, or the bytes of a piece
  const CollectionPiece* piece_ = nullptr;  // reading pieces: the current one
  PieceSource* source_ = nullptr;
  bool atBoundary_ = false;
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool afterCarriageReturn_ = false;
  std::string carried_;  // a line that runs over the end of a block
  bool encodingKnown_ = false;
  bool utf8_ = false;
  std::size_t lineBytes_ = kCollectionLineCapacity;  // the bytes of a line kept, before any conversion
  std::string cp437Line_;                            // a line converted from UTF-8
};

// Cuts an open file into pieces of about pieceBytes for the comparing threads: a chunk ends
// before the first line starting a tafel at or after pieceBytes into it, and a chunk without
// such a line goes on in pieces of four times that, so memory stays bounded whatever the file
// holds. Only the bytes around the cuts are read here.
class CollectionSplitter {
 public:
  explicit CollectionSplitter(std::size_t pieceBytes)
      : pieceBytes_(pieceBytes < 2 ? 2 : pieceBytes), file_(std::make_shared<platform::ReadOnlyFile>()) {}

  platform::ReadOnlyFile& File() { return *file_; }
  // The size of the pieces cut from now on.
  void SetPieceBytes(std::size_t pieceBytes) { pieceBytes_ = pieceBytes < 2 ? 2 : pieceBytes; }
  // The next piece of the file just opened; the last has End::FileEnd.
  void NextPiece(CollectionPiece& piece);

 private:
  // The bytes read from position on: at least count of them unless the file ends first.
  std::string_view Bytes(std::uint64_t position, std::size_t count);

  std::size_t pieceBytes_;
  std::shared_ptr<platform::ReadOnlyFile> file_;
  std::uint64_t pieceStart_ = 0;
  bool continued_ = false;  // the chunk went on from an earlier piece
  std::string window_;      // bytes read from windowStart_
  std::uint64_t windowStart_ = 0;
  bool windowAtEnd_ = false;  // window_ runs to the end of the file
};

}  // namespace quillet::match
