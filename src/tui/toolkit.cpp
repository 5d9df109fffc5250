#include "tui/toolkit.h"

#include "tui/form.h"
#include "tui/screen.h"

namespace quillet::tui {

Toolkit::Toolkit(platform::ScreenDevice& displayDevice, platform::KeySource& keySource)
    : display(&displayDevice), keys(&keySource), scheme(ColourDisplayScheme()) {}

Toolkit::~Toolkit() = default;

void StartToolkit(Toolkit& tk, bool forceMono) {
  tk.colourScreen = !tk.monochromeDisplay && !forceMono && tk.display->HasColour();
  ChooseColourScheme(tk);
  // The main prompt instance follows the display; the directory window's one is fixed.
  if (IsColourScreen(tk)) {
    tk.mainPrompt.fieldFg = 11, tk.mainPrompt.fieldBg = 0;
    tk.mainPrompt.questionFg = 7, tk.mainPrompt.questionBg = 1;
  } else {
    tk.mainPrompt.fieldFg = 0, tk.mainPrompt.fieldBg = 7;
    tk.mainPrompt.questionFg = 15, tk.mainPrompt.questionBg = 0;
  }
  tk.directoryPrompt.fieldFg = 0, tk.directoryPrompt.fieldBg = 7;
  tk.directoryPrompt.questionFg = 15, tk.directoryPrompt.questionBg = 0;
  tk.directoryPrompt.blankWhenZero = false;
  tk.windows.clear();
  for (auto& slot : tk.snapshots) slot.reset();
  CursorHidden(tk);
}

void ShowScreen(Toolkit& tk) {
  tk.display->Show(tk.screen);
  tk.lastShown = std::chrono::steady_clock::now();
}

void ShowScreenSoon(Toolkit& tk) {
  if (std::chrono::steady_clock::now() - tk.lastShown >= std::chrono::milliseconds(100)) ShowScreen(tk);
}

}  // namespace quillet::tui
