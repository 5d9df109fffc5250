#include "names/soundex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::names {
namespace {

struct SoundexCase {
  std::string name;
  std::string code;
};

void ExpectCodes(const std::vector<SoundexCase>& cases, const NameCoding& coding) {
  for (const auto& c : cases) {
    EXPECT_EQ(SoundexCode(c.name, coding), c.code) << "name \"" << c.name << "\"";
  }
}

TEST(SoundexCode, WorkedExamplesAndPublishedVectors) {
  ExpectCodes(
      {
          {"SMITH", "S530"},
          {"Smythe", "S530"},
          {"PFISTER", "P236"},
          {"ASHCRAFT", "A226"},  // H separates S and C
          {"TYMCZAK", "T522"},
          {"LLOYD", "L300"},
          {"LEE", "L000"},
          {"A", "A000"},
          {"O'BRIEN", "O165"},
          {"van der Berg", "V536"},
          {"WASHINGTON", "W252"},
          {"HUTSON", "H325"},
          {"-SMITH", "S253"},
          {" SMITH", "S253"},
          {"_SMITH", "S253"},
          {"123", ""},
          {"", ""},
          {"WILLIAMS", "W452"},
          {"BARAGWANATH", "B625"},
          {"DONNELL", "D540"},
          {"WOOLCOCK", "W422"},
          {"DODDS", "D320"},
      },
      NameCoding{});
}

TEST(SoundexCode, SkippedCharactersDoNotSeparateButSeparatorsDo) {
  ExpectCodes(
      {
          {"AB'BA", "A100"},    // the apostrophe is skipped: B'B codes once
          {"AB.B,B", "A100"},   // so are full stops and commas
          {"AB1B", "A100"},     // and digits
          {"ABHB", "A110"},     // H separates
          {"AB BC", "A112"},    // so does a blank
          {"AB-B_B", "A111"},   // and hyphens and underscores
          {"smith", "S530"},    // lower case codes as capitals
          {"'.,", ""},          // punctuation only
          {"12 -_", ""},        // separators without a letter
          {"BB", "B000"},
      },
      NameCoding{});
}

TEST(SoundexCode, OnlyTheFirst22CharactersAreCoded) {
  const NameCoding coding;
  EXPECT_EQ(SoundexCode("A" + std::string(21, 'E') + "B", coding), "A000");
  EXPECT_EQ(SoundexCode("A" + std::string(20, 'E') + "B", coding), "A100");
  EXPECT_EQ(SoundexCode(std::string(22, '.') + "SMITH", coding), "");
  EXPECT_EQ(SoundexCode(std::string(300, 'M'), coding), "M000");
}

TEST(SoundexCode, AccentedLettersCountOnlyWhenConverted) {
  const std::string eAcuteLise = "\x90LISE";  // capital E acute, then LISE
  NameCoding off;
  NameCoding on;
  on.convertAccents = true;
  ExpectCodes({{eAcuteLise, "L200"}, {"\x81\x82\x90", ""}, {"NU\xA4" "EZ", "N200"}}, off);
  ExpectCodes(
      {
          {eAcuteLise, "E420"},
          {"\x82LISE", "E420"},     // small e acute codes as E too
          {"NU\xA4" "EZ", "N520"},   // n tilde is N
          {"\x9A" "BER", "U160"},   // capital U umlaut
          {"AB\xE1" "B", "A100"},   // a character outside the table becomes "*": skipped
          {"\xE1\xB0", ""},         // nothing but such characters: no letter
      },
      on);
}

TEST(SoundexCode, CaseTableMapsSmallAccentedLettersBeforeCoding) {
  // The table maps small e acute (130) to a plain E; without conversion that decides the code.
  NameCoding coding;
  coding.caseTable.loaded = true;
  coding.caseTable.lower = "\x82";
  coding.caseTable.upper = "E";
  coding.caseTable.count = 1;
  EXPECT_EQ(SoundexCode("\x82LISE", coding), "E420");
  EXPECT_EQ(SoundexCode("\x82LISE", NameCoding{}), "L200");
}

TEST(SurnameSoundex, CodesTheFirstSpellingOfTheField) {
  const NameCoding coding;
  const std::vector<SoundexCase> cases = {
      {"", "    "},
      {"SMITH, JONES", "S530"},
      {"SMITH,JONES", "S530"},
      {",SMITH", ""},
      {"HUTSON", "H325"},
      {"12.5", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SurnameSoundex(c.name, coding), c.code) << "field \"" << c.name << "\"";
  }
}

}  // namespace
}  // namespace quillet::names
