#include "match/line_comparison.h"

#include <algorithm>

namespace quillet::match {

namespace {

bool SamePlaces(const PlacePair& a, const PlacePair& b) {
  return a.earliest == b.earliest && a.latest == b.latest;
}

bool ComparePrepared(const MatchCriteria& criteria, const PlacePair& user, const PlacePair& other) {
  return criteria.completePlaceMatch ? CompletePlacesMatch(user, other, criteria.blankPlacesMatch)
                                     : PartialPlacesMatch(user, other, criteria.blankPlacesMatch);
}

// The user lines that can pass the name criterion, in slot order: an index list itself, or the
// merged lists of several spelling pieces in `merged`.
std::span<const int> NameCandidates(const MatchEngine& engine, const OtherLine& other,
                                    std::vector<int>& merged) {
  const auto listOf = [](const MatchEngine::Index& index, std::string_view key) -> const std::vector<int>* {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &found->second;
  };
  if (engine.criteria.matchBySoundex) {
    const auto* list = listOf(engine.bySoundex, other.fields.soundex.str());
    return list ? std::span<const int>(*list) : std::span<const int>();
  }
  const auto pieces = SurnamePieces(other.fields.surnames.str());
  if (pieces.size() == 1) {
    const auto* list = listOf(engine.byPiece, pieces.front());
    return list ? std::span<const int>(*list) : std::span<const int>();
  }
  merged.clear();
  for (const auto piece : pieces) {
    if (const auto* list = listOf(engine.byPiece, piece)) merged.insert(merged.end(), list->begin(), list->end());
  }
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  return merged;
}

// One preparation of a place field as PreparePlaces makes it, through the engine's table.
void PrepareKnownPlace(MatchEngine& engine, PlaceField& place) {
  if (place.empty()) return;  // stays empty
  if (const auto known = engine.preparedPlaces.find(std::string_view(place.str()));
      known != engine.preparedPlaces.end()) {
    place = known->second;
    return;
  }
  std::string text = place.str();
  PreparePlace(place, engine.rules, *engine.caseTable);
  if (engine.criteria.completePlaceMatch) RemoveBlanks(place);
  if (engine.preparedPlaces.size() >= MatchEngine::kPreparedPlaceLimit) engine.preparedPlaces.clear();
  engine.preparedPlaces.emplace(std::move(text), place.str());
}

void PrepareKnownPlaces(MatchEngine& engine, PlacePair& places) {
  PrepareKnownPlace(engine, places.earliest);
  PrepareKnownPlace(engine, places.latest);
}

}  // namespace

void PreparePlaces(PlacePair& places, const MatchCriteria& criteria,
                   std::span<const EditlistRule> rules, const names::CaseTable& caseTable) {
  PreparePlace(places.earliest, rules, caseTable);
  PreparePlace(places.latest, rules, caseTable);
  if (criteria.completePlaceMatch) {
    RemoveBlanks(places.earliest);
    RemoveBlanks(places.latest);
  }
}

bool PlacesMatch(const MatchCriteria& criteria, const PlacePair& userPrepared, PlacePair& other,
                 std::span<const EditlistRule> rules, const names::CaseTable& caseTable) {
  PreparePlaces(other, criteria, rules, caseTable);
  return ComparePrepared(criteria, userPrepared, other);
}

MatchEngine BuildMatchEngine(std::span<const std::string> userLines, const MatchCriteria& criteria,
                             const names::CaseTable& caseTable, const Editlist& editlist) {
  MatchEngine engine;
  engine.criteria = criteria;
  engine.caseTable = &caseTable;
  if (criteria.useEditlist) engine.rules = EditlistRules(editlist);
  engine.userLines.assign(userLines.begin(), userLines.end());
  engine.userPlaces.resize(userLines.size());
  engine.userPlaceWords.resize(userLines.size());
  engine.userPlacesReady.assign(userLines.size(), 0);
  for (int i = 0; i < static_cast<int>(userLines.size()); ++i) {
    const std::string& line = userLines[i];
    engine.userYears.push_back(UserYears(line));
    if (criteria.matchBySoundex) {
      engine.bySoundex[line.substr(0, 4)].push_back(i);
      continue;
    }
    const std::string surnames = UserSurnameText(line, caseTable);
    auto pieces = SurnamePieces(surnames);
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    for (const auto piece : pieces) engine.byPiece[std::string(piece)].push_back(i);
  }
  return engine;
}

void CompareOtherLine(MatchEngine& engine, const OtherLine& other, MatchCounters& counters,
                      const MatchHandler& onMatch) {
  counters.comparisons += static_cast<std::int64_t>(engine.userLines.size());
  thread_local std::vector<int> merged;
  const std::span<const int> candidates = NameCandidates(engine, other, merged);
  if (candidates.empty()) return;

  const MatchCriteria& criteria = engine.criteria;
  const YearRange otherYears = OtherYearRange(other.fields.earliestYear.str(), other.fields.latestYear.str());
  // The other line's places as the pairs so far have left them. Once a preparation changes
  // nothing, every later one would change nothing either, so it is not repeated.
  PlacePair otherPlaces{other.fields.earliestPlace, other.fields.latestPlace};
  bool otherPlacesSettled = false;
  PlaceWords otherWords;
  bool otherWordsReady = false;

  for (const int i : candidates) {
    if (criteria.compareYears && !YearsMatch(otherYears, engine.userYears[i])) continue;
    if (criteria.comparePlaces) {
      if (!engine.userPlacesReady[i]) {
        engine.userPlaces[i] = UserPlaces(engine.userLines[i]);
        PrepareKnownPlaces(engine, engine.userPlaces[i]);
        if (!criteria.completePlaceMatch) engine.userPlaceWords[i] = WordsOfPlaces(engine.userPlaces[i]);
        engine.userPlacesReady[i] = 1;
      }
      if (!otherPlacesSettled) {
        const PlacePair before = otherPlaces;
        PrepareKnownPlaces(engine, otherPlaces);
        otherPlacesSettled = SamePlaces(before, otherPlaces);
        if (!criteria.completePlaceMatch && (!otherPlacesSettled || !otherWordsReady)) {
          otherWords = WordsOfPlaces(otherPlaces);
          otherWordsReady = true;
        }
      }
      const bool placesMatch =
          criteria.completePlaceMatch
              ? CompletePlacesMatch(engine.userPlaces[i], otherPlaces, criteria.blankPlacesMatch)
              : PartialPlacesMatch(engine.userPlaces[i], engine.userPlaceWords[i], otherPlaces,
                                   otherWords, criteria.blankPlacesMatch);
      if (!placesMatch) continue;
    }
    onMatch(other, i);
  }
}

}  // namespace quillet::match
