/*
 * Sets up the toolkit and passes the drawn buffer to the display, at once or at a limited rate.
 */
#include "tui/toolkit.h"

#include "tui/screen.h"

namespace quillet::tui {

Toolkit::Toolkit(platform::ScreenDevice& displayDevice, platform::KeySource& keySource)
    : display(&displayDevice), keys(&keySource), scheme(ColourDisplayScheme()) {}

Toolkit::~Toolkit() = default;

void StartToolkit(Toolkit& tk, bool forceMono) {
  // Must precede ChooseColourScheme, which reads this flag.
  tk.colourScreen = !tk.monochromeDisplay && !forceMono && tk.display->HasColour();
  ChooseColourScheme(tk);
  CursorHidden(tk);
}

const names::CaseTable& CaseTableOf(const Toolkit& tk) {
  static const names::CaseTable plain;
  return tk.caseTable != nullptr ? *tk.caseTable : plain;
}

void ShowScreen(Toolkit& tk) {
  tk.display->Show(tk.screen);
  tk.lastShown = std::chrono::steady_clock::now();
}

void ShowScreenSoon(Toolkit& tk) {
  // A call 60 ms after the last show does nothing and is not made up later, so final progress
  // needs ShowScreen.
  if (std::chrono::steady_clock::now() - tk.lastShown >= std::chrono::milliseconds(100)) ShowScreen(tk);
}

}  // namespace quillet::tui
