#include "match/criteria.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "names/text.h"

namespace quillet::match {

namespace {

// A surname line's text after its fixed columns (code, years and marks).
std::string_view AfterFixedColumns(std::string_view line) {
  // The code takes columns 0 to 3, the years start at 5 and 10, and the marks stand at 9 and 14,
  // so the spellings begin at 15.
  return line.size() > 15 ? line.substr(15) : std::string_view();
}

// Up to eight bytes are packed without loss, the first lowest: "AB" gives 0x4241. A longer word
// mixes its first and last eight bytes, which overlap below sixteen, so different long words can
// share a key.
std::uint64_t WordKey(std::string_view word) {
  std::uint64_t key = 0;
  if (word.size() <= 8) {
    for (std::size_t k = 0; k < word.size(); ++k) key |= std::uint64_t{static_cast<unsigned char>(word[k])} << (8 * k);
    return key;
  }
  std::uint64_t last = 0;
  std::memcpy(&key, word.data(), 8);
  std::memcpy(&last, word.data() + word.size() - 8, 8);
  return key ^ (last * 0x9E3779B97F4A7C15ULL);
}

// The top six bits of the product pick one of 64 bits. Equal words get the same bit, but different
// words may share it, so a common bit proves nothing by itself.
std::uint64_t MaskBit(const PlaceWord& word) {
  return std::uint64_t{1} << (((word.key ^ word.text.size()) * 0x9E3779B97F4A7C15ULL) >> 58);
}

// Equal keys settle words of up to eight bytes once the sizes agree; longer ones need their text
// compared as well.
bool SameWord(const PlaceWord& a, const PlaceWord& b) {
  return a.key == b.key && a.text.size() == b.text.size() && (a.text.size() <= 8 || a.text == b.text);
}

// The words of a place as Words gives them one by one (runs of non-blanks; the last one runs
// to the end of the text), in one pass.
void WordsOfPlain(const PlaceField& place, PlaceWords& words) {
  const std::string_view text = place;
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    while (i < size && text[i] == ' ') ++i;
    if (i == size) break;
    const std::size_t start = i;
    while (i < size && text[i] != ' ') ++i;
    std::size_t end = i;
    while (i < size && text[i] == ' ') ++i;
    if (i == size) end = size;  // the last word keeps what follows it
    const std::string_view word = text.substr(start, end - start);
    const PlaceWord placeWord{word, WordKey(word)};
    words.words.push_back(placeWord);
    words.mask |= MaskBit(placeWord);
  }
}

#if defined(__SSE2__)
// A place's characters in 64 bytes and room after them, so that it is read sixteen at a time
// and eight from any of its characters without running off the field. The whole field is
// copied, whatever its length: a copy of a known size takes no branches. What lies after the
// place's own characters is never looked at.
struct WidePlace {
  alignas(16) char text[128];
  explicit WidePlace(const PlaceField& place) {
    static_assert(PlaceField::capacity <= 64);
    std::memset(text + 48, 0, sizeof text - 48);
    std::memcpy(text, place.data(), PlaceField::capacity);
  }
  __m128i Block(std::size_t k) const { return _mm_load_si128(reinterpret_cast<const __m128i*>(text + 16 * k)); }
};

// One bit for each of the first size characters.
std::uint64_t FirstBits(std::size_t size) { return size >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1; }

std::uint64_t BitsOf(__m128i matches, std::size_t k) {
  return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(matches))} << (16 * k);
}

// The same words, found from a bit for each blank: a word begins at a non-blank after a blank
// and ends before the next blank, the last one at the end of the text.
void WordsOf(const PlaceField& place, PlaceWords& words) {
  const std::size_t size = place.size();
  if (size == 0) return;
  const WidePlace wide(place);
  const __m128i blank = _mm_set1_epi8(' ');
  std::uint64_t blanks = 0;
  for (std::size_t k = 0; k < 4; ++k) blanks |= BitsOf(_mm_cmpeq_epi8(wide.Block(k), blank), k);
  const std::uint64_t inside = ~blanks & FirstBits(size);
  std::uint64_t starts = inside & ~(inside << 1);
  std::uint64_t ends = inside & ~(inside >> 1);  // the last character of each run
  while (starts != 0) {
    const auto start = static_cast<std::size_t>(__builtin_ctzll(starts));
    std::size_t end = static_cast<std::size_t>(__builtin_ctzll(ends)) + 1;
    starts &= starts - 1;
    ends &= ends - 1;
    if (starts == 0) end = size;  // the last word keeps what follows it
    const std::size_t length = end - start;
    std::uint64_t key;
    if (length <= 8) {
      std::memcpy(&key, wide.text + start, 8);
      if (length < 8) key &= (std::uint64_t{1} << (8 * length)) - 1;
    } else {
      key = WordKey(std::string_view(wide.text + start, length));
    }
    const PlaceWord word{std::string_view(place.data() + start, length), key};
    words.words.push_back(word);
    words.mask |= MaskBit(word);
  }
}
#else
void WordsOf(const PlaceField& place, PlaceWords& words) { WordsOfPlain(place, words); }
#endif

