/*
 * Drives the box of special characters and the short menus by queueing keys on a fixture and then
 * calling the picker. RunUntilWaiting leaves a picker open once its keys are used up, so that its
 * windows can be read from the display, while Run lets it finish so that its result can be read.
 * Keys therefore have to be queued before either call, and the picture and the result of one key
 * sequence come from separate fixtures. The long box stops at its ends, whereas the menus wrap
 * round and also take hot keys.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/form_fixture.h"
#include "screens/editor/line_forms.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::editor {
namespace {

using namespace tui;

// Entry i of the box is character 127 + i.
char Entry(int i) { return static_cast<char>(127 + i); }

// The list's frame stands three columns to the right of the column passed in, and the help window
// 34 columns to its left: 43 gives 46 and 9.
TEST(SpecialCharsBox, StandsBesideTheFormColumn) {
  struct Case {
    int column;
    int listLeft, helpLeft;
  } cases[] = {{43, 46, 9}, {50, 53, 16}, {55, 58, 21}};
  for (const Case& c : cases) {
    FormFixture f;
    f.RunUntilWaiting([&] { SelectSpecialChar(f.m.tk, c.column); });
    const ColourScheme& s = f.m.tk.scheme;
    // The list's frame is five columns wide and runs from row 5 to row 22, which leaves rows 6 to
    // 21 for sixteen entries.
    EXPECT_EQ(f.ShownChar(c.listLeft, 5), 0xDA) << c.column;
    EXPECT_EQ(f.ShownChar(c.listLeft + 4, 5), 0xBF) << c.column;
    EXPECT_EQ(f.ShownChar(c.listLeft + 4, 22), 0xD9) << c.column;
    EXPECT_EQ(f.ShownAttr(c.listLeft, 5), MakeAttr(s.legendFg, s.legendBg));
    // Each entry is drawn with a blank on both sides, and the bar colours those blanks too, so the
    // attribute is read at the left one.
    EXPECT_TRUE(f.Shows(c.listLeft + 1, 6, std::string{' ', Entry(1), ' '}));
    EXPECT_EQ(f.ShownAttr(c.listLeft + 1, 6), MakeAttr(s.White, s.Black)) << "the bar";
    EXPECT_TRUE(f.Shows(c.listLeft + 1, 21, std::string{' ', Entry(16), ' '}));
    EXPECT_EQ(f.ShownAttr(c.listLeft + 1, 21), MakeAttr(s.Black, s.LightGray));
    EXPECT_EQ(f.ShownChar(c.helpLeft, 15), 0xDA) << c.column;
    EXPECT_EQ(f.ShownChar(c.helpLeft + 35, 22), 0xD9) << c.column;
    EXPECT_EQ(f.ShownAttr(c.helpLeft, 15), MakeAttr(s.White, s.Red));
    EXPECT_TRUE(f.Shows(c.helpLeft + 10, 16, "Select Character"));
    EXPECT_TRUE(f.Shows(c.helpLeft + 1, 17, "\x18\x19=Scroll  ENTER=Select  ESC=Exit"));
    EXPECT_TRUE(f.Shows(c.helpLeft + 2, 21, "cannot display these characters."));
    EXPECT_EQ(f.ShownAttr(c.helpLeft + 1, 17), MakeAttr(s.Yellow, s.Red));
  }
}

// The first entry shown and the bar's row (1 to 16) after the keys, and the character that Enter
// then chooses.
TEST(SpecialCharsBox, ScrollsAndPagesWithinTheList) {
  // The first 15 presses take the bar from row 1 to row 16 and the other 97 scroll, so the top
  // entry is 1 + 97 = 98.
  const std::vector<KeyCode> toEntry113(112, KeyDown);  // entries 98 to 113, the bar on the bottom row
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    // With 128 entries and 16 rows the first entry shown can't pass 113. PgDn from 98 would reach
    // 114 and stops at 113, and the bar keeps its row when a page is turned.
    int firstShown, barRow;
  } cases[] = {
      {"PgDn from 1-16 shows 17-32", {KeyPgDn}, 17, 1},
      {"Down on the bottom row scrolls by one", std::vector<KeyCode>(16, KeyDown), 2, 16},
      {"PgDn from 98-113 shows 113-128", [&] { auto k = toEntry113; k.push_back(KeyPgDn); return k; }(), 113, 16},
      {"Down on the bottom row of 113-128 does nothing", {KeyEnd, KeyDown}, 113, 16},
      {"PgUp does not go above the first entry", {KeyDown, KeyDown, KeyPgUp}, 1, 3},
      {"PgUp from the end", {KeyEnd, KeyPgUp}, 97, 16},
      {"Up on the top row scrolls back", {KeyPgDn, KeyUp}, 16, 1},
      {"Home", {KeyEnd, KeyHome}, 1, 1},
      {"Up on the first entry does nothing", {KeyUp}, 1, 1},
  };
  for (const Case& c : cases) {
    FormFixture shown;
    for (KeyCode key : c.keys) shown.m.Press(key);
    shown.RunUntilWaiting([&] { SelectSpecialChar(shown.m.tk, 43); });
    // For column 43 the frame is at 46, a blank at 47 and the character at 48. The cast matters
    // because a plain char may be signed, and codes from 128 up would then compare as negative
    // numbers.
    EXPECT_EQ(shown.ShownChar(48, 6), static_cast<std::uint8_t>(Entry(c.firstShown))) << c.what;
    EXPECT_EQ(shown.ShownChar(48, 21), static_cast<std::uint8_t>(Entry(c.firstShown + 15))) << c.what;
    const ColourScheme& s = shown.m.tk.scheme;
    EXPECT_EQ(shown.ShownAttr(47, 5 + c.barRow), MakeAttr(s.White, s.Black)) << c.what;

    // The same keys run again with Enter added, since the first fixture was left waiting inside
    // the box and has no result.
    FormFixture f;
    for (KeyCode key : c.keys) f.m.Press(key);
    f.m.Press(KeyEnter);
    std::optional<char> chosen;
    f.Run([&] { chosen = SelectSpecialChar(f.m.tk, 43); });
    // Bar row 1 holds the first entry shown, hence the minus 1: 113 on top with the bar on row 16
    // is entry 128, character 255.
    EXPECT_EQ(chosen, Entry(c.firstShown + c.barRow - 1)) << c.what;
  }
}

TEST(SpecialCharsBox, EscChoosesNothingAndTypedCharactersAreIgnored) {
  FormFixture f;
  const platform::ScreenBuffer before = f.m.tk.screen;
  f.m.Press({KeyDown, KeyEsc});
  // Starts with a value, so that an empty result can only come from the call.
  std::optional<char> chosen = 'x';
  f.Run([&] { chosen = SelectSpecialChar(f.m.tk, 43); });
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(f.m.tk.screen, before) << "the screen comes back as it was";

  FormFixture typed;
  typed.m.Press(KeyDown);
  typed.m.TypeHigh(200);  // the character Up once shared its code with, typed: not a key
  typed.m.Press(KeyEnter);
  typed.Run([&] { chosen = SelectSpecialChar(typed.m.tk, 43); });
  // Taken as Up, the typed 200 would have moved the bar back and Enter would have chosen entry 1.
  EXPECT_EQ(chosen, Entry(2));
}

// A window of three entries at column 30, row 8, 20 wide, as a caller opens it.
int RunThreeEntries(FormFixture& f, std::string_view hotKeys) {
  static const std::vector<std::string> entries = {"O = Originate", "A = Answer", "B = Both"};
  // The result counts entries from 1, with 0 for Esc. The hot keys stand in the order of the
  // entries, so A, second in OAB, gives 2.
  return PickFromList(f.m.tk, 30, 8, 20, " Modes ", entries, hotKeys);
}

TEST(PickList, TheBarWrapsAndHotKeysChooseAtOnce) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    int result;
  } cases[] = {
      {"Enter on the first entry", {KeyEnter}, 1},
      {"Up from the first entry goes to the last", {KeyUp, KeyEnter}, 3},
      {"Down from the last entry goes to the first", {KeyDown, KeyDown, KeyDown, KeyEnter}, 1},
      {"a hot key", {'A'}, 2},
      {"hot keys are upper-cased", {'b'}, 3},
      {"other keys do nothing", {'x', KeyF1, KeyDown, KeyEnter}, 2},
      {"Esc", {KeyDown, KeyEsc}, 0},
  };
  for (const Case& c : cases) {
    FormFixture f;
    for (KeyCode key : c.keys) f.m.Press(key);
    // No picker result is -1, so a value left over from here can't pass for an answer.
    int result = -1;
    f.Run([&] { result = RunThreeEntries(f, "OAB"); });
    EXPECT_EQ(result, c.result) << c.what;
  }

  FormFixture shown;
  shown.m.Press(KeyDown);
  shown.RunUntilWaiting([&] { RunThreeEntries(shown, "OAB"); });
  const ColourScheme& s = shown.m.tk.scheme;
  EXPECT_TRUE(shown.Shows(37, 8, " Modes "));
  EXPECT_EQ(shown.ShownAttr(37, 8), MakeAttr(s.Black, s.LightGray));
  EXPECT_TRUE(shown.Shows(34, 9, "O = Originate"));
  EXPECT_EQ(shown.ShownAttr(31, 9), MakeAttr(s.LightGray, s.Red)) << "the bar left entry 1";
  EXPECT_EQ(shown.ShownAttr(31, 10), MakeAttr(s.White, s.Black));
  EXPECT_EQ(shown.ShownAttr(49, 10), MakeAttr(s.White, s.Black)) << "the bar runs to column x + w - 1";
  EXPECT_EQ(shown.ShownAttr(50, 10), MakeAttr(s.White, s.Red)) << "the frame";
}

// The marks and the digits choose a code at once; the bar chooses by its entry; Esc leaves the
// code alone.
TEST(PickList, InterestCodes) {
  struct Case {
    std::vector<KeyCode> keys;
    const char* code;
  } cases[] = {{{':'}, "2"}, {{'2'}, "2"}, {{' '}, "0"}, {{'*'}, "3"}, {{'.'}, "1"},
               {{KeyDown, KeyEnter}, "1"}, {{KeyUp, KeyEnter}, "3"}, {{KeyEsc}, "x"}};
  for (const Case& c : cases) {
    FormFixture f;
    for (KeyCode key : c.keys) f.m.Press(key);
    // The x is no interest code, so the Esc case shows that the caller's text is left untouched.
    names::CountedString<1> code = "x";
    f.Run([&] { PickInterestCode(f.m.tk, 28, 10, code); });
    EXPECT_EQ(code, c.code);
  }
  FormFixture shown;
  shown.RunUntilWaiting([&] {
    names::CountedString<1> code;
    PickInterestCode(shown.m.tk, 28, 10, code);
  });
  EXPECT_TRUE(shown.Shows(28, 10, "\xDA\xC4\xC4\xC4 Interest Codes \xC4\xC4\xC4\xBF"));
  EXPECT_TRUE(shown.Shows(32, 11, "0 =   = None"));
  EXPECT_TRUE(shown.Shows(32, 14, "3 = * = High"));
  EXPECT_EQ(shown.ShownChar(28, 15), 0xC0);
}

}  // namespace
}  // namespace quillet::editor
