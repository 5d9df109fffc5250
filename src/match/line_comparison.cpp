/*
 * Finds, for another person's surname line, the user lines that pass the chosen criteria. An
 * engine is built once from all user lines: their years, prepared places and an index by soundex
 * code or by surname piece. Each other line is then looked up in that index, and the few
 * candidates go through the year check and the place check in slot order before the handler gets
 * them. The engine is only read meanwhile, apart from its locked table of prepared places; working
 * text lives in a scratch object that one comparison at a time may use.
 */
#include "match/line_comparison.h"

#include <algorithm>

namespace quillet::match {

namespace {

constexpr int kCodeNumbers = 26 * 1000;

// The number of a soundex code (a capital and three digits), -1 for any other text.
int CodeNumber(std::string_view code) {
  if (code.size() != 4) return -1;
  // Unsigned subtraction turns a character below "A" or "0" into a huge number, so the upper
  // bounds alone reject both sides. S530 gives 18 * 1000 + 530 = 18530; the largest, Z999, gives
  // 25999, the last index of the table.
  const unsigned letter = static_cast<unsigned char>(code[0]) - 'A';
  const unsigned d1 = static_cast<unsigned char>(code[1]) - '0';
  const unsigned d2 = static_cast<unsigned char>(code[2]) - '0';
  const unsigned d3 = static_cast<unsigned char>(code[3]) - '0';
  if (letter > 25 || d1 > 9 || d2 > 9 || d3 > 9) return -1;
  return static_cast<int>(letter * 1000 + d1 * 100 + d2 * 10 + d3);
}

bool ComparePrepared(const MatchCriteria& criteria, const PlacePair& user, const PlacePair& other) {
  return criteria.completePlaceMatch ? CompletePlacesMatch(user, other, criteria.blankPlacesMatch)
                                     : PartialPlacesMatch(user, other, criteria.blankPlacesMatch);
}

// One preparation of a place field as PreparePlaces makes it; true when it changed the
// place. With Editlist rules it goes through the table of prepared texts the threads share;
// without them a preparation is one pass over the text, cheaper than a look-up.
bool PrepareKnownPlace(const MatchEngine& engine, PlaceField& place) {
  if (place.empty()) return false;  // stays empty
  const std::string_view text = place;
  // The text is copied out first because both the look-up and the preparation overwrite the place
  // it lies in, while it is still needed as the key and to tell whether anything changed.
  char before[PlaceField::capacity];
  std::copy(text.begin(), text.end(), before);
  const std::string_view original(before, text.size());
  const bool lookUp = !engine.rules.empty();
  if (lookUp && engine.preparedPlaces->Find(original, place)) return std::string_view(place) != original;
  PreparePlace(place, engine.rules, *engine.caseTable);
  if (engine.criteria.completePlaceMatch) RemoveBlanks(place);
  // The key is the text alone, though the stored result also depends on the rules, the case table
  // and the blank removal. A table may therefore serve only engines that agree in all three.
  if (lookUp) engine.preparedPlaces->Add(original, place);
  return std::string_view(place) != original;
}

bool PrepareKnownPlaces(const MatchEngine& engine, PlacePair& places) {
  // Two separate statements, so that an earliest place that changed does not short-circuit the
  // preparation of the latest one.
  const bool earliest = PrepareKnownPlace(engine, places.earliest);
  const bool latest = PrepareKnownPlace(engine, places.latest);
  return earliest || latest;
}

}  // namespace

bool PreparedPlaces::Find(std::string_view text, PlaceField& prepared) {
  Part& part = PartOf(text);
  std::lock_guard hold(part.lock);
  const auto known = part.texts.find(text);
  if (known == part.texts.end()) return false;
  // Copied while the lock is held, since an Add from another thread may clear this part right
  // afterwards.
  prepared = known->second;
  return true;
}

void PreparedPlaces::Add(std::string_view text, std::string_view prepared) {
  Part& part = PartOf(text);
  std::lock_guard hold(part.lock);
  // A full part is emptied as a whole. That loses only time: a forgotten text is prepared again
  // and gives the same result.
  if (part.texts.size() >= kLimit / kParts) part.texts.clear();
  part.texts.emplace(std::string(text), std::string(prepared));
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

MatchEngine BuildMatchEngine(std::span<const std::string> userLines, const MatchCriteria& criteria,
                             const names::CaseTable& caseTable, const Editlist& editlist) {
  MatchEngine engine;
  engine.criteria = criteria;
  engine.caseTable = &caseTable;
  engine.preparationSettlesAtOnce = !criteria.useEditlist && !caseTable.loaded;
  // Only the first editlistCount entries become rules, so UseEditlistForMatching has to run on the
  // list beforehand; with a count of 0 no rule applies. The rules must also stand before the loop
  // below prepares the user's places.
  if (criteria.useEditlist) engine.rules = EditlistRules(editlist);
  engine.userLines.assign(userLines.begin(), userLines.end());
  if (criteria.comparePlaces) {
    engine.userPlaces.resize(userLines.size());
    if (!criteria.completePlaceMatch) engine.userPlaceWords.resize(userLines.size());
  }
  for (int i = 0; i < static_cast<int>(userLines.size()); ++i) {
    const std::string& line = userLines[i];
    engine.userYears.push_back(UserYears(line));
    if (criteria.comparePlaces) {
      engine.userPlaces[i] = UserPlaces(line);
      PrepareKnownPlaces(engine, engine.userPlaces[i]);
    }
    if (criteria.matchBySoundex) {
      engine.bySoundex[line.substr(0, 4)].push_back(i);
      continue;
    }
    const std::string surnames = UserSurnameText(line, caseTable);
    auto pieces = SurnamePieces(surnames);
    // Duplicates go so that a line with the surnames "SMITH,SMITH" enters the SMITH list once; a
    // list used directly as candidates would otherwise report that line twice.
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    for (const auto piece : pieces) engine.byPiece[std::string(piece)].push_back(i);
  }
  // The words lie in the places: taken once the vector of places no longer moves.
  for (std::size_t i = 0; i < engine.userPlaceWords.size(); ++i) {
    WordsOfPlaces(engine.userPlaces[i], engine.userPlaceWords[i]);
  }
  if (criteria.matchBySoundex) {
    engine.bySoundexCode.assign(kCodeNumbers, {});
    for (const auto& [key, list] : engine.bySoundex) {
      if (const int number = CodeNumber(key); number >= 0) {
        engine.bySoundexCode[static_cast<std::size_t>(number)] = {static_cast<std::uint32_t>(engine.codeSlots.size()),
                                                                  static_cast<std::uint32_t>(list.size())};
        engine.codeSlots.insert(engine.codeSlots.end(), list.begin(), list.end());
      }
    }
  }
  // The place words point into userPlaces of this very engine; in a copy they would still point
  // into the original's places.
  return engine;
}

// The user lines that can pass the name criterion, in slot order: an index list itself, or the
// merged lists of several spelling pieces in `merged`.
std::span<const int> NameCandidates(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other) {
  std::vector<int>& merged = scratch.merged;
  const auto listOf = [](const MatchEngine::Index& index, std::string_view key) -> const std::vector<int>* {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &found->second;
  };
  if (engine.criteria.matchBySoundex) {
    const std::string_view code = other.fields.soundex.str();
    if (const int number = CodeNumber(code); number >= 0) {
      const auto range = engine.bySoundexCode[static_cast<std::size_t>(number)];
      return std::span<const int>(engine.codeSlots).subspan(range.start, range.count);
    }
    // A code that is not a capital and three digits has no table entry, but user lines may begin
    // with the same four characters, so the full index is asked.
    const auto* list = listOf(engine.bySoundex, code);
    return list ? std::span<const int>(*list) : std::span<const int>();
  }
  std::vector<std::string_view>& pieces = scratch.pieces;
  SurnamePieces(other.fields.surnames.str(), pieces);
  if (pieces.size() == 1) {
    const auto* list = listOf(engine.byPiece, pieces.front());
    return list ? std::span<const int>(*list) : std::span<const int>();
  }
  merged.clear();
  for (const auto piece : pieces) {
    if (const auto* list = listOf(engine.byPiece, piece)) merged.insert(merged.end(), list->begin(), list->end());
  }
  // A line sharing two pieces stands in two lists: {0, 2} and {0, 5} become 0, 2, 5. Slot order
  // matters beyond the output, because the other line's places can change from one candidate to
  // the next.
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  return merged;
}

// Uses the engine's own scratch, so threads sharing an engine need the overload that takes a
// scratch of their own.
void CompareOtherLine(MatchEngine& engine, const OtherLine& other, MatchCounters& counters,
                      const MatchHandler& onMatch) {
  CompareOtherLine(engine, engine.scratch, other, counters, onMatch);
}

void CompareOtherLine(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                      MatchCounters& counters, const MatchHandler& onMatch) {
  CompareCandidates(engine, scratch, other, NameCandidates(engine, scratch, other), counters, onMatch);
}

void CompareCandidates(const MatchEngine& engine, MatchScratch& scratch, const OtherLine& other,
                       std::span<const int> candidates, MatchCounters& counters, const MatchHandler& onMatch) {
  // Counts every user line as compared, including those the index ruled out, hence before the
  // early return.
  counters.comparisons += static_cast<std::int64_t>(engine.userLines.size());
  if (candidates.empty()) return;

  const MatchCriteria& criteria = engine.criteria;
  const YearRange otherYears = OtherYearRange(other.fields.earliestYear.str(), other.fields.latestYear.str());
  // The other line's places as the pairs so far have left them. Once a preparation changes
  // nothing, every later one would change nothing either, so it is not repeated.
  PlacePair& otherPlaces = scratch.otherPlaces;
  bool otherPlacesTaken = false;
  bool otherPlacesSettled = false;
  PlaceWords& otherWords = scratch.otherWords;
  bool otherWordsReady = false;

  for (const int i : candidates) {
    // A line failing on years leaves the other places untouched. Checking places first would
    // prepare them more often and could change the text later candidates meet.
    if (criteria.compareYears && !YearsMatch(otherYears, engine.userYears[i])) continue;
    if (criteria.comparePlaces) {
      if (!otherPlacesTaken) {
        otherPlaces.earliest = other.fields.earliestPlace.str();
        otherPlaces.latest = other.fields.latestPlace.str();
        otherPlacesTaken = true;
      }
      if (!otherPlacesSettled) {
        if (engine.preparationSettlesAtOnce) {
          PreparePlaces(otherPlaces, criteria, {}, *engine.caseTable);
          otherPlacesSettled = true;
        } else {
          // Rules can act again on their own result: with A=X and B=A, applied in that order, the
          // place B is A for the first candidate and X for the second. The third preparation
          // changes nothing and settles it.
          otherPlacesSettled = !PrepareKnownPlaces(engine, otherPlaces);
        }
        // The words point into the place text, so they are split again after each preparation that
        // may have rewritten it, and once when the very first one changed nothing.
        if (!criteria.completePlaceMatch && (!otherPlacesSettled || !otherWordsReady)) {
          WordsOfPlaces(otherPlaces, otherWords);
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
