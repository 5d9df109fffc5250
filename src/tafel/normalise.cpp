#include "tafel/normalise.h"

#include <algorithm>

#include "names/text.h"

namespace quillet::tafel {

namespace {

constexpr std::size_t kWorkingCapacity = 255;

void RemoveEvery(std::string& text, char c) { text.erase(std::remove(text.begin(), text.end(), c), text.end()); }

void ReplaceSeparators(std::string& text) {
  std::replace(text.begin(), text.end(), '/', ' ');
  std::replace(text.begin(), text.end(), '\\', ' ');
}

std::string Trim(std::string_view text) { return names::StripChar('B', ' ', text); }

// Removes a trailing surname count: "SMITH 12", "SMITH (12)", "SMITH-12", "SMITH-0".
void StripSurnameNumber(std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  std::string lastWord;
  if (end != std::string::npos) {
    std::size_t start = text.find_last_of(' ', end);
    start = start == std::string::npos ? 0 : start + 1;
    lastWord = text.substr(start, end - start + 1);
  }
  RemoveEvery(lastWord, '(');
  RemoveEvery(lastWord, ')');
  if (IsPositiveNumber(lastWord)) {
    std::size_t blank = text.find_last_of(' ');
    text.erase(blank == std::string::npos ? 0 : blank);
    return;
  }
  std::size_t dash = text.find_last_of('-');
  if (dash == std::string::npos) return;
  bool endsInZero = text.size() >= 2 && text.compare(text.size() - 2, 2, "-0") == 0;
  if (IsPositiveNumber(std::string_view(text).substr(dash + 1)) || endsInZero) text.erase(dash);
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
  std::string line(text.substr(0, kWorkingCapacity));
  if (line.size() < 16) line.append(16, ' ');

  // The fixed columns; the old code in columns 1-4 is not read.
  fields.earliestYear = line.substr(5, 4);
  fields.earliestMark = line.substr(9, 1);
  fields.latestYear = line.substr(10, 4);
  fields.latestMark = line.substr(14, 1);
  if (fields.earliestYear.str() == "    ") fields.earliestYear.clear();
  if (fields.latestYear.str() == "    ") fields.latestYear.clear();
  line.erase(0, 15);

  if (options.stripSurnameNumbers) StripSurnameNumber(line);

  // Surnames up to the first "\" (or, without one, the first "/"); the places after it.
  std::size_t separator = line.find('\\');
  if (separator == std::string::npos) separator = line.find('/');
  std::string surnames = line.substr(0, separator);
  fields.surnames = surnames;
  line.erase(0, separator == std::string::npos ? line.size() : separator);
  if (!line.empty() && line[0] == '\\') {
    line.erase(0, 1);
    std::size_t slash = line.find('/');
    fields.earliestPlace = line.substr(0, slash);
    if (slash != std::string::npos) fields.latestPlace = line.substr(slash + 1);
  } else if (!line.empty() && line[0] == '/') {
    fields.latestPlace = line.substr(1);
  }

  surnames = Trim(fields.surnames);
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
    std::string value = Trim(*place);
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
