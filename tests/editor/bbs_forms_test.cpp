#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/form_fixture.h"
#include "screens/editor/line_forms.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/golden_screen.h"

namespace quillet::editor {
namespace {

using namespace tui;

// Opened and closed without an edit, a line comes back in its canonical layout.
TEST(BbsForm, TakesTheCLineApartAndPutsItTogether) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"C 14400/A/", "C 9600/A/"},          // a rate of more than four characters
      {"C /B/", "C /B/"},                   // no rate
      {"C 2400/X/KERMIT", "C 2400//KERMIT"},  // a mode other than O, A or B goes
      {"C 2400/B/ZMODEM", "C 2400/B/ZMODEM"},
      {"C 2400/B", "C 2400//"},             // a lone last character is dropped
      {"C ZMODEM", "C 9600//"},             // a text without slashes is all rate
      {"C ", "C "},                         // all empty: the letter and a blank
      {"C", "C "},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.tafel.lines[13] = "B Roots BBS 555-1234";
    f.tafel.lines[14] = c.before;
    f.m.Press(KeyEsc);
    f.Run([&] { EditBbsLines(f.session, 14); });
    EXPECT_EQ(f.Slot(14), c.after) << c.before;
    EXPECT_EQ(f.Slot(13), "B Roots BBS 555-1234") << c.before;
  }
}

TEST(DisketteForm, TakesTheDLineApartAndPutsItTogether) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {
      {"D 5/MSDOS/360", "D 5/MSDOS/360"},
      {"D 5", "D "},  // a lone diameter is lost
      {"D 3/MSDOS", "D 3/MSDOS/"},
      {"D /CPM/", "D /CPM/"},
      {"D ", "D "},
      {"D", "D "},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.tafel.lines[15] = c.before;
    f.m.Press(KeyEsc);
    f.Run([&] { EditDisketteLine(f.session); });
    EXPECT_EQ(f.Slot(15), c.after) << c.before;
  }
}

// From the B line the form starts on the name, from the C line on the rate; Enter moves round
// the four fields and only Esc closes the form; F1 opens the pick list of a coded field.
TEST(BbsForm, FieldsAndPickLists) {
  struct Case {
    const char* what;
    int slot;
    std::vector<KeyCode> keys;  // before the closing Esc
    const char* typed;          // after the keys
    const char* bbsLine;
    const char* commLine;
  } cases[] = {
      {"from the B line", 13, {}, "X", "B X", "C "},
      {"from the C line", 14, {}, "1200", "B ", "C 1200//"},
      {"Enter from field 4 to field 1", 14, {KeyEnter, KeyEnter, KeyEnter}, "Q", "B Q", "C "},
      {"Up from field 1 to field 4", 13, {KeyUp}, "XMODEM", "B ", "C //XMODEM"},
      {"the rate list", 14, {KeyF1}, "2", "B ", "C 2400//"},
      {"the rate list by its bar", 14, {KeyF1, KeyUp, KeyEnter}, "", "B ", "C 9600//"},
      {"B in the Modes list chooses Both", 14, {KeyEnter, KeyF1}, "B", "B ", "C /B/"},
      {"AltH opens the list too", 14, {KeyEnter, KeyAltH}, "o", "B ", "C /O/"},
      {"Esc in a list changes nothing", 14, {KeyF1, KeyEsc}, "", "B ", "C "},
      {"a mode as typed", 14, {KeyEnter}, "x", "B ", "C /X/"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    for (KeyCode key : c.keys) f.m.Press(key);
    f.m.Type(c.typed);
    f.m.Press(KeyEsc);
    f.Run([&] { EditBbsLines(f.session, c.slot); });
    EXPECT_EQ(f.Slot(13), c.bbsLine) << c.what;
    EXPECT_EQ(f.Slot(14), c.commLine) << c.what;
  }
}

TEST(BbsForm, WindowAndModesList) {
  FormFixture f;
  f.options.allowSpecialChars = true;
  f.m.Press({KeyEnter, KeyF1});
  f.RunUntilWaiting([&] { EditBbsLines(f.session, 14); });
  EXPECT_SCREEN(f.m.display.shown, "bbs_form_modes_list");  // the Modes list covers the form
}

TEST(DisketteForm, DiameterListAndSpecialCharacters) {
  {
    FormFixture f;
    f.tafel.lines[15] = "D 3/MSDOS/720";
    f.m.Press({KeyF1, KeyDown, KeyEnter, KeyEsc});
    f.Run([&] { EditDisketteLine(f.session); });
    EXPECT_EQ(f.Slot(15), "D 5/MSDOS/720");
  }
  {
    FormFixture shown;  // the diameter list, and the legend with the special characters off
    shown.m.Press(KeyF1);
    shown.RunUntilWaiting([&] { EditDisketteLine(shown.session); });
    EXPECT_TRUE(shown.Shows(3, 8, " Edit Diskette Type Line "));
    EXPECT_TRUE(shown.Shows(3, 17, "F1=Help    AltD=Delete field    ESC=Save and Exit"));
    EXPECT_TRUE(shown.Shows(35, 8, " Disk Diameter "));
    EXPECT_TRUE(shown.Shows(36, 10, "5 = 5.25 inch"));
  }
  {
    FormFixture f;  // AltC works on the format only, with the box at column 43
    f.options.allowSpecialChars = true;
    f.m.Press({KeyAltC, KeyEnter, KeyAltC});
    f.RunUntilWaiting([&] { EditDisketteLine(f.session); });
    EXPECT_EQ(f.ShownChar(46, 5), 0xDA);
  }
  {
    FormFixture f;
    f.options.allowSpecialChars = true;
    f.m.Press({KeyAltC, KeyEnter, KeyAltC, KeyEnter, KeyEsc});
    f.Run([&] { EditDisketteLine(f.session); });
    EXPECT_EQ(f.Slot(15), "D /\x80/");
  }
}

TEST(BbsForm, SpecialCharactersOnTheNameAndProtocol) {
  FormFixture f;
  f.options.allowSpecialChars = true;
  f.tafel.lines[13] = "B Caf";
  f.m.Press({KeyAltC, KeyDown, KeyDown});
  f.RunUntilWaiting([&] { EditBbsLines(f.session, 13); });
  EXPECT_EQ(f.ShownChar(53, 5), 0xDA) << "the box at column 50";
  EXPECT_EQ(f.ShownChar(16, 15), 0xDA) << "its help window at column 16";

  FormFixture typed;
  typed.options.allowSpecialChars = true;
  typed.tafel.lines[13] = "B Caf";
  typed.m.Press({KeyAltC, KeyDown, KeyDown, KeyEnter, KeyEnter, KeyAltC, KeyEsc});
  typed.Run([&] { EditBbsLines(typed.session, 13); });
  EXPECT_EQ(typed.Slot(13), "B Caf\x82");
  EXPECT_EQ(typed.Slot(14), "C ") << "AltC on the rate does nothing";
}

}  // namespace
}  // namespace quillet::editor