// What a place character up to "z" becomes: in capitals, "," "(" ")" blanks, and -1 for the
// characters taken out (". ? and the quotation mark).
constexpr std::array<short, 'z' + 1> kPlaceCharacters = [] {
  // The entries are short so that -1 can stand beside every character code in the table.
  std::array<short, 'z' + 1> table{};
  for (int i = 0; i <= 'z'; ++i) {
    char c = static_cast<char>(i);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',' || c == '(' || c == ')') c = ' ';
    table[static_cast<std::size_t>(i)] = c == '.' || c == '?' || c == '"' ? short{-1} : static_cast<short>(c);
  }
  return table;
}();

void WordsOfBoth(const PlacePair& places, PlaceWords& words, void (*wordsOf)(const PlaceField&, PlaceWords&)) {
  words.words.clear();
  words.mask = 0;
  wordsOf(places.earliest, words);
  words.earliestCount = words.words.size();
  wordsOf(places.latest, words);
}

bool BothEmpty(const PlacePair& places) { return places.earliest.empty() && places.latest.empty(); }

#if defined(__SSE2__)
// For each mask of eight year tests, the positions of its set bits in increasing order, and
// how many there are.
struct PassingLanes {
  alignas(16) std::array<std::uint32_t, 8> lane{};  // as wide as the positions they become
  std::uint32_t count = 0;
};
constexpr std::array<PassingLanes, 256> MakePassingLanes() {
  std::array<PassingLanes, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    for (unsigned bit = 0; bit < 8; ++bit) {
      if ((mask >> bit & 1u) != 0) table[mask].lane[table[mask].count++] = bit;
    }
  }
  return table;
}
constexpr std::array<PassingLanes, 256> kPassingLanes = MakePassingLanes();

// The year test on eight user lines at once: a bit for each that passes. A year y lies in
// first..last when first - y and y - last, both saturated at 0, are 0: an unsigned 16-bit
// comparison, which SSE2 lacks, made of the saturating subtractions it has.
struct EightYearTests {
  __m128i from;
  __m128i to;
  explicit EightYearTests(const YearRange& other)
      : from(_mm_set1_epi16(static_cast<short>(other.first))), to(_mm_set1_epi16(static_cast<short>(other.last))) {}
  unsigned Passing(const std::uint16_t* firstYears, const std::uint16_t* lastYears) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstYears));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lastYears));
    const __m128i firstOutside = _mm_or_si128(_mm_subs_epu16(from, first), _mm_subs_epu16(first, to));
    const __m128i lastOutside = _mm_or_si128(_mm_subs_epu16(from, last), _mm_subs_epu16(last, to));
    const __m128i pass = _mm_or_si128(_mm_cmpeq_epi16(firstOutside, zero), _mm_cmpeq_epi16(lastOutside, zero));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(pass, zero))) & 0xFFu;
  }
};
#endif

}  // namespace

std::string UserSurnameText(std::string_view userLine, const names::CaseTable& caseTable) {
  std::string_view text = AfterFixedColumns(userLine);
  // A backslash takes precedence even when a "/" comes before it; with neither, the whole text is
  // kept.
  auto cut = text.find('\\');
  if (cut == std::string_view::npos) cut = text.find('/');
  return names::UpperCase(text.substr(0, cut), caseTable);
}

std::vector<std::string_view> SurnamePieces(std::string_view surnames) {
  std::vector<std::string_view> pieces;
  SurnamePieces(surnames, pieces);
  return pieces;
}

