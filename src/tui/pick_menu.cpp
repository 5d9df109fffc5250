/*
 * Shows a centred menu box and lets PickBar choose an entry from it. LayOut works out the texts
 * and the box once per run, DrawEntry paints single rows from that layout, and Run joins them
 * through two callbacks given to PickBar. The callbacks refer to locals of Run, which must outlive
 * the bar and do, since the bar finishes before Run returns.
 */
#include "tui/pick_menu.h"

#include <algorithm>
#include <string>
#include <vector>

#include "names/text.h"
#include "tui/keys.h"
#include "tui/pick_bar.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::tui {

// Replaces the whole record, entries and count included, so it has to come before the caller fills
// the menu in.
void InitPickMenu(const Toolkit& tk, PickMenu& menu) {
  menu = PickMenu{};
  const PickMenuColours& c = tk.scheme.menu;
  menu.highlightFg = c.highlightFg, menu.highlightBg = c.highlightBg;
  menu.normalFg = c.normalFg, menu.normalBg = c.normalBg;
  menu.markerFg = c.markerFg;
}

namespace {

struct MenuLayout {
  std::vector<std::string> texts;  // prefixed and padded to the same width
  int numbering = 1;
  int left = 1, top = 1, right = 1, bottom = 1;
};

MenuLayout LayOut(const PickMenu& menu) {
  MenuLayout layout;
  const int count = std::clamp(menu.entryCount, 0, 26);
  // A single key press chooses, so digits reach no further than entry 9; longer menus switch to
  // letters.
  layout.numbering = count >= 10 && menu.numbering == 1 ? 2 : menu.numbering;
  static constexpr const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::size_t width = 0;
  for (int i = 1; i <= count; ++i) {
    std::string text(menu.entries[i - 1].str());
    if (layout.numbering == 1) text = names::IntToStr(i) + " " + text;
    if (layout.numbering == 2) text = std::string(1, letters[i - 1]) + " " + text;
    layout.texts.emplace_back(names::CountedString<45>(text).str());
    width = std::max(width, layout.texts.back().size());
  }
  for (std::string& text : layout.texts) text = names::PadRight(text, static_cast<int>(width), ' ');
  const int w = static_cast<int>(width);
  // Three entries of width 10 give left = (80 - 12) / 2 + 1 = 35 and right = 47, with the pointer
  // in column 36 and the text in 37 to 46. Their height of 6 gives top = 19 / 2 + 2 = 11 and
  // bottom = 15, with the entries on rows 12 to 14.
  layout.left = (80 - (w + 2)) / 2 + 1;
  layout.right = layout.left + w + 2;
  const int height = count + 3;
  layout.top = (25 - height) / 2 + 2;
  layout.bottom = layout.top + count + 1;
  return layout;
}

void DrawEntry(Toolkit& tk, const PickMenu& menu, const MenuLayout& layout, int i, bool highlighted) {
  const int row = layout.top + i;
  if (highlighted) {
    WriteAt(tk, layout.left + 1, row, menu.markerFg, menu.highlightBg, "\x10");
    WriteAt(tk, layout.left + 2, row, menu.highlightFg, menu.highlightBg, layout.texts[i - 1]);
  } else {
    WriteAt(tk, layout.left + 1, row, menu.normalFg, menu.normalBg, " ");
    WriteAt(tk, layout.left + 2, row, menu.normalFg, menu.normalBg, layout.texts[i - 1]);
  }
}

}  // namespace

std::optional<int> PickMenu::Run(Toolkit& tk, int start) const {
  const PickMenu& menu = *this;
  const MenuLayout layout = LayOut(menu);
  const int count = static_cast<int>(layout.texts.size());
  if (count == 0) return std::nullopt;

  const platform::CursorState cursor = GetCursor(tk);
  CursorHidden(tk);
  // Declared before the window and so destroyed after it: the cursor's shape comes back once the
  // box is closed, also when an exception leaves Run.
  struct PutBackShape {
    Toolkit& tk;
    platform::CursorState cursor;
    ~PutBackShape() { SetCursorShape(tk, cursor.top, cursor.bottom); }
  } putBack{tk, cursor};
  const ScopedWindow window(tk, layout.left, layout.top, layout.right, layout.bottom, menu.normalFg, menu.normalBg,
                            menu.boxStyle);
  for (int i = 1; i <= count; ++i) DrawEntry(tk, menu, layout, i, false);
  const PickBar bar{
      .count = count,
      .start = start,
      .sideKeysMove = true,
      .draw = [&](int entry, bool highlighted) { DrawEntry(tk, menu, layout, entry, highlighted); },
      .other = [&](KeyCode key, int) {
        // Without allowEsc, Esc only puts the bar on the last entry.
        if (key == KeyEsc) return menu.allowEsc ? PickKey{PickKey::cancel} : PickKey{PickKey::moveTo, count};
        if (layout.numbering == 1 && key >= '1' && key <= '9' && key - '0' <= count) {
          return PickKey{PickKey::choose, key - '0'};
        }
        // PickBar has upper-cased the key, so c chooses as C does: 'C' - 'A' + 1 = 3.
        if (layout.numbering == 2 && key >= 'A' && key <= 'Z' && key - 'A' + 1 <= count) {
          return PickKey{PickKey::choose, key - 'A' + 1};
        }
        return PickKey{};
      }};
  return bar.Run(tk);
}

}  // namespace quillet::tui
