#include "names/soundex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "names/high_ascii.h"
#include "names/text.h"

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
  const bool yes = true;
  on.convertAccents = &yes;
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

// The coding step by step as the rules state it, on a plain digit string: the one-pass coder
// must give the same code for every name.
std::string StepByStepCode(std::string_view name, const NameCoding& coding) {
  std::string upper = UpperCase(name.substr(0, 22), coding.caseTable);
  for (char& c : upper) {
    if (coding.ConvertsAccents() && static_cast<unsigned char>(c) >= 0x80) {
      c = ReplaceHighAscii(c);
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  const std::string groups[] = {"AEHIOUWY -_", "BFPV", "CGJKQSXZ", "DT", "L", "MN", "R"};
  char first = '\0';
  std::string digits;
  for (const char c : upper) {
    if (first == '\0' && c >= 'A' && c <= 'Z') first = c;
    for (int g = 0; g < 7; ++g) {
      if (groups[g].find(c) != std::string::npos) digits += g == 0 ? '9' : static_cast<char>('0' + g);
    }
  }
  if (first == '\0') return "";
  while (digits.size() > 1 && digits[0] == digits[1]) digits.erase(0, 1);
  for (char d = '1'; d <= '6'; ++d) {
    const std::string pair(2, d);
    for (auto at = digits.find(pair); at != std::string::npos; at = digits.find(pair)) digits.erase(at, 1);
  }
  digits[0] = first;
  std::erase(digits, '9');
  digits.resize(std::max<std::size_t>(digits.size(), 4), '0');
  return digits.substr(0, 4);
}

TEST(SoundexCode, RandomNamesCodeAsTheStepsSay) {
  // Names from letters that code, separators, skipped characters and accented letters, with
  // and without a case table and accent conversion.
  const std::string alphabet = "AEIOUYHWBFPVCGJKQSXZDTLMNRaeiouyhwbfpvcgjkqsxzdtlmnr -_'.,1*\x80\x81\x82\x90\x9A\xA5\xE1\xFE";
  NameCoding withTable;
  withTable.caseTable = CaseTableFromLines(std::vector<std::string>{"table", "\x81\x82\xE1", "\x9A\x90-"});
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string name(random() % 30, ' ');
    for (char& c : name) c = alphabet[random() % alphabet.size()];
    NameCoding coding = round % 2 ? withTable : NameCoding{};
    const bool convert = round % 4 >= 2;
    coding.convertAccents = &convert;
    ASSERT_EQ(SoundexCode(name, coding), StepByStepCode(name, coding))
        << "name \"" << name << "\" round " << round;
  }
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

TEST(SurnameSoundex, UsualFieldsCodeAsEveryFieldDoes) {
  // The coder of the usual fields (capitals, commas, apostrophes, hyphens, blanks) takes sixteen
  // characters at once when it may read the field's whole room, and one by one otherwise: both
  // give SurnameSoundex's code, for short and long names, doubled letters across the sixteenth,
  // commas anywhere, skipped characters, separators at the start and the room past the text
  // holding old characters of any kind.
  const NameCoding coding;
  const std::vector<std::string> fields = {"SMITH", "PFISTER", "TYMCZAK", "ASHCRAFT", "-SMITH", "'SMITH",
                                           "O'BRIEN", "SMITH,JONES", "S,MITH", "LLOYD", "BBBBBBBBBBBBBBBBBB",
                                           "AEIOUAEIOUAEIOUBBCD", "AEIOUAEIOUAEIOUABCD", "AEIOUAEIOUAEIOUA,BCD",
                                           "ABBBBBBBBBBBBBBBC", "A", "H", "AB", "SCHIERTVAN OUTFORD", ","};
  std::mt19937 random(1850);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZAEIOUBCDLMNRS ,'-";
  std::vector<std::string> cases = fields;
  for (int round = 0; round < 20000; ++round) {
    std::string name(random() % 40, ' ');
    for (char& c : name) c = alphabet[random() % (round % 2 ? 26 : alphabet.size())];
    cases.push_back(name);
  }
  CountedString<50> room;
  for (const std::string& name : cases) {
    room = std::string(50, "ZBa,'\x81_"[name.size() % 7]);  // old characters past the text
    room = name;
    const std::string expected = SurnameSoundex(room.str(), coding);
    for (const std::size_t readable : {decltype(room)::capacity + 1, room.size()}) {
      CountedString<4> code;
      UsualSurnameSoundex(room.str(), readable, code);
      ASSERT_EQ(code.str(), expected) << "field \"" << name << "\"";
      // Both ways of the processors, whichever this one takes.
      UsualSurnameSoundexByComparing(room.str(), readable, code);
      ASSERT_EQ(code.str(), expected) << "field \"" << name << "\" by comparing";
      if (UsualSurnameSoundexByShuffle(room.str(), readable, code)) {
        ASSERT_EQ(code.str(), expected) << "field \"" << name << "\" by shuffling";
      }
    }
  }
}

}  // namespace
}  // namespace quillet::names
