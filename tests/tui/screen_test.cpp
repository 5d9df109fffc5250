/*
 * Checks the drawing layer on a toolkit in memory: the tests draw, then read characters and
 * colours back from the 80 by 25 grid, counted from column 1 and row 1. A cell's colour is one
 * byte, background in the high four bits and foreground in the low four. Window, snapshot and
 * message box tests copy tk.screen first and compare it again once the guard object has closed.
 * Open windows are kept on the stack tk.windows, and nested ones close in reverse order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/cp437.h"
#include "support/memory_toolkit.h"
#include "tui/message_box.h"
#include "tui/screen.h"
#include "tui/window.h"
#include "support/program_mark.h"

namespace quillet::tui {
namespace {

using platform::Utf8ToCp437;

// The first column of row `row` that is not a blank: where a write landed on a cleared screen.
int FirstWrittenColumn(const MemoryToolkit& m, int row) {
  const std::string text = m.Row(row);
  const auto pos = text.find_first_not_of(' ');
  // Columns count from 1, which leaves 0 for a row with nothing on it.
  return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

// The attribute is foreground + 16 * background, cut to a byte: 142 + 64 is 206, or 0xCE, whose
// top bit is the blink bit, and 15 + 256 is 271, which is cut to 0x0F.
TEST(WriteTest, MakeAttrCutsToEightBitsSoPlus128Blinks) {
  EXPECT_EQ(MakeAttr(15, 1), 0x1F);
  EXPECT_EQ(MakeAttr(14 + 128, 4), 0xCE);
  EXPECT_EQ(MakeAttr(15, 16), 0x0F);
}

// On the full row the column is 40 minus half the length, rounded down: 5 gives 38 and 6 gives 37.
// Between two columns it is (left + right + 1 - length) / 2, so 10 characters in 13 to 67 start at
// 35. A text of 60 does not fit those 55 cells and starts at the left bound.
TEST(WriteTest, CentringColumns) {
  struct Case {
    int length, left, right;  // right == 0: WriteCentred
    int expectedColumn;
  } cases[] = {
      {5, 0, 0, 38}, {6, 0, 0, 37}, {1, 0, 0, 40}, {79, 0, 0, 1},
      {80, 1, 80, 1}, {78, 1, 80, 2}, {15, 1, 80, 33}, {10, 13, 67, 35}, {60, 13, 67, 13},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    const std::string text(static_cast<std::size_t>(c.length), 'x');
    if (c.right == 0) {
      WriteCentred(m.tk, 5, 7, 0, text);
    } else {
      WriteCentredBetween(m.tk, c.left, c.right, 5, 7, 0, text);
    }
    EXPECT_EQ(FirstWrittenColumn(m, 5), c.expectedColumn) << "length " << c.length << " between " << c.left << "-" << c.right;
  }
}

TEST(WriteTest, EmptyTextWritesNothing) {
  MemoryToolkit m;
  const auto before = m.tk.screen;
  WriteCentred(m.tk, 5, 15, 4, "");
  WriteAt(m.tk, 1, 1, 15, 4, "");
  WriteAttrOnly(m.tk, 1, 1, 0x4F, 0);
  EXPECT_EQ(m.tk.screen, before);
}

TEST(WriteTest, RunsOnIntoTheNextRowAndStopsAtTheEndOfTheGrid) {
  MemoryToolkit m;
  // Two characters fit before the row ends, so c and d land in columns 1 and 2 of row 4.
  WriteAt(m.tk, 79, 3, 15, 1, "abcd");
  EXPECT_EQ(m.TextAt(79, 3, 2), "ab");
  EXPECT_EQ(m.TextAt(1, 4, 2), "cd");
  EXPECT_EQ(m.AttrAt(2, 4), 0x1F);
  WriteAt(m.tk, 79, 25, 15, 1, "xyz-overflow");  // must not write outside the grid
  EXPECT_EQ(m.TextAt(79, 25, 2), "xy");
}

TEST(WriteTest, CharsOnlyAndAttributesOnlyKeepTheOtherHalf) {
  MemoryToolkit m;
  WriteAt(m.tk, 10, 2, 14, 1, "abc");
  WriteCharsAt(m.tk, 10, 2, "XY");
  EXPECT_EQ(m.TextAt(10, 2, 3), "XYc");
  EXPECT_EQ(m.AttrAt(10, 2), 0x1E);
  WriteAttrOnly(m.tk, 11, 2, 0x70, 2);
  EXPECT_EQ(m.TextAt(10, 2, 3), "XYc");
  EXPECT_EQ(m.AttrAt(10, 2), 0x1E);
  EXPECT_EQ(m.AttrAt(11, 2), 0x70);
  EXPECT_EQ(m.AttrAt(12, 2), 0x70);
}

TEST(WriteTest, VerticalDropsWhatFallsBelowRow25) {
  MemoryToolkit m;
  WriteVertical(m.tk, 5, 20, 7, 0, "ABCDEFGHIJ");
  std::string column;
  for (int row = 20; row <= 25; ++row) column += static_cast<char>(m.CharAt(5, row));
  EXPECT_EQ(column, "ABCDEF");
  EXPECT_EQ(m.CharAt(6, 1), ' ');  // nothing wrapped round to the top
}

// Each tilde switches between the normal and the mark colour and takes up no cell. Two in a row
// cancel out, so a~~b stays normal, and a leading one starts the text in the mark colour.
TEST(WriteTest, MarkedTextAlternatesColoursAndHidesTheTildes) {
  struct Case {
    const char* text;
    const char* shown;
    const char* colours;  // n = normal, m = mark, per cell
  } cases[] = {
      {"a~b~c", "abc", "nmn"},
      {"plain", "plain", "nnnnn"},
      {"F1~=~Help", "F1=Help", "nnmnnnn"},
      {"a~~b", "ab", "nn"},
      {"~X~y", "Xy", "mn"},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    WriteMarked(m.tk, 3, 4, 14, 7, 1, c.text);
    const std::string shown = c.shown;
    EXPECT_EQ(m.TextAt(3, 4, static_cast<int>(shown.size()) + 1), shown + " ") << c.text;
    for (std::size_t k = 0; k < shown.size(); ++k) {
      EXPECT_EQ(m.AttrAt(3 + static_cast<int>(k), 4), c.colours[k] == 'm' ? 0x1E : 0x17) << c.text << " cell " << k;
    }
  }
}

TEST(WriteTest, RepeatChar) {
  EXPECT_EQ(RepeatChar(0, 'x'), "");
  EXPECT_EQ(RepeatChar(3, 196), "\xC4\xC4\xC4");
}

TEST(AreaTest, ClearAreaStopsAtColumn80AndColourAreaKeepsCharacters) {
  MemoryToolkit m;
  WriteAt(m.tk, 1, 4, 7, 0, "keep");
  // Without a stop at column 80, the ten columns up to 90 would spill from row 3 into the start of
  // row 4, where the text stands.
  ClearArea(m.tk, 75, 2, 90, 3, 15, 1);
  EXPECT_EQ(m.TextAt(75, 2, 6), "      ");
  EXPECT_EQ(m.AttrAt(80, 3), 0x1F);
  EXPECT_EQ(m.AttrAt(1, 4), 0x07);  // the row after was not reached through the row end
  ColourArea(m.tk, 1, 4, 2, 4, 0, 7);
  EXPECT_EQ(m.TextAt(1, 4, 4), "keep");
  EXPECT_EQ(m.AttrAt(2, 4), 0x70);
  EXPECT_EQ(m.AttrAt(3, 4), 0x07);
}

TEST(FrameTest, EveryStyleDrawsItsCharactersAndLeavesTheInterior) {
  struct Case {
    int style;
    const char* rows[3];  // UTF-8
  } cases[] = {
      {0, {"    ", " .. ", "    "}},
      {1, {"┌──┐", "│..│", "└──┘"}},
      {2, {"╔══╗", "║..║", "╚══╝"}},
      {3, {"╓──╖", "║..║", "╙──╜"}},
      {4, {"╒══╕", "│..│", "╘══╛"}},
      {5, {"█▀▀█", "█..█", "█▄▄█"}},
      {7, {"+--+", "|..|", "+--+"}},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    ClearArea(m.tk, 1, 1, 80, 25, 7, 0);
    WriteAt(m.tk, 11, 6, 7, 0, "..");
    DrawFrame(m.tk, 10, 5, 13, 7, 15, 4, c.style);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(m.TextAt(10, 5 + k, 4), Utf8ToCp437(c.rows[k])) << "style " << c.style << " row " << k;
    }
    EXPECT_EQ(m.AttrAt(10, 6), 0x4F);
    EXPECT_EQ(m.AttrAt(11, 6), 0x07) << "the interior keeps its colours";
  }
}

TEST(FrameTest, DrawBoxClearsTheInterior) {
  MemoryToolkit m;
  WriteAt(m.tk, 11, 6, 7, 0, "xx");
  DrawBox(m.tk, 10, 5, 13, 7, 15, 4, 2);
  EXPECT_EQ(m.TextAt(10, 6, 4), Utf8ToCp437("║  ║"));
  EXPECT_EQ(m.AttrAt(11, 6), 0x4F);
}

// Fills the screen with distinct cells so that any cell a window fails to restore shows.
void FillPattern(MemoryToolkit& m) {
  for (int i = 0; i < platform::screenCells; ++i) {
    // Letters repeat every 26 cells and attributes every 127, so the same pair returns only after
    // 3302 cells, more than the 2000 on the screen. The attribute is never 0, which keeps each
    // cell distinct from a shadow cell.
    m.tk.screen.cells[i] = {static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(i % 127 + 1)};
  }
  GotoXY(m.tk, 7, 9);
  SetCursorShape(m.tk, 6, 7);
}

TEST(WindowTest, ShadowedWindowDrawsAndRestoresExactly) {
  MemoryToolkit m;
  FillPattern(m);
  const auto before = m.tk.screen;
  std::optional<ScopedWindow> window;
  window.emplace(m.tk, 20, 8, 60, 16, 15, 1, 6);
  EXPECT_EQ(m.TextAt(20, 8, 3), Utf8ToCp437("┌──"));
  EXPECT_EQ(m.CharAt(60, 16), 217);
  // The shadow is the window's outline moved one cell right and down: column 61 on rows 9 to 16,
  // then row 17 from column 21 to 61.
  for (int row = 9; row <= 16; ++row) {
    EXPECT_EQ(m.CharAt(61, row), 219) << row;
    EXPECT_EQ(m.AttrAt(61, row), 0) << row;
  }
  for (int col = 21; col <= 61; ++col) EXPECT_EQ(m.tk.screen.At(col, 17), (platform::Cell{219, 0})) << col;
  EXPECT_EQ(m.tk.screen.At(61, 8), before.At(61, 8)) << "the shadow starts one row down";
  EXPECT_EQ(m.tk.screen.At(20, 17), before.At(20, 17)) << "the shadow starts one column right";
  EXPECT_EQ(m.tk.screen.cursor, before.cursor) << "opening neither moves nor hides the cursor";
  // Moved and hidden while the window is open, so that closing has to bring back the cursor as
  // well as the cells.
  GotoXY(m.tk, 30, 12);
  CursorHidden(m.tk);
  window.reset();
  EXPECT_EQ(m.tk.screen, before);
  EXPECT_TRUE(m.tk.windows.empty());
}

TEST(WindowTest, WindowAtTheRightEdgeHasNoShadowAndSavesOnlyItself) {
  MemoryToolkit m;
  FillPattern(m);
  const auto before = m.tk.screen;
  ScopedWindow window(m.tk, 60, 5, 80, 10, 15, 4, 6);
  ASSERT_EQ(m.tk.windows.size(), 1u);
  // w refers to the entry on the window stack, which Close takes away, so it is read before that.
  const ScreenWindow& w = m.tk.windows.back();
  EXPECT_EQ((std::array{w.x1, w.y1, w.x2, w.y2}), (std::array{60, 5, 80, 10}));
  EXPECT_EQ(w.savedCells.size(), 21u * 6u);
  EXPECT_EQ(m.tk.screen.At(61, 11), before.At(61, 11));
  EXPECT_EQ(m.CharAt(60, 5), 218) << "a shadow style at the edge keeps its single-line frame";
  window.Close();
  EXPECT_EQ(m.tk.screen, before);
}

TEST(WindowTest, NestedWindowsCloseInReverseAndAnExtraCloseChangesNothing) {
  MemoryToolkit m;
  FillPattern(m);
  const auto before = m.tk.screen;
  {
    ScopedWindow first(m.tk, 5, 5, 40, 15, 15, 1, 7);
    const auto afterFirst = m.tk.screen;
    {
      // Overlaps the first window in columns 30 to 40 and rows 10 to 15, so the cells under it
      // include part of that window and must go back before the first one closes.
      const ScopedWindow second(m.tk, 30, 10, 70, 24, 0, 3, 5);
    }
    EXPECT_EQ(m.tk.screen, afterFirst);
    first.Close();
    EXPECT_EQ(m.tk.screen, before);
    // A second Close, and the destructor after it, must not put old cells back again or take
    // another entry off the stack.
    first.Close();
    EXPECT_EQ(m.tk.screen, before);
  }
  EXPECT_EQ(m.tk.screen, before);
  EXPECT_TRUE(m.tk.windows.empty());
}

TEST(WindowTest, AnExceptionClosesTheWindowsItLeaves) {
  MemoryToolkit m;
  FillPattern(m);
  const auto before = m.tk.screen;
  // Unwinding destroys inner before outer, and both are gone by the time the handler runs.
  try {
    const ScopedWindow outer(m.tk, 5, 5, 40, 15, 15, 1, 7);
    const ScopedWindow inner(m.tk, 30, 10, 70, 24, 0, 3, 5);
    throw std::runtime_error("a screen fails");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(m.tk.screen, before);
  EXPECT_TRUE(m.tk.windows.empty());
}

TEST(WindowTest, ShadowOnTheBottomRowStaysInsideTheGrid) {
  MemoryToolkit m;
  FillPattern(m);
  const auto before = m.tk.screen;
  {
    // The window ends on row 25, so there is no row left for the lower shadow; the strip at column
    // 31 is still drawn down to row 25.
    const ScopedWindow window(m.tk, 10, 20, 30, 25, 15, 1, 5);
    EXPECT_EQ(m.CharAt(31, 25), 219);
  }
  EXPECT_EQ(m.tk.screen, before);
}

TEST(SnapshotTest, PutsTheScreenBackWhenItGoesAndCanRestoreEarlier) {
  MemoryToolkit m;
  WriteAt(m.tk, 1, 1, 7, 0, "second");
  GotoXY(m.tk, 10, 10);
  const auto saved = m.tk.screen;
  {
    ScopedSnapshot snapshot(m.tk);
    ClearArea(m.tk, 1, 1, 80, 25, 0, 0);
    GotoXY(m.tk, 1, 1);
    CursorFullBlock(m.tk);
    snapshot.Restore();
    EXPECT_EQ(m.tk.screen, saved);
    ClearArea(m.tk, 1, 1, 80, 25, 0, 0);
    snapshot.Restore();
    EXPECT_EQ(m.tk.screen, saved) << "a snapshot can be restored again";
    // Spoils the screen once more without calling Restore, so the destructor has to bring it back.
    ClearArea(m.tk, 1, 1, 80, 25, 0, 0);
  }
  EXPECT_EQ(m.tk.screen, saved) << "and it is when it goes";
}

TEST(SnapshotTest, AWindowInsideASnapshotClosesBeforeItAndLeavesTheStackEmpty) {
  MemoryToolkit m;
  FillPattern(m);
  const auto before = m.tk.screen;
  {
    const ScopedSnapshot snapshot(m.tk);
    // Declared after the snapshot, so it is destroyed first and its entry leaves the stack before
    // the snapshot restores the screen.
    const ScopedWindow window(m.tk, 1, 1, 80, 25, 7, 1, 0);
    EXPECT_EQ(m.tk.windows.size(), 1u);
  }
  EXPECT_TRUE(m.tk.windows.empty());
  EXPECT_EQ(m.tk.screen, before);
}

TEST(CursorTest, NamedShapesFollowTheDisplayNotTheMonoSwitch) {
  struct Case {
    bool monochromeDisplay;
    bool forceMono;
    int underline[2], half[2], full[2];
    bool colourScreen;
  } cases[] = {
      {false, false, {6, 7}, {4, 7}, {0, 7}, true},
      {false, true, {6, 7}, {4, 7}, {0, 7}, false},
      {true, false, {12, 13}, {8, 13}, {0, 13}, false},
  };
  for (const Case& c : cases) {
    MemoryToolkit m;
    m.tk.monochromeDisplay = c.monochromeDisplay;
    StartToolkit(m.tk, c.forceMono);
    EXPECT_EQ(IsColourScreen(m.tk), c.colourScreen);
    EXPECT_TRUE(m.tk.screen.cursor.Hidden()) << "start-up hides the cursor";
    CursorUnderline(m.tk);
    EXPECT_EQ((std::array{m.tk.screen.cursor.top, m.tk.screen.cursor.bottom}), (std::array{c.underline[0], c.underline[1]}));
    CursorHalfBlock(m.tk);
    EXPECT_EQ((std::array{m.tk.screen.cursor.top, m.tk.screen.cursor.bottom}), (std::array{c.half[0], c.half[1]}));
    CursorFullBlock(m.tk);
    EXPECT_EQ((std::array{m.tk.screen.cursor.top, m.tk.screen.cursor.bottom}), (std::array{c.full[0], c.full[1]}));
  }
}

TEST(CursorTest, PositionMovesOnlyOnRequest) {
  MemoryToolkit m;
  GotoXY(m.tk, 12, 7);
  WriteAt(m.tk, 1, 1, 7, 0, "text");
  DrawBox(m.tk, 1, 1, 20, 20, 7, 0, 1);
  EXPECT_EQ(WhereX(m.tk), 12);
  EXPECT_EQ(WhereY(m.tk), 7);
}

TEST(ColourSchemeTest, SchemeFollowsTheColourDecision) {
  MemoryToolkit colour;
  EXPECT_EQ(colour.tk.scheme.Blue, 1);
  EXPECT_EQ(colour.tk.scheme.legendBg, 5);
  MemoryToolkit forced(true, true);
  EXPECT_EQ(forced.tk.scheme.Blue, 0);
  EXPECT_EQ(forced.tk.scheme.Yellow, 15);
  EXPECT_EQ(forced.tk.scheme.titleBg, 7);
  MemoryToolkit noColourDisplay(false);
  EXPECT_FALSE(IsColourScreen(noColourDisplay.tk));
  EXPECT_EQ(noColourDisplay.tk.scheme.setupFieldBg, 0);
}

TEST(ScreenFrameTest, TitleWorkAreaRuleAndLegends) {
  MemoryToolkit m;
  DrawScreenFrame(m.tk, kMark + " - Load Screen", "", "F1=File Directory Window    ESC=Exit to Main Menu");
  // The row is 80 cells: one leading blank, kMark, 14 characters and 52 blanks. This leaves 13 for
  // kMark, so a mark of another length needs another count here.
  EXPECT_EQ(m.Row(1), " " + kMark + " - Load Screen" + std::string(52, ' '));
  EXPECT_EQ(m.AttrAt(80, 1), 0x4F);
  EXPECT_EQ(m.Row(2), std::string(80, '\xDF'));
  EXPECT_EQ(m.AttrAt(40, 2), 0x17);
  EXPECT_EQ(m.Row(23), std::string(80, ' '));
  EXPECT_EQ(m.AttrAt(1, 23), 0x17);
  EXPECT_EQ(m.Row(24), std::string(80, ' '));
  EXPECT_EQ(m.TextAt(1, 25, 26), " F1=File Directory Window ");
  EXPECT_EQ(m.AttrAt(1, 25), 0x5F);
  MemoryToolkit mono(true, true);
  DrawScreenFrame(mono.tk, "T", "", "");
  EXPECT_EQ(mono.AttrAt(1, 1), 0x70);
  EXPECT_EQ(mono.AttrAt(1, 12), 0x07);
}

TEST(MessageBoxTest, ErrorBoxByTheConventionWaitsForOneKeyAndCloses) {
  MemoryToolkit m;
  DrawScreenFrame(m.tk, kMark + " - Test", "", "ESC=Exit");
  const auto before = m.tk.screen;
  m.Press({'x', 'y'});
  MessageBox box = MakeErrorBox(m.tk, " Error! ", {"Cannot open the file.", "Check its name."}, 10);
  std::optional<ScopedWindow> opened;
  opened.emplace(OpenMessageBox(m.tk, box));
  // Box-drawing characters take three bytes each in UTF-8, so six bytes are the first two cells.
  EXPECT_EQ(m.RowUtf8(10).substr(0, 3 * 2), "┌─");
  EXPECT_EQ(m.CharAt(80, 10), 191);
  EXPECT_EQ(m.TextAt(3, 10, 8), " Error! ");
  EXPECT_EQ(m.AttrAt(3, 10), 0x70);
  EXPECT_EQ(m.AttrAt(1, 10), 0x4F);
  EXPECT_EQ(m.TextAt(3, 11, 21), "Cannot open the file.");
  EXPECT_EQ(m.AttrAt(3, 11), 0x47);
  EXPECT_EQ(m.TextAt(3, 12, 15), "Check its name.");
  // The key hint sits in the lower border, at row 10 + 2 text lines + 1, and its 15 characters
  // centred on the full row start at column 33.
  EXPECT_EQ(m.TextAt(33, 13, 15), " press any key ");
  EXPECT_EQ(m.AttrAt(33, 13), 0x70);
  opened.reset();
  EXPECT_EQ(m.tk.screen, before);
  // Opening the box above read no key, so Run draws it again, takes x as the answer and closes it,
  // leaving y in the queue.
  EXPECT_EQ(box.Run(m.tk), 'x');
  EXPECT_EQ(m.tk.screen, before);
  EXPECT_EQ(m.keys.Remaining(), 1u);
}

}  // namespace
}  // namespace quillet::tui
