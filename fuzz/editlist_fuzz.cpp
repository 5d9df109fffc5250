// EDITLIST.TXT read from any bytes, and every entry applied to places.
//
// Input: the bytes of EDITLIST.TXT, whose text a Ctrl-Z ends; the bytes after the first Ctrl-Z
// are places, one a line (the first 8). Entries also meet places made for them (an entry's OLD
// text, or its word between two others), so that they do their work.
//
// What must hold: the list holds the first 60 non-empty lines of the text, each cut to 40
// characters and free of CR, LF and Ctrl-Z (a text in UTF-8 converted to CP437 line by line),
// and written out and read again it is the same list (unless its CP437 happens to read as UTF-8);
// sorting for a run puts the entries in the order of the pass-by-pass exchange sort; and
// applying the list to a place ends, and a prepared place has no blanks at either end, and,
// whenever applying each entry over and over as written ends by itself, gives exactly what
// that gives (the list in file order and sorted, with and without the place preparation).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "match/criteria.h"
#include "match/editlist.h"
#include "names/case_table.h"
#include "platform/text_encoding.h"

namespace {

using namespace quillet;
using fuzz::Check;

constexpr std::size_t kPlaceCapacity = match::PlaceField::capacity;
constexpr int kRoundsTried = 4000;  // a repetition still going after these is taken as endless

// The lines of a text file as a reader splits them: at CR LF, a lone CR or a lone LF; a Ctrl-Z
// ends the text.
std::vector<std::string> TextLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

void Trim(std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

bool IsValid(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return true;
  const std::string_view oldText = entry.substr(0, equals);
  const std::string_view newText = entry.substr(equals + 1);
  const std::vector<std::string> words = Words(newText);
  return oldText != newText && std::find(words.begin(), words.end(), oldText) == words.end();
}

// One entry applied as written: nothing when its repetition does not end.
std::optional<std::string> ApplyEntry(std::string place, std::string_view entry) {
  const std::size_t equals = entry.find('=');
  if (equals != std::string_view::npos && IsValid(entry)) {
    const std::string_view oldText = entry.substr(0, equals);
    const std::string_view newText = entry.substr(equals + 1);
    if (oldText.empty()) return place;
    std::set<std::string> seen;
    for (int round = 0; !place.empty(); ++round) {
      const std::size_t at = place.find(oldText);
      if (at == std::string::npos) return place;
      place.replace(at, oldText.size(), newText);
      if (place.size() > kPlaceCapacity) place.resize(kPlaceCapacity);
      Trim(place);
      if (round == kRoundsTried || !seen.insert(place).second) return std::nullopt;
    }
    return place;
  }
  for (;;) {
    if (place.empty()) return place;
    bool deleted = false;
    std::size_t i = 0;
    while (i < place.size() && !deleted) {
      while (i < place.size() && place[i] == ' ') ++i;
      const std::size_t start = i;
      while (i < place.size() && place[i] != ' ') ++i;
      if (i > start && std::string_view(place).substr(start, i - start) == entry) {
        place.erase(start, entry.size());
        Trim(place);
        deleted = true;
      }
    }
    if (!deleted) return place;
  }
}

// The list applied entry by entry; nothing when an entry goes on for ever.
std::optional<std::string> ApplyList(std::string place, const match::Editlist& list) {
  for (int slot = 0; slot < match::kEditlistSlots && !place.empty(); ++slot) {
    const std::string_view entry = list.entries[slot].str();
    if (entry.empty()) continue;
    const std::optional<std::string> result = ApplyEntry(place, entry);
    if (!result) return std::nullopt;
    place = *result;
  }
  return place;
}

// Upper case, ".", "?" and quotation marks out, ",", "(" and ")" made blanks, trimmed.
std::string Prepared(std::string_view place) {
  std::string text;
  for (char c : place.substr(0, kPlaceCapacity)) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '.' || c == '?' || c == '"') continue;
    if (c == ',' || c == '(' || c == ')') c = ' ';
    text += c;
  }
  Trim(text);
  return text;
}

// Passes over the list exchanging neighbours until a pass exchanges nothing.
match::Editlist ExchangeSorted(match::Editlist list) {
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (int p = 0; p + 1 < match::kEditlistSlots; ++p) {
      auto& a = list.entries[p];
      auto& b = list.entries[p + 1];
      if (!b.empty() && (a.empty() || a.str() > b.str())) {
        std::swap(a, b);
        exchanged = true;
      }
    }
  }
  return list;
}

