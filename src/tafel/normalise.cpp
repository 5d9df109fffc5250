#include "tafel/normalise.h"

#include <algorithm>

#include "names/text.h"

namespace quillet::tafel {

namespace {

constexpr std::size_t kWorkingCapacity = 255;

void RemoveEvery(std::string& text, char c) { text.erase(std::remove(text.begin(), text.end(), c), text.end()); }

void ReplaceSeparators(std::string& text) {
  for (char& c : text) {
    if (c == '/' || c == '\\') c = ' ';
  }
}

std::string_view Trim(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Without a trailing surname count: "SMITH 12", "SMITH (12)", "SMITH-12", "SMITH-0" lose it.
std::string_view StripSurnameNumber(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  std::string lastWord;
  if (end != std::string_view::npos) {
    std::size_t start = text.find_last_of(' ', end);
    start = start == std::string_view::npos ? 0 : start + 1;
    lastWord = text.substr(start, end - start + 1);
  }
  RemoveEvery(lastWord, '(');
  RemoveEvery(lastWord, ')');
  if (IsPositiveNumber(lastWord)) {
    std::size_t blank = text.find_last_of(' ');
    return text.substr(0, blank == std::string_view::npos ? 0 : blank);
  }
  std::size_t dash = text.find_last_of('-');
  if (dash == std::string_view::npos) return text;
  bool endsInZero = text.size() >= 2 && text.substr(text.size() - 2) == "-0";
  if (IsPositiveNumber(text.substr(dash + 1)) || endsInZero) return text.substr(0, dash);
  return text;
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

SurnameLine ParseSurnameLine(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding) {
  SurnameLine fields;
  text = text.substr(0, kWorkingCapacity);
  std::string padded;
  if (text.size() < 16) {
    padded.assign(text).append(16, ' ');
    text = padded;
  }

  // The fixed columns; the old code in columns 1-4 is not read.
  fields.earliestYear = text.substr(5, 4);
  fields.earliestMark = text.substr(9, 1);
  fields.latestYear = text.substr(10, 4);
  fields.latestMark = text.substr(14, 1);
  if (fields.earliestYear.str() == "    ") fields.earliestYear.clear();
  if (fields.latestYear.str() == "    ") fields.latestYear.clear();
  std::string_view rest = text.substr(15);

  if (options.stripSurnameNumbers) rest = StripSurnameNumber(rest);

  // Surnames up to the first "\" (or, without one, the first "/"); the places after it.
  std::size_t separator = rest.find('\\');
  if (separator == std::string_view::npos) separator = rest.find('/');
  fields.surnames = rest.substr(0, separator);
  rest.remove_prefix(separator == std::string_view::npos ? rest.size() : separator);
  if (!rest.empty() && rest[0] == '\\') {
    rest.remove_prefix(1);
    std::size_t slash = rest.find('/');
    fields.earliestPlace = rest.substr(0, slash);
    if (slash != std::string_view::npos) fields.latestPlace = rest.substr(slash + 1);
  } else if (!rest.empty() && rest[0] == '/') {
    fields.latestPlace = rest.substr(1);
  }

  std::string surnames(Trim(fields.surnames.str()));
  if (options.upperOnLoad) surnames = names::UpperCase(surnames, coding.caseTable);
  ReplaceSeparators(surnames);
  if (options.stripUnneeded) {
    for (char c : {'(', ')', '"', '?'}) RemoveEvery(surnames, c);
    if (options.spacesUnneeded) RemoveEvery(surnames, ' ');
  }
  fields.surnames = surnames;
  fields.soundex = names::SurnameSoundex(fields.surnames, coding);

  if (fields.earliestYear.empty() && !fields.latestYear.empty()) fields.earliestYear = fields.latestYear;
  if (fields.latestYear.empty() && !fields.earliestYear.empty()) fields.latestYear = fields.earliestYear;
  if (fields.earliestYear.empty()) fields.earliestYear = "    ";
  if (fields.latestYear.empty()) fields.latestYear = "    ";

  for (auto* mark : {&fields.earliestMark, &fields.latestMark}) {
    if (std::string_view(" .:*").find(mark->str()) == std::string_view::npos) *mark = " ";
  }

  for (auto* place : {&fields.earliestPlace, &fields.latestPlace}) {
    std::string value(Trim(place->str()));
    if (value.empty()) value = options.unknownPlace;
    ReplaceSeparators(value);
    *place = value;
  }
  return fields;
}

std::string RebuildSurnameLine(const SurnameLine& fields) {
  std::string line = fields.soundex.empty() ? std::string("    ") : fields.soundex.str();
  line += ' ';
  line += fields.earliestYear.str();
  line += fields.earliestMark.str();
  line += fields.latestYear.str();
  line += fields.latestMark.str();
  line += fields.surnames.str();
  if (!fields.earliestPlace.empty()) line += "\\" + fields.earliestPlace.str();
  if (!fields.latestPlace.empty()) line += "/" + fields.latestPlace.str();
  return line;
}

void NormaliseSurnameLine(TafelDocument& document, int slot, const NormaliseOptions& options,
                          const names::NameCoding& coding) {
  document.surnameLine = ParseSurnameLine(document.lines[slot], options, coding);
  document.lines[slot] = RebuildSurnameLine(document.surnameLine);
}

}  // namespace quillet::tafel
