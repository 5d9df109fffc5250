#include "tafel/normalise.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "names/byte_scan.h"
#include "names/high_ascii.h"
#include "names/text.h"

namespace quillet::tafel {

namespace {

constexpr std::size_t kWorkingCapacity = 255;
constexpr std::size_t kFieldCapacity = 50;

// The fields are worked on in buffers on the stack and assigned once, into strings that keep
// their room from line to line: normalising the lines of a long collection allocates nothing.
struct FieldBuffer {
  char text[kWorkingCapacity];
  std::size_t size = 0;

  std::string_view View() const { return {text, size}; }
};

// Position of the first c, or npos: memchr is much quicker than a loop over the bytes.
std::size_t Find(std::string_view text, char c) {
  const void* found = std::memchr(text.data(), c, text.size());
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

std::size_t FindLast(std::string_view text, char c) {
  const void* found = ::memrchr(text.data(), c, text.size());
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
}

// Where the first "\" (a) and the first "/" (b) lie, in one pass over the text.
names::FirstPositions FindSeparators(std::string_view text) { return names::FindFirstOfEach(text, '\\', '/'); }

bool HasSeparator(std::string_view text) { return names::ContainsEither(text, '\\', '/'); }

[[gnu::always_inline]] inline std::string_view Trim(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::size_t end = text.size();
  while (end > start && text[end - 1] == ' ') --end;
  return text.substr(start, end - start);
}

// Blanks off both ends of a text written into a buffer: its new size.
std::size_t TrimWritten(char* text, std::size_t size) {
  const std::string_view trimmed = Trim(std::string_view(text, size));
  std::memmove(text, trimmed.data(), trimmed.size());
  return trimmed.size();
}

// A place cut at 50, every "/" and "\" a blank, trimmed.
void CleanPlace(std::string_view place, names::CountedString<50>& field) {
  place = place.substr(0, std::min(place.size(), kFieldCapacity));
  if (!HasSeparator(place)) {
    field = Trim(place);  // most places hold no separator
    return;
  }
  FieldBuffer value;
  for (const char c : place) value.text[value.size++] = c == '/' || c == '\\' ? ' ' : c;
  field = Trim(value.View());
}

// A place as a field holds it: cut at 50, every "/" and "\" a blank, trimmed, and the unknown
// place (cleaned alike) when that leaves nothing. The separators go before the trimming, so
// that a place ending in one keeps no blank at its end: a line saved from the field reads back
// as the same line.
void PreparePlaceField(std::string_view place, std::string_view unknownPlace, names::CountedString<50>& field) {
  CleanPlace(place, field);
  if (field.empty() && !unknownPlace.empty()) CleanPlace(unknownPlace, field);
}

// The last word of a text with every "(" and ")" removed is a positive number: an optional
// sign, then digits worth 1 to 32767 (a word holds no blanks, so none lead).
bool LastWordIsPositiveNumber(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  std::size_t start = end;
  while (start > 0 && text[start - 1] != ' ') --start;
  bool signSeen = false;
  bool negative = false;
  bool digitSeen = false;
  long value = 0;
  for (std::size_t i = start; i < end; ++i) {
    const char c = text[i];
    if (c == '(' || c == ')') continue;
    if (!signSeen && !digitSeen && (c == '+' || c == '-')) {
      signSeen = true;
      negative = c == '-';
      continue;
    }
    if (c < '0' || c > '9') return false;
    signSeen = digitSeen = true;
    value = std::min(value * 10 + (c - '0'), 100000L);
  }
  if (!digitSeen) return false;
  if (negative) value = -value;
  return value >= 1 && value <= 32767;
}

// Without a trailing surname count: "SMITH 12", "SMITH (12)", "SMITH-12", "SMITH-0" lose it.
std::string_view StripOneSurnameNumber(std::string_view text) {
  // A count ends in a digit or a bracket: most lines end in a letter and keep all.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  if (end == 0) return text;
  const char last = text[end - 1];
  if (last != '(' && last != ')' && (last < '0' || last > '9')) return text;
  if (LastWordIsPositiveNumber(text)) {
    std::size_t blank = FindLast(text, ' ');
    return text.substr(0, blank == std::string_view::npos ? 0 : blank);
  }
  std::size_t dash = FindLast(text, '-');
  if (dash == std::string_view::npos) return text;
  bool endsInZero = text.size() >= 2 && text[text.size() - 2] == '-' && text.back() == '0';
  if (IsPositiveNumber(text.substr(dash + 1)) || endsInZero) return text.substr(0, dash);
  return text;
}

// Every trailing count, one after the other ("SMITH 1 2" loses both): a count left behind
// would be taken off the next time the tafel is loaded, so the line would change with every
// save and load.
std::string_view StripSurnameNumber(std::string_view text) {
  for (;;) {
    const std::string_view stripped = StripOneSurnameNumber(text);
    if (stripped.size() == text.size()) return text;
    text = stripped;
  }
}

bool IsInterestMark(char c) { return c == ' ' || c == '.' || c == ':' || c == '*'; }

}  // namespace

NormaliseOptions ImportNormaliseOptions(const SetupOptions& options) {
  NormaliseOptions result;
  result.stripSurnameNumbers = options.stripSurnameNumbers;
  result.upperOnLoad = options.upperOnLoad;
  result.stripUnneeded = options.stripUnneeded;
  result.spacesUnneeded = options.spacesUnneeded;
  result.unknownPlace = options.unknownPlace.str();
  // The unknown place joins lines whose characters above 127 are replaced: it is replaced alike,
  // or the next load would replace them in the saved line.
  if (options.stripHighAscii) {
    for (char& c : result.unknownPlace) c = names::ReplaceHighAscii(c);
  }
  // Filled in as the latest place, it ends the line, where the next load would take a count
  // off its end ("SOMEWHERE 12"): it goes without it from the start.
  if (options.stripSurnameNumbers) result.unknownPlace = std::string(StripSurnameNumber(result.unknownPlace));
  return result;
}

bool IsPositiveNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = std::min(value * 10 + (text[i] - '0'), 100000L);
  }
  if (negative) value = -value;
  return value >= 1 && value <= 32767;
}

