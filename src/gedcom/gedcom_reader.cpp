/*
 * Turns a GEDCOM file, or bytes held in memory, into parsed lines through one buffer of fixed
 * size. Open or OpenBytes sets the source, and FindEncoding settles the character set before the
 * first line is handed out. Next then pulls from NextParsedLine, that from NextRawLine, and
 * FillBuffer supplies the bytes through ReadRaw and ReadAt. Parsed lines are views into the
 * buffer, so a line that has to outlive a refill first copies its texts with Own. Part readers
 * share the source but have a buffer and position of their own.
 */
#include "gedcom/gedcom_reader.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text_encoding.h"

namespace quillet::gedcom {

namespace {

// This also bounds a single raw line: NextRawLine keeps what the buffer can hold of a longer one
// and passes over the rest.
constexpr std::size_t kBufferSize = std::size_t{1} << 18;
// A value with its continuations is kept up to this size; the rest of a longer note is passed
// over (no value the tafel takes is anywhere near it).
constexpr std::size_t kMaxValueSize = std::size_t{1} << 16;
// The header is looked at for its CHAR line up to this many lines, in this many bytes.
constexpr int kMaxHeaderLines = 2000;
constexpr std::uint64_t kMaxHeaderBytes = std::uint64_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// UTF-16 bytes as UTF-8, from the start of bytes; what a cut character leaves at the end stays
// in bytes for the next block. A surrogate without its partner becomes U+FFFD.
void Utf16ToUtf8(std::string& bytes, bool littleEndian, bool atEnd, std::string& out) {
  std::size_t i = 0;
  auto unit = [&](std::size_t at) -> char32_t {
    const auto a = static_cast<std::uint8_t>(bytes[at]);
    const auto b = static_cast<std::uint8_t>(bytes[at + 1]);
    return littleEndian ? (a | (b << 8)) : ((a << 8) | b);
  };
  // An odd byte at the end of a block fails this test and stays in bytes until its other half
  // arrives.
  while (i + 2 <= bytes.size()) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 4 > bytes.size()) {
        // The partner of a high surrogate may be in the next block, so the loop stops with i still
        // before it; at the end of the text no partner can come.
        if (!atEnd) break;
        c = 0xFFFD;
        i += 2;
      } else {
        const char32_t low = unit(i + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // The high half gives the upper ten bits and the low half the lower ten: D83D DE00 is
          // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          i += 4;
        } else {
          c = 0xFFFD;
          // Only the lone high surrogate is used up. The unit after it is read again in the next
          // round, since it may be a good character.
          i += 2;
        }
      }
    } else {
      if (c >= 0xDC00 && c <= 0xDFFF) c = 0xFFFD;
      i += 2;
    }
    platform::AppendUtf8(out, c);
  }
  bytes.erase(0, i);
  if (atEnd) bytes.clear();  // an odd byte at the very end
}

// The first character goes into the lowest byte, so "CHR" becomes 0x524843. TagOf has to pack in
// the same order, and being constexpr lets the result serve as a case label.
constexpr std::uint32_t Packed(const char* text) {
  std::uint32_t packed = 0;
  for (int i = 0; i < 4 && text[i] != '\0'; ++i)
    packed |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[i])) << (8 * i);
  return packed;
}

