#include "match/editlist.h"

#include <algorithm>
#include <cerrno>

#include "names/text.h"
#include "platform/files.h"
#include "platform/written_line.h"

namespace quillet::match {

namespace {

constexpr std::size_t kPlaceCapacity = PlaceField::capacity;

// Blanks off both ends, in place.
void TrimBlanks(std::string& text) {
  const auto last = text.find_last_not_of(' ');
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(' '));
}

bool HasWord(std::string_view text, std::string_view word) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start && text.substr(start, i - start) == word) return true;
  }
  return false;
}

// Deletes the entry's text where the first word equal to it begins, trims, and starts again
// from the first word, until no word equals it. Every round shortens the place, so it ends.
void DeleteWord(std::string& place, std::string_view word) {
  bool deleted = true;
  while (deleted && !place.empty()) {
    deleted = false;
    std::size_t i = 0;
    while (i < place.size()) {
      while (i < place.size() && place[i] == ' ') ++i;
      const std::size_t start = i;
      while (i < place.size() && place[i] != ' ') ++i;
      if (i > start && std::string_view(place).substr(start, i - start) == word) {
        place.erase(start, word.size());
        TrimBlanks(place);
        deleted = true;
        break;
      }
    }
  }
}

// One replacement round: OLD at its first occurrence becomes NEW, the place is cut to its
// capacity and trimmed. False when OLD does not occur.
bool ReplaceFirst(std::string& place, std::string_view oldText, std::string_view newText) {
  const auto at = place.find(oldText);
  if (at == std::string::npos) return false;
  place.replace(at, oldText.size(), newText);
  if (place.size() > kPlaceCapacity) place.resize(kPlaceCapacity);
  TrimBlanks(place);
  return true;
}

// True when the occurrence of OLD at position at lies inside an occurrence of NEW in the place
// (the CO of COUNTY for the entry CO=COUNTY).
bool InsideNewText(std::string_view place, std::size_t at, std::string_view oldText,
                   std::string_view newText) {
  for (std::size_t k = newText.find(oldText); k != std::string_view::npos;
       k = newText.find(oldText, k + 1)) {
    if (k <= at && place.substr(at - k, newText.size()) == newText) return true;
  }
  return false;
}

// The replacement of an entry whose repetition never ends: one pass from left to right over the
// place as the entry found it, each occurrence of OLD replaced once (the text put in is not
// searched again), occurrences that already stand inside a NEW left alone; then cut and trim.
std::string ReplaceInOnePass(std::string_view place, std::string_view oldText,
                             std::string_view newText) {
  std::string result;
  std::size_t i = 0;
  while (i < place.size()) {
    if (place.substr(i, oldText.size()) == oldText && !InsideNewText(place, i, oldText, newText)) {
      result += newText;
      i += oldText.size();
    } else {
      result += place[i++];
    }
  }
  if (result.size() > kPlaceCapacity) result.resize(kPlaceCapacity);
  TrimBlanks(result);
  return result;
}

// A replacement entry repeats "replace the first OLD, cut at 50, trim" until OLD no longer
// occurs. For some valid entries that never happens: CO=COUNTY finds the CO of the COUNTY it
// has just written, NORTH CAROLINA=NORTH CAROLINA USA finds OLD spanning the words it wrote,
// and growth past 50 characters ends in a place that each round rewrites into itself.
//
// The rule: a place has at most 50 characters, so a repetition that does not end must come
// back to a text it already had. The rounds run as written, and Brent's cycle search (one
// remembered text, renewed after 1, 2, 4, 8... rounds) notices such a return. Only a run that
// can never end is ever stopped, so every entry that ends by itself gives exactly the result of
// plain repetition. A run that was stopped gives the one-pass replacement of the place as the
// entry found it (see ReplaceInOnePass): CO=COUNTY turns BARNWELL CO SC into BARNWELL COUNTY SC
// and leaves BARNWELL COUNTY SC as it is, so preparing a place again changes nothing more.
void ApplyReplacement(std::string& place, std::string_view oldText, std::string_view newText) {
  if (oldText.empty()) return;  // an empty OLD is never found
  if (place.find(oldText) == std::string::npos) return;  // most entries meet most places so
  // Copies kept for the rare entry that would go on for ever; their room is kept between calls.
  thread_local std::string before;
  thread_local std::string remembered;
  before = place;
  remembered = place;
  std::size_t power = 1;
  std::size_t rounds = 0;
  while (!place.empty() && ReplaceFirst(place, oldText, newText)) {
    if (place == remembered) {
      place = ReplaceInOnePass(before, oldText, newText);
      return;
    }
    if (++rounds == power) {
      remembered = place;
      power *= 2;
      rounds = 0;
    }
  }
}

}  // namespace

