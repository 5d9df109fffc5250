#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/matching_report.h"
#include "tafel/setup_options.h"

namespace quillet::match {
namespace {

const names::NameCoding kCoding;

// The options of a new configuration (surnames cleaned of blanks and marks), or every
// cleaning option off.
tafel::SetupOptions Options(bool cleaning) {
  if (cleaning) return tafel::DefaultSetupOptions();
  tafel::SetupOptions options;
  return options;
}

TEST(OtherLineProcessing, GivesTheNormalFormOfImport) {
  const struct {
    bool cleaning;
    const char* asRead;
    const char* processed;  // "" when the line is not compared
  } cases[] = {
      {true, "H352 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC",
       "H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC"},
      // Surnames always in capitals, empty places stay empty (no unknown place is put in).
      {false, "X000 1850 1860 smith", "S530 1850 1860 SMITH"},
      {true, "     1850      Smythe (12)", "S530 1850 1850 SMYTHE"},
      {true, "S530 1850 1860 (12)", ""},        // the number goes, no surname is left
      {false, "S530 1850 1860 (12)", "     1850 1860 (12)"},  // no letter: no code, compared
      {true, "S530 1850 1860 ", ""},
      {true, "S530 1850 1860", ""},
      {true, "S530 1850 1860 ,SMITH", "     1850 1860 ,SMITH"},  // no code, still compared
      {true, "S530 1850x1860?VAN DYKE/\"Salem\"", "V532 1850 1860 VANDYKE/\"Salem\""},
      // Characters above 127 become plain letters or "*" before anything else.
      {true, "S530 1850 1860 M\x9A" "LLER\\K\x94ln", "M460 1850 1860 MULLER\\Koln"},
      {false, "S530 1850 1860 M\x9A" "LLER", "M460 1850 1860 M\x9A" "LLER"},
  };
  // In steps, with the places parsed last, one line after another in the same fields: shown
  // before its places are parsed, a line shows its own, never the last line's.
  OtherLine stepped;
  for (const auto& c : cases) {
    OtherLine other;
    const bool compared = ProcessOtherLine(c.asRead, Options(c.cleaning), kCoding, other);
    EXPECT_EQ(compared, *c.processed != '\0') << c.asRead;
    if (compared) {
      EXPECT_EQ(ProcessedLine(other), c.processed) << c.asRead;
      EXPECT_EQ(other.asRead, c.asRead);
    }
    if (ProcessOtherLineNames(c.asRead, Options(c.cleaning), kCoding, stepped)) {
      CompleteOtherLineYears(stepped);
      EXPECT_EQ(ProcessedLine(stepped), c.processed) << c.asRead;
      CompleteOtherLinePlaces(stepped);
      EXPECT_EQ(ProcessedLine(stepped), c.processed) << c.asRead;
      EXPECT_EQ(stepped.fields.earliestPlace.str(), other.fields.earliestPlace.str()) << c.asRead;
      EXPECT_EQ(stepped.fields.latestPlace.str(), other.fields.latestPlace.str()) << c.asRead;
    }
  }
}

struct Case {
  const char* other;     // as read
  const char* user;      // the user's line as it stands in the tafel
  const char* criteria;  // S soundex, Y years, P places, C complete, E Editlist, B blank places
  bool cleaning;         // the surname cleaning options of a new configuration
  bool matches;
};

MatchCriteria CriteriaFrom(const std::string& letters) {
  MatchCriteria criteria;
  criteria.matchBySoundex = letters.find('S') != std::string::npos;
  criteria.compareYears = letters.find('Y') != std::string::npos;
  criteria.comparePlaces = letters.find('P') != std::string::npos;
  criteria.completePlaceMatch = letters.find('C') != std::string::npos;
  criteria.useEditlist = letters.find('E') != std::string::npos;
  criteria.blankPlacesMatch = letters.find('B') != std::string::npos;
  return criteria;
}

TEST(LineComparison, TheCriteriaDecideAsTheExamplesShow) {
  const Case cases[] = {
      // Soundex codes: SMYTHE has the code of SMITH.
      {"S530 1850 1860 SMYTHE", "S530 1800 1900 SMITH", "S", true, true},
      {"S530 1850 1860 SMYTHE", "S530 1800 1900 SMITH", "", true, false},
      {"S530 1850 1860 JONES", "S530 1800 1900 SMITH", "S", true, false},
      // Spellings compare comma pieces exactly, blanks included.
      {"H325 1850 1860 HUTSON, SMITH", "S530 1800 1900 SMITH", "", false, false},
      {"H325 1850 1860 HUTSON,SMITH", "S530 1800 1900 SMITH", "", false, true},
      {"J520 1850 1860 JONES", "S530 1800 1900 SMITH, JONES", "", false, false},
      {"H325 1850 1860 HUTSON, SMITH", "S530 1800 1900 SMITH", "", true, true},  // blanks removed
      // Years.
      {"S530 1850 1860 SMITH", "S530 1800 1900 SMITH", "Y", true, false},
      {"S530 1850 1860 SMITH", "S530 1855 1900 SMITH", "Y", true, true},
      {"S530 1850      SMITH", "S530 1851 1900 SMITH", "Y", true, false},  // 1850 to 1850
      {"S530 1850      SMITH", "S530 1850 1900 SMITH", "Y", true, true},
      {"S530           SMITH", "S530 1500 1600 SMITH", "Y", true, true},
      // Complete places.
      {"S530 1850 1860 SMITH\\BAMBERG CO SC", "S530 1800 1900 SMITH\\Bamberg Co., SC", "PC", true, true},
      {"S530 1850 1860 SMITH\\Barnwell County, SC", "S530 1800 1900 SMITH\\Barnwell Co., SC", "PC", true,
       false},
      {"S530 1850 1860 SMITH\\Barnwell County, SC", "S530 1800 1900 SMITH\\Barnwell Co., SC", "PCE", true,
       true},
      // Partial places.
      {"S530 1850 1860 SMITH\\Barnwell Co., SC", "S530 1800 1900 SMITH\\Bamberg County, SC", "P", true, true},
      {"S530 1850 1860 SMITH\\Barnwell Co.", "S530 1800 1900 SMITH\\Bamberg County", "P", true, false},
      {"S530 1850 1860 SMITH\\Barnwell Co.", "S530 1800 1900 SMITH\\Bamberg County", "PE", true, false},
      // Blank places.
      {"S530 1850 1860 SMITH\\Boston", "S530 1800 1900 SMITH", "PB", true, true},
      {"S530 1850 1860 SMITH\\Boston", "S530 1800 1900 SMITH", "P", true, false},
      {"S530 1850 1860 SMITH\\Boston", "S530 1800 1900 SMITH", "PCB", true, true},
      {"S530 1850 1860 SMITH", "S530 1800 1900 SMITH\\Boston", "PB", true, true},
      {"S530 1850 1860 SMITH\\unknown", "S530 1800 1900 SMITH\\Boston", "PBE", true, true},
      // Only the places the user line has.
      {"S530 1850 1860 SMITH\\Salem/Boston", "S530 1800 1900 SMITH\\Boston", "PC", true, true},
      {"S530 1850 1860 SMITH\\Salem", "S530 1800 1900 SMITH/Salem", "PC", true, true},
      {"S530 1850 1860 SMITH\\Salem", "S530 1800 1900 SMITH/Boston", "P", true, false},
      // Lines the comparison never looks at.
      {"S530 1850 1860 (12)", "S530 1800 1900 SMITH", "S", true, false},
  };
  Editlist list = EditlistFromLines(std::vector<std::string>{"CO", "COUNTY", "UNKNOWN"});
  UseEditlistForMatching(list);
  for (const auto& c : cases) {
    OtherLine other;
    bool found = false;
    if (ProcessOtherLine(c.other, Options(c.cleaning), kCoding, other)) {
      const std::vector<std::string> user = {c.user};
      MatchEngine engine = BuildMatchEngine(user, CriteriaFrom(c.criteria), kCoding.caseTable, list);
      MatchCounters counters;
      CompareOtherLine(engine, other, counters, [&](const OtherLine&, int) { found = true; });
    }
    EXPECT_EQ(found, c.matches) << c.other << " / " << c.user << " / " << c.criteria;
  }
}

}  // namespace
}  // namespace quillet::match