// Tags are told apart by their bytes packed into a number: one comparison each.
Tag TagOf(std::string_view tag) {
  std::uint32_t packed = 0;
  if (tag.size() == 4) {
    std::memcpy(&packed, tag.data(), 4);
    // Copying four bytes puts the first character lowest only on a little-endian machine;
    // elsewhere the bytes are swapped to match Packed.
    if constexpr (std::endian::native == std::endian::big) packed = __builtin_bswap32(packed);
  } else if (tag.size() == 3) {
    for (std::size_t i = 0; i < 3; ++i)
      packed |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(tag[i])) << (8 * i);
  } else {
    // The tags in the switch have three or four letters, so another length needs no comparison.
    return Tag::kOther;
  }
  switch (packed) {
    case Packed("HEAD"): return Tag::kHead;
    case Packed("TRLR"): return Tag::kTrailer;
    case Packed("INDI"): return Tag::kPerson;
    case Packed("SUBM"): return Tag::kSubmitter;
    case Packed("CHAR"): return Tag::kCharacterSet;
    case Packed("CONC"): return Tag::kConcatenation;
    case Packed("CONT"): return Tag::kContinuation;
    case Packed("NAME"): return Tag::kName;
    case Packed("BIRT"): return Tag::kBirth;
    case Packed("CHR"): return Tag::kChristening;
    case Packed("BAPM"): return Tag::kBaptism;
    case Packed("DEAT"): return Tag::kDeath;
    case Packed("BURI"): return Tag::kBurial;
    case Packed("CREM"): return Tag::kCremation;
    case Packed("CHAN"):
    case Packed("CREA"): return Tag::kChange;  // a record's change or (GEDCOM 7) creation date
    case Packed("DATE"): return Tag::kDate;
    case Packed("PLAC"): return Tag::kPlace;
    case Packed("SURN"): return Tag::kSurname;
    default: return Tag::kOther;
  }
}

// Whether text starts with a line the reader takes for a record's first line: blanks, a level
// of 0 (up to three digits), blanks, an optional cross-reference, blanks and a tag.
bool StartsRecord(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::size_t digits = 0;
  while (i < text.size() && digits < 3 && text[i] >= '0' && text[i] <= '9') {
    // One digit other than 0 settles it: "00 HEAD" passes, "10 DATE" does not.
    if (text[i++] != '0') return false;
    ++digits;
  }
  if (digits == 0 || i >= text.size() || !IsBlank(text[i])) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '@') {
    // The search stops at a line end as well, so an unclosed @ is not paired with one on a later
    // line.
    const std::size_t close = text.find_first_of("@\r\n", i + 1);
    if (close == std::string_view::npos || text[close] != '@') return false;
    i = close + 1;
    while (i < text.size() && IsBlank(text[i])) ++i;
  }
  return i < text.size() && text[i] != '\r' && text[i] != '\n';
}

}  // namespace

void GedcomLine::Own() {
  // Nothing to do when value already lies in storage. The end itself counts as inside, because an
  // empty value of an owned line points just past the tag: with storage "HEAD" it is at offset 4.
  // Storage left over from an earlier line in the same slot does not match, as value then points
  // into the reader's buffer.
  if (!storage.empty() && value.data() >= storage.data() && value.data() <= storage.data() + storage.size()) return;
  std::string texts;
  texts.reserve(xref.size() + tag.size() + value.size());
  // The value goes last so that Next can lengthen it by appending to storage.
  texts.append(xref).append(tag).append(value);
  storage = std::move(texts);
  // The old views are used here only for their sizes, and each is replaced after its own size has
  // been read.
  xref = std::string_view(storage).substr(0, xref.size());
  tag = std::string_view(storage).substr(xref.size(), tag.size());
  value = std::string_view(storage).substr(xref.size() + tag.size());
}

// The file or the bytes read; parts of one file on several threads share it (its reads take
// their position with them).
struct GedcomReader::Source {
  platform::ReadOnlyFile file;
  std::string bytes;
  bool inMemory = false;
  std::uint64_t size = 0;  // of the file when it was opened
};

// The empty Source keeps source_ from being null before anything is opened. The buffer gets its
// full size here and is not enlarged later.
GedcomReader::GedcomReader() : source_(std::make_shared<Source>()), buffer_(kBufferSize) {}
GedcomReader::~GedcomReader() = default;

// Reads at a given offset without touching the reader's position, which lets NextRecordStart and
// FindEncoding look around freely.
std::size_t GedcomReader::ReadAt(std::uint64_t offset, char* into, std::size_t room) const {
  const Source& s = *source_;
  if (s.inMemory) {
    // Without this test the subtraction below would wrap around for an offset past the end.
    if (offset >= s.bytes.size()) return 0;
    const std::size_t got = std::min<std::size_t>(room, s.bytes.size() - offset);
    std::memcpy(into, s.bytes.data() + offset, got);
    return got;
  }
  return s.file.ReadAt(offset, into, room);
}

