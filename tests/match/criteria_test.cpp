#include "match/criteria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "names/text.h"

namespace quillet::match {
namespace {

// One default table serves the whole file, since the letters in these cases are all plain ASCII.
const names::CaseTable kNoTable;

// A user line: code, years and marks in their columns, the rest from column 16.
std::string UserLine(const std::string& code, const std::string& years, const std::string& rest) {
  // The years argument must be ten characters, two years of four with a mark after each. With the
  // code and its blank that makes 15, and the rest starts at column 16 as the comparisons expect.
  return code + " " + years + rest;
}

TEST(NameCriterion, SpellingComparesCommaPiecesExactly) {
  // Pieces are compared as they stand between the commas, blanks included, and one equal pair is
  // enough. An empty piece counts like any other, so a doubled comma can match a leading one.
  const struct {
    const char* userText;  // from column 16
    const char* otherSurnames;
    bool matches;
  } cases[] = {
      {"SMITH", "SMITH", true},
      {"Smith\\Boston/Salem", "SMITH", true},  // user text is upper-cased, cut before "\"
      {"SMITH/Salem", "SMITH", true},          // or before "/" when there is no "\"
      {"SMITH", "SMYTHE", false},
      {"SMITH", "HUTSON, SMITH", false},  // the piece is " SMITH"
      {"SMITH", "HUTSON,SMITH", true},
      {"SMITH, JONES", "JONES", false},  // only " JONES" on the user side
      {"SMITH,JONES\\X", "JONES", true},
      {"SMITH", "SMITH,", true},
      {"SMITH,,JONES", ",X", true},  // both have an empty piece
      {"", "SMITH", false},
  };
  for (const auto& c : cases) {
    const std::string line = UserLine("S530", "1800 1900 ", c.userText);
    EXPECT_EQ(SpellingMatches(line, c.otherSurnames, kNoTable), c.matches)
        << c.userText << " / " << c.otherSurnames;
  }
  EXPECT_TRUE(SoundexMatches("S530 1800 1900 SMITH", "S530"));
  EXPECT_FALSE(SoundexMatches("S530 1800 1900 SMITH", "S500"));
  // A line too short to hold a whole code is no match, even though its three characters agree.
  EXPECT_FALSE(SoundexMatches("S53", "S530"));
}

TEST(YearCriterion, OneUserYearMustLieInTheOtherRange) {
  const struct {
    const char* earliest;
    const char* latest;
    const char* userYears;  // columns 6-15
    bool matches;
  } cases[] = {
      {"1850", "1860", "1800 1900 ", false},  // encloses the range without a year in it
      {"1850", "1860", "1855 1900 ", true},
      {"1850", "1860", "1800 1850 ", true},   // ends included
      {"1850", "1860", "1860*1900*", true},
      {"1850", "1850", "1850 1850 ", true},
      {"1850", "1850", "1849 1851 ", false},
      {"", "", "1500 1600 ", true},          // blank other years: 0 to 9999
      {"1850", "1860", "          ", false},  // blank user years: 0 and 9999
      {"0000", "1860", "          ", true},
      {"-5", "1860", "1850 1900 ", false},    // unsigned: -5 is 65531, the range is empty
  };
  for (const auto& c : cases) {
    const std::string line = UserLine("S530", c.userYears, "SMITH");
    // The test is one-sided: a user year has to fall inside the other range. 1849 to 1851
    // surrounds 1850, yet neither end equals it, so there is no match.
    EXPECT_EQ(YearsMatch(OtherYearRange(c.earliest, c.latest), UserYears(line)), c.matches)
        << c.earliest << "-" << c.latest << " / " << c.userYears;
  }
}

// The year test over flat arrays, several lines at a time, against the one-pair test: lists
// of every length around the width of a step, years at the ends of the 16-bit range, 0000 and
// blank years (0 to 9999), and other ranges that are empty.
TEST(YearCriterion, TheFilterOverManyLinesGivesTheOnePairResults) {
  const std::uint16_t years[] = {0, 1, 1849, 1850, 1851, 1860, 1861, 9998, 9999, 10000, 32767, 32768, 65534, 65535};
  std::mt19937 random(21);
  const auto pick = [&] { return years[random() % std::size(years)]; };
  for (std::size_t count = 0; count <= 41; ++count) {
    for (int round = 0; round < 50; ++round) {
      std::vector<std::uint16_t> first(count), last(count);
      for (std::size_t k = 0; k < count; ++k) {
        if (random() % 4 == 0) {
          first[k] = 0;  // blank user years
          last[k] = 9999;
        } else {
          first[k] = pick();
          last[k] = pick();
        }
      }
      const YearRange other{pick(), pick()};
      std::vector<std::uint32_t> expected;
      for (std::size_t k = 0; k < count; ++k) {
        if (YearsMatch(other, YearRange{first[k], last[k]})) expected.push_back(static_cast<std::uint32_t>(k));
      }
      for (const auto filter : {YearFilter, YearFilterPlain}) {
        std::vector<std::uint32_t> passing(count);
        passing.resize(filter(other, first.data(), last.data(), count, passing.data()));
        ASSERT_EQ(passing, expected) << count << " lines, other range " << other.first << "-" << other.last;
      }
      // Padded with years that would pass, which must not count.
      std::vector<std::uint16_t> paddedFirst = first, paddedLast = last;
      paddedFirst.resize(count + kYearPadding, other.first);
      paddedLast.resize(count + kYearPadding, other.first);
      std::vector<std::uint32_t> passing(count + kYearPadding);
      passing.resize(YearFilterPadded(other, paddedFirst.data(), paddedLast.data(), count, passing.data()));
      ASSERT_EQ(passing, expected) << count << " padded lines, other range " << other.first << "-" << other.last;
    }
  }
}

TEST(PlaceCriterion, UserPlacesComeFromTheSeparators) {
  const struct {
    const char* rest;
    const char* earliest;
    const char* latest;
  } cases[] = {
      {"SMITH", "", ""},
      {"SMITH\\Boston", "Boston", ""},
      {"SMITH\\Boston/Salem", "Boston", "Salem"},
      {"SMITH/Salem", "", "Salem"},
      {"SMITH/Salem\\Boston", "Boston", ""},  // a "\" anywhere comes first
      {"SMITH\\A/B/C", "A", "B/C"},
  };
  for (const auto& c : cases) {
    // The backslash is looked for first and the slash only after it. In "A/B/C" the first slash
    // splits the places and the second stays in the latest one; in "/Salem\Boston" no slash
    // follows the backslash, so the latest place is empty.
    const PlacePair places = UserPlaces(UserLine("S530", "1800 1900 ", c.rest));
    EXPECT_EQ(places.earliest.str(), c.earliest) << c.rest;
    EXPECT_EQ(places.latest.str(), c.latest) << c.rest;
  }
  // A place keeps at most 50 characters, and the rest of a longer one is dropped.
  EXPECT_EQ(UserPlaces("S530 1800 1900 X\\" + std::string(60, 'P')).earliest.size(), 50u);
}

std::string Prepared(const std::string& place, const std::vector<std::string>& entries = {}) {
  Editlist list = EditlistFromLines(entries);
  // The list is made ready for matching before the rules are taken from it; keep this order.
  UseEditlistForMatching(list);
  PlaceField field = place;
  PreparePlace(field, EditlistRules(list), kNoTable);
  return std::string(field.str());
}

TEST(PlaceCriterion, PreparationCleansThenAppliesTheEditlist) {
  // The full stop vanishes while the comma becomes a blank, so the three characters between CO and
  // SC leave two blanks.
  EXPECT_EQ(Prepared("Bamberg Co., SC"), "BAMBERG CO  SC");
  EXPECT_EQ(Prepared(" \"St. Mary's?\" (Parish), LA "), "ST MARY'S  PARISH   LA");
  // An entry without "=" removes its word but not the blanks around it. One blank before CO and
  // two after it remain as three.
  EXPECT_EQ(Prepared("Barnwell Co., SC", {"CO", "COUNTY"}), "BARNWELL   SC");
  EXPECT_EQ(Prepared("Barnwell County, SC", {"CO", "COUNTY"}), "BARNWELL   SC");
  EXPECT_EQ(Prepared("unknown", {"UNKNOWN"}), "");
  EXPECT_EQ(Prepared("..."), "");
}

// Places taken sixteen characters at a time and split at their blanks by a mask give what the
// character-by-character paths give: random places of every length up to the field's 50, of
// the characters that are mapped, taken out or blanked, of runs of blanks at either end, and
// of characters above "z" (with and without a case table) that send a place the slow way.
// An other line's places, prepared and split in one pass, agree with both steps.
TEST(PlaceCriterion, FastPreparationAndWordsAgreeWithThePlainOnes) {
  std::mt19937 random(2021);
  const std::string alphabet = "abcXYZ  ..,()?\"'-/019z{~\x7f\x80\x84\xa4\xe1";
  names::CaseTable table;
  table.loaded = true;
  table.lower = "\x84\xa4";
  table.upper = "\x8e.";
  table.count = 2;
  const std::vector<EditlistRule> noRules;
  Editlist list = EditlistFromLines(std::vector<std::string>{"CO=COUNTY", "SC"});
  UseEditlistForMatching(list);
  const std::vector<EditlistRule> rules = EditlistRules(list);
  PlaceField earliest;
  PlaceField latest;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (std::size_t n = random() % 56; n > 0; --n) text += alphabet[random() % alphabet.size()];
    if (round % 3 == 0) text = "Barnwell Co., SC" + text.substr(0, text.size() / 2);
    for (const auto* caseTable : {&kNoTable, static_cast<const names::CaseTable*>(&table)}) {
      const auto& useRules = round % 5 == 0 ? rules : noRules;
      PlaceField fast = text;
      PlaceField plain = text;
      PreparePlace(fast, useRules, *caseTable);
      PreparePlacePlain(plain, useRules, *caseTable);
      ASSERT_EQ(fast.str(), plain.str()) << "[" << text << "]";
    }
    const PlacePair places{PlaceField(text), PlaceField(text.substr(text.size() / 3))};
    PlaceWords fast;
    PlaceWords plain;
    WordsOfPlaces(places, fast);
    WordsOfPlacesPlain(places, plain);
    ASSERT_EQ(fast.words.size(), plain.words.size()) << "[" << text << "]";
    ASSERT_EQ(fast.earliestCount, plain.earliestCount) << "[" << text << "]";
    ASSERT_EQ(fast.mask, plain.mask) << "[" << text << "]";
    for (std::size_t k = 0; k < fast.words.size(); ++k) {
      ASSERT_EQ(fast.words[k].text, plain.words[k].text) << "[" << text << "]";
      ASSERT_EQ(fast.words[k].key, plain.words[k].key) << "[" << text << "]";
    }
    // An other line's places prepared and split in one pass, from fields that keep what longer
    // texts left after their end, as the preparation and the split one after the other make them.
    earliest = text;
    latest = text.substr(text.size() / 3);
    PlacePair stepByStep{earliest, latest};
    PreparePlace(stepByStep.earliest, noRules, kNoTable);
    PreparePlace(stepByStep.latest, noRules, kNoTable);
    PlaceWords stepWords;
    WordsOfPlacesPlain(stepByStep, stepWords);
    PlacePair inOnePass;
    PlaceWords onePassWords;
    const bool plainCharacters = std::none_of(text.begin(), text.end(), [](char c) { return c < 0 || c > 'z'; });
    ASSERT_EQ(PrepareOtherPlaces(earliest, latest, inOnePass, onePassWords), plainCharacters) << "[" << text << "]";
    if (!plainCharacters) continue;
    ASSERT_EQ(inOnePass.earliest.str(), stepByStep.earliest.str()) << "[" << text << "]";
    ASSERT_EQ(inOnePass.latest.str(), stepByStep.latest.str()) << "[" << text << "]";
    ASSERT_EQ(onePassWords.words.size(), stepWords.words.size()) << "[" << text << "]";
    ASSERT_EQ(onePassWords.earliestCount, stepWords.earliestCount) << "[" << text << "]";
    ASSERT_EQ(onePassWords.mask, stepWords.mask) << "[" << text << "]";
    for (std::size_t k = 0; k < stepWords.words.size(); ++k) {
      const std::string_view word = onePassWords.words[k].text;
      const PlaceField& place = k < stepWords.earliestCount ? inOnePass.earliest : inOnePass.latest;
      ASSERT_EQ(word, stepWords.words[k].text) << "[" << text << "]";
      ASSERT_TRUE(word.data() >= place.data() && word.data() + word.size() <= place.data() + place.size());
      ASSERT_EQ(onePassWords.words[k].key, stepWords.words[k].key) << "[" << text << "]";
    }
  }
}

PlacePair Places(const std::string& earliest, const std::string& latest, bool complete,
                 const std::vector<std::string>& entries = {}) {
  PlacePair pair{Prepared(earliest, entries), Prepared(latest, entries)};
  // Blanks go only after the Editlist has run, because it needs them to tell words apart: CO can
  // be removed from "BARNWELL CO  SC" but is no word of its own in BARNWELLCOSC.
  if (complete) {
    RemoveBlanks(pair.earliest);
    RemoveBlanks(pair.latest);
  }
  return pair;
}

TEST(PlaceCriterion, CompleteAndPartialComparisons) {
  const std::vector<std::string> coCounty = {"CO", "COUNTY"};
  const struct {
    bool complete;
    // Lets a side with both places blank match anything. One blank place is not enough, as Salem
    // against Boston shows, and with the flag off two blank places do not count as equal.
    bool blankMatches;
    PlacePair user, other;
    bool matches;
  } cases[] = {
      {true, false, Places("Bamberg Co., SC", "", true), Places("BAMBERG CO SC", "", true), true},
      {true, false, Places("Barnwell County, SC", "", true), Places("Barnwell Co., SC", "", true),
       false},
      {true, false, Places("Barnwell County, SC", "", true, coCounty),
       Places("Barnwell Co., SC", "", true, coCounty), true},
      // A user latest place against the other earliest one, and so on for all four pairs.
      {true, false, Places("", "Salem", true), Places("Salem", "Boston", true), true},
      {true, false, Places("", "", true), Places("", "", true), false},
      {true, true, Places("", "", true), Places("Salem", "", true), true},
      {true, true, Places("Salem", "", true), Places("", "", true), true},
      {true, true, Places("Salem", "", true), Places("Boston", "", true), false},
      {false, false, Places("Barnwell Co., SC", "", false),
       Places("Bamberg County, SC", "", false), true},  // the word SC
      {false, false, Places("Barnwell", "", false), Places("Bamberg", "Barnwelly", false), false},
      {false, false, Places("", "Old Salem", false), Places("Boston", "Salem", false), true},
      {false, false, Places("", "", false), Places("Boston", "Salem", false), false},
      {false, true, Places("", "", false), Places("Boston", "Salem", false), true},
      {false, true, Places("Boston", "", false), Places("", "", false), true},
  };
  // The table has no descriptions, so the position in it, counted from 0, names a failing case.
  int n = 0;
  for (const auto& c : cases) {
    const bool result = c.complete ? CompletePlacesMatch(c.user, c.other, c.blankMatches)
                                   : PartialPlacesMatch(c.user, c.other, c.blankMatches);
    EXPECT_EQ(result, c.matches) << "case " << n;
    ++n;
  }
}

// The partial comparison tells words apart by a key of their characters: on random places of
// short and long words that differ in one character or in length, it agrees with comparing
// every word of the one with every word of the other.
TEST(PlaceCriterion, PartialComparisonAgreesWithComparingEveryWord) {
  std::mt19937 random(99);
  // BARNWELLX and BARNWELLY first differ in the ninth character and the SOUTHCAROLIN pair in the
  // thirteenth, so a key made from the first eight characters alone would take them for equal.
  const char* const words[] = {"CO", "C", "COUNTY", "COUNTZ", "BARNWELLX", "BARNWELLY", "ABCDEFGH",
                               "ABCDEFGHI", "XBCDEFGHI", "ABCDEFGH1", "SOUTHCAROLINA", "SOUTHCAROLINB"};
  const auto place = [&] {
    std::string text;
    // Up to three words of at most 13 characters with two blanks make 41, which fits the 50 of a
    // place, so no word is cut. No words at all gives a blank place.
    for (unsigned n = random() % 4; n > 0; --n) text += std::string(text.empty() ? "" : " ") + words[random() % 12];
    return PlaceField(text);
  };
  const auto wordsOf = [](const PlacePair& pair) {
    std::vector<std::string> all;
    for (const PlaceField* p : {&pair.earliest, &pair.latest}) {
      // Words are counted from 1, hence the loop up to and including the count.
      for (int k = 1; k <= names::WordCount(p->str()); ++k) all.push_back(names::Words(p->str(), k, 1));
    }
    return all;
  };
  for (int i = 0; i < 3000; ++i) {
    // Braced values are evaluated from left to right, so the places are drawn in the same order
    // with every compiler.
    const PlacePair user{place(), place()};
    const PlacePair other{place(), place()};
    bool expected = false;
    for (const auto& mine : wordsOf(user)) {
      for (const auto& theirs : wordsOf(other)) expected = expected || mine == theirs;
    }
    // Blank places must not match here, because the double loop finds no equal pair when one side
    // has no words.
    EXPECT_EQ(PartialPlacesMatch(user, other, false), expected)
        << user.earliest.str() << "/" << user.latest.str() << " against " << other.earliest.str() << "/"
        << other.latest.str();
  }
}

}  // namespace
}  // namespace quillet::match
