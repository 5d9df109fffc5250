/*
 * Moves a highlight over numbered entries and reports the choice. The bar knows nothing of the
 * entries' texts or looks: draw paints one entry and must be set, while other may be empty and
 * decides on the keys the bar does not take.
 */
#include "tui/pick_bar.h"

#include <algorithm>

namespace quillet::tui {

std::optional<int> PickBar::Run(Toolkit& tk) const {
  if (count < 1) return std::nullopt;
  int current = std::clamp(start, 1, count);
  draw(current, true);
  const auto moveTo = [&](int entry) {
    if (entry == current) return;
    draw(current, false);
    current = entry;
    draw(current, true);
  };
  for (;;) {
    const KeyCode key = UpperKey(ReadKey(tk));
    const bool down = key == KeyDown || (sideKeysMove && (key == KeyRight || key == KeySpace));
    const bool up = key == KeyUp || (sideKeysMove && key == KeyLeft);
    if (down) {
      moveTo(current == count ? 1 : current + 1);
    } else if (up) {
      moveTo(current == 1 ? count : current - 1);
    } else if (sideKeysMove && key == KeyHome) {
      moveTo(1);
    } else if (sideKeysMove && key == KeyEnd) {
      moveTo(count);
    } else if (key == KeyEnter) {
      return current;
    } else if (other) {
      const PickKey action = other(key, current);
      switch (action.kind) {
        case PickKey::ignore: break;
        case PickKey::moveTo: moveTo(std::clamp(action.entry, 1, count)); break;
        case PickKey::choose:
          // A hot key may answer with a number outside the entries, such as count + 1; it is
          // returned as it is and the bar stays where it was.
          if (action.entry >= 1 && action.entry <= count) moveTo(action.entry);
          return action.entry;
        case PickKey::cancel: return std::nullopt;
      }
    }
  }
}

}  // namespace quillet::tui