namespace {

// The working text: the line cut to 255 characters, and a short line padded with 16 blanks
// (in padded) so that the fixed columns can be read.
std::string_view WorkingText(std::string_view text, char (&padded)[32]) {
  text = text.substr(0, std::min(text.size(), kWorkingCapacity));
  if (text.size() >= 16) return text;
  std::copy(text.begin(), text.end(), padded);
  std::fill_n(padded + text.size(), 16, ' ');
  return std::string_view(padded, text.size() + 16);
}

std::string_view PartOf(std::string_view text, std::size_t start, std::size_t size) { return text.substr(start, size); }

// Where the surname text (before the first separator, cut at 50) and the two place texts lie
// in the working text.
void LayOut(std::string_view text, const NormaliseOptions& options, SurnameLineLayout& layout) {
  std::string_view rest = text.substr(15);
  if (options.stripSurnameNumbers) rest = StripSurnameNumber(rest);
  const auto offset = [&text](std::string_view part) { return static_cast<std::size_t>(part.data() - text.data()); };

  // Surnames up to the first "\" (or, without one, the first "/"); the places after it.
  const names::FirstPositions separators = FindSeparators(rest);
  const std::size_t backslash = separators.a;
  const std::size_t separator = backslash != std::string_view::npos ? backslash : separators.b;
  const std::string_view surnames = rest.substr(0, std::min(separator, kFieldCapacity));
  layout.surnamesStart = offset(surnames);
  layout.surnamesSize = surnames.size();
  std::string_view earliestPlace;
  std::string_view latestPlace;
  if (backslash != std::string_view::npos) {
    rest.remove_prefix(backslash + 1);
    // The first "/" after the "\": the one found unless a "/" stands among the surnames.
    std::size_t slash = separators.b;
    if (slash != std::string_view::npos) slash = slash > backslash ? slash - backslash - 1 : Find(rest, '/');
    earliestPlace = rest.substr(0, slash);
    if (slash != std::string_view::npos) latestPlace = rest.substr(slash + 1);
  } else if (separators.b != std::string_view::npos) {
    latestPlace = rest.substr(separators.b + 1);
  }
  layout.earliestStart = earliestPlace.empty() ? 0 : offset(earliestPlace);
  layout.earliestSize = earliestPlace.size();
  layout.latestStart = latestPlace.empty() ? 0 : offset(latestPlace);
  layout.latestSize = latestPlace.size();
}

// Surnames: trimmed, in capitals when asked, separators made blanks, and the unneeded
// characters (and then blanks) taken out when asked, then trimmed again, so that "SMITH (" or
// "SMITH/" leaves no blank at the end; the code of the first of them.
// What a surname character becomes, for each combination of the cleaning options (bit 0 upper
// case, bit 1 unneeded characters out, bit 2 blanks out as well): the character itself, or -1
// when it is taken out. A character above "z" stays as it is unless the case table maps it.
constexpr std::array<std::array<short, 256>, 8> kSurnameCharacters = [] {
  std::array<std::array<short, 256>, 8> tables{};
  for (int options = 0; options < 8; ++options) {
    for (int i = 0; i < 256; ++i) {
      char c = static_cast<char>(i);
      if ((options & 1) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c == '/' || c == '\\') c = ' ';
      const bool unneeded = (options & 2) && (c == '(' || c == ')' || c == '"' || c == '?');
      const bool blank = (options & 2) && (options & 4) && c == ' ';
      tables[options][i] = unneeded || blank ? short{-1} : static_cast<short>(static_cast<unsigned char>(c));
    }
  }
  return tables;
}();

void FillSurnames(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                  const names::NameCoding& coding, SurnameLine& fields) {
  const bool stripUnneeded = options.stripUnneeded;
  const bool stripBlanks = stripUnneeded && options.spacesUnneeded;
  const auto& table = kSurnameCharacters[(options.upperOnLoad ? 1 : 0) | (stripUnneeded ? 2 : 0) | (stripBlanks ? 4 : 0)];
  const std::string_view source = Trim(PartOf(text, layout.surnamesStart, layout.surnamesSize));
  // The field holds 50 characters, as many as the surname text (cut at 50) can leave.
  static_assert(decltype(fields.surnames)::capacity >= kFieldCapacity);
  if (names::OnlyCapitals(source, static_cast<std::size_t>(text.data() + text.size() - source.data()))) {
    fields.surnames = source;  // most surnames are plain capitals, which no cleaning changes
  } else if (!options.upperOnLoad || !coding.caseTable.loaded) {
    fields.surnames.Overwrite([&](char* surnames) {
      // Every character is written; the size moves on past those that stay.
      std::size_t size = 0;
      for (const char c : source) {
        const short mapped = table[static_cast<unsigned char>(c)];
        surnames[size] = static_cast<char>(mapped);
        size += mapped >= 0 ? 1 : 0;
      }
      return TrimWritten(surnames, size);
    });
  } else {
    fields.surnames.Overwrite([&](char* surnames) {
      std::size_t size = 0;
      for (char c : source) {
        if (static_cast<unsigned char>(c) <= 'z') {
          const short mapped = table[static_cast<unsigned char>(c)];
          if (mapped >= 0) surnames[size++] = static_cast<char>(mapped);
          continue;
        }
        // Above "z": the case table may map it to any character, which is then cleaned as above.
        c = names::UpperCaseChar(c, coding.caseTable);
        if (c == '/' || c == '\\') c = ' ';
        if (stripUnneeded && (c == '(' || c == ')' || c == '"' || c == '?')) continue;
        if (stripBlanks && c == ' ') continue;
        surnames[size++] = c;
      }
      return TrimWritten(surnames, size);
    });
  }
  if (!options.codeLater) CodeSurnames(coding, fields);
}

// The fixed columns (the old code in columns 1-4 is not read) and the places. A year of four
// blanks is none; a missing year takes the other one, and one still missing is written as
// four blanks.
void FillYears(std::string_view text, SurnameLine& fields) {
  std::string_view earliestYear = text.substr(5, 4);
  std::string_view latestYear = text.substr(10, 4);
  if (earliestYear == "    ") earliestYear = latestYear;
  if (latestYear == "    ") latestYear = earliestYear;
  fields.earliestYear = earliestYear;
  fields.latestYear = latestYear;
  fields.earliestMark = IsInterestMark(text[9]) ? text.substr(9, 1) : std::string_view(" ");
  fields.latestMark = IsInterestMark(text[14]) ? text.substr(14, 1) : std::string_view(" ");
}

void FillPlaces(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                SurnameLine& fields) {
  PreparePlaceField(PartOf(text, layout.earliestStart, layout.earliestSize), options.unknownPlace,
                    fields.earliestPlace);
  PreparePlaceField(PartOf(text, layout.latestStart, layout.latestSize), options.unknownPlace, fields.latestPlace);
}

void FillYearsAndPlaces(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                        SurnameLine& fields) {
  FillYears(text, fields);
  FillPlaces(text, layout, options, fields);
}

// The usual line in one pass: at least 16 characters and at most 255, a surname text of
// capitals, commas, apostrophes, hyphens and blanks that ends at the first "\" (or at a "/"
// with no "\" after it, or at the end), and, when counts go, a line that does not end in
// something a count could end in. Every step of LayOut and FillSurnames then has a known
// outcome: no count is taken off, nothing before the separator is one, no character is
// changed but blanks, and the soundex code asks no case table. False, with nothing filled,
// for any other line.
bool ParseUsualSurnames(std::string_view text, const NormaliseOptions& options, SurnameLine& fields,
                        SurnameLineLayout& layout) {
  if (text.size() < 16 || text.size() > kWorkingCapacity) return false;
  const std::string_view rest = text.substr(15);
  if (options.stripSurnameNumbers) {
    const char last = rest.back();
    if (last == ' ' || last == '(' || last == ')' || (last >= '0' && last <= '9')) return false;
  }
  bool blanks = false;
  const std::size_t end = names::LeadingSurnameRun(rest, 15, blanks);
  std::size_t earliestStart = 0;
  std::size_t earliestSize = 0;
  std::size_t latestStart = 0;
  std::size_t latestSize = 0;
  if (end < rest.size()) {
    const std::string_view places = rest.substr(end + 1);
    const std::size_t placesStart = 15 + end + 1;
    if (rest[end] == '\\') {
      const std::size_t slash = names::FindFirstReadingBack(places, '/', placesStart);
      earliestStart = placesStart;
      earliestSize = std::min(slash, places.size());
      if (slash != std::string_view::npos) {
        latestStart = placesStart + slash + 1;
        latestSize = places.size() - slash - 1;
      }
    } else if (rest[end] == '/') {
      if (names::ContainsEither(places, '\\', '\\')) return false;  // the surnames run to the "\" after it
      latestStart = placesStart;
      latestSize = places.size();
    } else {
      return false;
    }
  }
  // Empty places lie at 0, as LayOut leaves them.
  layout.earliestStart = earliestSize == 0 ? 0 : earliestStart;
  layout.earliestSize = earliestSize;
  layout.latestStart = latestSize == 0 ? 0 : latestStart;
  layout.latestSize = latestSize;
  layout.surnamesStart = 15;
  layout.surnamesSize = std::min(end, kFieldCapacity);
  const std::string_view surnames = rest.substr(0, layout.surnamesSize);
  if (!blanks) {
    fields.surnames.Overwrite([&](char* out) {
      // Most surname texts are shorter than 32 characters and lie in a line that goes on past
      // them: they are copied as 32 characters, without a call or a branch on their length.
      if (rest.size() >= 32 && surnames.size() <= 32) {
        std::memcpy(out, rest.data(), 32);
      } else {
        std::memcpy(out, surnames.data(), surnames.size());
      }
      return surnames.size();
    });
  } else if (options.stripUnneeded && options.spacesUnneeded) {
    fields.surnames.Overwrite([&](char* out) {
      std::size_t size = 0;
      for (const char c : surnames) {
        out[size] = c;
        size += c != ' ' ? 1 : 0;
      }
      return size;
    });
  } else {
    fields.surnames = Trim(surnames);
  }
  if (!options.codeLater) {
    if (!blanks) {
      // The field holds the line's own characters: they are coded where they lie in the line,
      // which may be read to its end. Read back from the field just written, they would wait
      // for the stores that wrote them.
      names::UsualSurnameSoundex(surnames, rest.size(), fields.soundex);
    } else {
      // The field's room (and its ending '\0') may be read past its text.
      names::UsualSurnameSoundex(fields.surnames.str(), decltype(fields.surnames)::capacity + 1, fields.soundex);
    }
  }
  return true;
}

}  // namespace

