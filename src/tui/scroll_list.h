#pragma once

#include "tui/colour_scheme.h"
#include "tui/keys.h"
#include "tui/toolkit.h"

namespace quillet::tui {

// A list of items shown a page of rows at a time with a highlight bar: the edit screen's lines,
// the Editlist's slots, the special characters. The list's top item is always current - barRow
// + 1 and never below 1; the screen draws the rows, this keeps the bar and the page.
struct ScrollList {
  int count = 1;    // items 1 to count
  int rows = 1;     // rows of the list area
  int current = 1;  // the item under the bar
  int barRow = 1;   // the bar's row in the list area, 1 to rows
  // Page Down past the end: true keeps the bar on its row (the rows under the last item stay
  // empty), false puts it on the last row with the last item there.
  bool pageDownKeepsBar = true;
  // A page that is always full: PgDn stops with the last item on the last row and PgUp with the
  // first item on the first row, the bar keeping its row (the special-characters box).
  bool pagesStayFull = false;

  int Top() const { return current - barRow + 1; }
};

// Up, Down, Home, End, PgUp and PgDn: Up and Down move the bar one item (the page scrolls at its
// edges) and stop at the first and last item; Home and End go to the first and last item;
// PgUp and PgDn move a page with the bar on its row, to the first or last item when a page
// does not fit. False for any other key (nothing moves).
bool MoveInList(ScrollList& list, KeyCode key);

// Makes the list hold count items (after one was added or removed), keeping the bar in place
// as far as the page allows.
void SetListCount(ScrollList& list, int count);

// The row of the scroll marker on a track of trackRows rows from trackTop: the first row for
// the first item, then in proportion to current / count, rounded to the nearest row.
int ScrollMarkerRow(const ScrollList& list, int trackTop, int trackRows);

// Draws the scroll track in column col, rows trackTop to trackTop + trackRows - 1, of
// characters 177 with the marker (character 254) on its row.
struct ScrollTrack {
  int column = 80;
  int top = 1;
  int rows = 1;
  Colour trackFg, markerFg, bg;
};
void DrawScrollTrack(Toolkit& tk, const ScrollTrack& track, const ScrollList& list);

}  // namespace quillet::tui
