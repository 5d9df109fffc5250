/*
 * Moves a highlight bar through a numbered list and draws its scroll marker. The list stores the
 * current item and the bar's row, never the top item, which follows from the two, so each move
 * must change them together or the page shifts. Callers pass keys to MoveInList, call SetListCount
 * after the list grows or shrinks, and then draw the track from the same state.
 */
#include "tui/scroll_list.h"

#include <algorithm>

#include "tui/screen.h"

namespace quillet::tui {

namespace {

// Moves the page by delta items, keeping it inside the list and the bar on its row.
void MoveFullPage(ScrollList& list, int delta) {
  const int lastTop = std::max(list.count - list.rows + 1, 1);
  // With 25 items on 10 rows the last top is 16: from top 11 a page down asks for 21 and gets 16,
  // and a bar on row 3 lands on item 18.
  const int top = std::clamp(list.Top() + delta, 1, lastTop);
  list.current = std::min(top + list.barRow - 1, list.count);
  list.barRow = list.current - top + 1;  // a short list has rows below its last item
}

}  // namespace

bool MoveInList(ScrollList& list, KeyCode key) {
  if (list.pagesStayFull && (key == KeyPgDn || key == KeyPgUp)) {
    MoveFullPage(list, key == KeyPgDn ? list.rows : -list.rows);
    return true;
  }
  switch (key) {
    case KeyUp:
      if (list.current > 1) {
        --list.current;
        if (list.barRow > 1) --list.barRow;
      }
      return true;
    case KeyDown:
      if (list.current < list.count) {
        ++list.current;
        if (list.barRow < list.rows) ++list.barRow;
      }
      return true;
    case KeyHome:
      list.current = list.barRow = 1;
      return true;
    case KeyEnd:
      list.current = list.count;
      list.barRow = std::min(list.count, list.rows);
      return true;
    case KeyPgDn:
      if (list.current + list.rows <= list.count) {
        list.current += list.rows;
      } else {
        list.current = list.count;
        if (!list.pageDownKeepsBar) list.barRow = std::min(list.count, list.rows);
      }
      return true;
    case KeyPgUp:
      // The test is whether the top item can go back a full page: with 10 rows, item 15 on bar row
      // 3 (top 13) goes to item 5, while item 12 (top 10) goes to item 1.
      if (list.current - list.rows - list.barRow + 1 >= 1) {
        list.current -= list.rows;
      } else {
        list.current = list.barRow = 1;
      }
      return true;
    default:
      return false;
  }
}

void SetListCount(ScrollList& list, int count) {
  list.count = std::max(count, 1);
  list.current = std::clamp(list.current, 1, list.count);
  // The bar row may not exceed the current item, or the top would fall below 1: cutting 20 items
  // to 3 with item 12 on row 7 gives item 3 on row 3.
  list.barRow = std::clamp(list.barRow, 1, std::min(list.current, list.rows));
}

int ScrollMarkerRow(const ScrollList& list, int trackTop, int trackRows) {
  if (list.current <= 1 || list.count <= 0) return trackTop;
  // The nearest whole row, halves rounded up: (2 * span * current + count) div (2 * count).
  const long long span = trackRows - 1;
  // Item 2 of 4 on 6 rows: (2 * 5 * 2 + 4) / 8 = 3, the exact 2.5 rounded up.
  const long long step = (2 * span * list.current + list.count) / (2LL * list.count);
  return trackTop + static_cast<int>(std::min<long long>(step, span));
}

void DrawScrollTrack(Toolkit& tk, const ScrollTrack& track, const ScrollList& list) {
  for (int k = 0; k < track.rows; ++k) WriteAt(tk, track.column, track.top + k, track.trackFg, track.bg, "\xB1");
  WriteAt(tk, track.column, ScrollMarkerRow(list, track.top, track.rows), track.markerFg, track.bg, "\xFE");
}

}  // namespace quillet::tui
