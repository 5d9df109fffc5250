#include "match/line_comparison.h"

#include <algorithm>

#include "match/matching_report.h"
#include "match/report_text.h"

namespace quillet::match {

namespace {

// Soundex digits run from 0 to 6: the codes made of them are numbered in a table small enough
// to stay in the processor's cache (about 70 KB), looked up once for each other line.
constexpr int kCodeNumbers = 26 * 7 * 7 * 7;

// The number of a soundex code (a capital and three digits 0-6), -1 for any other text.
[[gnu::always_inline]] inline int CodeNumber(std::string_view code) {
  if (code.size() != 4) return -1;
  const unsigned letter = static_cast<unsigned char>(code[0]) - 'A';
  const unsigned d1 = static_cast<unsigned char>(code[1]) - '0';
  const unsigned d2 = static_cast<unsigned char>(code[2]) - '0';
  const unsigned d3 = static_cast<unsigned char>(code[3]) - '0';
  if (letter > 25 || d1 > 6 || d2 > 6 || d3 > 6) return -1;
  return static_cast<int>(((letter * 7 + d1) * 7 + d2) * 7 + d3);
}

bool ComparePrepared(const MatchCriteria& criteria, const PlacePair& user, const PlacePair& other) {
  return criteria.completePlaceMatch ? CompletePlacesMatch(user, other, criteria.blankPlacesMatch)
                                     : PartialPlacesMatch(user, other, criteria.blankPlacesMatch);
}

// One preparation of a place field as PreparePlaces makes it; true when it changed the
// place. settled tells whether one more would change it no further. With Editlist rules it
// goes through the table of prepared texts the threads share, which knows that of each text
// (found out once, when the text is first prepared); without them a preparation is one pass
// over the text, cheaper than a look-up, and settled is left false unless the place is empty.
bool PrepareKnownPlace(const MatchEngine& engine, PlaceField& place, bool& settled) {
  settled = false;
  if (place.empty()) {  // stays empty
    settled = true;
    return false;
  }
  const std::string_view text = place;
  char before[PlaceField::capacity];
  std::copy(text.begin(), text.end(), before);
  const std::string_view original(before, text.size());
  const bool lookUp = !engine.rules.empty();
  if (lookUp && engine.preparedPlaces->Find(original, place, settled)) return std::string_view(place) != original;
  const auto prepare = [&](PlaceField& field) {
    PreparePlace(field, engine.rules, *engine.caseTable);
    if (engine.criteria.completePlaceMatch) RemoveBlanks(field);
  };
  prepare(place);
  if (lookUp) {
    PlaceField again = place;
    prepare(again);
    settled = std::string_view(again) == std::string_view(place);
    engine.preparedPlaces->Add(original, place, settled);
  }
  return std::string_view(place) != original;
}

// Both places; settled when one more preparation would change neither.
bool PrepareKnownPlaces(const MatchEngine& engine, PlacePair& places, bool& settled) {
  bool earliestSettled = false;
  bool latestSettled = false;
  const bool earliest = PrepareKnownPlace(engine, places.earliest, earliestSettled);
  const bool latest = PrepareKnownPlace(engine, places.latest, latestSettled);
  settled = earliestSettled && latestSettled;
  return earliest || latest;
}

// The years of the given user lines into the scratch's merged years, with room after them for
// the year filter to read past the last.
void GatherYears(const MatchEngine& engine, std::span<const int> lines, MatchScratch& scratch) {
  scratch.mergedFirstYears.resize(lines.size() + kYearPadding);
  scratch.mergedLastYears.resize(lines.size() + kYearPadding);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const YearRange& years = engine.userYears[static_cast<std::size_t>(lines[k])];
    scratch.mergedFirstYears[k] = years.first;
    scratch.mergedLastYears[k] = years.last;
  }
}

}  // namespace

bool PreparedPlaces::Find(std::string_view text, PlaceField& prepared, bool& settled) {
  Part& part = PartOf(text);
  std::lock_guard hold(part.lock);
  const auto known = part.texts.find(text);
  if (known == part.texts.end()) return false;
  prepared = known->second.text;
  settled = known->second.settled;
  return true;
}

void PreparedPlaces::Add(std::string_view text, std::string_view prepared, bool settled) {
  Part& part = PartOf(text);
  std::lock_guard hold(part.lock);
  if (part.texts.size() >= kLimit / kParts) part.texts.clear();
  part.texts.emplace(std::string(text), Prepared{std::string(prepared), settled});
}

