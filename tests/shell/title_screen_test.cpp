#include <gtest/gtest.h>

#include "shell/screens/title_screen.h"
#include "support/memory_toolkit.h"
#include "tui/screen.h"

namespace quillet::shell {
namespace {

using tui::MakeAttr;

TEST(TitleScreen, BorderLogoAndPromptInBothColourSets) {
  // Monochrome maps the cyan corners to light grey and the light colours of the logo to white.
  struct Case {
    bool colour;
    int border;  // blue on a colour screen, white otherwise
    int cyan, lightRed, lightCyan;
  } cases[] = {{true, 1, 3, 12, 11}, {false, 15, 7, 15, 15}};
  for (const Case& c : cases) {
    tui::MemoryToolkit m(c.colour);
    m.Press(tui::KeyEnter);
    ShowTitleScreen(m.tk);
    EXPECT_EQ(m.keys.Remaining(), 0u);
    EXPECT_EQ(m.CharAt(1, 13), 219);
    EXPECT_EQ(m.AttrAt(80, 13), MakeAttr(c.border, 0));
    EXPECT_EQ(m.CharAt(40, 1), 223);
    EXPECT_EQ(m.CharAt(40, 25), 220);
    for (auto [col, row] : {std::pair{2, 1}, {79, 1}, {2, 25}, {79, 25}})
      EXPECT_EQ(m.AttrAt(col, row), MakeAttr(c.border, c.cyan)) << col << "," << row;
    EXPECT_EQ(m.CharAt(9, 4), 218);   // the frame around the logo
    EXPECT_EQ(m.CharAt(72, 10), 217);
    EXPECT_EQ(m.TextAt(65, 9, 5), "v2.00");
    EXPECT_EQ(m.AttrAt(65, 9), MakeAttr(c.lightRed, 0));
    EXPECT_EQ(m.AttrAt(15, 5), MakeAttr(c.lightCyan, 0));  // the logo
    EXPECT_EQ(m.AttrAt(9, 4), MakeAttr(c.colour ? 9 : 15, 0));  // the frame, light blue
    EXPECT_EQ(m.TextAt(29, 24, 22), "press any key to begin");
  }
}

}  // namespace
}  // namespace quillet::shell