void ParseSurnameLine(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding,
                      SurnameLine& fields) {
  char padded[32];
  text = WorkingText(text, padded);
  SurnameLineLayout layout;
  LayOut(text, options, layout);
  FillSurnames(text, layout, options, coding, fields);
  FillYearsAndPlaces(text, layout, options, fields);
}

namespace {

// Any other line, step by step: a call of its own, so that the usual line saves no registers
// for it.
[[gnu::noinline]] void ParseUnusualSurnames(std::string_view text, const NormaliseOptions& options,
                                            const names::NameCoding& coding, SurnameLine& fields,
                                            SurnameLineLayout& layout) {
  char padded[32];
  text = WorkingText(text, padded);
  LayOut(text, options, layout);
  FillSurnames(text, layout, options, coding, fields);
}

}  // namespace

void ParseSurnames(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding,
                   SurnameLine& fields, SurnameLineLayout& layout) {
  if (!ParseUsualSurnames(text, options, fields, layout)) ParseUnusualSurnames(text, options, coding, fields, layout);
}

void ParseYearsAndPlaces(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                         SurnameLine& fields) {
  char padded[32];
  text = WorkingText(text, padded);
  FillYearsAndPlaces(text, layout, options, fields);
}

void ParseYears(std::string_view text, SurnameLine& fields) {
  char padded[32];
  FillYears(WorkingText(text, padded), fields);
}