void PreparePlaces(PlacePair& places, const MatchCriteria& criteria,
                   std::span<const EditlistRule> rules, const names::CaseTable& caseTable) {
  PreparePlace(places.earliest, rules, caseTable);
  PreparePlace(places.latest, rules, caseTable);
  // Blanks go last because the Editlist rules need them to tell words apart and to find an OLD
  // such as NORTH CAROLINA.
  if (criteria.completePlaceMatch) {
    RemoveBlanks(places.earliest);
    RemoveBlanks(places.latest);
  }
}

// Changes the caller's other places, so a second call goes on from the prepared text. The user's
// places must have been prepared under the same criteria.
bool PlacesMatch(const MatchCriteria& criteria, const PlacePair& userPrepared, PlacePair& other,
                 std::span<const EditlistRule> rules, const names::CaseTable& caseTable) {
  PreparePlaces(other, criteria, rules, caseTable);
  return ComparePrepared(criteria, userPrepared, other);
}

MatchEngine BuildMatchEngine(std::vector<std::string> userLines, const MatchCriteria& criteria,
                             const names::CaseTable& caseTable, const Editlist& editlist) {
  MatchEngine engine;
  engine.criteria = criteria;
  engine.caseTable = &caseTable;
  engine.preparationSettlesAtOnce = !criteria.useEditlist && !caseTable.loaded;
  if (criteria.useEditlist) engine.rules = EditlistRules(editlist);
  engine.userLines = std::move(userLines);
  const std::vector<std::string>& lines = engine.userLines;
  if (criteria.comparePlaces) {
    engine.userPlaces.resize(lines.size());
    if (!criteria.completePlaceMatch) engine.userPlaceWords.resize(lines.size());
  }
  // The lists by key first, then laid out one after another. A soundex key that is a code (as
  // nearly every one is) is counted by its number instead, and its list laid out in slot order
  // from the counts.
  using Lists = std::unordered_map<std::string, std::vector<int>, TextHash, std::equal_to<>>;
  Lists lists;
  std::vector<int> codeNumbers;             // of each line, -1 where its key is no code
  std::vector<std::uint32_t> codeLineCounts;  // of each code number
  if (criteria.matchBySoundex) {
    codeNumbers.resize(lines.size());
    codeLineCounts.assign(kCodeNumbers, 0);
  }
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    engine.userYears.push_back(UserYears(line));
    if (criteria.comparePlaces) {
      engine.userPlaces[i] = UserPlaces(line);
      bool settled = false;
      PrepareKnownPlaces(engine, engine.userPlaces[i], settled);
    }
    if (criteria.matchBySoundex) {
      const std::string_view key = std::string_view(line).substr(0, 4);
      const int number = CodeNumber(key);
      codeNumbers[static_cast<std::size_t>(i)] = number;
      if (number >= 0) {
        ++codeLineCounts[static_cast<std::size_t>(number)];
      } else {
        lists[std::string(key)].push_back(i);
      }
      continue;
    }
    const std::string surnames = UserSurnameText(line, caseTable);
    auto pieces = SurnamePieces(surnames);
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    for (const auto piece : pieces) lists[std::string(piece)].push_back(i);
  }
  // The words lie in the places: taken once the vector of places no longer moves.
  for (std::size_t i = 0; i < engine.userPlaceWords.size(); ++i) {
    WordsOfPlaces(engine.userPlaces[i], engine.userPlaceWords[i]);
  }
  if (criteria.matchBySoundex) {
    // The lists of codes, in the order of their numbers: each code's first slot, then every
    // line put in its place. A key that is a code is looked up only by its number.
    engine.bySoundexCode.assign(kCodeNumbers, {});
    std::vector<std::uint32_t> next(kCodeNumbers, 0);
    std::uint32_t start = 0;
    for (std::size_t number = 0; number < static_cast<std::size_t>(kCodeNumbers); ++number) {
      if (codeLineCounts[number] == 0) continue;
      engine.bySoundexCode[number] = MatchEngine::SlotRange{start, codeLineCounts[number]};
      next[number] = start;
      start += codeLineCounts[number];
    }
    engine.listSlots.resize(start);
    engine.listFirstYears.resize(start);
    engine.listLastYears.resize(start);
    for (std::size_t i = 0; i < codeNumbers.size(); ++i) {
      if (codeNumbers[i] < 0) continue;
      const std::uint32_t at = next[static_cast<std::size_t>(codeNumbers[i])]++;
      engine.listSlots[at] = static_cast<int>(i);
      engine.listFirstYears[at] = engine.userYears[i].first;
      engine.listLastYears[at] = engine.userYears[i].last;
    }
  }
  MatchEngine::Index& index = criteria.matchBySoundex ? engine.bySoundex : engine.byPiece;
  for (const auto& [key, list] : lists) {
    const MatchEngine::SlotRange range{static_cast<std::uint32_t>(engine.listSlots.size()),
                                       static_cast<std::uint32_t>(list.size())};
    for (const int i : list) {
      engine.listSlots.push_back(i);
      engine.listFirstYears.push_back(engine.userYears[static_cast<std::size_t>(i)].first);
      engine.listLastYears.push_back(engine.userYears[static_cast<std::size_t>(i)].last);
    }
    index.emplace(key, range);
  }
  engine.userMatchTextStart.push_back(0);
  for (const std::string& line : lines) {
    AppendMatchUserPart(engine.userMatchText, line);
    engine.userMatchTextStart.push_back(static_cast<std::uint32_t>(engine.userMatchText.size()));
  }
  engine.userMatchText.append(kMatchTextPadding, '\0');  // see kMatchTextPadding
  // Room for the year filter to read past the last list.
  engine.listFirstYears.resize(engine.listFirstYears.size() + kYearPadding);
  engine.listLastYears.resize(engine.listLastYears.size() + kYearPadding);
  return engine;
}

