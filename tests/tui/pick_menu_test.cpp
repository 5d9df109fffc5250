/*
 * Runs pick menus from scripted keys and checks the choice, the placing of the box and the
 * restored screen. A menu gets its colours from InitPickMenu, then its entries and their count,
 * and Run opens a window, follows the keys and closes the window again. Because the window is gone
 * when Run returns, the look is checked on the last frame that the display was shown before a key
 * was read.
 */
#include <gtest/gtest.h>

#include "support/memory_toolkit.h"
#include "tui/pick_menu.h"
#include "tui/screen.h"
#include "support/program_mark.h"

namespace quillet::tui {
namespace {

// A menu shaped like the main menu: six entries that begin with a blank and are padded to 25.
PickMenu SixEntryMenu(const Toolkit& tk) {
  PickMenu menu;
  // Comes first, as it takes the colours from the toolkit; the monochrome test reads them from
  // this menu.
  InitPickMenu(tk, menu);
  const char* texts[] = {" Edit a Tiny Tafel       ", " Soundex Code Finder     ", " Editlist                ",
                         " Program Setup           ", " Information             ", " Exit                    "};
  // Entries are stored from 0 but chosen from 1, so texts[5], " Exit", is choice 6.
  for (int i = 0; i < 6; ++i) menu.entries[i] = texts[i];
  menu.entryCount = 6;
  return menu;
}

// The entry chosen, 0 after Esc.
int RunMenu(MemoryToolkit& m, const PickMenu& menu, int start, std::initializer_list<KeyCode> keys) {
  m.Press(keys);
  const std::optional<int> chosen = menu.Run(m.tk, start);
  EXPECT_EQ(m.keys.Remaining(), 0u) << "the menu must end on the last scripted key";
  EXPECT_TRUE(m.tk.windows.empty());
  return chosen.value_or(0);
}

TEST(PickMenuTest, MainMenuPlacementAndLook) {
  MemoryToolkit m;
  DrawScreenFrame(m.tk, kMark + " - Main Menu", "", "");
  const auto before = m.tk.screen;
  PickMenu menu = SixEntryMenu(m.tk);
  // The single key moves the bar to entry 2. The menu then waits for a key that does not exist,
  // and the exception ends it in just the state to be checked.
  m.Press({KeyDown});
  // Look at the screen while the menu waits for its second key.
  try {
    (void)menu.Run(m.tk);
  } catch (const platform::ScriptedKeysExhausted&) {
  }
  // The exception unwound through the menu, which closed its window.
  EXPECT_EQ(m.tk.screen, before);
  const auto& shown = m.display.shown;  // the frame shown before the last key wait
  auto text = [&](int col, int row, int n) {
    std::string t;
    for (int k = 0; k < n; ++k) t.push_back(static_cast<char>(shown.At(col + k, row).ch));
    return t;
  };
  // The box covers columns 26 to 55 and rows 10 to 17: 25 characters of text, a two-character
  // prefix, the marker column and a frame column on each side make 30, and six entries with two
  // frame rows make 8.
  EXPECT_EQ(text(26, 10, 30), std::string(30, ' '));
  EXPECT_EQ(shown.At(25, 10), before.At(25, 10));
  EXPECT_EQ(shown.At(26, 10).attr, 0x30);
  EXPECT_EQ(text(28, 11, 27), "1  Edit a Tiny Tafel       ");
  // The literal is split because a hex escape takes in all hex digits that follow; unsplit, the 2
  // would become part of the escape. The marker is in column 27, in front of the entry with the
  // bar.
  EXPECT_EQ(text(27, 12, 28), "\x10" "2  Soundex Code Finder     ");
  EXPECT_EQ(shown.At(27, 12).attr, 0x09);
  EXPECT_EQ(shown.At(28, 12).attr, 0x0E);
  EXPECT_EQ(shown.At(28, 11).attr, 0x30);
  EXPECT_EQ(text(28, 16, 3), "6  ");
  EXPECT_EQ(shown.At(55, 17).attr, 0x30);
  // The shadow is the box moved one column right and one row down, so it reaches column 56 and row
  // 18. The cells at (56, 10) and (26, 18) lie outside both and keep the background.
  EXPECT_EQ(shown.At(56, 11), (platform::Cell{219, 0}));
  EXPECT_EQ(shown.At(56, 18), (platform::Cell{219, 0}));
  EXPECT_EQ(shown.At(27, 18), (platform::Cell{219, 0}));
  EXPECT_EQ(shown.At(56, 10), before.At(56, 10));
  EXPECT_EQ(shown.At(26, 18), before.At(26, 18));
  EXPECT_TRUE(shown.cursor.Hidden());
}

// A digit ends the menu without Enter, but only if such an entry exists: with six entries, 7 and 0
// do nothing, nor does A, as a menu this short is numbered and not lettered.
TEST(PickMenuTest, KeysMoveWrapAndChoose) {
  struct Case {
    const char* what;
    int start;
    std::vector<KeyCode> keys;
    int chosen;  // 0: nothing
  } cases[] = {
      {"up on the first wraps to the last", 1, {KeyUp, KeyEnter}, 6},
      {"down on the last wraps to the first", 6, {KeyDown, KeyEnter}, 1},
      {"right and space move down", 1, {KeyRight, KeySpace, KeyEnter}, 3},
      {"left moves up", 3, {KeyLeft, KeyEnter}, 2},
      {"home and end", 3, {KeyEnd, KeyHome, KeyEnter}, 1},
      {"a digit chooses at once", 1, {'3'}, 3},
      {"7 and 0 are ignored", 2, {'7', '0', 'A', KeyF1, KeyEnter}, 2},
      {"esc chooses nothing, wherever the bar is", 1, {KeyDown, KeyDown, KeyDown, KeyEsc}, 0},
      {"the bar starts on the given entry", 4, {KeyEnter}, 4},
      {"a start past the entries is the last", 9, {KeyEnter}, 6},
  };
  for (const Case& c : cases) {
    // A fresh toolkit for each row, so keys left over by a failing row cannot reach the next one.
    MemoryToolkit m;
    for (KeyCode k : c.keys) m.Press(k);
    EXPECT_EQ(SixEntryMenu(m.tk).Run(m.tk, c.start).value_or(0), c.chosen) << c.what;
    EXPECT_EQ(m.keys.Remaining(), 0u) << c.what;
  }
}

TEST(PickMenuTest, TypedHighCharacterIsNotACursorKey) {
  MemoryToolkit m;
  m.TypeHigh(208);  // the character 208 typed, once the same code as Down
  m.Press(KeyEnter);
  EXPECT_EQ(SixEntryMenu(m.tk).Run(m.tk), 1);
}

TEST(PickMenuTest, WithoutEscEscGoesToTheLastEntry) {
  MemoryToolkit m;
  PickMenu menu = SixEntryMenu(m.tk);
  // Esc now only moves the bar to the last entry, and Enter is still needed to choose it.
  menu.allowEsc = false;
  EXPECT_EQ(RunMenu(m, menu, 2, {KeyEsc, KeyEnter}), 6);
}

TEST(PickMenuTest, TenEntriesAreLetteredAndChosenByLetter) {
  MemoryToolkit m;
  PickMenu menu;
  InitPickMenu(m.tk, menu);
  for (int i = 0; i < 12; ++i) menu.entries[i] = " entry " + std::to_string(i + 1);
  menu.entryCount = 12;
  // With twelve entries the letters run from A to L. The digit 1 and the z match nothing and are
  // passed over; a small l is taken as L and chooses entry 12.
  EXPECT_EQ(RunMenu(m, menu, 1, {'1', 'z', 'l'}), 12);
}

TEST(PickMenuTest, LongEntriesAreCutAndOtherMenusPlaced) {
  struct Case {
    int entries, length;
    int left, top, right, bottom;
  } cases[] = {
      {5, 40, 19, 10, 63, 16},  // the information menu: longest 42 after the prefix
      {3, 43, 17, 11, 64, 15},  // the default-header menu: longest 45
      {3, 50, 17, 11, 64, 15},  // cut to 45 with the prefix
  };
  // The box is three columns wider than prefix and text. For 40 characters that is 40 + 2 + 3 =
  // 45, columns 19 to 63; 43 characters give 48, columns 17 to 64. An entry of 50 is cut to the
  // same width as one of 43.
  for (const Case& c : cases) {
    MemoryToolkit m;
    PickMenu menu;
    InitPickMenu(m.tk, menu);
    // Entry i is filled with its own letter, so a cell tells which entry it shows; the check on
    // the first text row expects an a.
    for (int i = 0; i < c.entries; ++i) menu.entries[i] = std::string(static_cast<std::size_t>(c.length), 'a' + i);
    menu.entryCount = c.entries;
    m.Press(KeyEsc);
    const auto before = m.tk.screen;
    EXPECT_FALSE(menu.Run(m.tk));
    // The frame shown while the menu waited: the box, and its shadow one column right and one
    // row down; nothing beyond them.
    const platform::ScreenBuffer& shown = m.display.shown;
    EXPECT_EQ(shown.At(c.left, c.top).attr, 0x30) << c.length;
    EXPECT_EQ(shown.At(c.left - 1, c.top), before.At(c.left - 1, c.top)) << c.length;
    EXPECT_EQ(shown.At(c.right, c.bottom).attr, 0x30) << c.length;
    EXPECT_EQ(shown.At(c.right + 1, c.bottom + 1), (platform::Cell{219, 0})) << c.length;
    EXPECT_EQ(shown.At(c.right + 1, c.top), before.At(c.right + 1, c.top)) << c.length;
    EXPECT_EQ(shown.At(c.right + 2, c.bottom + 1), before.At(c.right + 2, c.bottom + 1)) << c.length;
    EXPECT_EQ(shown.At(c.left, c.bottom + 2), before.At(c.left, c.bottom + 2)) << c.length;
    EXPECT_EQ(shown.At(c.right - 1, c.top + 1).ch, 'a') << "the text fills up to the frame";
    EXPECT_EQ(m.tk.screen, before);
  }
}

// The bar is told apart by reversal: 7 on 0 against 0 on 7 for the other entries, with the marker
// in 15.
TEST(PickMenuTest, MonochromeColours) {
  MemoryToolkit m(true, true);
  PickMenu menu = SixEntryMenu(m.tk);
  EXPECT_EQ((std::array{menu.highlightFg, menu.highlightBg, menu.normalFg, menu.normalBg, menu.markerFg}),
            (std::array<Colour, 5>{7, 0, 0, 7, 15}));
}

}  // namespace
}  // namespace quillet::tui
