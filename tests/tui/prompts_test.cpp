/*
 * Drives the yes/no, number and text prompts without a terminal. A MemoryToolkit supplies a
 * scripted key queue and a screen in memory; the prompt reads keys until one ends it, and the test
 * then compares the answer, the leftover keys or the drawn cells. Keys are therefore queued before
 * each call. The table-driven tests build a new toolkit per case, so no keys or screen contents
 * carry over.
 */
#include <gtest/gtest.h>

#include "support/memory_toolkit.h"
#include "tui/prompts.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

TEST(PromptYesNoTest, AnswersAndKeys) {
  // start is the answer shown at first and lastKey the key reported with the result. Letters are
  // reported as capitals, so n comes back as N.
  struct Case {
    const char* what;
    bool start;
    std::vector<KeyCode> keys;
    bool result;
    KeyCode lastKey;
  } cases[] = {
      {"n ends at once", true, {'n'}, false, 'N'},
      {"y ends at once", false, {'y'}, true, 'Y'},
      {"enter keeps", true, {KeyEnter}, true, KeyEnter},
      {"esc keeps", true, {KeyEsc}, true, KeyEsc},
      {"esc after emptying keeps", true, {KeyDel, KeyEsc}, true, KeyEsc},
      {"emptied then enter is no", true, {KeyAltD, KeyEnter}, false, KeyEnter},
      {"other letters are ignored", false, {'x', ' ', KeyIns, KeyEnter}, false, KeyEnter},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    for (KeyCode k : c.keys) m.Press(k);
    const PromptAnswer<bool> answer = PromptYesNo(m.tk, 3, 25, "Use the Editlist? ", c.start);
    EXPECT_EQ(answer.value, c.result) << c.what;
    EXPECT_EQ(answer.key, c.lastKey) << c.what;
    // A prompt that ended too early would leave keys in the queue, even where its answer happened
    // to be right.
    EXPECT_EQ(m.keys.Remaining(), 0u) << c.what;
  }
}

TEST(PromptYesNoTest, DrawsQuestionAndFieldAndPutsTheCursorBack) {
  MemoryToolkit m;
  GotoXY(m.tk, 5, 6);
  CursorHidden(m.tk);
  const auto cursor = m.tk.screen.cursor;
  m.Press({KeyEsc});
  PromptYesNo(m.tk, 3, 24, "Sure? ", false);
  // The question fills columns 3 to 8, which puts the field at column 9; the start value false
  // appears there as N.
  EXPECT_EQ(m.TextAt(3, 24, 8), "Sure? N ");
  EXPECT_EQ(m.AttrAt(3, 24), 0x17);
  EXPECT_EQ(m.AttrAt(9, 24), 0x0B);
  // display.shown holds the picture last put out, while tk.screen already has the caller's cursor
  // back.
  EXPECT_EQ(m.display.shown.cursor.column, 9) << "the cursor stood on the field while waiting";
  EXPECT_EQ(m.display.shown.cursor.bottom, 7);
  EXPECT_EQ(m.tk.screen.cursor, cursor);
}

struct NumberCase {
  const char* what;
  int width;
  int start, lowest, highest;
  std::vector<KeyCode> keys;
  int result;
  // True when Enter came on an empty field; the result is then the start value.
  bool endedEmpty;
};