namespace {

// A list of the index, with its years beside it in scratch.
std::span<const int> ListOf(const MatchEngine& engine, MatchScratch& scratch, MatchEngine::SlotRange range) {
  scratch.candidates = engine.listSlots.data() + range.start;
  scratch.candidateFirstYears = engine.listFirstYears.data() + range.start;
  scratch.candidateLastYears = engine.listLastYears.data() + range.start;
  return std::span<const int>(scratch.candidates, range.count);
}

// The list of a key looked up by hashing (a soundex field that is no code, or a spelling piece).
[[gnu::noinline]] std::span<const int> FoundList(const MatchEngine& engine, MatchScratch& scratch,
                                                 const MatchEngine::Index& index, std::string_view key) {
  const auto found = index.find(key);
  return ListOf(engine, scratch, found == index.end() ? MatchEngine::SlotRange{} : found->second);
}

// The candidates of a run by spelling: the list of the one piece, or the merged lists of several.
[[gnu::noinline]] std::span<const int> SpellingCandidates(const MatchEngine& engine, MatchScratch& scratch,
                                                          const OtherLine& other) {
  std::vector<std::string_view>& pieces = scratch.pieces;
  SurnamePieces(other.fields.surnames.str(), pieces);
  if (pieces.size() == 1) return FoundList(engine, scratch, engine.byPiece, pieces.front());
  std::vector<int>& merged = scratch.merged;
  merged.clear();
  for (const auto piece : pieces) {
    if (const auto found = engine.byPiece.find(piece); found != engine.byPiece.end()) {
      const auto list = std::span<const int>(engine.listSlots).subspan(found->second.start, found->second.count);
      merged.insert(merged.end(), list.begin(), list.end());
    }
  }
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  GatherYears(engine, merged, scratch);
  scratch.candidates = merged.data();
  scratch.candidateFirstYears = scratch.mergedFirstYears.data();
  scratch.candidateLastYears = scratch.mergedLastYears.data();
  return merged;
}

}  // namespace

// The user lines that can pass the name criterion, in slot order: an index list itself, or the
// merged lists of several spelling pieces in `merged`; their years go beside them in scratch.
// A soundex code, the lookup of nearly every line of a run by codes, is found by its number
// here; the other lookups are calls of their own, so that this one stays short.
std::span<const int> NameCandidates(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other) {
  if (!engine.criteria.matchBySoundex) return SpellingCandidates(engine, scratch, other);
  const std::string_view code = other.fields.soundex.str();
  if (const int number = CodeNumber(code); number >= 0) {
    return ListOf(engine, scratch, engine.bySoundexCode[static_cast<std::size_t>(number)]);
  }
  return FoundList(engine, scratch, engine.bySoundex, code);
}

// Uses the engine's own scratch, so threads sharing an engine need the overload that takes a
// scratch of their own.
void CompareOtherLine(MatchEngine& engine, const OtherLine& other, MatchCounters& counters,
                      const MatchHandler& onMatch) {
  CompareOtherLine(engine, engine.scratch, other, counters, onMatch);
}

void CompareOtherLine(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                      MatchCounters& counters, const MatchHandler& onMatch) {
  const std::span<const int> candidates = NameCandidates(engine, scratch, other);
  for (const int i : MatchingCandidates(engine, scratch, other, candidates, counters)) onMatch(other, i);
}

