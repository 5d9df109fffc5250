#include <gtest/gtest.h>

#include "screens/shell/title_screen.h"
#include "support/memory_toolkit.h"
#include "tui/screen.h"
#include "support/golden_screen.h"

namespace quillet::shell {
namespace {

// Monochrome maps the cyan corners to light grey and the light colours of the logo to white.
TEST(TitleScreen, BorderLogoAndPromptInBothColourSets) {
  for (bool colour : {true, false}) {
    tui::MemoryToolkit m(colour);
    m.Press(tui::KeyEnter);
    ShowTitleScreen(m.tk);
    EXPECT_EQ(m.keys.Remaining(), 0u);
    EXPECT_SCREEN(m.tk.screen, colour ? "title_screen" : "title_screen_monochrome");
  }
}

}  // namespace
}  // namespace quillet::shell
