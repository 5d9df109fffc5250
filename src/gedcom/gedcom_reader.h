#pragma once

// Reading a GEDCOM file one line at a time, without ever holding the whole file: the character
// set is found first (byte-order mark, UTF-16 bytes, the header's CHAR line, else a look at the
// bytes), then the lines come with CONC and CONT already joined to the line they continue.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom_text.h"
#include "platform/read_only_file.h"

namespace quillet::gedcom {

// The tags the reader tells apart without comparing text; every other tag is kOther.
enum class Tag : std::uint8_t {
  kOther,
  kHead,
  kTrailer,
  kPerson,
  kSubmitter,
  kCharacterSet,
  kConcatenation,
  kContinuation,
  kName,
  kBirth,
  kChristening,
  kBaptism,
  kDeath,
  kBurial,
  kCremation,
  kChange,  // CHAN, or GEDCOM 7's CREA
  kDate,
  kPlace,
  kSurname,
};

// One line: LEVEL [@XREF@] TAG [VALUE]. A CONT continuation adds "\n" and its text to the
// value, a CONC continuation its text alone. The value is in the file's character set (UTF-16
// is read as UTF-8); ToCp437 makes it tafel text. The texts stay valid until the next Next.
struct GedcomLine {
  int level = 0;
  Tag tagId = Tag::kOther;
  std::string_view xref;  // with its @ signs, empty when there is none
  std::string_view tag;
  std::string_view value;
  std::int64_t skippedBefore = 0;  // lines that were not GEDCOM before this one
  std::string storage;             // the texts, when they could not stay in the reader's buffer

  // Makes the texts the line's own (before the buffer they point into is reused).
  void Own();
};

class GedcomReader {
 public:
  GedcomReader();
  ~GedcomReader();
  GedcomReader(const GedcomReader&) = delete;
  GedcomReader& operator=(const GedcomReader&) = delete;

  // Opens a DOS-style name and finds its character set: 0, or the errno when it cannot be
  // opened (a folder gives EISDIR, a device or pipe EINVAL). A read error later throws
  // platform::FatalFileError.
  int Open(std::string_view dosName);
  // Reads from bytes held in memory (tests, the fuzz target).
  void OpenBytes(std::string bytes);

  const EncodingFound& Encoding() const { return encoding_; }

  // The next line (valid until the next call); nullptr at the end of the file.
  const GedcomLine* Next();

  // A reader of the same file from byte begin to byte end (the start of a record to the start
  // of another), in the character set found here, for reading parts of a large file at once
  // on several threads. Only for 8-bit and UTF-8 files (UTF-16 has no such byte boundaries).
  std::unique_ptr<GedcomReader> PartReader(std::uint64_t begin, std::uint64_t end) const;
  bool CanBeReadInParts() const;
  // Whether the first record, within the first megabyte, is a HEAD record: a file that is no
  // family tree is then not read in parts only to be refused.
  bool StartsWithHeader() const;
  // Where the bytes of the text start (after a byte-order mark) and end.
  std::uint64_t TextStart() const { return start_; }
  std::uint64_t TextEnd() const;
  // The first byte, at or after from, of a line that starts a record (level 0); TextEnd()
  // when there is none.
  std::uint64_t NextRecordStart(std::uint64_t from) const;

  // Lines that were not GEDCOM (no level number, or no tag), passed over. Lines that hold only
  // blanks, or only the end-of-file character, are not counted.
  std::int64_t SkippedLines() const { return skippedLines_; }
  std::int64_t LinesRead() const { return linesRead_; }

 private:
  struct Source;
  void FindEncoding();
  void Restart();
  // Moves the bytes not yet read to the front of the buffer and reads more after them; false
  // when it could do neither (the buffer is full of one line).
  bool FillBuffer();
  bool NextRawLine(std::string_view& line);
  bool NextParsedLine(GedcomLine& line);
  bool ParseLine(std::string_view raw, GedcomLine& line);
  std::size_t ReadRaw(char* into, std::size_t room);

  std::size_t ReadAt(std::uint64_t offset, char* into, std::size_t room) const;

  std::shared_ptr<const Source> source_;
  std::uint64_t start_ = 0;           // after a byte-order mark
  std::uint64_t offset_ = 0;          // of the next byte to read
  std::uint64_t limit_ = UINT64_MAX;  // the end of the part read
  EncodingFound encoding_;
  std::vector<char> buffer_;  // lines as bytes (UTF-16 already made UTF-8)
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool endOfFile_ = false;
  bool skipLineFeed_ = false;
  bool skippingLineRest_ = false;  // of a line longer than the buffer
  char lineEnd_ = '\n';
  bool bufferHasCarriageReturn_ = true;  // whether the buffer may hold a CR
  std::string carry_;                    // UTF-16 bytes of a character cut by the end of a block
  std::int64_t skippedLines_ = 0;
  std::int64_t linesRead_ = 0;
  GedcomLine lines_[2];  // the line waiting for its continuations, and the one after it
  int pendingIndex_ = 0;
  bool hasPending_ = false;
};

}  // namespace quillet::gedcom