namespace {

// MatchingCandidates, with the other line to complete (the same line) when its places may be
// pending.
std::span<const int> CandidatesMatching(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                                        OtherLine* completed, std::span<const int> candidates,
                                        MatchCounters& counters) {
  counters.comparisons += static_cast<std::int64_t>(engine.userLines.size());
  if (candidates.empty()) return {};

  const MatchCriteria& criteria = engine.criteria;
  const YearRange otherYears = OtherYearRange(other.fields.earliestYear.str(), other.fields.latestYear.str());
  // The other line's places as the pairs so far have left them. Once a preparation changes
  // nothing, every later one would change nothing either, so it is not repeated.
  PlacePair& otherPlaces = scratch.otherPlaces;
  bool otherPlacesTaken = false;
  bool otherPlacesSettled = false;
  PlaceWords& otherWords = scratch.otherWords;
  bool otherWordsReady = false;

  // The candidates that pass the year test, found several at a time over the years kept
  // beside the list (gathered here for a list that did not come from NameCandidates).
  std::size_t count = candidates.size();
  const std::uint32_t* passing = nullptr;
  if (criteria.compareYears) {
    const std::uint16_t* firstYears = scratch.candidateFirstYears;
    const std::uint16_t* lastYears = scratch.candidateLastYears;
    if (scratch.candidates != candidates.data() || firstYears == nullptr) {
      GatherYears(engine, candidates, scratch);
      firstYears = scratch.mergedFirstYears.data();
      lastYears = scratch.mergedLastYears.data();
    }
    if (scratch.passing.size() < count + kYearPadding) scratch.passing.resize(count + kYearPadding);
    count = YearFilterPadded(otherYears, firstYears, lastYears, count, scratch.passing.data());
    passing = scratch.passing.data();
  }

  // Every candidate that passes the years is written down and kept when its places match too,
  // without a branch on whether they do.
  std::vector<int>& matches = scratch.matches;
  if (matches.size() < count) matches.resize(count);
  std::size_t found = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const int i = candidates[passing != nullptr ? passing[k] : k];
    bool placesMatch = true;
    if (criteria.comparePlaces) {
      if (!otherPlacesTaken) {
        otherPlacesTaken = true;
        if (completed != nullptr) CompleteOtherLinePlaces(*completed);
        // Most places are prepared and split into words in one pass.
        if (engine.preparationSettlesAtOnce && !criteria.completePlaceMatch &&
            PrepareOtherPlaces(other.fields.earliestPlace, other.fields.latestPlace, otherPlaces, otherWords)) {
          otherPlacesSettled = true;
          otherWordsReady = true;
        } else {
          otherPlaces.earliest = other.fields.earliestPlace.str();
          otherPlaces.latest = other.fields.latestPlace.str();
        }
      }
      if (!otherPlacesSettled) {
        // The words are taken again whenever the places changed.
        bool changed = true;
        if (engine.preparationSettlesAtOnce) {
          PreparePlaces(otherPlaces, criteria, {}, *engine.caseTable);
          otherPlacesSettled = true;
        } else {
          bool settled = false;
          changed = PrepareKnownPlaces(engine, otherPlaces, settled);
          otherPlacesSettled = !changed || settled;
        }
        if (!criteria.completePlaceMatch && (changed || !otherWordsReady)) {
          WordsOfPlaces(otherPlaces, otherWords);
          otherWordsReady = true;
        }
      }
      placesMatch =
          criteria.completePlaceMatch
              ? CompletePlacesMatch(engine.userPlaces[i], otherPlaces, criteria.blankPlacesMatch)
              : PartialPlacesMatch(engine.userPlaces[i], engine.userPlaceWords[i], otherPlaces,
                                   otherWords, criteria.blankPlacesMatch);
    }
    matches[found] = i;
    found += placesMatch ? 1 : 0;
  }
  return std::span<const int>(matches.data(), found);
}

}  // namespace

std::span<const int> MatchingCandidates(const MatchEngine& engine, MatchScratch& scratch, OtherLine& other,
                                        std::span<const int> candidates, MatchCounters& counters) {
  return CandidatesMatching(engine, scratch, other, &other, candidates, counters);
}

std::span<const int> MatchingCandidates(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                                        std::span<const int> candidates, MatchCounters& counters) {
  return CandidatesMatching(engine, scratch, other, nullptr, candidates, counters);
}

}  // namespace quillet::match