// The list applied to a place as its entries are written; with prepare, after the place
// preparation too.
void CheckList(const match::Editlist& list, std::span<const match::EditlistRule> rules, std::string_view place,
               bool prepare) {
  match::PlaceField applied = place;
  match::ApplyEditlist(applied, rules);
  const std::optional<std::string> expected = ApplyList(std::string(match::PlaceField(place).str()), list);
  if (expected) {
    Check(applied.str() == *expected, "the Editlist changes a place otherwise than its entries do",
          std::string(place) + " -> " + std::string(applied.str()) + " | entry by entry: " + *expected);
  }
  if (!prepare) return;
  match::PlaceField prepared = place;
  match::PreparePlace(prepared, rules, names::CaseTable{});
  Check(prepared.empty() || (prepared.str().front() != ' ' && prepared.str().back() != ' '),
        "a prepared place with blanks at its ends", prepared.str());
  const std::optional<std::string> expectedPrepared = ApplyList(Prepared(place), list);
  if (expectedPrepared) {
    Check(prepared.str() == *expectedPrepared, "a prepared place differs from its preparation and the entries",
          std::string(place) + " -> " + std::string(prepared.str()) + " | expected: " + *expectedPrepared);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile("EDITLIST.TXT", bytes);
  match::Editlist list = match::LoadEditlist(fuzz::PathOf("EDITLIST.TXT"));

  // The first 60 non-empty lines, cut to 40. A text in UTF-8 is read line by line into CP437,
  // up to 16 bytes kept for each character of a line.
  const bool utf8 = platform::LooksLikeUtf8(bytes.substr(0, bytes.find('\x1a')));
  std::vector<std::string> expected;
  for (std::string line : TextLines(bytes)) {
    if (utf8) line = platform::Utf8ToCp437Nearest(line.substr(0, 16 * match::EditlistEntry::capacity));
    if (!line.empty() && expected.size() < match::kEditlistSlots) expected.push_back(line.substr(0, match::EditlistEntry::capacity));
  }
  for (int slot = 0; slot < match::kEditlistSlots; ++slot) {
    const std::string_view entry = list.entries[slot].str();
    const std::string_view wanted = static_cast<std::size_t>(slot) < expected.size() ? expected[slot] : std::string_view();
    Check(entry == wanted, "an Editlist slot does not hold its line", std::string(entry) + " | line: " + std::string(wanted));
    Check(entry.find_first_of("\r\n\x1a") == std::string_view::npos, "an Editlist entry holds a CR, a LF or a Ctrl-Z", entry);
    Check(match::IsValidEditlistEntry(entry) == IsValid(entry), "an Editlist entry judged wrongly valid or invalid", entry);
  }

  // Written as the end of a run writes the Editlist file, and read again.
  const std::string written = match::EditlistFileBytes(list);
  fuzz::WrittenLines(written, "the Editlist file");
  fuzz::WriteFile("SAVED.TXT", written);
  const match::Editlist reread = match::LoadEditlist(fuzz::PathOf("SAVED.TXT"));
  Check(platform::LooksLikeUtf8(written) || reread.entries == list.entries, "an Editlist written and read again changes");

  match::Editlist sorted = list;
  match::UseEditlistForMatching(sorted);
  Check(sorted.entries == ExchangeSorted(list).entries, "the Editlist sorts into another order");
  Check(match::EditlistRules(sorted).size() == expected.size(), "a run applies another number of entries");
  const match::Editlist& inFileOrder = list;

  // The places: those of the input, and one for each entry.
  std::vector<std::string> places;
  const std::size_t end = bytes.find('\x1a');
  if (end != std::string_view::npos) {
    std::string_view rest = bytes.substr(end + 1);
    while (!rest.empty() && places.size() < 8) {
      const std::size_t newline = rest.find('\n');
      places.emplace_back(rest.substr(0, newline));
      rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    }
  }
  // At most 16 of them, spread over the list, so that long lists stay quick to try.
  const std::size_t stride = expected.size() / 16 + 1;
  for (std::size_t i = 0; i < expected.size(); i += stride) {
    const std::string& entry = expected[i];
    const std::size_t equals = entry.find('=');
    places.push_back(equals != std::string::npos && IsValid(entry) ? entry.substr(0, equals) : "AT " + entry + " END");
  }
  const std::vector<match::EditlistRule> sortedRules = match::EditlistRules(sorted);
  const std::vector<match::EditlistRule> fileOrderRules = match::EditlistRules(inFileOrder);
  for (const std::string& place : places) {
    CheckList(sorted, sortedRules, place, true);
    CheckList(inFileOrder, fileOrderRules, place, false);
  }
  if (!places.empty()) {
    match::PlaceField fromRules = places.front();
    match::PlaceField fromSlots = places.front();
    match::ApplyEditlist(fromRules, sortedRules);
    match::ApplyEditlist(fromSlots, sorted);
    Check(fromSlots == fromRules, "the Editlist applied from its slots and from its rules differs", places.front());
  }
  return 0;
}
