#include "match/match_csv.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/files.h"

namespace quillet::match {

namespace {

// What each CP437 byte needs in a field: quotes around the field (a comma, and a CR or a LF,
// which are also marked as breaks), quotes and itself doubled (a quotation mark), or a
// conversion (characters above 127, a NUL, a Ctrl-Z).
constexpr std::uint8_t kQuoted = 1;
constexpr std::uint8_t kDoubled = 2;
constexpr std::uint8_t kConverted = 4;
constexpr std::uint8_t kBreak = 8;
constexpr char kCtrlZ = 26;

struct Utf8Form {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;
};

struct FieldTable {
  std::array<std::uint8_t, 256> need{};
  std::array<Utf8Form, 256> utf8{};
};

const FieldTable kTable = [] {
  FieldTable table;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<char>(code);
    std::uint8_t& need = table.need[static_cast<std::size_t>(code)];
    if (c == ',') need = kQuoted;
    if (c == '\r' || c == '\n') need = kQuoted | kBreak;
    if (c == '"') need = kQuoted | kDoubled;
    if (code >= 128 || code == 0 || c == kCtrlZ) need = kConverted;
    std::string form;
    if (code >= 128) {
      platform::AppendUtf8(form, platform::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    } else if (code == 0) {
      form = " ";
    } else if (c != kCtrlZ) {
      form = std::string(1, c);
    }
    Utf8Form& out = table.utf8[static_cast<std::size_t>(code)];
    for (char b : form) out.bytes[out.size++] = b;
  }
  return table;
}();

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view Part(std::string_view line, std::size_t start, std::size_t size) {
  return start < line.size() ? line.substr(start, size) : std::string_view();
}

// Fields are written through a pointer into room made for the most they can take: every byte
// three bytes of UTF-8, two quotation marks, and a few bytes more, as a character's form is
// copied four bytes at a time. A row costs a few appends rather than one for each part of it.
constexpr std::size_t MostBytes(std::size_t size) { return 3 * size + 2; }
constexpr std::size_t kSlack = 4;

// What the bytes of a field need, together: sixteen bytes at a time where the processor has
// vector registers (a row's lines are looked at whole, most of them needing nothing or quotes).
std::uint8_t NeedOf(std::string_view cp437) {
  const char* const data = cp437.data();
  const std::size_t size = cp437.size();
#if defined(__SSE2__)
  if (size >= 16) {
    int converted = 0;
    int commas = 0;
    int quotes = 0;
    int breaks = 0;
    const auto look = [&](const char* at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const auto is = [&block](char c) { return _mm_cmpeq_epi8(block, _mm_set1_epi8(c)); };
      converted |= _mm_movemask_epi8(_mm_or_si128(block, _mm_or_si128(is('\0'), is(kCtrlZ))));
      commas |= _mm_movemask_epi8(is(','));
      quotes |= _mm_movemask_epi8(is('"'));
      breaks |= _mm_movemask_epi8(_mm_or_si128(is('\r'), is('\n')));
    };
    // Whole blocks, then the last sixteen bytes, overlapping what was looked at.
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) look(data + i);
    if (i < size) look(data + size - 16);
    return static_cast<std::uint8_t>((converted != 0 ? kConverted : 0) | (commas != 0 ? kQuoted : 0) |
                                     (quotes != 0 ? kQuoted | kDoubled : 0) | (breaks != 0 ? kQuoted | kBreak : 0));
  }
#endif
  std::uint8_t need = 0;
  for (std::size_t i = 0; i < size; ++i) need |= kTable.need[static_cast<std::uint8_t>(data[i])];
  return need;
}

// The field, whose bytes need what need says.
char* PutField(char* out, std::string_view cp437, std::uint8_t need) {
  if (cp437.empty()) return out;
  if (need == 0) {
    std::memcpy(out, cp437.data(), cp437.size());
    return out + cp437.size();
  }
  const bool quoted = (need & kQuoted) != 0;
  if (quoted) *out++ = '"';
  if ((need & (kDoubled | kConverted)) == 0) {
    // Most often a place with a comma: the text as it is, in quotes.
    std::memcpy(out, cp437.data(), cp437.size());
    out += cp437.size();
  } else {
    for (const char c : cp437) {
      const auto code = static_cast<std::uint8_t>(c);
      if ((kTable.need[code] & (kDoubled | kConverted)) == 0) {
        *out++ = c;
      } else if (c == '"') {
        *out++ = '"';
        *out++ = '"';
      } else {
        std::memcpy(out, kTable.utf8[code].bytes.data(), 4);
        out += kTable.utf8[code].size;
      }
    }
  }
  if (quoted) *out++ = '"';
  return out;
}
char* PutField(char* out, std::string_view cp437) { return PutField(out, cp437, NeedOf(cp437)); }

// The fields of a surname line in the fixed columns, each after a comma: the code (columns
// 1-4), the earliest year (6-9) and its mark (10), the latest year (11-14) and its mark (15),
// then from column 16 the surnames up to the first "\" (or, without one, the first "/"), the
// earliest place after the "\" up to the first "/" after it, and the latest place after that
// "/". They take at most MostBytes(line.size()) + 16 bytes. When the line's bytes need nothing
// but quotes for commas (lineNeed), a field needs them only when it holds a comma itself.
char* PutLineFields(char* out, std::string_view line, std::uint8_t lineNeed) {
  const bool commasOnly = (lineNeed & ~kQuoted) == 0;
  const auto field = [&out, commasOnly](std::string_view text) {
    *out++ = ',';
    text = Trimmed(text);
    if (commasOnly) {
      const bool comma = !text.empty() && std::memchr(text.data(), ',', text.size()) != nullptr;
      out = PutField(out, text, comma ? kQuoted : 0);
    } else {
      out = PutField(out, text);
    }
  };
  // The code, years and marks: a few bytes each, copied byte by byte when the columns they lie
  // in need nothing.
  const bool plainColumns = commasOnly && Part(line, 0, 15).find(',') == std::string_view::npos;
  const auto shortField = [&out, &field, plainColumns](std::string_view text) {
    if (!plainColumns) return field(text);
    *out++ = ',';
    for (const char c : Trimmed(text)) *out++ = c;
  };
  shortField(Part(line, 0, 4));
  shortField(Part(line, 5, 4));
  shortField(Part(line, 9, 1));
  shortField(Part(line, 10, 4));
  shortField(Part(line, 14, 1));
  const std::string_view rest = Part(line, 15, std::string_view::npos);
  std::string_view surnames = rest;
  std::string_view earliest;
  std::string_view latest;
  if (const auto backslash = rest.find('\\'); backslash != std::string_view::npos) {
    surnames = rest.substr(0, backslash);
    earliest = rest.substr(backslash + 1);
    if (const auto slash = earliest.find('/'); slash != std::string_view::npos) {
      latest = earliest.substr(slash + 1);
      earliest = earliest.substr(0, slash);
    }
  } else if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
    surnames = rest.substr(0, slash);
    latest = rest.substr(slash + 1);
  }
  field(surnames);
  field(earliest);
  field(latest);
  return out;
}
constexpr std::size_t MostLineFieldBytes(std::size_t size) { return MostBytes(size) + 16; }