// The pieces are views, so the text behind surnames must outlive them. Nothing is trimmed or
// dropped: "A,,B" gives three pieces, the middle one empty, and an empty text gives one empty
// piece.
void SurnamePieces(std::string_view surnames, std::vector<std::string_view>& pieces) {
  pieces.clear();
  std::size_t start = 0;
  for (;;) {
    const auto comma = surnames.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(surnames.substr(start));  // the piece the appended comma ends
      return;
    }
    pieces.push_back(surnames.substr(start, comma - start));
    start = comma + 1;
  }
}

bool SpellingMatches(std::string_view userLine, std::string_view otherSurnames,
                     const names::CaseTable& caseTable) {
  // Without commas on either side the texts are their own single pieces, so "equal" and
  // "share a piece" are the same test.
  const std::string user = UserSurnameText(userLine, caseTable);
  // The other spellings are compared as passed, so they must already be in the capitals that
  // caseTable gives the user's.
  const auto otherPieces = SurnamePieces(otherSurnames);
  for (const auto piece : SurnamePieces(user)) {
    if (std::find(otherPieces.begin(), otherPieces.end(), piece) != otherPieces.end()) return true;
  }
  return false;
}

bool SoundexMatches(std::string_view userLine, std::string_view otherSoundex) {
  return userLine.substr(0, 4) == otherSoundex;
}

YearRange OtherYearRange(std::string_view earliestYear, std::string_view latestYear) {
  YearRange range;
  range.first = static_cast<std::uint16_t>(names::StrToInt(earliestYear));
  range.last = static_cast<std::uint16_t>(names::StrToInt(latestYear));
  // A latest year of 0 leaves the range open above: 1820 and 0000 become 1820 to 9999. An earliest
  // year of 0 needs no change, being the lowest bound already.
  if (range.last == 0) range.last = 9999;
  return range;
}

YearRange UserYears(std::string_view userLine) {
  const auto column = [&](std::size_t from) {
    // A start beyond the end would make substr throw, so a short line yields an empty year
    // instead.
    return from < userLine.size() ? userLine.substr(from, 4) : std::string_view();
  };
  return OtherYearRange(column(5), column(10));
}

std::size_t YearFilterPlain(const YearRange& other, const std::uint16_t* firstYears,
                            const std::uint16_t* lastYears, std::size_t count, std::uint32_t* passing) {
  std::size_t passed = 0;
  for (std::size_t k = 0; k < count; ++k) {
    // Written without branches on the years: most lines fail, at no foreseeable place.
    passing[passed] = static_cast<std::uint32_t>(k);
    passed += YearsMatch(other, YearRange{firstYears[k], lastYears[k]}) ? 1 : 0;
  }
  return passed;
}

std::size_t YearFilter(const YearRange& other, const std::uint16_t* firstYears, const std::uint16_t* lastYears,
                       std::size_t count, std::uint32_t* passing) {
  std::size_t passed = 0;
  std::size_t k = 0;
#if defined(__SSE2__)
  const EightYearTests tests(other);
  for (; k + 8 <= count; k += 8) {
    unsigned mask = tests.Passing(firstYears + k, lastYears + k);
    while (mask != 0) {
      passing[passed++] = static_cast<std::uint32_t>(k + static_cast<std::size_t>(__builtin_ctz(mask)));
      mask &= mask - 1;
    }
  }
#endif
  const std::size_t rest = YearFilterPlain(other, firstYears + k, lastYears + k, count - k, passing + passed);
  for (std::size_t r = 0; r < rest; ++r) passing[passed + r] += static_cast<std::uint32_t>(k);
  return passed + rest;
}

std::size_t YearFilterPadded(const YearRange& other, const std::uint16_t* firstYears,
                             const std::uint16_t* lastYears, std::size_t count, std::uint32_t* passing) {
#if defined(__SSE2__)
  // As YearFilter, the last lines too eight at a time: the years read past the end are those
  // of the padding, and their bits are dropped.
  std::size_t passed = 0;
  const EightYearTests tests(other);
  for (std::size_t k = 0; k < count; k += 8) {
    const std::size_t left = count - k;
    const unsigned inside = left >= 8 ? 0xFFu : (1u << left) - 1;
    const unsigned mask = tests.Passing(firstYears + k, lastYears + k) & inside;
    // All eight positions written, the passing ones first, without a branch on how many pass
    // (which no processor foresees): the next eight overwrite the rest.
    const PassingLanes& lanes = kPassingLanes[mask];
    const __m128i base = _mm_set1_epi32(static_cast<int>(k));
    const auto* lane = reinterpret_cast<const __m128i*>(lanes.lane.data());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(passing + passed), _mm_add_epi32(base, _mm_load_si128(lane)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(passing + passed + 4), _mm_add_epi32(base, _mm_load_si128(lane + 1)));
    passed += lanes.count;
  }
  return passed;
#else
  return YearFilter(other, firstYears, lastYears, count, passing);
#endif
}

