#include <gtest/gtest.h>

#include "tafel/normalise.h"

namespace quillet::tafel {
namespace {

struct Case {
  const char* line;
  const char* expected;
};

void ExpectNormalised(const NormaliseOptions& options, std::initializer_list<Case> cases) {
  names::NameCoding coding;
  for (const Case& c : cases) {
    EXPECT_EQ(RebuildSurnameLine(ParseSurnameLine(c.line, options, coding)), c.expected) << "line: " << c.line;
  }
}

NormaliseOptions Defaults() { return ImportNormaliseOptions(DefaultSetupOptions()); }

TEST(NormaliseSurnameLine, DefaultSettings) {
  ExpectNormalised(Defaults(), {
      {"H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC",
       "H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC"},
      // the code is always made anew from the first surname
      {"H352 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC",
       "H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC"},
      {"XXXX 1850 1900 Smith, Smythe\\Boston/Salem", "S530 1850 1900 SMITH,SMYTHE\\Boston/Salem"},
      // surname counts at the end go, from the last blank or the last "-"
      {"S530 1850 1900 SMITH 12", "S530 1850 1900 SMITH\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH (12)", "S530 1850 1900 SMITH\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH-12", "S530 1850 1900 SMITH\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH-0", "S530 1850 1900 SMITH\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH 0", "S530 1850 1900 SMITH0\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH 40000", "S530 1850 1900 SMITH40000\\UNKNOWN/UNKNOWN"},
      // every count goes at once, or the next load would take off the next one
      {"S530 1850 1900 SMITH 1 2", "S530 1850 1900 SMITH\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH-1 (2)", "S530 1850 1900 SMITH\\UNKNOWN/UNKNOWN"},
      {"S530 1850 1900 SMITH\\Boston/Salem 01970", "S530 1850 1900 SMITH\\Boston/Salem"},
      {"S530 1850 1900 12", "     1850 1900 \\UNKNOWN/UNKNOWN"},
      // years fill each other; marks other than " . : *" become blanks
      {"S530 1850      SMITH\\A/B", "S530 1850 1850 SMITH\\A/B"},
      {"S530      1900.SMITH\\A/B", "S530 1900 1900.SMITH\\A/B"},
      {"S530           SMITH\\A/B", "S530           SMITH\\A/B"},
      {"S530 1850x1900:SMITH\\A/B", "S530 1850 1900:SMITH\\A/B"},
      // unnecessary characters and blanks out of surnames; separators become blanks first
      {"S530 1850 1900 (SMITH)?\\A/B", "S530 1850 1900 SMITH\\A/B"},
      {"V532 1850 1900 van dyke\\A/B", "V532 1850 1900 VANDYKE\\A/B"},
      {"S530 1850 1900 \"SMITH\"/A", "S530 1850 1900 SMITH\\UNKNOWN/A"},
      // places: separators inside them become blanks, then they are trimmed and filled when
      // empty, so that no place ends in a blank that the next load would take off
      {"S530 1850 1900 SMITH/ Salem ", "S530 1850 1900 SMITH\\UNKNOWN/Salem"},
      {"S530 1850 1900 SMITH\\ \\Boston/Salem/Mass", "S530 1850 1900 SMITH\\Boston/Salem Mass"},
      {"S530 1850 1900 SMITH\\Boston\\/Salem/", "S530 1850 1900 SMITH\\Boston/Salem"},
      {"S530 1850 1900 SMITH\\\\/Salem", "S530 1850 1900 SMITH\\UNKNOWN/Salem"},
      // surnames are trimmed again once cleaned
      {"S530 1850 1900 SMITH (\\A/B", "S530 1850 1900 SMITH\\A/B"},
      // short lines are padded before the columns are read
      {"S530", "               \\UNKNOWN/UNKNOWN"},
      {"", "               \\UNKNOWN/UNKNOWN"},
  });
}

TEST(NormaliseSurnameLine, SurnamesWithoutLettersKeepTheColumns) {
  // No letter A-Z in the first surname: an empty code, written as four blanks.
  NormaliseOptions options = Defaults();
  options.stripUnneeded = false;
  options.unknownPlace.clear();
  ExpectNormalised(options, {
      {"S530 1850 1900 ,SMITH", "     1850 1900 ,SMITH"},
      {"S530 1850 1900 12.5", "     1850 1900 12.5"},
      {"S530 1850 1900 ?", "     1850 1900 ?"},
  });
  names::NameCoding coding;
  SurnameLine fields = ParseSurnameLine("S530 1850 1900 ,SMITH", options, coding);
  EXPECT_EQ(fields.soundex.str(), "");  // the working field keeps the empty code
  EXPECT_EQ(ParseSurnameLine("S530 1850 1900 ", options, coding).soundex.str(), "    ");
}

TEST(NormaliseSurnameLine, SettingsSwitchTheRepairsOff) {
  NormaliseOptions none;  // every repair off, no unknown place
  ExpectNormalised(none, {
      {"S530 1850 1900 (Smith) 12", "S530 1850 1900 (Smith) 12"},
      {"V532 1850 1900 van dyke", "V532 1850 1900 van dyke"},
      {"S530 1850 1900 SMITH/Salem", "S530 1850 1900 SMITH/Salem"},
  });
  NormaliseOptions spacesOnly;
  spacesOnly.spacesUnneeded = true;  // has no effect without stripUnneeded
  ExpectNormalised(spacesOnly, {{"V532 1850 1900 VAN DYKE", "V532 1850 1900 VAN DYKE"}});
}

TEST(NormaliseSurnameLine, LongFieldsAreCut) {
  names::NameCoding coding;
  NormaliseOptions options = Defaults();
  std::string longSurnames(60, 'A');
  SurnameLine fields = ParseSurnameLine("A000 1850 1900 " + longSurnames + "\\Boston/Salem", options, coding);
  EXPECT_EQ(fields.surnames.str(), std::string(50, 'A'));
  EXPECT_EQ(fields.earliestPlace.str(), "Boston");
  EXPECT_EQ(fields.latestPlace.str(), "Salem");

  TafelDocument document;
  // The unknown earliest place makes the rebuilt line longer than the slot holds.
  document.lines[21] = "A000 1850 1900 " + std::string(40, 'A') + "/" + std::string(44, 'c');
  SurnameLine normalised;
  NormaliseSurnameLine(document, 21, options, coding, normalised);
  EXPECT_EQ(document.lines[21].str(),
            "A000 1850 1900 " + std::string(40, 'A') + "\\UNKNOWN/" + std::string(36, 'c'));
  EXPECT_EQ(normalised.latestPlace.str(), std::string(44, 'c'));
}

TEST(PositiveNumber, OnlyWholeNumbersFromOneTo32767) {
  for (const char* yes : {"1", "12", " 12", "+7", "32767", "007"}) EXPECT_TRUE(IsPositiveNumber(yes)) << yes;
  for (const char* no : {"", "0", "-3", "32768", "12a", "1 2", " ", "+", "99999999999999999999"}) {
    EXPECT_FALSE(IsPositiveNumber(no)) << no;
  }
}

TEST(RebuildSurnameLine, FieldsOfAnyWidthFollowEachOther) {
  // Fields filled elsewhere than by the parser (the line form, a stored tafel) may be shorter
  // than their columns: they are written one after the other, into a line that had other text.
  SurnameLine fields;
  fields.soundex = "S530";
  fields.earliestYear = "1850";
  fields.earliestMark = "*";
  fields.latestYear = "1900";
  fields.latestMark = ".";
  fields.surnames = "SMITH";
  fields.earliestPlace = "Boston";
  std::string line(120, 'x');
  RebuildSurnameLine(fields, line);
  EXPECT_EQ(line, "S530 1850*1900.SMITH\\Boston");

  fields.soundex.clear();
  fields.earliestYear = "18";
  fields.latestMark.clear();
  fields.earliestPlace.clear();
  fields.latestPlace = "Salem";
  RebuildSurnameLine(fields, line);
  EXPECT_EQ(line, "     18*1900SMITH/Salem");
}

}  // namespace
}  // namespace quillet::tafel