// Room on the stack for what a row's lines take (lines of up to 255 characters take about
// 2.3 KB), on the heap for longer ones.
class RowRoom {
 public:
  explicit RowRoom(std::size_t most) {
    if (most > stack_.size()) heap_.resize(most);
  }
  char* Start() { return heap_.empty() ? stack_.data() : heap_.data(); }

 private:
  std::array<char, 3072> stack_;
  std::string heap_;
};

constexpr std::array<const char*, 24> kColumns = {
    "Name",         "Address",        "Telephone",          "Comm Service",       "File",
    "Line As Written", "Line Processed", "Soundex",         "Earliest Year",      "Earliest Mark",
    "Latest Year",  "Latest Mark",    "Surnames",           "Earliest Place",     "Latest Place",
    "Your Line",    "Your Soundex",   "Your Earliest Year", "Your Earliest Mark", "Your Latest Year",
    "Your Latest Mark", "Your Surnames", "Your Earliest Place", "Your Latest Place",
};

}  // namespace

std::string CsvFileName(std::string_view reportFileName) {
  const std::string extension = platform::FileNamePart(reportFileName, platform::kExtensionPart);
  const bool csvAlready = extension.size() == 4 && (extension[1] | 0x20) == 'c' && (extension[2] | 0x20) == 's' &&
                          (extension[3] | 0x20) == 'v';
  if (csvAlready) return std::string(reportFileName) + ".CSV";
  return std::string(reportFileName.substr(0, reportFileName.size() - extension.size())) + ".CSV";
}