// Reads on from offset_ but not past limit_. A result of 0 means the end of the file or of the
// part, and FillBuffer sets endOfFile_ on it.
std::size_t GedcomReader::ReadRaw(char* into, std::size_t room) {
  if (offset_ >= limit_) return 0;
  const std::size_t got = ReadAt(offset_, into, std::min<std::uint64_t>(room, limit_ - offset_));
  offset_ += got;
  return got;
}

// The new source is built aside and takes the place of source_ only after the checks, so a failed
// open leaves the reader on what it had before.
int GedcomReader::Open(std::string_view dosName) {
  auto source = std::make_shared<Source>();
  const std::string path = platform::ResolveDosName(dosName);
  if (int error = source->file.Open(path, dosName); error != 0) return error;
  if (source->file.IsDirectory()) return EISDIR;
  if (!source->file.IsPlainFile()) return EINVAL;
  source->size = source->file.Size();
  source_ = std::move(source);
  // Lifts the limit a part reader may have had; the end is then found by a read that gives
  // nothing.
  limit_ = UINT64_MAX;
  FindEncoding();
  return 0;
}

void GedcomReader::OpenBytes(std::string bytes) {
  auto source = std::make_shared<Source>();
  source->bytes = std::move(bytes);
  source->inMemory = true;
  source->size = source->bytes.size();
  source_ = std::move(source);
  limit_ = UINT64_MAX;
  FindEncoding();
}

// The size is the one taken at opening, so it does not follow a file that changes length
// afterwards.
std::uint64_t GedcomReader::TextEnd() const { return source_->size; }

bool GedcomReader::CanBeReadInParts() const {
  return encoding_.encoding != GedcomEncoding::kUtf16LittleEndian &&
         encoding_.encoding != GedcomEncoding::kUtf16BigEndian;
}

// The character set is copied because a part from the middle has no header to find it in. The
// shared source stays open as long as one of its readers lives, even if this reader opens
// something else.
std::unique_ptr<GedcomReader> GedcomReader::PartReader(std::uint64_t begin, std::uint64_t end) const {
  auto part = std::make_unique<GedcomReader>();
  part->source_ = source_;
  part->encoding_ = encoding_;
  part->start_ = begin;
  part->limit_ = end;
  // Has to follow the setting of start_, which Restart takes as the reading position.
  part->Restart();
  return part;
}

bool GedcomReader::StartsWithHeader() const {
  // A separate reader does the looking, so the position and the counters of this one stay as they
  // are.
  std::unique_ptr<GedcomReader> probe = PartReader(start_, std::min(TextEnd(), start_ + kMaxHeaderBytes));
  while (const GedcomLine* line = probe->Next()) {
    // The first line of level 0 decides; lines of other levels before it are passed over.
    if (line->level == 0) return line->tagId == Tag::kHead;
  }
  return false;
}

std::uint64_t GedcomReader::NextRecordStart(std::uint64_t from) const {
  const std::uint64_t end = TextEnd();
  constexpr std::size_t kLook = 1 << 16;
  std::vector<char> block(kLook + 8);
  bool afterLineEnd = false;  // the byte before `at` ended a line
  for (std::uint64_t at = from; at < end;) {
    const std::size_t got = ReadAt(at, block.data(), kLook + 8);
    if (got == 0) break;
    const std::size_t usable = std::min<std::size_t>(got, kLook);
    for (std::size_t i = 0; i < usable; ++i) {
      const char c = block[i];
      if (c == '\n' || c == '\r') {
        afterLineEnd = true;
        continue;
      }
      // A line is tested once, at its first byte after a line end. The flag then stays off up to
      // the next CR or LF, so a "0 " in the middle of a line is not taken for a record.
      if (afterLineEnd && StartsRecord(std::string_view(block.data() + i, got - i))) return at + i;
      afterLineEnd = false;
    }
    // Moves on by the bytes searched, so the extra ones read beyond kLook come round again in the
    // next block.
    at += usable;
  }
  return end;
}

