#include "tafel/normalise.h"

#include <algorithm>
#include <utility>

#include "names/text.h"

namespace quillet::tafel {

namespace {

constexpr std::size_t kWorkingCapacity = 255;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string_view Trim(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The last word of text (the blank-separated run before trailing blanks) reads as a surname
// count once its brackets are dropped: "12", "(12)".
bool LastWordIsCount(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return false;
  std::size_t start = text.find_last_of(' ', end);
  start = start == std::string_view::npos ? 0 : start + 1;
  char word[kWorkingCapacity];
  std::size_t length = 0;
  for (char c : text.substr(start, end - start + 1)) {
    if (c != '(' && c != ')') word[length++] = c;
  }
  return IsPositiveNumber(std::string_view(word, length));
}

// Without a trailing surname count: "SMITH 12", "SMITH (12)", "SMITH-12", "SMITH-0" lose it.
std::string_view StripSurnameNumber(std::string_view text) {
  if (LastWordIsCount(text)) {
    std::size_t blank = text.find_last_of(' ');
    return text.substr(0, blank == std::string_view::npos ? 0 : blank);
  }
  std::size_t dash = text.find_last_of('-');
  if (dash == std::string_view::npos) return text;
  bool endsInZero = text.size() >= 2 && text.substr(text.size() - 2) == "-0";
  if (IsPositiveNumber(text.substr(dash + 1)) || endsInZero) return text.substr(0, dash);
  return text;
}

// A place field: trimmed, the unknown place when empty, "/" and "\\" made blanks.
template <std::size_t N>
void SetPlace(names::CountedString<N>& place, std::string_view text, const std::string& unknownPlace) {
  std::string_view value = Trim(text.substr(0, N));
  if (value.empty()) value = unknownPlace;
  char repaired[N];
  std::size_t length = std::min(value.size(), N);
  for (std::size_t i = 0; i < length; ++i) repaired[i] = IsSeparator(value[i]) ? ' ' : value[i];
  place = std::string_view(repaired, length);
}

}  // namespace

NormaliseOptions ImportNormaliseOptions(const SetupOptions& options) {
  NormaliseOptions result;
  result.stripSurnameNumbers = options.stripSurnameNumbers;
  result.upperOnLoad = options.upperOnLoad;
  result.stripUnneeded = options.stripUnneeded;
  result.spacesUnneeded = options.spacesUnneeded;
  result.unknownPlace = options.unknownPlace.str();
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

void ParseSurnameLineInto(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding,
                          SurnameLine& fields) {
  text = text.substr(0, kWorkingCapacity);
  char padded[16];
  if (text.size() < 16) {
    std::fill(std::copy(text.begin(), text.end(), padded), padded + 16, ' ');
    text = std::string_view(padded, 16);
  }

  // The fixed columns; the old code in columns 1-4 is not read.
  std::string_view earliestYear = text.substr(5, 4), latestYear = text.substr(10, 4);
  if (earliestYear == "    ") earliestYear = {};
  if (latestYear == "    ") latestYear = {};
  if (earliestYear.empty()) earliestYear = latestYear.empty() ? std::string_view("    ") : latestYear;
  if (latestYear.empty()) latestYear = earliestYear;
  fields.earliestYear = earliestYear;
  fields.latestYear = latestYear;
  for (auto [mark, c] : {std::pair{&fields.earliestMark, text[9]}, std::pair{&fields.latestMark, text[14]}}) {
    if (std::string_view(" .:*").find(c) == std::string_view::npos) c = ' ';
    *mark = std::string_view(&c, 1);
  }
  std::string_view rest = text.substr(15);

  if (options.stripSurnameNumbers) rest = StripSurnameNumber(rest);

  // Surnames up to the first "\\" (or, without one, the first "/"); the places after it.
  std::size_t separator = rest.find('\\');
  if (separator == std::string_view::npos) separator = rest.find('/');
  std::string_view surnames = rest.substr(0, separator);
  rest.remove_prefix(separator == std::string_view::npos ? rest.size() : separator);
  std::string_view earliestPlace, latestPlace;
  if (!rest.empty() && rest[0] == '\\') {
    rest.remove_prefix(1);
    std::size_t slash = rest.find('/');
    earliestPlace = rest.substr(0, slash);
    if (slash != std::string_view::npos) latestPlace = rest.substr(slash + 1);
  } else if (!rest.empty() && rest[0] == '/') {
    latestPlace = rest.substr(1);
  }

  // The surnames as the options direct: capitals, separators made blanks, unneeded characters
  // dropped, one character at a time.
  constexpr std::size_t kSurnamesWidth = decltype(fields.surnames)::capacity;
  char repaired[kSurnamesWidth];
  std::size_t length = 0;
  for (char c : Trim(surnames.substr(0, kSurnamesWidth))) {
    if (options.upperOnLoad) c = names::UpperCaseChar(c, coding.caseTable);
    if (IsSeparator(c)) c = ' ';
    if (options.stripUnneeded &&
        (c == '(' || c == ')' || c == '"' || c == '?' || (options.spacesUnneeded && c == ' '))) {
      continue;
    }
    repaired[length++] = c;
  }
  fields.surnames = std::string_view(repaired, length);
  fields.soundex = names::SurnameSoundex(fields.surnames, coding);

  SetPlace(fields.earliestPlace, earliestPlace, options.unknownPlace);
  SetPlace(fields.latestPlace, latestPlace, options.unknownPlace);
}

SurnameLine ParseSurnameLine(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding) {
  SurnameLine fields;
  ParseSurnameLineInto(text, options, coding, fields);
  return fields;
}

void RebuildSurnameLineInto(const SurnameLine& fields, std::string& line) {
  line.clear();
  line += fields.soundex.empty() ? std::string_view("    ") : std::string_view(fields.soundex);
  line += ' ';
  line += fields.earliestYear.str();
  line += fields.earliestMark.str();
  line += fields.latestYear.str();
  line += fields.latestMark.str();
  line += fields.surnames.str();
  if (!fields.earliestPlace.empty()) line.append(1, '\\').append(fields.earliestPlace.str());
  if (!fields.latestPlace.empty()) line.append(1, '/').append(fields.latestPlace.str());
}

std::string RebuildSurnameLine(const SurnameLine& fields) {
  std::string line;
  RebuildSurnameLineInto(fields, line);
  return line;
}

void NormaliseSurnameLine(TafelDocument& document, int slot, const NormaliseOptions& options,
                          const names::NameCoding& coding) {
  ParseSurnameLineInto(document.lines[slot], options, coding, document.surnameLine);
  static thread_local std::string line;
  RebuildSurnameLineInto(document.surnameLine, line);
  document.lines[slot] = line;
}

}  // namespace quillet::tafel