void AppendCsvHeaderRow(std::string& csv) {
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    if (k > 0) csv.push_back(',');
    csv.append(kColumns[k]);
  }
  csv.append("\r\n");
}

void AppendCsvField(std::string& csv, std::string_view cp437) {
  RowRoom room(MostBytes(cp437.size()) + kSlack);
  const char* end = PutField(room.Start(), cp437);
  csv.append(room.Start(), static_cast<std::size_t>(end - room.Start()));
}

std::vector<std::string> CsvUserParts(std::span<const std::string> userLines) {
  std::vector<std::string> parts;
  parts.reserve(userLines.size());
  for (const std::string& line : userLines) {
    RowRoom room(MostBytes(line.size()) + MostLineFieldBytes(line.size()) + kSlack);
    const std::uint8_t need = NeedOf(line);
    char* out = PutLineFields(PutField(room.Start(), line, need), line, need);
    parts.emplace_back(room.Start(), static_cast<std::size_t>(out - room.Start())).append("\r\n");
  }
  return parts;
}

void CsvRows::StartTafel(const std::vector<ReportHeaderLine>& header, std::string_view fileName) {
  tafelPart_.clear();
  std::string joined;
  for (const char letter : {'N', 'A', 'T', 'S'}) {
    joined.clear();
    for (const ReportHeaderLine& line : header) {
      const std::string_view text = line.str();
      if (text.size() < 2 || text[0] != letter || text[1] != ' ') continue;
      if (!joined.empty()) joined.append("; ");
      joined.append(Trimmed(text.substr(2)));
    }
    AppendCsvField(tafelPart_, joined);
    tafelPart_.push_back(',');
  }
  AppendCsvField(tafelPart_, fileName);
  tafelPart_.push_back(',');
  rowStartMade_ = false;
}

void CsvRows::Append(std::string& csv, std::int64_t lineNumber, std::string_view asRead, std::string_view processed,
                     std::string_view userPart) {
  if (!rowStartMade_ || lineNumber != rowStartLine_) {
    MakeRowStart(asRead, processed);
    rowStartLine_ = lineNumber;
    rowStartMade_ = true;
  }
  csv.append(rowStart_);
  csv.append(userPart);
}

void CsvRows::MakeRowStart(std::string_view asRead, std::string_view processed) {
  RowRoom room(MostBytes(asRead.size()) + MostBytes(processed.size()) + MostLineFieldBytes(processed.size()) + 2 +
               kSlack);
  const std::uint8_t need = NeedOf(processed);
  char* out = room.Start();
  if (asRead == processed) {
    // Most lines are written as the processing leaves them: the field once, then copied.
    out = PutField(out, processed, need);
    const auto size = static_cast<std::size_t>(out - room.Start());
    *out++ = ',';
    std::memcpy(out, room.Start(), size);
    out += size;
  } else {
    out = PutField(out, asRead);
    *out++ = ',';
    out = PutField(out, processed, need);
  }
  out = PutLineFields(out, processed, need);
  *out++ = ',';
  rowStart_.assign(tafelPart_);
  rowStart_.append(room.Start(), static_cast<std::size_t>(out - room.Start()));
}

void PackCsvRows(std::string& text, std::string& csv) {
  // The rows take about three times the room of the report's text: the text is copied after
  // them, rather than they after it.
  const std::uint64_t csvSize = csv.size();
  csv.append(text);
  char size[sizeof csvSize];
  std::memcpy(size, &csvSize, sizeof size);
  csv.append(size, sizeof size);
  text.swap(csv);
  csv.clear();
}

void WriteTextBlock(std::string_view block, ReportFile& report, ReportFile* csv) {
  if (csv == nullptr) {
    report.Write(block);
    return;
  }
  std::uint64_t csvSize = 0;
  if (block.size() < sizeof csvSize) return;  // an empty block
  std::memcpy(&csvSize, block.data() + block.size() - sizeof csvSize, sizeof csvSize);
  block.remove_suffix(sizeof csvSize);
  report.Write(block.substr(csvSize));
  csv->Write(block.substr(0, csvSize));
}

}  // namespace quillet::match