// Goes back to start_ and forgets all reading state, but keeps the source, the limit and the
// encoding. FindEncoding calls it after each look at the file, so the lines read while looking do
// not show in the counters. pendingIndex_ may keep its value, since either slot can serve as the
// first.
void GedcomReader::Restart() {
  offset_ = start_;
  position_ = filled_ = 0;
  endOfFile_ = false;
  skipLineFeed_ = false;
  skippingLineRest_ = false;
  lineEnd_ = '\n';
  carry_.clear();
  skippedLines_ = 0;
  linesRead_ = 0;
  hasPending_ = false;
}

// Tries the cheap and certain signs first: a byte-order mark, then the shape of UTF-16, then the
// CHAR line, and last a scan of the bytes. Each way out goes through Restart, so reading begins at
// the start of the text.
void GedcomReader::FindEncoding() {
  encoding_ = EncodingFound{};
  char start[4] = {};
  const std::size_t got = ReadAt(0, start, sizeof start);
  auto startsWith = [&](std::string_view bytes) {
    // The count is compared too, because the unread rest of start is zero bytes, which a very
    // short file could otherwise match.
    return got >= bytes.size() && std::memcmp(start, bytes.data(), bytes.size()) == 0;
  };
  start_ = 0;
  if (startsWith("\xEF\xBB\xBF")) {
    encoding_ = {GedcomEncoding::kUtf8, EncodingSource::kByteOrderMark, {}};
    start_ = 3;
  } else if (startsWith("\xFF\xFE")) {
    encoding_ = {GedcomEncoding::kUtf16LittleEndian, EncodingSource::kByteOrderMark, {}};
    start_ = 2;
  } else if (startsWith("\xFE\xFF")) {
    encoding_ = {GedcomEncoding::kUtf16BigEndian, EncodingSource::kByteOrderMark, {}};
    start_ = 2;
  } else if (startsWith(std::string_view("0\0", 2))) {
    // A GEDCOM text begins with the level 0, so without a mark the bytes 30 00 show little-endian
    // and 00 30 big-endian. The length 2 is given because the literal would otherwise end at its
    // zero byte.
    encoding_ = {GedcomEncoding::kUtf16LittleEndian, EncodingSource::kGuessed, {}};
  } else if (startsWith(std::string_view("\0"
                                         "0",
                                         2))) {
    encoding_ = {GedcomEncoding::kUtf16BigEndian, EncodingSource::kGuessed, {}};
  }
  // The default, a guessed UTF-8, is still in place only when none of the tests above matched.
  if (encoding_.source != EncodingSource::kGuessed || encoding_.encoding != GedcomEncoding::kUtf8) {
    Restart();
    return;
  }

  // An 8-bit file: the header's CHAR line, read with the bytes as they are.
  encoding_.encoding = GedcomEncoding::kCp437;
  // Code page 437 serves just for this look: FillBuffer converts nothing but UTF-16, so the bytes
  // arrive unchanged.
  Restart();
  GedcomLine line;
  bool inHeader = false;
  std::string declared;
  bool hasDeclaration = false;
  // offset_ counts bytes taken into the buffer, not bytes parsed, so the byte limit is a coarse
  // one. NextParsedLine is used instead of Next because continuations do not matter here.
  for (int n = 0; n < kMaxHeaderLines && offset_ - start_ <= kMaxHeaderBytes && NextParsedLine(line); ++n) {
    if (line.level == 0) {
      // The search ends at a first record that is not HEAD, or at the record after the header.
      if (inHeader || line.tag != "HEAD") break;
      inHeader = true;
    } else if (inHeader && line.level == 1 && line.tag == "CHAR") {
      // Copied into a string, because the value is a view into the buffer that the later reads
      // overwrite.
      declared = TrimBlanks(line.value);
      hasDeclaration = true;
      break;
    }
  }
  GedcomEncoding named = GedcomEncoding::kUtf8;
  const bool known = hasDeclaration && EncodingOfDeclaration(declared, named);
  encoding_.declared = declared;
  if (known && named != GedcomEncoding::kAscii && named != GedcomEncoding::kAnsel) {
    encoding_.encoding = named;
    encoding_.source = EncodingSource::kDeclared;
    Restart();
    return;
  }

  // Nothing usable declared, or a declaration files often get wrong: the bytes decide.
  Restart();
  bool valid = true;
  // Plain ASCII is valid UTF-8 as well, so validity alone does not disprove a declaration; a
  // multi-byte character has to be seen too.
  bool multiByte = false;
  std::string block;
  std::string carried;
  std::vector<char> raw(kBufferSize);
  for (;;) {
    const std::size_t n = ReadRaw(raw.data(), raw.size());
    block.assign(carried);
    block.append(raw.data(), n);
    carried.clear();
    if (n > 0) {
      // A character cut by the end of the block waits for the next one.
      std::size_t back = 0;
      // Steps back over at most three continuation bytes to the byte that leads them. For a block
      // ending in E2 82, back becomes 1 and both bytes are carried over.
      while (back < 3 && back < block.size() &&
             (static_cast<std::uint8_t>(block[block.size() - 1 - back]) & 0xC0) == 0x80)
        ++back;
      // A complete character at the end is carried as well, which does no harm: it comes first in
      // the next round.
      if (back < block.size() && static_cast<std::uint8_t>(block[block.size() - 1 - back]) >= 0xC0) {
        carried = block.substr(block.size() - 1 - back);
        block.resize(block.size() - 1 - back);
      }
    }
    const platform::Utf8Scan scan = platform::ScanUtf8(block);
    multiByte |= scan.hasMultiByte;
    if (!scan.valid) {
      valid = false;
      break;
    }
    // The round that reads nothing still scans what was carried, so a character cut off by the end
    // of the file is judged too.
    if (n == 0) break;
  }
  // A known set at this point is ASCII or ANSEL, the others having returned above. The declaration
  // stands unless the whole text is valid UTF-8 with at least one multi-byte character.
  if (known && !(valid && multiByte)) {
    encoding_.encoding = named;
    encoding_.source = EncodingSource::kDeclared;
  } else if (known) {
    encoding_.encoding = GedcomEncoding::kUtf8;
    encoding_.source = EncodingSource::kCorrected;
  } else {
    // A text of plain ASCII without a usable declaration ends up as UTF-8. A lone E9 before an
    // ordinary letter is not valid UTF-8 and leads to Windows-1252.
    encoding_.encoding = valid ? GedcomEncoding::kUtf8 : GedcomEncoding::kWindows1252;
    encoding_.source = EncodingSource::kGuessed;
  }
  Restart();
}

