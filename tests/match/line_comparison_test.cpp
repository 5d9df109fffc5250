#include "match/line_comparison.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "names/soundex.h"
#include "names/text.h"
#include "reference_comparison.h"

namespace quillet::match {
namespace {

const names::NameCoding kCoding;

// Small vocabularies, so that names, years and places collide often.
const char* const kSurnames[] = {"SMITH", "SMYTHE", "JONES", "HUTSON", "SMITH, JONES", "JONES,SMITH",
                                 "Smith", "HUDSON", "SMITH,,HUTSON", ",SMITH", "SMITHE"};
const char* const kYears[] = {"    ", "1850", "1860", "1900", "1800", "0000", "-5  "};
const char* const kPlaces[] = {"",          "Barnwell Co., SC", "Barnwell County, SC", "Bamberg Co., SC",
                               "SC",        "WESTON",           "St. Louis (City)",    "unknown",
                               "Wake Co NC", "\"Salem?\"",       "CO CO CO"};

template <typename T, std::size_t N>
const T& Pick(std::mt19937& random, const T (&items)[N]) {
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

std::string RandomUserLine(std::mt19937& random) {
  const std::string surnames = Pick(random, kSurnames);
  std::string line = names::SurnameSoundex(surnames, kCoding);
  if (line.empty()) line = "    ";
  line += std::string(" ") + Pick(random, kYears) + "*" + Pick(random, kYears) + " " + surnames;
  const std::string earliest = Pick(random, kPlaces);
  const std::string latest = Pick(random, kPlaces);
  switch (random() % 4) {
    case 0: break;
    case 1: line += "\\" + earliest; break;
    case 2: line += "/" + latest; break;
    default: line += "\\" + earliest + "/" + latest;
  }
  return line;
}

OtherLine RandomOtherLine(std::mt19937& random) {
  OtherLine other;
  const char* const surnames = Pick(random, kSurnames);
  other.fields.surnames = surnames;
  other.fields.soundex = names::SurnameSoundex(other.fields.surnames, kCoding);
  other.fields.earliestYear = names::StripChar('B', ' ', Pick(random, kYears));
  other.fields.latestYear = names::StripChar('B', ' ', Pick(random, kYears));
  other.fields.earliestPlace = Pick(random, kPlaces);
  other.fields.latestPlace = Pick(random, kPlaces);
  other.asRead = surnames;
  return other;
}

struct Found {
  MatchCounters counters;
  std::vector<int> matches;
};

TEST(IndexedComparison, GivesThePairByPairResultsOnRandomLines) {
  std::mt19937 random(20261220);
  std::vector<std::string> userLines;
  for (int i = 0; i < 60; ++i) userLines.push_back(RandomUserLine(random));
  userLines.push_back("");  // an empty slot among the surname lines
  userLines.push_back("S530");

  Editlist list = EditlistFromLines(std::vector<std::string>{"CO", "COUNTY", "CO=COUNTY", "ST=SAINT",
                                                             "SC=SOUTH CAROLINA", "UNKNOWN"});
  UseEditlistForMatching(list);

  int totalMatches = 0;
  for (int mask = 0; mask < 64; ++mask) {
    MatchCriteria criteria;
    criteria.matchBySoundex = mask & 1;
    criteria.compareYears = mask & 2;
    criteria.comparePlaces = mask & 4;
    criteria.completePlaceMatch = mask & 8;
    criteria.useEditlist = mask & 16;
    criteria.blankPlacesMatch = mask & 32;
    MatchEngine engine = BuildMatchEngine(userLines, criteria, kCoding.caseTable, list);
    const auto rules = criteria.useEditlist ? EditlistRules(list) : std::vector<EditlistRule>{};
    Found indexed, reference;
    for (int n = 0; n < 40; ++n) {
      const OtherLine other = RandomOtherLine(random);
      CompareOtherLine(engine, other, indexed.counters,
                       [&](const OtherLine&, int i) { indexed.matches.push_back(i); });
      CompareOtherLinePairByPair(userLines, criteria, rules, kCoding.caseTable, other,
                                 reference.counters,
                                 [&](const OtherLine&, int i) { reference.matches.push_back(i); });
      indexed.matches.push_back(-1);  // line boundary
      reference.matches.push_back(-1);
    }
    EXPECT_EQ(indexed.matches, reference.matches) << "criteria " << mask;
    EXPECT_EQ(indexed.counters.comparisons, reference.counters.comparisons);
    totalMatches += static_cast<int>(indexed.matches.size()) - 40;
  }
  EXPECT_GT(totalMatches, 500);  // the random lines do meet the criteria
}

// The other line's places are prepared again for every pair that reaches the place test, each
// time from the previous result: with an Editlist whose second preparation differs from the
// first, a comparison that prepares them once too often or too rarely finds other matches.
TEST(IndexedComparison, PreparesTheOtherPlacesAsOftenAsTheDefinition) {
  const std::vector<std::string> userLines = {
      "J520 1850 1850 JONES\\DDDD",  // fails the name
      "S530 1700 1700 SMITH\\DDDD",  // fails the years
      "S530 1850 1850 SMITH\\DDDD",  // first preparation: BBBB becomes ACACACAC
      "S530 1850 1850 SMITH\\DDDD",  // second: DDDD
  };
  Editlist list = EditlistFromLines(std::vector<std::string>{"B=AC", "AC=D"});
  UseEditlistForMatching(list);  // AC=D comes first, so it sees the AC only the next time
  for (const bool complete : {false, true}) {
    MatchCriteria criteria;
    criteria.matchBySoundex = true;
    criteria.compareYears = true;
    criteria.comparePlaces = true;
    criteria.completePlaceMatch = complete;
    criteria.useEditlist = true;
    OtherLine other;
    other.fields.soundex = "S530";
    other.fields.surnames = "SMITH";
    other.fields.earliestYear = other.fields.latestYear = "1850";
    other.fields.earliestPlace = "BBBB";
    MatchEngine engine = BuildMatchEngine(userLines, criteria, kCoding.caseTable, list);
    std::vector<int> found;
    MatchCounters counters;
    CompareOtherLine(engine, other, counters, [&](const OtherLine&, int i) { found.push_back(i); });
    EXPECT_EQ(found, (std::vector<int>{3}));
    EXPECT_EQ(counters.comparisons, 4);
  }
}

// The complete comparison takes the blanks out of the very fields it prepared, so the next
// preparation starts without them: A B becomes AB, which AB=Z then turns into Z.
TEST(IndexedComparison, CompleteComparisonRemovesBlanksFromThePreparedFields) {
  const std::vector<std::string> userLines = {"S530 1850 1850 SMITH\\Q", "S530 1850 1850 SMITH\\Z"};
  Editlist list = EditlistFromLines(std::vector<std::string>{"AB=Z"});
  UseEditlistForMatching(list);
  MatchCriteria criteria;
  criteria.matchBySoundex = criteria.comparePlaces = criteria.completePlaceMatch = true;
  criteria.useEditlist = true;
  OtherLine other;
  other.fields.soundex = "S530";
  other.fields.earliestPlace = "A B";
  MatchEngine engine = BuildMatchEngine(userLines, criteria, kCoding.caseTable, list);
  std::vector<int> found;
  MatchCounters counters;
  CompareOtherLine(engine, other, counters, [&](const OtherLine&, int i) { found.push_back(i); });
  EXPECT_EQ(found, (std::vector<int>{1}));
}

}  // namespace
}  // namespace quillet::match
