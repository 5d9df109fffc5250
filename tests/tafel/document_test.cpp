/*
 * Checks the in-memory tafel without touching the disk: how a line's kind is read, how a
 * document's slots and line count move together, and how surname lines are sorted. Slots 1 to 19
 * hold the header, 20 the counter line, then come the surname lines, and the slot numbered
 * lineCount holds the date line. The sorting tests build a document with WithSurnames, sort it in
 * place and read the names back with SurnamesOf, so these two must agree on the prefix and on that
 * last slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tafel/document.h"
#include "tafel/sort_save.h"
#include "support/program_mark.h"

namespace quillet::tafel {
namespace {

platform::LocalTime Day(int year, int month, int day) {
  platform::LocalTime time;
  time.year = year;
  time.month = month;
  time.day = day;
  return time;
}

TEST(LineKind, HeaderFormIsOneCharacterOrLetterAndBlank) {
  struct Case {
    std::string line;
    char kind;
  };
  // Case is kept, a digit counts as a kind, and a blank in first place never does, so an indented
  // header line has no kind here.
  const Case cases[] = {{"X", 'X'},  {"N John", 'N'}, {"n john", 'n'}, {"Xtext", '\0'}, {" A x", '\0'},
                        {"", '\0'},  {"Z 3 " + kMark, 'Z'},       {"W 05 Jan 1994", 'W'},
                        {"A ", 'A'}, {"  ", '\0'},    {"1 2", '1'}};
  for (const Case& c : cases) EXPECT_EQ(LineKind(c.line), c.kind) << c.line;
}

TEST(TafelDocument, NewTafelAndInsertedLines) {
  TafelDocument document;
  NewTafel(document, Day(1994, 1, 5));
  EXPECT_EQ(document.lineCount, 21);
  std::string letters;
  for (int slot = 1; slot <= 19; ++slot) letters += document.lines[slot].str();
  EXPECT_EQ(letters, "NAAAAATSSSSSBCDFRRR");
  EXPECT_EQ(document.lines[20].str(), "Z 0 " + kMark);
  EXPECT_EQ(document.lines[21].str(), "W 05 Jan 1994");

  // The first line overwrites the date line that NewTafel put in slot 21, so a new W line has to
  // close the table at slot 23.
  document.lines[21] = "first";
  document.lines[22] = "second";
  document.lines[23] = "W line";
  document.lineCount = 23;
  InsertEmptyLine(document, 21);
  EXPECT_EQ(document.lineCount, 24);
  EXPECT_EQ(document.lines[21].str(), "");
  EXPECT_EQ(document.lines[22].str(), "first");
  EXPECT_EQ(document.lines[23].str(), "second");
  EXPECT_EQ(document.lines[24].str(), "W line");

  RemoveLine(document, 22);  // and out again: the lines above move down, the W line too
  EXPECT_EQ(document.lineCount, 23);
  EXPECT_EQ(document.lines[22].str(), "second");
  EXPECT_EQ(document.lines[23].str(), "W line");
  EXPECT_EQ(document.lines[24].str(), "");
}

TEST(TafelDocument, CounterAndDateLines) {
  TafelDocument document;
  // The count comes from lineCount alone: 24 less the 21 lines of an empty tafel gives 3, though
  // no surname line was filled in.
  document.lineCount = 24;
  UpdateCounterLine(document);
  EXPECT_EQ(document.lines[20].str(), "Z 3 " + kMark);
  EXPECT_EQ(DateLineText(Day(1994, 1, 5)), "W 05 Jan 1994");
  EXPECT_EQ(DateLineText(Day(2001, 11, 15)), "W 15 Nov 2001");
  EXPECT_EQ(DateLineText(Day(2026, 12, 31)), "W 31 Dec 2026");
}

TEST(TafelDocument, CapacityStaysWithinItsBounds) {
  EXPECT_EQ(LineTable(5).Capacity(), kMinLineCapacity);
  EXPECT_EQ(LineTable(100000).Capacity(), kMaxLineCapacity);
  LineTable table(30);
  // Slots count from 1, so 30 is the last slot of this table; the text is cut to 100 characters on
  // assignment.
  table[30] = std::string(120, 'x');
  EXPECT_EQ(table[30].size(), 100u);
}

TEST(SortKey, FirstSurnameWhenThereArePlaces) {
  struct Case {
    const char* line;
    const char* key;
  };
  // The key starts at column 15, after the code and the two years. A backslash anywhere makes it
  // end at the first comma or backslash; without one the rest of the line counts, commas and slash
  // included, up to 26 characters.
  const Case cases[] = {
      {"S530 1850 1900 SMITH, SMYTHE\\Boston/Salem", "SMITH"},
      {"S530 1850 1900 SMITH, SMYTHE/Salem", "SMITH, SMYTHE/Salem"},
      {"S530 1850 1900 SMITH\\Boston", "SMITH"},
      {"S530 1850 1900 ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"S530 1850 1900 \\Boston", ""},
      {"short", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SortKey(c.line), c.key) << c.line;
}

// Leaves lineCount on the slot after the last name, where the date line would be; that slot stays
// empty.
TafelDocument WithSurnames(const std::vector<std::string>& surnames) {
  TafelDocument document;
  int slot = kFirstSurnameSlot;
  for (const std::string& name : surnames) document.lines[slot++] = "X000 1850 1900 " + name;
  document.lineCount = slot;
  return document;
}

std::vector<std::string> SurnamesOf(const TafelDocument& document) {
  std::vector<std::string> names;
  // 15 is the length of "X000 1850 1900 "; a shorter line would make substr throw.
  for (int slot = kFirstSurnameSlot; slot < document.lineCount; ++slot) names.emplace_back(document.lines[slot].str().substr(15));
  return names;
}

TEST(SortSurnameLines, ByteOrderOfTheKeys) {
  // "SMITH, JONES" has no backslash, so its key is the whole text and falls between SMITH and
  // SMITHSON. The byte 0x8E must compare as unsigned to come last.
  TafelDocument document = WithSurnames({"adams", "SMITH\\Boston", "JONES", "SMITHSON,ZED\\X", "\x8e" "BEL", "SMITH, JONES"});
  SortSurnameLines(document);
  EXPECT_EQ(SurnamesOf(document),
            (std::vector<std::string>{"JONES", "SMITH\\Boston", "SMITH, JONES", "SMITHSON,ZED\\X", "adams", "\x8e" "BEL"}));

  // Two lines are left in their order.
  TafelDocument two = WithSurnames({"ZED", "ABLE"});
  SortSurnameLines(two);
  EXPECT_EQ(SurnamesOf(two), (std::vector<std::string>{"ZED", "ABLE"}));
}

TEST(SortSurnameLines, EqualKeysFollowTheQuicksortOrder) {
  // Equal keys may change places; the result is the one the middle-pivot quicksort gives.
  TafelDocument document = WithSurnames({"B\\1", "A\\1", "B\\2", "A\\2", "B\\3"});
  SortSurnameLines(document);
  // With keys B A B A B the pivot is the middle B. Scans that stop on equal keys swap slots 1 and
  // 5, then 3 and 4, giving B3 A1 A2 B2 B1; sorting the parts A2 A1 B3 and B1 B2 the same way
  // gives this order. A stable sort would fail here.
  EXPECT_EQ(SurnamesOf(document), (std::vector<std::string>{"A\\2", "A\\1", "B\\3", "B\\1", "B\\2"}));
}

TEST(SortSurnameLines, FullTablesOfAnyArrangement) {
  std::vector<std::string> names;
  // Without a backslash each short name is its own whole key, so lines with equal keys are
  // identical and the result can be compared with std::sort.
  for (int i = 0; i < 3500; ++i) names.push_back(std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i % 97));
  // In turn: the repeating order, already sorted, shuffled with a fixed seed, and one key
  // throughout, which tests a quicksort's handling of equal keys.
  std::vector<std::vector<std::string>> arrangements = {names, names, names, std::vector<std::string>(3500, "SAME")};
  std::sort(arrangements[1].begin(), arrangements[1].end());
  std::shuffle(arrangements[2].begin(), arrangements[2].end(), std::mt19937(7));
  for (const auto& arrangement : arrangements) {
    TafelDocument document = WithSurnames(arrangement);
    SortSurnameLines(document);
    std::vector<std::string> sorted = SurnamesOf(document);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    std::vector<std::string> expected = arrangement;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
  }
}

}  // namespace
}  // namespace quillet::tafel