PlacePair UserPlaces(std::string_view userLine) {
  PlacePair places;
  std::string_view text = AfterFixedColumns(userLine);
  // After the spellings, "\OHIO/IOWA" gives both places, "\OHIO" only the earliest and "/IOWA"
  // only the latest. The "/" is looked for behind the backslash, so one among the spellings does
  // not split the places.
  const auto backslash = text.find('\\');
  if (backslash != std::string_view::npos) {
    text.remove_prefix(backslash + 1);
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
      places.earliest = text;
    } else {
      places.earliest = text.substr(0, slash);
      places.latest = text.substr(slash + 1);
    }
  } else if (const auto slash = text.find('/'); slash != std::string_view::npos) {
    places.latest = text.substr(slash + 1);
  }
  return places;
}

void PreparePlacePlain(PlaceField& place, std::span<const EditlistRule> rules,
                       const names::CaseTable& caseTable) {
  char text[PlaceField::capacity];
  std::size_t size = 0;
  for (char c : place.str()) {
    if (static_cast<unsigned char>(c) <= 'z') {
      const short mapped = kPlaceCharacters[static_cast<unsigned char>(c)];
      if (mapped >= 0) text[size++] = static_cast<char>(mapped);
      continue;
    }
    c = names::UpperCaseChar(c, caseTable);  // the case table may give any character
    if (c == '.' || c == '?' || c == '"') continue;
    text[size++] = (c == ',' || c == '(' || c == ')') ? ' ' : c;
  }
  std::size_t start = 0;
  while (start < size && text[start] == ' ') ++start;
  while (size > start && text[size - 1] == ' ') --size;
  place = std::string_view(text + start, size - start);
  if (!place.empty() && !rules.empty()) ApplyEditlist(place, rules);
}

#if defined(__SSE2__)
namespace {

// What MapPlace found: a bit for each character above "z" (or below 0), each taken out, and
// each blank after the mapping, among the place's own characters.
struct MappedPlace {
  std::uint64_t above = 0;
  std::uint64_t takenOut = 0;
  std::uint64_t blanks = 0;
};

// The place's characters in wide mapped as PreparePlace maps them, sixteen at a time: small
// letters to capitals, "," "(" ")" to blanks (the characters taken out stay where they are).
[[gnu::always_inline]] inline MappedPlace MapPlace(WidePlace& wide, std::size_t size) {
  MappedPlace found;
  const std::size_t blocks = (size + 15) / 16;
  for (std::size_t k = 0; k < blocks; ++k) {
    const __m128i block = wide.Block(k);
    // A character above "z" has its top bit set once 5 is added, one below 0 in itself.
    found.above |= BitsOf(_mm_or_si128(block, _mm_add_epi8(block, _mm_set1_epi8(127 - 'z'))), k);
    found.takenOut |= BitsOf(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('.')),
                                                       _mm_cmpeq_epi8(block, _mm_set1_epi8('?'))),
                                          _mm_cmpeq_epi8(block, _mm_set1_epi8('"'))),
                             k);
    // "(" and ")" differ only in their last bit; "," "(" ")" become blanks when their last
    // four bits go, small letters capitals when their 0x20 bit goes.
    const __m128i blanked = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(',')),
                                         _mm_cmpeq_epi8(_mm_and_si128(block, _mm_set1_epi8(~1)), _mm_set1_epi8('(')));
    const __m128i small = _mm_cmplt_epi8(_mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(128 - 'a'))),
                                         _mm_set1_epi8(static_cast<char>(-128 + 26)));
    found.blanks |= BitsOf(_mm_or_si128(blanked, _mm_cmpeq_epi8(block, _mm_set1_epi8(' '))), k);
    const __m128i cleared = _mm_or_si128(_mm_and_si128(small, _mm_set1_epi8(0x20)), _mm_and_si128(blanked, _mm_set1_epi8(0x0F)));
    _mm_store_si128(reinterpret_cast<__m128i*>(wide.text + 16 * k), _mm_andnot_si128(cleared, block));
  }
  const std::uint64_t own = FirstBits(size);
  found.above &= own;
  found.takenOut &= own;
  found.blanks &= own;
  return found;
}