Editlist EditlistFromLines(std::span<const std::string> lines) {
  Editlist list;
  int stored = 0;
  for (const auto& line : lines) {
    if (stored == kEditlistSlots) break;
    if (line.empty()) continue;
    list.entries[stored++] = line;
  }
  return list;
}

Editlist LoadEditlist(std::string_view dosName, bool* readAsUtf8) {
  platform::TextFileReader reader;
  const int error = reader.Open(dosName);
  if (error == ENOENT || error == ENOTDIR) return Editlist{};
  if (error != 0) throw platform::FatalFileError(std::string(dosName), error);
  const bool utf8 = reader.DetectUtf8();
  if (readAsUtf8 != nullptr) *readAsUtf8 = utf8;
  std::vector<std::string> lines;
  std::string line;
  int nonEmpty = 0;
  while (nonEmpty < kEditlistSlots && reader.ReadLine(line, EditlistEntry::capacity)) {
    if (!line.empty()) ++nonEmpty;
    lines.push_back(line);
  }
  reader.Close();
  return EditlistFromLines(lines);
}

std::string EditlistFileBytes(const Editlist& list) {
  std::string bytes;
  for (const auto& entry : list.entries) {
    if (entry.empty()) continue;
    platform::AppendWrittenLine(bytes, entry.str(), "Editlist");
  }
  return bytes;
}

void SaveEditlist(const Editlist& list, std::string_view dosName) {
  const auto outcome = platform::SaveFileSafely(dosName, EditlistFileBytes(list));
  if (!outcome.ok()) throw platform::FatalFileError(std::string(dosName), outcome.errorCode);
}

platform::SaveOutcome SaveEditlistWhenChanged(const Editlist& list, std::string_view dosName) {
  try {
    if (LoadEditlist(dosName).entries == list.entries) return {};
  } catch (const platform::FatalFileError&) {
    // A file that cannot be read is written over, if it can be.
  }
  return platform::SaveFileSafely(dosName, EditlistFileBytes(list));
}

bool IsValidEditlistEntry(std::string_view entry) {
  const auto equals = entry.find('=');
  if (equals == std::string_view::npos) return true;
  const auto oldText = entry.substr(0, equals);
  const auto newText = entry.substr(equals + 1);
  return oldText != newText && !HasWord(newText, oldText);
}

void SortEditlist(Editlist& list) {
  std::stable_sort(list.entries.begin(), list.entries.end(),
                   [](const EditlistEntry& a, const EditlistEntry& b) {
                     if (b.empty()) return !a.empty();
                     return !a.empty() && a.str() < b.str();
                   });
}

void UseEditlistForMatching(Editlist& list) { SortEditlist(list); }

std::vector<EditlistRule> EditlistRules(const Editlist& list) {
  std::vector<EditlistRule> rules;
  for (const EditlistEntry& slot : list.entries) {
    const std::string_view entry = slot.str();
    if (entry.empty()) continue;
    EditlistRule rule;
    const auto equals = entry.find('=');
    if (equals != std::string::npos && IsValidEditlistEntry(entry)) {
      rule.replacement = true;
      rule.oldText = entry.substr(0, equals);
      rule.newText = entry.substr(equals + 1);
    } else {
      rule.oldText = entry;  // invalid replacements too: the whole text, "=" included
    }
    rules.push_back(std::move(rule));
  }
  return rules;
}

void ApplyEditlist(PlaceField& place, std::span<const EditlistRule> rules) {
  if (place.empty() || rules.empty()) return;
  // The working text keeps its room from place to place.
  thread_local std::string text;
  text.assign(place.str());
  for (const auto& rule : rules) {
    if (text.empty()) break;
    if (rule.replacement) {
      ApplyReplacement(text, rule.oldText, rule.newText);
    } else {
      DeleteWord(text, rule.oldText);
    }
  }
  place = text;
}

void ApplyEditlist(PlaceField& place, const Editlist& list) {
  ApplyEditlist(place, EditlistRules(list));
}

}  // namespace quillet::match
