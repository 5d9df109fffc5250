/*
 * Checks the text helpers one group at a time: case conversion with and without a table of
 * accented letters, padding and cutting, word lookup, number conversion and the replacement of
 * accented characters. The tests share no state, and case tables are built from lines in memory,
 * so no file is read. Positions in these helpers count from 1, and 0 stands for "not found". Bad
 * input shows up as an ordinary value such as 0 or an empty string, so the expected values here
 * are what tells callers how failure looks.
 */
#include "names/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names/high_ascii.h"

namespace quillet::names {
namespace {

// Builds the lines as the table file has them: a title that is not used for pairs, then the small
// letters, then the capitals. The letters pair up by position, so the order within both strings
// matters.
CaseTable AccentTable(std::string lower, std::string upper) {
  const std::vector<std::string> lines = {"Accented letters", std::move(lower), std::move(upper)};
  return CaseTableFromLines(lines);
}

TEST(CaseConversion, PlainLettersWithoutATable) {
  const CaseTable none;
  EXPECT_EQ(UpperCase("Smith-o'Brien 1850 {x}", none), "SMITH-O'BRIEN 1850 {X}");
  EXPECT_EQ(LowerCase("SMITH-O'BRIEN [X]", none), "smith-o'brien [x]");
  // Without a table a character above "z" has no partner and stays as it is, in both directions.
  EXPECT_EQ(UpperCase("\x82", none), "\x82");
  EXPECT_EQ(LowerCase("\x90", none), "\x90");
  EXPECT_EQ(UpperCase("", none), "");
}

TEST(CaseConversion, TableMapsCharactersAboveSmallZ) {
  const CaseTable table = AccentTable("\x82\x81", "\x90\x9A");  // e acute, u umlaut
  ASSERT_TRUE(table.loaded);
  EXPECT_EQ(UpperCase("\x82l\x81", table), "\x90L\x9A");
  EXPECT_EQ(LowerCase("\x90L\x9A", table), "\x82l\x81");
  // Characters up to "z" never go through the table, even when it lists them.
  const CaseTable withPlain = AccentTable("a\x82", "Q\x90");
  // The table pairs "a" with "Q", yet the result is "A": the plain rule decides for "a", and only
  // the accented letter follows its pair.
  EXPECT_EQ(UpperCase("a\x82", withPlain), "A\x90");
}

TEST(CaseConversion, TableLookupIsChained) {
  // 130 -> 131 by the first pair, then 131 -> 132 by the second, in one pass.
  const CaseTable table = AccentTable("\x82\x83", "\x83\x84");
  EXPECT_EQ(UpperCase("\x82", table), "\x84");
  // Lower case walks the same pairs from the capitals: 132 -> 131 is the second pair, after
  // the first was already compared, so it stops there.
  EXPECT_EQ(LowerCase("\x84", table), "\x83");
  // 131 is the capital of the first pair and becomes 130. The second pair then looks for 132, so
  // nothing more changes.
  EXPECT_EQ(LowerCase("\x83", table), "\x82");
}

TEST(CaseTable, ReadFromTheFileLines) {
  struct Case {
    std::vector<std::string> lines;
    bool loaded;
    std::string lower;
    std::string upper;
  };
  // The number of pairs is the length of the shorter line, at most 30: five small letters with
  // three capitals leave three pairs, and 40 with 35 leave 30. The surplus is dropped from both
  // strings, so they stay equally long.
  const std::vector<Case> cases = {
      {{"title", "\x82\x81", "\x90\x9A"}, true, "\x82\x81", "\x90\x9A"},
      {{"title", "\x82\x81\x84\x94\xA4", "\x90\x9A\x8E"}, true, "\x82\x81\x84", "\x90\x9A\x8E"},
      {{"title", "\x82", "\x90", "ignored", "lines"}, true, "\x82", "\x90"},
      {{"title", std::string(40, '\x82'), std::string(35, '\x90')}, true, std::string(30, '\x82'),
       std::string(30, '\x90')},
      {{"title", " \x82", " \x90"}, true, " \x82", " \x90"},  // blanks count
      {{"title", "\x82\x81"}, false, "", ""},                 // no third line
      {{"title", "\x82\x81", ""}, false, "", ""},             // empty third line
      {{"title", "", "\x90"}, false, "", ""},                 // no pairs
      {{}, false, "", ""},
  };
  for (const auto& c : cases) {
    const CaseTable table = CaseTableFromLines(c.lines);
    // The case without lines has no second line to show, so the size is tested before indexing.
    SCOPED_TRACE(c.lines.size() > 1 ? c.lines[1] : "(short file)");
    EXPECT_EQ(table.loaded, c.loaded);
    EXPECT_EQ(table.lower.str(), c.lower);
    EXPECT_EQ(table.upper.str(), c.upper);
    // The count must agree with the stored strings, and is 0 for a refused table.
    EXPECT_EQ(table.count, static_cast<int>(c.upper.size()));
  }
}

TEST(ProperCase, CapitalisesAfterBlanksOnly) {
  const CaseTable none;
  // Neither the apostrophe nor the hyphen starts a new word, so "brien" and "smith" stay small.
  EXPECT_EQ(ProperCase("o'brien-smith jr", none), "O'brien-smith Jr");
  EXPECT_EQ(ProperCase("N JOHN  VAN DER BERG", none), "N John  Van Der Berg");
  // After a blank, or at the start, the capital waits for the first plain letter: it passes over
  // the quote and the bracket and lands on "Q" and "N".
  EXPECT_EQ(ProperCase("'quoted (name)", none), "'Quoted (Name)");
  EXPECT_EQ(ProperCase("2nd", none), "2Nd");  // a digit does not take the capital
  // Table characters are lowered but never capitalised.
  EXPECT_EQ(ProperCase("\x90MILE", AccentTable("\x82", "\x90")), "\x82Mile");
}

TEST(FirstCapital, FindsTheFirstCapitalLetter) {
  // Counting from 1, the characters are "1", "2", blank, "a", "B", which puts the capital at 5.
  EXPECT_EQ(FirstCapitalPos("12 aBc"), 5);
  EXPECT_EQ(FirstCapital("12 aBc"), 'B');
  // An accented capital does not count as one here.
  EXPECT_EQ(FirstCapitalPos("\x90 abc"), 0);
  EXPECT_EQ(FirstCapital(""), '\0');
}

TEST(Fields, PaddingAndParts) {
  EXPECT_EQ(PadRight("ABCDEF", 4, ' '), "ABCD");
  EXPECT_EQ(PadRight("AB", 4, '.'), "AB..");
  EXPECT_EQ(PadRight("AB", 0, ' '), "");
  // Text that is too long loses its end, as with PadRight. A number wider than its column would
  // therefore lose its last digits, not its first.
  EXPECT_EQ(PadLeft("ABCDEF", 4, ' '), "ABCD");
  EXPECT_EQ(PadLeft("7", 2, '0'), "07");
  EXPECT_EQ(PadLeft("42", 2, '0'), "42");
  EXPECT_EQ(PadRight("", 255, ' ').size(), 255u);
  EXPECT_EQ(LeftPart("SMITH", 3), "SMI");
  EXPECT_EQ(LeftPart("SMITH", 9), "SMITH");
  EXPECT_EQ(RightPart("SMITH", 3), "ITH");
  EXPECT_EQ(RightPart("SMITH", 9), "SMITH");
  EXPECT_EQ(RightPart("SMITH", 0), "");
  // A negative count is taken as nothing instead of being an error.
  EXPECT_EQ(LeftPart("SMITH", -1), "");
}

TEST(Fields, ShortenFromLeftKeepsTheEndBehindAMark) {
  struct Case {
    const char* text;
    int width;
    const char* shown;
  } cases[] = {
      {"DATA/SMITH.TT", 13, "DATA/SMITH.TT"},  // fits exactly
      {"DATA/SMITH.TT", 12, "\x11" "TA/SMITH.TT"},
      {"DATA/SMITH.TT", 1, "\x11"},
      {"DATA/SMITH.TT", 0, ""},
      {"", 5, ""},
  };
  // The mark takes one of the columns. At width 12 the 13 characters become the mark and the last
  // 11, "TA/SMITH.TT"; at width 1 only the mark is left, and at width 0 not even that.
  for (const Case& c : cases) EXPECT_EQ(ShortenFromLeft(c.text, c.width), c.shown) << c.text << " in " << c.width;
}

TEST(StripChar, EveryMode) {
  struct Case {
    char mode;
    char c;
    std::string text;
    std::string expected;
  };
  // The mode letter works in either case: L strips the left end, R the right, B both, and A
  // removes the character everywhere, inside the text too. An unknown mode such as "x" returns the
  // text unchanged.
  const std::vector<Case> cases = {
      {'L', ' ', "  A B  ", "A B  "},  {'l', ' ', "  A B  ", "A B  "},
      {'R', ' ', "  A B  ", "  A B"},  {'r', ' ', "  A B  ", "  A B"},
      {'B', ' ', "  A B  ", "A B"},    {'b', ' ', "  A B  ", "A B"},
      {'A', ' ', "  A B  ", "AB"},     {'a', '-', "-A-B-", "AB"},
      {'L', ' ', "    ", ""},          {'B', ' ', "    ", ""},
      {'R', '0', "1000", "1"},         {'x', ' ', "  A B  ", "  A B  "},
      {'B', ' ', "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StripChar(c.mode, c.c, c.text), c.expected) << c.mode << " \"" << c.text << "\"";
  }
}

TEST(LastPos, FindsTheLastOccurrence) {
  EXPECT_EQ(LastPos('-', "SMITH-JONES-12"), 12);
  EXPECT_EQ(LastPos('-', "SMITH"), 0);
  EXPECT_EQ(LastPos('S', "S"), 1);
}

TEST(Words, CountingAndFinding) {
  // The words start at 1, 5 and 8. The double blank makes sure that a run of blanks separates only
  // once.
  const std::string text = "AB  CD EF";
  EXPECT_EQ(WordCount(text), 3);
  EXPECT_EQ(WordCount("  A  B  "), 2);
  EXPECT_EQ(WordCount("    "), 0);
  EXPECT_EQ(WordCount(""), 0);
  EXPECT_EQ(WordCount("A\tB"), 1);  // only the blank separates

  EXPECT_EQ(WordPos(1, text), 1);
  EXPECT_EQ(WordPos(2, text), 5);
  EXPECT_EQ(WordPos(3, text), 8);
  EXPECT_EQ(WordPos(4, text), 0);
  EXPECT_EQ(WordPos(0, text), 0);
  EXPECT_EQ(WordPos(1, "  A"), 3);
  EXPECT_EQ(WordPos(1, ""), 0);

  // A start inside a word counts the rest of it as the first word.
  EXPECT_EQ(WordStart(2, 1, text), 2);
  // From position 2 the remaining "B" is word one, so word two is "CD" at 5.
  EXPECT_EQ(WordStart(2, 2, text), 5);
  // A start on a blank skips ahead to the next word.
  EXPECT_EQ(WordStart(3, 1, text), 5);
  EXPECT_EQ(WordStart(9, 1, text), 9);
  // The text has nine characters: 9 is still the "F", while 10 lies past the end and gives 0.
  EXPECT_EQ(WordStart(10, 1, text), 0);
  EXPECT_EQ(WordStart(8, 2, text), 0);
}

TEST(Words, RangesOfWords) {
  struct Case {
    std::string text;
    int first;
    int count;
    std::string expected;
  };
  // Blanks between the chosen words are kept, but those before a following word are not: words 1
  // and 2 give "AB  CD". A count that is too large takes what there is, and a first word that does
  // not exist gives an empty text.
  const std::vector<Case> cases = {
      {"AB  CD EF", 1, 2, "AB  CD"},
      {"AB  CD EF", 3, 1, "EF"},
      {"AB  CD EF", 4, 1, ""},
      {"AB  CD EF", 2, 1, "CD"},
      {"AB  CD EF", 2, 5, "CD EF"},
      {"AB  CD EF", 1, 0, ""},
      {"  AB CD  ", 1, 1, "AB"},
      // No word follows the range: up to the end, trailing blanks included.
      {"  AB CD  ", 2, 1, "CD  "},
      {"  AB CD  ", 1, 9, "AB CD  "},
      {"SMITH ", 1, 1, "SMITH "},
      {"", 1, 1, ""},
      {"   ", 1, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Words(c.text, c.first, c.count), c.expected)
        << "\"" << c.text << "\" first " << c.first << " count " << c.count;
  }
}

TEST(Numbers, TextToNumber) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // Blanks may lead but not follow, "$" starts a hexadecimal number, and a sign goes before the
  // "$". Anything malformed or out of range gives 0, never a clamped or partial value: "12a" is
  // not 12, and "$80000000" does not wrap to a negative number. A caller cannot tell such a 0 from
  // a real zero.
  const std::vector<Case> cases = {
      {"  12", 12},        {"12 ", 0},          {"$1F", 31},          {"$1f", 31},
      {"-5", -5},          {"+7", 7},           {"", 0},              {"  ", 0},
      {"-", 0},            {"$", 0},            {"-$10", -16},        {"1 2", 0},
      {"12a", 0},          {"$G", 0},           {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},         {"2147483648", 0},    {"$7FFFFFFF", 2147483647},
      {"$80000000", 0},    {"99999999999999999999", 0},                {"007", 7},
      {"\t5", 0},          {"1850", 1850},
      // four characters, as the year columns hold them
      {"0000", 0},         {"0999", 999},       {"18 0", 0},          {"    ", 0},
      {" 185", 185},       {"-185", -185},      {"$1F0", 496},        {"185 ", 0},
      {"18/0", 0},         {"18:0", 0},         {"\xB1" "850", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToLong(c.text), c.value) << "\"" << c.text << "\"";
    // StrToInt reads four digits on a road of its own, and gives the low 16 bits of any value.
    EXPECT_EQ(StrToInt(c.text), static_cast<std::int16_t>(static_cast<std::uint16_t>(c.value)))
        << "\"" << c.text << "\"";
  }
  // 70000 fits 32 bits but not 16, and 70000 - 65536 = 4464 is what remains. In the same way 32768
  // turns into -32768 and $FFFF into -1.
  EXPECT_EQ(StrToInt("70000"), 4464);
  EXPECT_EQ(StrToInt("  12"), 12);
  EXPECT_EQ(StrToInt("-5"), -5);
  EXPECT_EQ(StrToInt("32768"), -32768);
  EXPECT_EQ(StrToInt("$FFFF"), -1);
  EXPECT_EQ(StrToInt("x"), 0);
}

TEST(Numbers, NumberToText) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(1850), "1850");
  EXPECT_EQ(IntToStr(-42), "-42");
  // The smallest value is written as a subtraction because 2147483648 itself does not fit an int.
  // It has no positive counterpart, so a conversion that simply negates first would overflow.
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(StrToLong(IntToStr(2147483647)), 2147483647);
}

