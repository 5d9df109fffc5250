#pragma once

// The highlight bar that every pick menu and pick list runs over its entries 1 to count: Up and
// Down move it, round at both ends, and Enter chooses the entry under it. What the other keys do
// (a digit, a letter, a hot key, Esc) is each list's own.

#include <functional>
#include <optional>

#include "tui/keys.h"
#include "tui/toolkit.h"

namespace quillet::tui {

// What a key the bar does not take itself does.
struct PickKey {
  enum Kind { ignore, choose, moveTo, cancel };
  Kind kind = ignore;
  int entry = 0;  // choose: the answer (an entry, or the number of a hot key); moveTo: the entry
};

struct PickBar {
  int count = 0;
  int start = 1;  // the entry under the bar at first (kept within the entries)
  // Right and Space move the bar down as Down does, Left up, Home and End to the first and last
  // entry (the pick menus).
  bool sideKeysMove = false;
  // Draws an entry with or without the bar.
  std::function<void(int entry, bool highlighted)> draw;
  // Any other key, upper-cased a-z, with the entry under the bar.
  std::function<PickKey(KeyCode key, int current)> other;

  // Runs the bar until an entry is chosen (its number, or the answer `other` gave) or `other`
  // cancels (nothing). A list without entries answers nothing at once.
  std::optional<int> Run(Toolkit& tk) const;
};

}  // namespace quillet::tui
