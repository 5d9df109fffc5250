/*
 * Checks how a scrolling list reacts to keys and to changes in its length, and where its scroll
 * marker stands. The state is the current item and the bar's row within the visible rows, both
 * counted from 1, and together they fix which item is on the top row. `MoveInList` changes both
 * according to the key and to the list's paging options. The marker is worked out from the current
 * item and the count, then drawn on a track in the in-memory screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/memory_toolkit.h"
#include "tui/scroll_list.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

// The edit screen's list: 21 rows over the lines of a tafel, the bar kept on its row by the
// page keys.
TEST(ScrollListTest, MovesAsTheEditScreenDefinesThem) {
  // A page is the number of visible rows: from item 10, PgDn goes to 10 + 21 = 31 with the bar
  // still on row 4. PgUp from 26 reaches 5 on row 5, so item 1 is on top. From 25 it would reach 4
  // on row 5, putting item 0 on top, so the list goes to its first item instead.
  struct Case {
    const char* what;
    int count, current, barRow;
    std::vector<KeyCode> keys;
    int wantCurrent, wantBar;
  } cases[] = {
      {"Up on the first line does nothing", 40, 1, 1, {KeyUp}, 1, 1},
      {"Down on the last line does nothing", 40, 40, 21, {KeyDown}, 40, 21},
      {"Down moves the bar, then the page", 40, 20, 20, {KeyDown, KeyDown}, 22, 21},
      {"Up moves the bar, then the page", 40, 3, 2, {KeyUp, KeyUp}, 1, 1},
      {"End on a short list", 10, 1, 1, {KeyEnd}, 10, 10},
      {"End on a long list", 40, 1, 1, {KeyEnd}, 40, 21},
      {"Home", 40, 30, 9, {KeyHome}, 1, 1},
      {"PgDn keeps the bar's row", 100, 10, 4, {KeyPgDn}, 31, 4},
      {"PgDn near the end goes to the last line, bar on its row", 40, 30, 5, {KeyPgDn}, 40, 5},
      {"PgUp keeps the bar's row", 100, 26, 5, {KeyPgUp}, 5, 5},
      {"PgUp that would leave the top goes to the first line", 100, 25, 5, {KeyPgUp}, 1, 1},
  };
  for (const Case& c : cases) {
    ScrollList list{.count = c.count, .rows = 21, .current = c.current, .barRow = c.barRow};
    // The result says that the key belongs to the list, not that something moved: Up on the first
    // line still returns true. Enter, below, returns false and is left to the caller.
    for (KeyCode key : c.keys) EXPECT_TRUE(MoveInList(list, key)) << c.what;
    EXPECT_EQ(list.current, c.wantCurrent) << c.what;
    EXPECT_EQ(list.barRow, c.wantBar) << c.what;
    EXPECT_GE(list.Top(), 1) << c.what;
  }
  ScrollList list{.count = 40, .rows = 21};
  EXPECT_FALSE(MoveInList(list, KeyEnter));
}

// The Editlist's list: PgDn past the end puts the last slot on the last row.
TEST(ScrollListTest, PageDownCanBringTheLastItemToTheLastRow) {
  // 50 + 15 passes the end, so the current item becomes 60. With `pageDownKeepsBar` off the bar
  // drops to row 15, and items 46 to 60 fill the rows.
  ScrollList list{.count = 60, .rows = 15, .current = 50, .barRow = 3, .pageDownKeepsBar = false};
  MoveInList(list, KeyPgDn);
  EXPECT_EQ(list.current, 60);
  EXPECT_EQ(list.barRow, 15);
}

// The special-characters box: 128 characters, 16 rows, a page that never runs past either end.
TEST(ScrollListTest, FullPagesStopAtTheEnds) {
  // With `pagesStayFull` the page moves only as far as full rows allow, and the bar keeps its row.
  // From item 113 on row 16 the top is 98, and the last possible top is 128 - 16 + 1 = 113, so the
  // move is 15 and ends at 128. From item 12 on row 7 the top is 6, so PgUp moves 5.
  struct Case {
    const char* what;
    int current, barRow;
    KeyCode key;
    int wantCurrent, wantBar;
  } cases[] = {
      {"PgDn from the first page", 1, 1, KeyPgDn, 17, 1},
      {"PgDn stops with the last item on the last row", 113, 16, KeyPgDn, 128, 16},
      {"PgDn on the last page keeps the bar", 120, 8, KeyPgDn, 120, 8},
      {"PgUp stops with the first item on the first row", 12, 7, KeyPgUp, 7, 7},
      {"PgUp a whole page", 40, 5, KeyPgUp, 24, 5},
  };
  for (const Case& c : cases) {
    ScrollList list{.count = 128, .rows = 16, .current = c.current, .barRow = c.barRow, .pagesStayFull = true};
    EXPECT_TRUE(MoveInList(list, c.key)) << c.what;
    EXPECT_EQ(list.current, c.wantCurrent) << c.what;
    EXPECT_EQ(list.barRow, c.wantBar) << c.what;
  }
  // Five items fit on one page, so there is nothing to turn to and the current item stays at 1.
  ScrollList shortList{.count = 5, .rows = 16, .current = 1, .barRow = 1, .pagesStayFull = true};
  MoveInList(shortList, KeyPgDn);
  EXPECT_EQ(shortList.current, 1);
}

// When the last item goes, the current item follows the new end while the bar stays on row 21, so
// the top moves from 10 to 9. Growth moves neither.
TEST(ScrollListTest, CountChangesKeepTheBarWithinTheList) {
  ScrollList list{.count = 30, .rows = 21, .current = 30, .barRow = 21};
  SetListCount(list, 29);
  EXPECT_EQ(list.current, 29);
  EXPECT_EQ(list.barRow, 21);
  ScrollList top{.count = 30, .rows = 21, .current = 3, .barRow = 3};
  SetListCount(top, 31);
  EXPECT_EQ(top.current, 3);
  EXPECT_EQ(top.barRow, 3);
}

TEST(ScrollListTest, MarkerStandsInProportionOnTheTrack) {
  // The marker's offset is (trackRows - 1) * current / count, rounded to the nearest row. The
  // first item is a case of its own: 18 * 1 / 21 would round to 1 and give row 5, yet it has to
  // stand on the track's top row, 4.
  struct Case {
    int count, current, trackTop, trackRows, row;
  } cases[] = {
      {21, 1, 4, 19, 4},    // the first line of a tafel
      {21, 21, 4, 19, 22},  // its last
      {40, 20, 4, 19, 13},  // 18 * 20 / 40 = 9
      {60, 1, 10, 13, 10},  // the Editlist's first slot
      {60, 60, 10, 13, 22},
      {60, 35, 10, 13, 17},  // 12 * 35 / 60 = 7
      {60, 33, 10, 13, 17},  // 6.6 rounds to 7
      {60, 32, 10, 13, 16},  // 6.4 rounds to 6
  };
  for (const Case& c : cases) {
    const ScrollList list{.count = c.count, .rows = 21, .current = c.current};
    EXPECT_EQ(ScrollMarkerRow(list, c.trackTop, c.trackRows), c.row) << c.count << " " << c.current;
  }
  MemoryToolkit m;
  // Nineteen rows from row 4 end at row 22, where the last item's marker replaces the track
  // character. Row 23 must remain blank.
  DrawScrollTrack(m.tk, {.column = 80, .top = 4, .rows = 19, .trackFg = 9, .markerFg = 0, .bg = 3},
                  ScrollList{.count = 21, .rows = 21, .current = 21});
  EXPECT_EQ(m.CharAt(80, 4), 177);
  EXPECT_EQ(m.AttrAt(80, 4), MakeAttr(9, 3));
  EXPECT_EQ(m.CharAt(80, 22), 254);
  EXPECT_EQ(m.AttrAt(80, 22), MakeAttr(0, 3));
  EXPECT_EQ(m.CharAt(80, 23), ' ');
}

}  // namespace
}  // namespace quillet::tui