TEST(ReplaceHighAscii, AccentedLettersBecomePlainOthersAStar) {
  struct Case {
    unsigned code;
    char plain;
  };
  // The replacement keeps the case: 0x82 gives a small "e" and 0x90 a capital "E". Callers that
  // need capitals must convert afterwards.
  const std::vector<Case> cases = {
      {0x80, 'C'}, {0x81, 'u'}, {0x96, 'u'}, {0x97, 'u'}, {0xA3, 'u'}, {0x82, 'e'}, {0x88, 'e'},
      {0x89, 'e'}, {0x8A, 'e'}, {0x83, 'a'}, {0x84, 'a'}, {0x85, 'a'}, {0x86, 'a'}, {0xA0, 'a'},
      {0x87, 'c'}, {0x8B, 'i'}, {0x8C, 'i'}, {0x8D, 'i'}, {0xA1, 'i'}, {0x8E, 'A'}, {0x8F, 'A'},
      {0x90, 'E'}, {0x93, 'o'}, {0x94, 'o'}, {0x95, 'o'}, {0xA2, 'o'}, {0x98, 'y'}, {0x99, 'O'},
      {0x9A, 'U'}, {0xA4, 'n'}, {0xA5, 'N'}, {0x91, '*'}, {0x92, '*'}, {0x9B, '*'}, {0xA6, '*'},
      {0xE1, '*'}, {0xFF, '*'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceHighAscii(static_cast<char>(c.code)), c.plain) << std::hex << c.code;
  }
  // Codes below 128 must come back unchanged, control characters included.
  for (int code = 0; code < 128; ++code) {
    ASSERT_EQ(ReplaceHighAscii(static_cast<char>(code)), static_cast<char>(code)) << code;
  }
  // Each character is replaced by exactly one, so the text keeps its length and positions in it
  // stay valid.
  EXPECT_EQ(ReplaceHighAscii(std::string("M\x9A" "LLER \x91 r\x82sum\x82")), "MULLER * resume");
}

}  // namespace
}  // namespace quillet::names