// The first size characters of text (64 and room after them) without those taken out, into
// kept: the runs between them one after another, sixteen characters at a time (what a block
// copies past its run the next run writes over). Returns how many are kept; kept holds zeros
// from its 64th byte, and keptMarks receives the bits of marks (one for each character of
// text) moved as their characters are, for the characters kept.
[[gnu::always_inline]] inline std::size_t KeepAllBut(const char* text, std::size_t size, std::uint64_t takenOut, char (&kept)[128],
                                                     std::uint64_t marks, std::uint64_t& keptMarks) {
  std::memset(kept + 64, 0, sizeof kept - 64);
  auto from = static_cast<std::size_t>(__builtin_ctzll(takenOut));
  std::memcpy(kept, text, 64);
  keptMarks = marks & FirstBits(from);
  std::size_t to = from;
  while (from < size) {
    takenOut &= takenOut - 1;
    const std::size_t next = takenOut != 0 ? static_cast<std::size_t>(__builtin_ctzll(takenOut)) : size;
    for (std::size_t k = 0; k + 1 < next - from; k += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from + 1 + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + to + k), block);
    }
    // The run's marks, moved to where its characters went (a run ends before the 64th).
    keptMarks |= ((marks >> (from + 1)) & FirstBits(next - from - 1)) << to;
    to += next - from - 1;
    from = next;
  }
  return to;
}

}  // namespace
#endif

void PreparePlace(PlaceField& place, std::span<const EditlistRule> rules,
                  const names::CaseTable& caseTable) {
#if defined(__SSE2__)
  // Most places hold only characters up to "z": then each is mapped sixteen at a time, and the
  // characters taken out are skipped run by run; any other place goes character by character.
  WidePlace wide(place);
  const std::size_t size = place.size();
  const MappedPlace mapped = MapPlace(wide, size);
  if (mapped.above != 0) {
    PreparePlacePlain(place, rules, caseTable);
    return;
  }
  alignas(16) char kept[128];
  const char* text = wide.text;
  std::size_t end = size;
  if (mapped.takenOut != 0) {
    std::uint64_t keptBlanks = 0;
    end = KeepAllBut(wide.text, size, mapped.takenOut, kept, 0, keptBlanks);
    text = kept;
  }
  std::size_t start = 0;
  while (start < end && text[start] == ' ') ++start;
  while (end > start && text[end - 1] == ' ') --end;
  place.Overwrite([&](char* field) {
    std::memcpy(field, text + start, PlaceField::capacity);  // the whole field: see WidePlace
    return end - start;
  });
  if (!place.empty() && !rules.empty()) ApplyEditlist(place, rules);
#else
  PreparePlacePlain(place, rules, caseTable);
#endif
}