// Digits overwrite until Ins switches to insertion, and the cursor starts after the last digit.
// With bounds 1 and 20, 30 is refused but stays in the field, so Home and 1 turn it into 10. In
// the last case 999 exceeds 100; Home and two Del leave 9, and 5 goes in before it, giving 59,
// where overwriting would give 5.
TEST(PromptNumberTest, EditingAndBounds) {
  const NumberCase cases[] = {
      {"backspace twice then 12", 2, 58, 0, 255, {KeyBackspace, KeyBackspace, '1', '2', KeyEnter}, 12, false},
      {"letters change nothing", 2, 58, 0, 255, {'x', KeyEnter}, 58, false},
      {"300 refused, 255 taken", 3, 7, 0, 255, {KeyAltD, '3', '0', '0', KeyEnter, KeyHome, '2', '5', '5', KeyEnter}, 255, false},
      {"highest 0 means 255", 3, 7, 0, 0, {KeyAltD, '2', '0', '0', KeyEnter}, 200, false},
      {"outside the bounds is edited again", 2, 5, 1, 20, {KeyAltD, '3', '0', KeyEnter, KeyHome, '1', KeyEnter}, 10, false},
      {"a value outside starts at the lowest", 2, 50, 3, 20, {KeyEnter}, 3, false},
      {"esc leaves the value", 3, 9, 0, 255, {'1', KeyEsc}, 9, false},
      {"an emptied field ends unchanged", 3, 9, 0, 255, {KeyBackspace, KeyEnter}, 9, true},
      {"zero starts empty", 3, 0, 0, 255, {KeyEnter}, 0, true},
      {"insert mode on a full field ignores digits", 2, 58, 0, 255, {KeyHome, KeyIns, '1', KeyIns, '2', KeyEnter}, 28, false},
      {"del removes under the cursor", 3, 123, 0, 255, {KeyHome, KeyDel, KeyEnter}, 23, false},
      {"lowest not below highest becomes 0", 3, 0, 30, 30, {'0', KeyEnter}, 0, false},
      {"insert mode lasts while a refused number is edited again", 3, 0, 0, 100,
       {KeyIns, '9', '9', '9', KeyEnter, KeyHome, KeyDel, KeyDel, '5', KeyEnter}, 59, false},
  };
  for (const NumberCase& c : cases) {
    MemoryToolkit m;
    for (KeyCode k : c.keys) m.Press(k);
    const NumberAnswer ended = PromptNumber(m.tk, 3, 25, "Margin: ", static_cast<std::uint8_t>(c.start),
                                            {.width = c.width, .lowest = c.lowest, .highest = c.highest});
    EXPECT_EQ(ended.value, c.result) << c.what;
    EXPECT_EQ(ended.endedEmpty, c.endedEmpty) << c.what;
    EXPECT_EQ(m.keys.Remaining(), 0u) << c.what;
  }
}

TEST(PromptNumberTest, BlankWhenZeroDecidesTheStartText) {
  MemoryToolkit m;
  m.Press({KeyEnter, KeyEnter});
  PromptNumber(m.tk, 1, 25, "", 0, {.width = 3, .highest = 255});
  // Cells of the field without text show the filler 0xFA: three for a blank start, two after the
  // text 0.
  EXPECT_EQ(m.TextAt(1, 25, 3), "\xFA\xFA\xFA");
  EXPECT_FALSE(PromptNumber(m.tk, 1, 25, "", 0, {.width = 3, .highest = 255, .blankWhenZero = false}).endedEmpty);
  EXPECT_EQ(m.TextAt(1, 25, 3), "0\xFA\xFA");
}

// Keys are sent in the order keys, typed, after. With abc, Home and x give XBC, then Ins lets y
// push the rest along, giving XYBC.
TEST(PromptTextTest, CapitalsEnterAndEsc) {
  struct Case {
    const char* what;
    const char* start;
    std::vector<KeyCode> keys;
    const char* typed;
    std::vector<KeyCode> after;
    const char* result;
  } cases[] = {
      {"typed letters are capitals", "", {}, "smith.tt", {KeyEnter}, "SMITH.TT"},
      {"esc keeps the upper-cased start", "c:\\tt\\", {}, "x", {KeyEsc}, "C:\\TT\\"},
      {"overwrite then insert", "abc", {KeyHome}, "x", {KeyIns, 'y', KeyEnter}, "XYBC"},
      {"backspace at the end", "abc", {KeyBackspace}, "", {KeyEnter}, "AB"},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    for (KeyCode k : c.keys) m.Press(k);
    m.Type(c.typed);
    m.TypeHigh(130);  // characters above 126 are never taken
    for (KeyCode k : c.after) m.Press(k);
    const std::string text = PromptText(m.tk, 14, 13, {.width = 53}, "", c.start).value;
    EXPECT_EQ(text, c.result) << c.what;
    EXPECT_EQ(m.TextAt(14, 13, static_cast<int>(text.size())), text) << c.what;
    EXPECT_EQ(m.AttrAt(14, 13), 0x70) << c.what;
  }
}