bool GedcomReader::FillBuffer() {
  // The line waiting for its continuations points into the buffer, which is about to move.
  if (hasPending_) lines_[pendingIndex_].Own();
  bool moved = false;
  if (position_ > 0) {
    // The two ranges may overlap, which memcpy does not allow.
    std::memmove(buffer_.data(), buffer_.data() + position_, filled_ - position_);
    filled_ -= position_;
    position_ = 0;
    moved = true;
  }
  // With the buffer full, true means that the move made room and another call can read; false
  // tells NextRawLine that a single line fills it all.
  if (endOfFile_ || filled_ == buffer_.size()) return moved;
  const bool utf16 =
      encoding_.encoding == GedcomEncoding::kUtf16LittleEndian || encoding_.encoding == GedcomEncoding::kUtf16BigEndian;
  if (!utf16) {
    const std::size_t got = ReadRaw(buffer_.data() + filled_, buffer_.size() - filled_);
    filled_ += got;
    // The result is true even when nothing was read, so that NextRawLine looks once more, now
    // knowing that the end is reached.
    if (got == 0) endOfFile_ = true;
    bufferHasCarriageReturn_ = std::memchr(buffer_.data(), '\r', filled_) != nullptr;
    return true;
  }
  // Two bytes of UTF-16 make at most three of UTF-8.
  const std::size_t room = (buffer_.size() - filled_) / 3 * 2;
  if (room < 4) return moved;
  std::string raw(room, '\0');
  const std::size_t got = ReadRaw(raw.data(), room);
  raw.resize(got);
  carry_.append(raw);
  std::string utf8;
  // A read of nothing marks the end, and a surrogate still waiting in carry_ then comes out as
  // U+FFFD.
  Utf16ToUtf8(carry_, encoding_.encoding == GedcomEncoding::kUtf16LittleEndian, got == 0, utf8);
  std::memcpy(buffer_.data() + filled_, utf8.data(), utf8.size());
  filled_ += utf8.size();
  bufferHasCarriageReturn_ = std::memchr(buffer_.data(), '\r', filled_) != nullptr;
  if (got == 0) endOfFile_ = true;
  return true;
}