void ParsePlaces(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                 SurnameLine& fields) {
  char padded[32];
  FillPlaces(WorkingText(text, padded), layout, options, fields);
}

void CodeSurnames(const names::NameCoding& coding, SurnameLine& fields) {
  names::SurnameSoundex(fields.surnames.str(), coding, fields.soundex);
}

SurnameLine ParseSurnameLine(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding) {
  SurnameLine fields;
  ParseSurnameLine(text, options, coding, fields);
  return fields;
}

void RebuildSurnameLine(const SurnameLine& fields, std::string& line) {
  const std::string_view code = fields.soundex.empty() ? std::string_view("    ") : fields.soundex.str();
  const std::string_view columns[] = {code, " ", fields.earliestYear, fields.earliestMark, fields.latestYear,
                                      fields.latestMark};
  // Sized once and filled part by part: the line keeps its room from line to line.
  std::size_t size = 0;
  for (const std::string_view part : columns) size += part.size();
  const bool fixedColumns = size == 15 && code.size() == 4 && fields.earliestYear.size() == 4 &&
                            fields.earliestMark.size() == 1 && fields.latestYear.size() == 4;
  size += fields.surnames.size();
  if (!fields.earliestPlace.empty()) size += 1 + fields.earliestPlace.size();
  if (!fields.latestPlace.empty()) size += 1 + fields.latestPlace.size();
  line.resize(size);
  char* out = line.data();
  if (fixedColumns) {
    // The usual line: the fifteen fixed columns at their full widths.
    std::memcpy(out, code.data(), 4);
    out[4] = ' ';
    std::memcpy(out + 5, fields.earliestYear.data(), 4);
    out[9] = fields.earliestMark[0];
    std::memcpy(out + 10, fields.latestYear.data(), 4);
    out[14] = fields.latestMark[0];
    out += 15;
  } else {
    for (const std::string_view part : columns) {
      std::memcpy(out, part.data(), part.size());
      out += part.size();
    }
  }
  std::memcpy(out, fields.surnames.data(), fields.surnames.size());
  out += fields.surnames.size();
  if (!fields.earliestPlace.empty()) {
    *out++ = '\\';
    std::memcpy(out, fields.earliestPlace.data(), fields.earliestPlace.size());
    out += fields.earliestPlace.size();
  }
  if (!fields.latestPlace.empty()) {
    *out++ = '/';
    std::memcpy(out, fields.latestPlace.data(), fields.latestPlace.size());
  }
}

std::string RebuildSurnameLine(const SurnameLine& fields) {
  std::string line;
  RebuildSurnameLine(fields, line);
  return line;
}

void NormaliseSurnameLine(TafelDocument& document, int slot, const NormaliseOptions& options,
                          const names::NameCoding& coding, SurnameLine& fields) {
  ParseSurnameLine(document.lines[slot], options, coding, fields);
  static thread_local std::string line;  // keeps its room from line to line
  RebuildSurnameLine(fields, line);
  document.lines[slot] = line;
  // A field cut at 50 characters (or the line at 100) can leave a count at the end of the line,
  // which the next load would take off: the line is cleaned again until it keeps its end.
  for (int round = 0; options.stripSurnameNumbers && round < 8; ++round) {
    const std::string_view text = document.lines[slot].str();
    if (text.size() <= 15 || StripSurnameNumber(text.substr(15)).size() == text.size() - 15) break;
    ParseSurnameLine(text, options, coding, fields);
    RebuildSurnameLine(fields, line);
    if (line == text) break;
    document.lines[slot] = line;
  }
}

}  // namespace quillet::tafel