// The yes/no prompt changes colours when the display has none or mono is forced; the text prompt
// keeps 0x0F and 0x70 throughout. Each field starts right after its question, at 1 + 3 = 4 and 1 +
// 6 = 7.
TEST(PromptColoursTest, MainInstanceFollowsTheDisplayTheDirectoryOneIsFixed) {
  struct Case {
    bool colour, forceMono;
    int yesNoQuestion, yesNoField;
  } cases[] = {{true, false, 0x17, 0x0B}, {true, true, 0x0F, 0x70}, {false, false, 0x0F, 0x70}};
  for (const Case& c : cases) {
    MemoryToolkit m(c.colour, c.forceMono);
    m.Press({KeyEnter, KeyEnter});
    PromptYesNo(m.tk, 1, 24, "Q? ", true);
    EXPECT_EQ(m.AttrAt(1, 24), c.yesNoQuestion);
    EXPECT_EQ(m.AttrAt(4, 24), c.yesNoField);
    PromptText(m.tk, 1, 25, {.width = 5}, "Name: ", "");
    EXPECT_EQ(m.AttrAt(1, 25), 0x0F);
    EXPECT_EQ(m.AttrAt(7, 25), 0x70);
  }
}

TEST(PromptTextTest, InsertModeDoesNotCarryToTheNextPrompt) {
  MemoryToolkit m;
  // The first Enter ends the first prompt with insertion on; the remaining keys wait for the
  // second. Overwriting turns AB into ZB, while insertion carried over would give ZAB.
  m.Press({KeyIns, KeyEnter, KeyHome, 'z', KeyEnter});
  const std::string first = PromptText(m.tk, 1, 1, {.width = 10}, "", "ab").value;
  EXPECT_EQ(PromptText(m.tk, 1, 1, {.width = 10}, "", first).value, "ZB");
}

// The file directory window's folder prompt: a path longer than the field scrolls within it,
// every character is kept, and the typed case stays.
TEST(PromptTextTest, ALongPathScrollsInTheFieldAndKeepsItsCase) {
  MemoryToolkit m;
  // 5 + 200 + 8 makes 213 characters. The 53-cell field can show the last 52, with one cell left
  // for the cursor.
  const std::string path = "/tmp/" + std::string(200, 'b') + "/Tafels/";
  m.Type(path.substr(5));
  m.Press(KeyEnter);
  const PromptAnswer<std::string> answer =
      PromptText(m.tk, 14, 13, {.width = 53, .capacity = 4095, .capitals = false}, "", "/tmp/");
  EXPECT_EQ(answer.key, KeyEnter);
  const std::string& text = answer.value;
  EXPECT_EQ(text, path);
  // The field shows the end of the path with the cursor after it, and nothing beyond its 53 cells.
  EXPECT_EQ(m.TextAt(14, 13, 53), path.substr(path.size() - 52) + "\xFA");
  EXPECT_EQ(m.TextAt(67, 13, 1), " ");
  // Home shows the start again.
  m.Press({KeyHome, KeyEsc});
  EXPECT_EQ(PromptText(m.tk, 14, 13, {.width = 53, .capacity = 4095, .capitals = false}, "", text).value, path);
  EXPECT_EQ(m.TextAt(14, 13, 53), path.substr(0, 53));
}

}  // namespace
}  // namespace quillet::tui