// Gives the next line without its line end, be it LF, CR LF or CR. The view points into the buffer
// and holds only until the next FillBuffer.
bool GedcomReader::NextRawLine(std::string_view& line) {
  for (;;) {
    // After a CR the LF that belongs to it may not have been read yet, so the flag waits until
    // there is a byte to look at. Otherwise a CR LF split between two blocks would give an extra
    // empty line.
    if (skipLineFeed_ && position_ < filled_) {
      if (buffer_[position_] == '\n') ++position_;
      skipLineFeed_ = false;
    }
    if (skippingLineRest_) {
      // The rest of a line longer than the buffer: passed over up to its end.
      const char* start = buffer_.data() + position_;
      const char* stop = buffer_.data() + filled_;
      const char* end = std::find_if(start, stop, [](char c) { return c == '\n' || c == '\r'; });
      if (end == stop) {
        position_ = filled_;
        if (endOfFile_) {
          skippingLineRest_ = false;
          return false;
        }
        FillBuffer();
        continue;
      }
      position_ = static_cast<std::size_t>(end + 1 - buffer_.data());
      if (*end == '\r') skipLineFeed_ = true;
      skippingLineRest_ = false;
      continue;
    }
    const std::size_t avail = filled_ - position_;
    if (avail == 0) {
      if (endOfFile_) return false;
      FillBuffer();
      continue;
    }
    const char* base = buffer_.data();
    const char* start = base + position_;
    const char* limit = base + filled_;
    // Searches for the line end seen last, then for the other kind before it, so a file that mixes
    // them is still split correctly.
    const char* end = static_cast<const char*>(std::memchr(start, lineEnd_, avail));
    if (end == nullptr) {
      // The buffer may have moved, so the pointers taken above are stale and the loop takes them
      // afresh.
      if (!endOfFile_ && FillBuffer()) continue;
      end = limit;  // the last line, without a line end, or a line longer than the buffer
    }
    const char other = lineEnd_ == '\n' ? '\r' : '\n';
    // In a file without CR the flag saves a second search through each line.
    const char* inner =
        other == '\r' && !bufferHasCarriageReturn_
            ? nullptr
            : static_cast<const char*>(std::memchr(start, other, static_cast<std::size_t>(end - start)));
    if (inner != nullptr) {
      // For "0 HEAD" with CR LF, inner is at 6 and end at 7: the line is six bytes long and
      // reading goes on at 8. A CR that is the last byte in the buffer does not count as a pair,
      // since end is then limit.
      if (other == '\r' && inner + 1 == end && end < limit) {  // CR LF
        line = std::string_view(start, static_cast<std::size_t>(inner - start));
        position_ = static_cast<std::size_t>(end + 1 - base);
        ++linesRead_;
        return true;
      }
      lineEnd_ = other;  // the file ends its lines the other way
      end = inner;
    }
    line = std::string_view(start, static_cast<std::size_t>(end - start));
    if (end < limit) {
      position_ = static_cast<std::size_t>(end + 1 - base);
      if (*end == '\r') skipLineFeed_ = true;
    } else {
      position_ = filled_;
      // A line longer than the buffer keeps what the buffer holds; its rest is no line.
      skippingLineRest_ = !endOfFile_;
    }
    ++linesRead_;
    return true;
  }
}

