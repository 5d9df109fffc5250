#include <gtest/gtest.h>

#include <string>

#include "editor/form_fixture.h"
#include "screens/editor/line_forms.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/golden_screen.h"

namespace quillet::editor {
namespace {

using namespace tui;

// The longest name that is kept. With the letter and the blank it makes a line of 40 characters.
const std::string k38(38, 'n');

// The field shows 37 positions and keeps a 38th; the line's first 40 characters are taken.
TEST(NameForm, KeepsThirtyEightCharactersAndPutsNamesIntoCase) {
  struct Case {
    const char* what;
    std::string before;
    bool forceNameCase;
    std::string typed;
    KeyCode closing;
    std::string after;
    bool stripHighAscii = false;
  } cases[] = {
      {"38 characters stay", "N " + k38, false, "", KeyEnter, "N " + k38},
      {"a 39th is cut", "N " + k38 + "x", false, "", KeyEnter, "N " + k38},
      {"Esc stores too", "N Jane", false, "t", KeyEsc, "N Janet"},
      {"name case", "N", true, "JOHN Q. PUBLIC", KeyEnter, "N John Q. Public"},
      {"name case on a stored name", "N mary o'BRIEN", true, "", KeyEnter, "N Mary O'brien"},
      {"without name case as typed", "N", false, "JOHN Q. PUBLIC", KeyEnter, "N JOHN Q. PUBLIC"},
      // Stored as the next load keeps it, capitalised after the stripping as that load does.
      {"accents stripped", "N J\x94rg M\x81ller", false, "", KeyEnter, "N Jorg Muller", true},
      {"accents stripped, then name case", "N \x82lise", true, "", KeyEnter, "N Elise", true},
      {"accents kept", "N J\x94rg", false, "", KeyEnter, "N J\x94rg"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.options.forceNameCase = c.forceNameCase;
    f.options.stripHighAscii = c.stripHighAscii;
    f.tafel.lines[1] = c.before;
    f.m.Type(c.typed);
    f.m.Press(c.closing);
    f.Run([&] { EditNameLine(f.session); });
    EXPECT_EQ(f.Slot(1), c.after) << c.what;
  }
}

// The reminder does not hold the user in the form. After one key it closes, and the empty name is
// stored as the letter and a blank.
TEST(NameForm, AnEmptyNameBringsTheReminderAndIsStored) {
  FormFixture waiting;
  waiting.m.Press(KeyEnter);
  waiting.RunUntilWaiting([&] { EditNameLine(waiting.session); });
  EXPECT_TRUE(waiting.Shows(1, 11, "\xDA\xC4 A reminder... \xC4"));
  EXPECT_TRUE(waiting.Shows(3, 12, "The name line is mandatory.  It must contain the name of the person that"));
  EXPECT_TRUE(waiting.Shows(3, 13, "has custody of the information in the Tiny Tafel."));
  // The corner and 31 line characters fill columns 1 to 32, so the prompt starts in column 33 of
  // the box's bottom edge.
  EXPECT_TRUE(waiting.Shows(1, 14, "\xC0" + std::string(31, '\xC4') + " press any key \xC4"));

  FormFixture f;
  f.m.Press({KeyEnter, 'x'});
  f.Run([&] { EditNameLine(f.session); });
  EXPECT_EQ(f.Slot(1), "N ");
}

TEST(NameForm, WindowAndLegend) {
  FormFixture f;
  f.tafel.lines[1] = "N Jane Doe";
  f.RunUntilWaiting([&] { EditNameLine(f.session); });
  EXPECT_SCREEN(f.m.display.shown, "name_form");
}

// With the setup's special characters on, AltC opens the box beside the name and puts the chosen
// character in; with them off it does nothing. The telephone form never offers the box.
TEST(HeaderForms, AltCOffersTheSpecialCharactersWhereAllowed) {
  struct Case {
    const char* what;
    bool allow;
    void (*form)(EditSession&);
    int slot;
    int legendRow;
    const char* legend;
    bool boxOpens;
    const char* after;
  } cases[] = {
      {"name, allowed", true, EditNameLine, 1, 18, "AltC=Special Chars   AltD=Delete field   ENTER or ESC=Save and Exit",
       true, "N Jos\x81"},
      {"name, not allowed", false, EditNameLine, 1, 18, "AltD=Delete field   ENTER or ESC=Save and Exit ", false,
       "N Jos"},
      {"software, allowed", true, EditSoftwareLine, 16, 15,
       "AltC=Special Chars   AltD=Delete field    ENTER or ESC=Save and Exit", true, "F Jos\x81"},
      {"telephone, allowed", true, EditTelephoneLine, 7, 15, "AltD=Delete field    ENTER or ESC=Save and Exit ",
       false, "T Jos"},
  };
  for (const Case& c : cases) {
    FormFixture shown;
    shown.options.allowSpecialChars = c.allow;
    // With no keys queued the form stops at its first wait, which is enough to read the legend.
    // Legends without AltC start with AltD in column 3.
    shown.RunUntilWaiting([&] { c.form(shown.session); });
    EXPECT_TRUE(shown.Shows(3, c.legendRow, c.legend)) << c.what;

    FormFixture f;
    f.options.allowSpecialChars = c.allow;
    // The first character of the expected line is its letter, so the same set-up serves N, F and T
    // lines.
    f.tafel.lines[c.slot] = std::string(1, c.after[0]) + " Jos";
    // In the box Down and Enter choose character 129; without it they move and end the form.
    f.m.Press({KeyAltC, KeyDown, KeyEnter});
    // Where the box opens, the first Enter only picks the character, and a second is needed to
    // close the form. Where it does not, the extra key would be left over and fail the run.
    if (c.boxOpens) f.m.Press(KeyEnter);
    f.Run([&] { c.form(f.session); });
    EXPECT_EQ(f.Slot(c.slot), c.after) << c.what;
  }
}

// Enter moves to the next line and wraps from the last to the first; only Esc closes. Typing the
// 37th character moves on; a text of 38 characters loses its last one.
TEST(GroupForms, MoveRoundTheLinesAndWriteEveryOneBack) {
  {
    FormFixture f;
    f.m.Press(KeyEnter);
    f.m.Type("X");
    f.m.Press(KeyEsc);
    // The form starts on slot 6, the last address line, so Enter wraps to slot 2 and X lands
    // there. Lines that were not touched are written back as well: a bare letter becomes the
    // letter and a blank.
    f.Run([&] { EditAddressLines(f.session, 6); });
    EXPECT_EQ(f.Slot(2), "A X");
    for (int slot = 3; slot <= 6; ++slot) EXPECT_EQ(f.Slot(slot), "A ") << slot;
  }
  {
    FormFixture f;
    // The 37 letters fill slot 2, and filling it moves the cursor on, so Z begins slot 3 without
    // Enter.
    f.m.Type(std::string(37, 'a') + "Z");
    f.m.Press(KeyEsc);
    f.Run([&] { EditAddressLines(f.session, 2); });
    EXPECT_EQ(f.Slot(2), "A " + std::string(37, 'a'));
    EXPECT_EQ(f.Slot(3), "A Z");
  }
  {
    FormFixture f;
    // Slot 3 is never visited, yet it loses its 38th character because all lines of the group are
    // stored on closing.
    f.tafel.lines[3] = "A " + k38;
    f.m.Press(KeyEsc);
    f.Run([&] { EditAddressLines(f.session, 2); });
    EXPECT_EQ(f.Slot(3), "A " + k38.substr(0, 37));
  }
  {
    FormFixture f;  // Up from the first remark line goes to the last
    f.m.Press(KeyUp);
    f.m.Type("x");
    f.m.Press(KeyEsc);
    f.Run([&] { EditRemarkLines(f.session, 17); });
    // The remark lines are slots 17 to 19, so Up from 17 wraps to 19.
    EXPECT_EQ(f.Slot(19), "R x");
    EXPECT_EQ(f.Slot(17), "R ");
  }
  {
    FormFixture f;  // the form starts on the line of the current slot
    f.tafel.lines[10] = "S GEnie: J.DOE";
    f.m.Type("3");
    f.m.Press(KeyEsc);
    f.Run([&] { EditServiceLines(f.session, 10); });
    EXPECT_EQ(f.Slot(10), "S GEnie: J.DOE3");
    EXPECT_EQ(f.Slot(8), "S ");
  }
}

TEST(GroupForms, WindowsOfTheThreeGroups) {
  struct Case {
    void (*form)(EditSession&, int);
    int firstSlot;
    const char* golden;
  } cases[] = {
      {EditAddressLines, 2, "address_form"},
      {EditServiceLines, 8, "service_form"},
      {EditRemarkLines, 17, "remark_form"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.tafel.lines[c.firstSlot + 1] = std::string(1, f.Slot(c.firstSlot)[0]) + " text";
    f.RunUntilWaiting([&] { c.form(f.session, 0); });
    // The current field in black on light grey, the others light cyan on black; the explanation
    // beside the fields.
    EXPECT_SCREEN(f.m.display.shown, c.golden);
  }
}

}  // namespace
}  // namespace quillet::editor
