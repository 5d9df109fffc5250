#pragma once

#include <array>
#include <optional>

#include "names/counted_string.h"
#include "tui/colour_scheme.h"
#include "tui/screen.h"
#include "tui/toolkit.h"

namespace quillet::tui {

// A framed, shadowed box of entries centred on the screen, chosen with a highlight bar, a digit
// (numbering 1) or a letter (numbering 2). The caller owns the record; running never changes it.
struct PickMenu {
  std::array<names::CountedString<45>, 26> entries;
  int entryCount = 0;
  int numbering = 1;  // 1: "1 " ... prefix (letters from 10 entries on); 2: "A " ...; 0: none
  int boxStyle = Shadowed(kFrameBlank);  // the window's frame style
  Colour highlightFg = 14, highlightBg = 0;
  Colour normalFg = 0, normalBg = 3;
  Colour markerFg = 9;  // the bar's pointer, on highlightBg
  bool allowEsc = true;

  // Shows and runs the menu with the bar on entry `start` (kept within the entries): the entry
  // chosen, or nothing after Esc (or for a menu without entries). The cursor is hidden while the
  // menu runs; its window is closed and the cursor's shape put back before it returns.
  std::optional<int> Run(Toolkit& tk, int start = 1) const;
};

// The defaults, with the colour or monochrome values by IsColourScreen.
void InitPickMenu(const Toolkit& tk, PickMenu& menu);

}  // namespace quillet::tui
