#pragma once

// The comparison exactly as defined, pair by pair: every user line in slot order, the name
// criterion, then the years, then the places, the user's places prepared afresh from the line
// and the other line's places prepared again, in place, for every pair that reaches them. The
// indexed comparison must give the same matches in the same order and the same counters.

#include <span>
#include <string>

#include "match/line_comparison.h"

namespace quillet::match {

inline void CompareOtherLinePairByPair(std::span<const std::string> userLines,
                                       const MatchCriteria& criteria,
                                       std::span<const EditlistRule> rules,
                                       const names::CaseTable& caseTable, const OtherLine& other,
                                       MatchCounters& counters, const MatchHandler& onMatch) {
  PlacePair otherPlaces{other.fields.earliestPlace, other.fields.latestPlace};
  for (int i = 0; i < static_cast<int>(userLines.size()); ++i) {
    ++counters.comparisons;
    const std::string& user = userLines[static_cast<std::size_t>(i)];
    bool match = criteria.matchBySoundex ? SoundexMatches(user, other.fields.soundex.str())
                                         : SpellingMatches(user, other.fields.surnames.str(), caseTable);
    if (match && criteria.compareYears) {
      match = YearsMatch(OtherYearRange(other.fields.earliestYear.str(), other.fields.latestYear.str()), UserYears(user));
    }
    if (match && criteria.comparePlaces) {
      PlacePair mine = UserPlaces(user);
      PreparePlaces(mine, criteria, rules, caseTable);
      match = PlacesMatch(criteria, mine, otherPlaces, rules, caseTable);
    }
    if (match) onMatch(other, i);
  }
}

}  // namespace quillet::match
