/*
 * Checks how scan codes and typed characters become key codes, and how ReadKey delivers them. A
 * typed character keeps its own value, while an extended key is wrapped by CommandKey, so the two
 * stay apart even where the numbers agree. The reading tests queue a script first and then call
 * ReadKey, which throws once the script is empty.
 */
#include <gtest/gtest.h>

#include "tui/keys.h"
#include "support/memory_toolkit.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

// Up to scan code 127, the rows that have a code add 128: 59 gives 187. The rows for 128, 132 and
// 140 add 6 instead, so 128 gives 134, since adding 128 would no longer fit a byte. The others
// yield no code.
TEST(KeyCodeTest, ScanCodesMapByTheTable) {
  struct Case {
    int scanCode;
    int expected;  // -1: dropped
  } cases[] = {
      {15, 143}, {16, 144}, {25, 153}, {26, -1}, {29, -1}, {30, 158}, {38, 166}, {39, -1}, {43, -1},
      {44, 172}, {50, 178}, {51, -1}, {58, -1}, {59, 187}, {68, 196}, {69, -1}, {70, -1}, {71, 199},
      {73, 201}, {74, -1}, {75, 203}, {76, -1}, {77, 205}, {78, -1}, {79, 207}, {83, 211}, {84, 212},
      {94, 222}, {104, 232}, {115, 243}, {119, 247}, {120, 248}, {127, 255}, {128, 134}, {132, 138},
      {140, 146}, {141, -1}, {28, -1}, {0, -1}, {1, -1}, {14, -1}, {255, -1},
  };
  for (const Case& c : cases) {
    const auto code = KeyCodeOfScanCode(static_cast<std::uint8_t>(c.scanCode));
    // Both sides are brought to int, with -1 for no code, so a dropped key and a mapped one
    // compare in the same way.
    EXPECT_EQ(code ? int(*code) : -1, c.expected < 0 ? -1 : int(CommandKey(std::uint8_t(c.expected))))
        << "scan code " << c.scanCode;
  }
  for (int code = 128; code <= 133; ++code) {
    EXPECT_FALSE(ScanCodeOfKeyCode(CommandKey(std::uint8_t(code)))) << "no extended key yields " << code;
  }
  // The plain value 187 has no scan code, although CommandKey(187) belongs to scan code 59.
  for (int code = 0; code <= 255; ++code) {
    EXPECT_FALSE(ScanCodeOfKeyCode(KeyCode(code))) << "the typed character " << code << " is no extended key";
  }
}

// KeyCtrlPgUp is the one row above 127: its 132 takes the add-6 path to 138.
TEST(KeyCodeTest, NamedKeysHaveTheirScanCodes) {
  struct Case {
    KeyCode key;
    int scanCode;
  } cases[] = {
      {KeyShiftTab, 15}, {KeyAltP, 25}, {KeyAltS, 31}, {KeyAltD, 32}, {KeyAltH, 35}, {KeyAltC, 46},
      {KeyAltB, 48}, {KeyAltM, 50}, {KeyF1, 59}, {KeyF3, 61}, {KeyF5, 63}, {KeyF10, 68},
      {KeyHome, 71}, {KeyUp, 72}, {KeyPgUp, 73}, {KeyLeft, 75}, {KeyRight, 77}, {KeyEnd, 79},
      {KeyDown, 80}, {KeyPgDn, 81}, {KeyIns, 82}, {KeyDel, 83}, {KeyCtrlLeft, 115},
      {KeyCtrlRight, 116}, {KeyCtrlEnd, 117}, {KeyCtrlHome, 119}, {KeyCtrlPgUp, 132}, {KeyCtrlPgDn, 118},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeOfScanCode(static_cast<std::uint8_t>(c.scanCode)), c.key) << "scan code " << c.scanCode;
  }
}

// Ten entries go in and eight keys come out. Scan codes 28 and 76 have no code, so ReadKey skips
// them and reads on instead of returning something empty.
TEST(ReadKeyTest, TypedHighCharactersAreToldApartFromExtendedKeys) {
  MemoryToolkit m;
  m.keys.PushScanCode(59);   // F1
  m.keys.PushChar(187);      // the box-drawing character typed
  m.keys.PushScanCode(28);   // Alt+Enter: no code
  m.keys.PushScanCode(76);   // keypad 5: no code
  m.keys.PushChar(20);       // Ctrl+T
  m.keys.PushChar(10);       // Ctrl+Enter
  m.keys.PushChar(127);      // Ctrl+Backspace
  m.keys.PushScanCode(15);   // Shift+Tab
  m.keys.PushScanCode(128);  // Alt+9
  m.keys.PushChar('a');
  struct Expect {
    KeyCode key;
    bool typed;
  } expected[] = {{KeyF1, false}, {187, true},          {20, true},           {10, true},
                  {127, true},   {KeyShiftTab, false}, {CommandKey(134), false}, {'a', true}};
  for (const Expect& e : expected) {
    const KeyCode key = ReadKey(m.tk);
    EXPECT_EQ(key, e.key);
    EXPECT_EQ(IsTyped(key), e.typed) << "key " << e.key;
  }
}

// Writing changes the screen buffer; ReadKey brings it to the display before it waits, so callers
// need no separate step to show their output.
TEST(ReadKeyTest, ShowsTheScreenBeforeWaiting) {
  MemoryToolkit m;
  WriteAt(m.tk, 1, 1, 7, 0, "drawn");
  m.Press(KeyEnter);
  ReadKey(m.tk);
  EXPECT_EQ(m.display.shown, m.tk.screen);
}

TEST(ReadKeyTest, RunningOutOfScriptedKeysFailsClearly) {
  MemoryToolkit m;
  m.Press({KeyF10});
  EXPECT_EQ(ReadKey(m.tk), KeyF10);
  EXPECT_THROW(ReadKey(m.tk), platform::ScriptedKeysExhausted);
  // Asking whether a key waits is harmless on an empty script: it answers false where ReadKey
  // throws.
  EXPECT_FALSE(KeyPressed(m.tk));
  // A message box on an exhausted script still closes its window on the way out.
  EXPECT_THROW(MakeErrorBox(m.tk, " Error! ", {"x"}).Run(m.tk), platform::ScriptedKeysExhausted);
  EXPECT_TRUE(m.tk.windows.empty());
}

// The typed character 130 and the extended F1 come back unchanged, so a caller can pass any key
// through before comparing it with a capital letter.
TEST(ReadKeyTest, UpperKeyChangesOnlySmallLetters) {
  EXPECT_EQ(UpperKey('y'), 'Y');
  EXPECT_EQ(UpperKey('Y'), 'Y');
  EXPECT_EQ(UpperKey('3'), '3');
  EXPECT_EQ(UpperKey(KeyF1), KeyF1);
  EXPECT_EQ(UpperKey(130), 130);
}

}  // namespace
}  // namespace quillet::tui