#if defined(__SSE2__)
namespace {

// One place of PrepareOtherPlaces: false when it holds a character above "z".
[[gnu::always_inline]] inline bool PrepareOtherPlace(const PlaceField& cleaned, PlaceField& prepared, PlaceWords& words) {
  const std::size_t size = cleaned.size();
  if (size == 0) {
    prepared.clear();
    return true;
  }
  WidePlace wide(cleaned);
  const MappedPlace mapped = MapPlace(wide, size);
  if (mapped.above != 0) return false;
  alignas(16) char kept[128];
  const char* text = wide.text;
  std::size_t end = size;
  std::uint64_t blanks = mapped.blanks;
  if (mapped.takenOut != 0) {
    // The blanks move with the characters left: read again from kept, they would wait for the
    // stores that just made it.
    end = KeepAllBut(wide.text, size, mapped.takenOut, kept, mapped.blanks, blanks);
    text = kept;
  }
  // The words are the runs of other characters; the place runs from the first to the end of
  // the last (trimmed).
  const std::uint64_t inside = ~blanks & FirstBits(end);
  if (inside == 0) {
    prepared.clear();
    return true;
  }
  const auto start = static_cast<std::size_t>(__builtin_ctzll(inside));
  const auto stop = static_cast<std::size_t>(64 - __builtin_clzll(inside));
  prepared.Overwrite([&](char* field) {
    std::memcpy(field, text + start, PlaceField::capacity);  // the whole field: see WidePlace
    return stop - start;
  });
  std::uint64_t starts = inside & ~(inside << 1);
  std::uint64_t ends = inside & ~(inside >> 1);  // the last character of each run
  while (starts != 0) {
    const auto first = static_cast<std::size_t>(__builtin_ctzll(starts));
    const std::size_t length = static_cast<std::size_t>(__builtin_ctzll(ends)) + 1 - first;
    starts &= starts - 1;
    ends &= ends - 1;
    std::uint64_t key;
    if (length <= 8) {
      std::memcpy(&key, text + first, 8);
      if (length < 8) key &= (std::uint64_t{1} << (8 * length)) - 1;
    } else {
      key = WordKey(std::string_view(text + first, length));
    }
    const PlaceWord word{std::string_view(prepared.data() + (first - start), length), key};
    words.words.PushBackInRoom(word);
    words.mask |= MaskBit(word);
  }
  return true;
}

}  // namespace

bool PrepareOtherPlaces(const PlaceField& earliest, const PlaceField& latest, PlacePair& prepared, PlaceWords& words) {
  words.words.clear();
  words.words.MakeRoomForMost();
  words.mask = 0;
  if (!PrepareOtherPlace(earliest, prepared.earliest, words)) return false;
  words.earliestCount = words.words.size();
  return PrepareOtherPlace(latest, prepared.latest, words);
}
#else
bool PrepareOtherPlaces(const PlaceField&, const PlaceField&, PlacePair&, PlaceWords&) { return false; }
#endif

// Makes "NEW YORK" equal to "NEWYORK" for a whole comparison. Afterwards the place can no longer
// be split into its words.
void RemoveBlanks(PlaceField& place) {
  char text[PlaceField::capacity];
  std::size_t size = 0;
  for (const char c : place.str()) {
    if (c != ' ') text[size++] = c;
  }
  if (size != place.size()) place = std::string_view(text, size);
}

bool CompletePlacesMatch(const PlacePair& user, const PlacePair& other, bool blankPlacesMatch) {
  if (blankPlacesMatch && (BothEmpty(user) || BothEmpty(other))) return true;
  for (const PlaceField* mine : {&user.earliest, &user.latest}) {
    // Two empty places are not a match in themselves; only blankPlacesMatch lets blanks count, and
    // then only when both places of one side are empty.
    if (mine->empty()) continue;
    // The comparison also goes crosswise: the user's latest place may equal the other line's
    // earliest.
    if (*mine == other.earliest || *mine == other.latest) return true;
  }
  return false;
}

void WordsOfPlaces(const PlacePair& places, PlaceWords& words) { WordsOfBoth(places, words, WordsOf); }

void WordsOfPlacesPlain(const PlacePair& places, PlaceWords& words) { WordsOfBoth(places, words, WordsOfPlain); }

PlaceWords WordsOfPlaces(const PlacePair& places) {
  PlaceWords words;
  WordsOfPlaces(places, words);
  return words;
}

bool PartialPlacesMatch(const PlacePair& user, const PlaceWords& userWords, const PlacePair& other,
                        const PlaceWords& otherWords, bool blankPlacesMatch) {
  if (blankPlacesMatch && (BothEmpty(user) || BothEmpty(other))) return true;
  // A word of either user place equal to a word of either other place.
  if ((userWords.mask & otherWords.mask) == 0) return false;
  // Reached only when the masks share a bit, which may be chance, so the words themselves decide.
  for (const PlaceWord& mine : userWords.words) {
    for (const PlaceWord& theirs : otherWords.words) {
      if (SameWord(mine, theirs)) return true;
    }
  }
  return false;
}

// Splits both sides anew at each call; the overload above takes words already split, which suits
// repeated comparisons of one line.
bool PartialPlacesMatch(const PlacePair& user, const PlacePair& other, bool blankPlacesMatch) {
  return PartialPlacesMatch(user, WordsOfPlaces(user), other, WordsOfPlaces(other), blankPlacesMatch);
}

}  // namespace quillet::match
