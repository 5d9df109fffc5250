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
  return line.size() > 15 ? line.substr(15) : std::string_view();
}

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

std::uint64_t MaskBit(const PlaceWord& word) {
  return std::uint64_t{1} << (((word.key ^ word.text.size()) * 0x9E3779B97F4A7C15ULL) >> 58);
}

bool SameWord(const PlaceWord& a, const PlaceWord& b) {
  return a.key == b.key && a.text.size() == b.text.size() && (a.text.size() <= 8 || a.text == b.text);
}

// The words of a place as Words gives them one by one (runs of non-blanks; the last one runs
// to the end of the text), in one pass.
void WordsOf(const PlaceField& place, PlaceWords& words) {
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
    words.words.push_back({word, WordKey(word)});
    words.mask |= MaskBit(words.words.back());
  }
}

// What a place character up to "z" becomes: in capitals, "," "(" ")" blanks, and -1 for the
// characters taken out (". ? and the quotation mark).
constexpr std::array<short, 'z' + 1> kPlaceCharacters = [] {
  std::array<short, 'z' + 1> table{};
  for (int i = 0; i <= 'z'; ++i) {
    char c = static_cast<char>(i);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',' || c == '(' || c == ')') c = ' ';
    table[static_cast<std::size_t>(i)] = c == '.' || c == '?' || c == '"' ? short{-1} : static_cast<short>(c);
  }
  return table;
}();

bool BothEmpty(const PlacePair& places) { return places.earliest.empty() && places.latest.empty(); }

}  // namespace

std::string UserSurnameText(std::string_view userLine, const names::CaseTable& caseTable) {
  std::string_view text = AfterFixedColumns(userLine);
  auto cut = text.find('\\');
  if (cut == std::string_view::npos) cut = text.find('/');
  return names::UpperCase(text.substr(0, cut), caseTable);
}

std::vector<std::string_view> SurnamePieces(std::string_view surnames) {
  std::vector<std::string_view> pieces;
  SurnamePieces(surnames, pieces);
  return pieces;
}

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
  if (range.last == 0) range.last = 9999;
  return range;
}

YearRange UserYears(std::string_view userLine) {
  const auto column = [&](std::size_t from) {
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
  // A year y lies in first..last when first - y and y - last, both saturated at 0, are 0: an
  // unsigned 16-bit comparison, which SSE2 lacks, made of the saturating subtractions it has.
  const __m128i from = _mm_set1_epi16(static_cast<short>(other.first));
  const __m128i to = _mm_set1_epi16(static_cast<short>(other.last));
  const __m128i zero = _mm_setzero_si128();
  for (; k + 8 <= count; k += 8) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstYears + k));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lastYears + k));
    const __m128i firstOutside = _mm_or_si128(_mm_subs_epu16(from, first), _mm_subs_epu16(first, to));
    const __m128i lastOutside = _mm_or_si128(_mm_subs_epu16(from, last), _mm_subs_epu16(last, to));
    const __m128i pass = _mm_or_si128(_mm_cmpeq_epi16(firstOutside, zero), _mm_cmpeq_epi16(lastOutside, zero));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(pass, zero))) & 0xFFu;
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

PlacePair UserPlaces(std::string_view userLine) {
  PlacePair places;
  std::string_view text = AfterFixedColumns(userLine);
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

void PreparePlace(PlaceField& place, std::span<const EditlistRule> rules,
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
    if (mine->empty()) continue;
    if (*mine == other.earliest || *mine == other.latest) return true;
  }
  return false;
}

void WordsOfPlaces(const PlacePair& places, PlaceWords& words) {
  words.words.clear();
  words.mask = 0;
  WordsOf(places.earliest, words);
  words.earliestCount = words.words.size();
  WordsOf(places.latest, words);
}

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
  for (const PlaceWord& mine : userWords.words) {
    for (const PlaceWord& theirs : otherWords.words) {
      if (SameWord(mine, theirs)) return true;
    }
  }
  return false;
}

bool PartialPlacesMatch(const PlacePair& user, const PlacePair& other, bool blankPlacesMatch) {
  return PartialPlacesMatch(user, WordsOfPlaces(user), other, WordsOfPlaces(other), blankPlacesMatch);
}

}  // namespace quillet::match