// Splits a raw line into views of it, copying nothing. False means the line is to be passed over,
// and it is counted unless it holds only blanks or the end-of-file character.
bool GedcomReader::ParseLine(std::string_view raw, GedcomLine& line) {
  std::size_t i = 0;
  const std::size_t n = raw.size();
  while (i < n && IsBlank(raw[i])) ++i;
  int level = 0;
  std::size_t digits = 0;
  while (i < n && raw[i] >= '0' && raw[i] <= '9' && digits < 3) level = level * 10 + (raw[i++] - '0'), ++digits;
  // At most three digits are taken, so a level stays within 999; in "1234 NAME" the 4 stands where
  // a blank is needed and the line is refused.
  if (digits == 0 || i >= n || !IsBlank(raw[i])) {
    // Blanks alone, or the end-of-file character, are nothing at all.
    if (raw.find_first_not_of(" \t\x1a") != std::string_view::npos) ++skippedLines_;
    return false;
  }
  while (i < n && IsBlank(raw[i])) ++i;
  line.xref = {};
  // Only an @ before the tag is a cross-reference; in "1 FAMC @F1@" the pointer comes after the
  // tag and stays in the value.
  if (i < n && raw[i] == '@') {
    const std::size_t close = raw.find('@', i + 1);
    if (close == std::string_view::npos) {
      ++skippedLines_;
      return false;
    }
    line.xref = raw.substr(i, close + 1 - i);
    i = close + 1;
    while (i < n && IsBlank(raw[i])) ++i;
  }
  const std::size_t tagStart = i;
  while (i < n && !IsBlank(raw[i])) ++i;
  if (i == tagStart) {
    ++skippedLines_;
    return false;
  }
  line.level = level;
  // The running total so far, not the number since the line before.
  line.skippedBefore = skippedLines_;
  line.tag = raw.substr(tagStart, i - tagStart);
  line.tagId = TagOf(line.tag);
  // Further blanks belong to the value: a CONC line with two blanks after its tag keeps one, which
  // may be the space between two words.
  if (i < n) ++i;  // the one blank between the tag and its value
  line.value = raw.substr(i);
  return true;
}

bool GedcomReader::NextParsedLine(GedcomLine& line) {
  std::string_view raw;
  while (NextRawLine(raw)) {
    if (ParseLine(raw, line)) return true;
  }
  return false;
}

// A line can be handed out only when the one after it is known not to continue it, so this reads
// one line ahead and uses the two slots in turn.
const GedcomLine* GedcomReader::Next() {
  if (!hasPending_) {
    if (!NextParsedLine(lines_[pendingIndex_])) return nullptr;
    hasPending_ = true;
  }
  for (;;) {
    GedcomLine& pending = lines_[pendingIndex_];
    GedcomLine& next = lines_[1 - pendingIndex_];
    if (!NextParsedLine(next)) {
      // The pending line is the last one; the next call finds nothing more and gives nullptr.
      hasPending_ = false;
      return &pending;
    }
    const bool cont = next.tagId == Tag::kContinuation;
    // The level has to be exactly one deeper: "2 CONT" continues "1 NOTE", while a CONT at another
    // level is handed out as a line of its own. Joined lines do not become pending, so a run of
    // them is measured against the same first line.
    if ((cont || next.tagId == Tag::kConcatenation) && next.level == pending.level + 1) {
      pending.Own();
      std::string& storage = pending.storage;
      if (pending.value.size() < kMaxValueSize) {
        if (cont) storage.push_back('\n');
        // Text beyond the room left is cut: a value of 65530 bytes takes at most 6 more from a
        // CONC line.
        storage.append(next.value.substr(0, kMaxValueSize - std::min(pending.value.size(), kMaxValueSize)));
      }
      // Appending may have moved the storage, so the three views are made again; the value then
      // runs to its new end.
      pending.xref = std::string_view(storage).substr(0, pending.xref.size());
      pending.tag = std::string_view(storage).substr(pending.xref.size(), pending.tag.size());
      pending.value = std::string_view(storage).substr(pending.xref.size() + pending.tag.size());
      continue;
    }
    // The line read ahead becomes the pending one, and the line returned stays untouched in the
    // other slot until the next call.
    pendingIndex_ = 1 - pendingIndex_;
    return &pending;
  }
}

}  // namespace quillet::gedcom
