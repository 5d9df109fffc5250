#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_screen_fixture.h"
#include "tui/screen.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::editor {
namespace {

using namespace quillet::tui;

struct EditScreenTest : ::testing::Test, EditScreenFixture {
  std::uint8_t Attr(int fg, int bg) const { return MakeAttr(fg, bg); }
  // Base classes are constructed before members, so m already exists when this reference is bound.
  // Tests also use these colours to check screens of other fixtures, which works only while every
  // fixture starts with the same scheme.
  const ColourScheme& c = m.tk.scheme;
  // The row of column 80 that holds the scroll marker (character 254), 0 when none does.
  int MarkerRow() const {
    for (int row = 4; row <= 22; ++row)
      if (m.CharAt(80, row) == 254) return row;
    return 0;
  }
  // The 29 columns from 52 to 80 on the row above the list, where the section title stands.
  std::string Title() const { return m.TextAt(52, 2, 29); }
};

// What a list row shows in columns 1 to 79: a blank, the line filled or cut to 77 characters, and
// a blank. Character n of a line therefore stands in column n + 1. The last blank is where a
// longer line gets its arrow instead, so this helper fits only lines of up to 77 characters.
std::string Padded(const std::string& line) { return " " + (line + std::string(77, ' ')).substr(0, 77) + " "; }

TEST_F(EditScreenTest, ListRowsShowTheLinesSurnamesAndLongLines) {
  const std::string smith = "S530 1800 1850 SMITH\\Ashby/Ashby";
  const std::string exactly77 = "J520 1801 1851 " + std::string(62, 'J');
  const std::string of78 = "K200 1802 1852 " + std::string(63, 'K');
  AddSurnames({smith, exactly77, of78});
  RunAndLeave({KeyEnd});  // the W line (slot 24) on the bottom row: slots 21 to 23 on rows 20 to 22

  // Slot 4 on the list's first row; a line of 78 characters cut with a red mark; the surnames in
  // cyan from column 17 up to the column before the backslash's (up to column 77 without one);
  // the W line, no surname line, in the bar.
  EXPECT_SCREEN(m.tk.screen, "edit_screen_long_lines");

  // In the bar the surnames are LightCyan; with the setting off nothing is recoloured.
  EditScreenFixture f;
  f.AddSurnames({smith});
  f.RunAndLeave({KeyEnd, KeyUp});
  EXPECT_EQ(f.m.AttrAt(17, 22), Attr(c.LightCyan, c.barBg));
  EXPECT_EQ(f.m.AttrAt(22, 22), Attr(c.barFg, c.barBg));
  EditScreenFixture plain;
  plain.options.highlightSurnames = false;
  plain.AddSurnames({smith});
  plain.RunAndLeave({KeyEnd});
  EXPECT_EQ(plain.m.AttrAt(17, 22), Attr(c.LightGray, c.Blue));
}

// With two surname lines, the surname slots are 21 and 22 and the W line is 23, so End followed by
// three Ups reaches the Z line in slot 20. The number in a surname title is the slot less 20.
TEST_F(EditScreenTest, SectionTitleNamesTheKindOfTheCurrentLine) {
  struct Case {
    std::vector<KeyCode> keys;
    std::string title;
  } cases[] = {
      {{}, " Name of Person with Data "},
      {{KeyDown}, " Address "},
      {{KeyEnd}, " Tiny Tafel Last-edit Date "},
      {{KeyEnd, KeyUp}, " Surname Line 2 of 2 "},
      {{KeyEnd, KeyUp, KeyUp, KeyUp}, " Number of Surname Lines "},
  };
  for (const Case& k : cases) {
    EditScreenFixture f;
    f.AddSurnames({"S530 1800 1850 SMITH", "J520 1801 1851 JONES"});
    for (KeyCode key : k.keys) f.m.Press(key);
    f.RunAndLeave({});
    const std::string title = f.m.TextAt(52, 2, 29);
    // The title is set flush right against column 80 and the rest of the 29 columns is filled with
    // character 0xDF. " Address " has 9 characters, so 20 fill characters precede it. The longest
    // title here has 27, which leaves column 52 a fill character in every case and column 80 part
    // of the title.
    EXPECT_EQ(title, std::string(29 - k.title.size(), '\xDF') + k.title);
    EXPECT_EQ(f.m.AttrAt(52, 2), Attr(c.LightGray, c.Blue));
    EXPECT_EQ(f.m.AttrAt(80, 2), Attr(c.LightGreen, c.Blue)) << k.title;
  }
}

TEST_F(EditScreenTest, ScrollMarkerFollowsTheCurrentLine) {
  for (int i = 0; i < 19; ++i) AddSurnames({"S530 1800 1850 SMITH"});  // 40 lines
  struct Case {
    std::vector<KeyCode> keys;
    int row;
  } cases[] = {
      {{}, 4},                                   // the first line
      {{KeyEnd}, 22},                            // the last
      {{KeyPgDn}, 14},                           // line 22: 4 + 18 * 22 / 40, rounded
      {{KeyDown}, 5},                            // line 2: 4 + 0.9, rounded
  };
  for (const Case& k : cases) {
    EditScreenFixture f;
    for (int i = 0; i < 19; ++i) f.AddSurnames({"S530 1800 1850 SMITH"});
    for (KeyCode key : k.keys) f.m.Press(key);
    f.RunAndLeave({});
    // Stays 0 when no row holds the marker, which no case expects. Every other row must show the
    // track character, so a marker left behind at an old position fails too.
    int marker = 0;
    for (int row = 4; row <= 22; ++row) {
      if (f.m.CharAt(80, row) == 254) {
        marker = row;
      } else {
        EXPECT_EQ(f.m.CharAt(80, row), 177) << row;
        EXPECT_EQ(f.m.AttrAt(80, row), Attr(c.LightBlue, c.Cyan));
      }
    }
    EXPECT_EQ(marker, k.row) << k.keys.size() << " keys";
    EXPECT_EQ(f.m.AttrAt(80, marker), Attr(c.Black, c.Cyan));
    // The arrows stand just outside the marker's range, on the first and last rows of the list.
    EXPECT_EQ(f.m.CharAt(80, 3), 24);
    EXPECT_EQ(f.m.CharAt(80, 23), 25);
    EXPECT_EQ(f.m.AttrAt(80, 23), Attr(c.Black, c.Cyan));
  }
}

TEST_F(EditScreenTest, PageKeysKeepTheBarOnItsRow) {
  std::vector<std::string> lines;
  // The number at the end makes each line different, so the text on the bar's row proves which
  // slot is there.
  for (int i = 0; i < 40; ++i) lines.push_back("S530 1800 1850 SMITH" + std::to_string(100 + i));
  for (const std::string& line : lines) AddSurnames({line});  // slots 21 to 60, W in 61
  // Column 2 is the first character of the line, past the leading blank. The colours come from the
  // test's own fixture and the screen from f.
  auto barOn = [this](const EditScreenFixture& f, int row) {
    return f.m.AttrAt(2, row) == Attr(c.barFg, c.barBg);
  };
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    // The bar's row counts from 1 at the top of the list, so bar row 5 is screen row 7.
    int barRow;
    int slotOnBar;
  } cases[] = {
      {"PgDn from line 5, bar on row 5", {KeyDown, KeyDown, KeyDown, KeyDown, KeyPgDn}, 5, 26},
      {"and PgUp back", {KeyDown, KeyDown, KeyDown, KeyDown, KeyPgDn, KeyPgUp}, 5, 5},
      {"PgUp from line 25, bar on row 5, would pass the top: line 1",
       {KeyDown, KeyDown, KeyDown, KeyDown, KeyPgDn, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyDown, KeyDown, KeyDown,
        KeyDown, KeyPgUp},
       1, 1},
      {"PgDn near the end: the W line, bar on its row", {KeyDown, KeyDown, KeyDown, KeyDown, KeyPgDn, KeyPgDn, KeyPgDn}, 5, 61},
  };
  for (const Case& k : cases) {
    EditScreenFixture f;
    for (const std::string& line : lines) f.AddSurnames({line});
    for (KeyCode key : k.keys) f.m.Press(key);
    f.RunAndLeave({});
    const int row = 2 + k.barRow;
    EXPECT_TRUE(barOn(f, row)) << k.what;
    EXPECT_EQ(f.m.TextAt(1, row, 79), Padded(std::string(f.doc.lines[k.slotOnBar].str()))) << k.what;
    if (k.slotOnBar == 61) {
      // Rows past the last line must be blanked in the list's colours, or text of the previous
      // page would remain under the W line.
      for (int below = row + 1; below <= 23; ++below) {
        EXPECT_EQ(f.m.TextAt(1, below, 79), std::string(79, ' ')) << below;
        EXPECT_EQ(f.m.AttrAt(40, below), Attr(c.LightGray, c.Blue));
      }
    }
  }
}

// The box that a key answered: its top row, and its golden screen.
struct BoxCase {
  const char* what;
  std::vector<KeyCode> keys;
  int top;
  const char* golden;
};

TEST_F(EditScreenTest, RefusalsShowTheirBoxAndChangeNothing) {
  const BoxCase cases[] = {
      {"Del on the N line", {KeyDel}, 11, "edit_screen_del_name_line"},
      {"Del on a bare header slot", {KeyDown, KeyDel}, 11, "edit_screen_del_bare_header"},
      {"Del on a header slot holding its letter and a blank", {KeyDown, KeyDown, KeyDel}, 11,
       "edit_screen_del_letter_and_blank"},
      {"Del on the Z line", {KeyEnd, KeyUp, KeyUp, KeyDel}, 10, "edit_screen_del_z_line"},
      {"Del on the W line", {KeyEnd, KeyDel}, 11, "edit_screen_del_w_line"},
      {"Enter on the Z line", {KeyEnd, KeyUp, KeyUp, KeyEnter}, 10, "edit_screen_enter_z_line"},
      {"Enter on the W line", {KeyEnd, KeyEnter}, 11, "edit_screen_enter_w_line"},
      {"Ins on a header line", {KeyDown, KeyIns}, 10, "edit_screen_ins_on_header"},
  };
  for (const BoxCase& k : cases) {
    EditScreenFixture f;
    f.doc.lines[3] = "A ";
    f.AddSurnames({"S530 1800 1850 SMITH"});
    const std::vector<std::string> before = f.Lines();
    for (KeyCode key : k.keys) f.m.Press(key);
    f.RunUntilWaiting({});
    // The box across the whole width, as the screen showed it while it waited.
    EXPECT_SCREEN(f.waiting, k.golden);
    EXPECT_EQ(f.Lines(), before) << k.what;
    // The box goes with one key, and the list is back as it was.
    EditScreenFixture again;
    again.doc.lines[3] = "A ";
    again.AddSurnames({"S530 1800 1850 SMITH"});
    for (KeyCode key : k.keys) again.m.Press(key);
    again.RunAndLeave({'x'});
    EXPECT_EQ(again.Lines(), before) << k.what;
    EXPECT_EQ(again.m.CharAt(1, k.top), ' ') << k.what;
    EXPECT_EQ(again.Trimmed(1), " " + kMark + " - Edit Screen") << k.what;
  }
}

TEST_F(EditScreenTest, AFullTableRefusesInsertsEvenOnAHeaderLine) {
  for (KeyCode where : {KeyHome, KeyEnd}) {
    EditScreenFixture f(22);  // room for one surname line, which is there
    f.AddSurnames({"S530 1800 1850 SMITH"});
    f.RunUntilWaiting({where, KeyIns});
    EXPECT_SCREEN(f.waiting, where == KeyHome ? "edit_screen_full_table_on_the_name" : "edit_screen_full_table_on_w");
    EXPECT_EQ(f.doc.lineCount, 22);
  }
}

TEST_F(EditScreenTest, DelRemovesASurnameLineOrErasesAHeaderLine) {
  doc.lines[2] = "A 14 Lantern Row";
  AddSurnames({"A000 1800 1850 ADAMS", "B000 1801 1851 BROWN", "C000 1802 1852 CLARK"});
  RunAndLeave({KeyDown, KeyDel, KeyEnd, KeyUp, KeyUp, KeyDel});
  EXPECT_EQ(doc.lines[2], "A");
  EXPECT_EQ(doc.lineCount, 23);
  EXPECT_EQ(doc.lines[21], "A000 1800 1850 ADAMS");
  EXPECT_EQ(doc.lines[22], "C000 1802 1852 CLARK");  // the bar's slot now holds the next line
  EXPECT_EQ(doc.lines[20], "Z 2 " + kMark);
  EXPECT_EQ(Title(), std::string(8, '\xDF') + " Surname Line 2 of 2 ");
  EXPECT_EQ(m.AttrAt(2, 21), Attr(c.barFg, c.barBg));
}

TEST_F(EditScreenTest, AnInsertLeftWithoutASurnameLeavesTheTafelAsItWas) {
  // The W line of an empty tafel, and a surname line, are where a line may be inserted; the
  // surname form left without a surname (Esc at once) takes the new line back.
  for (bool withLine : {false, true}) {
    EditScreenFixture f;
    if (withLine) f.AddSurnames({"S530 1800 1850 SMITH"});
    const std::vector<std::string> before = f.Lines();
    if (withLine) {
      f.RunAndLeave({KeyEnd, KeyUp, KeyIns, KeyEsc, KeyF3, KeyEsc});  // before the surname line
    } else {
      f.RunAndLeave({KeyEnd, KeyIns, KeyEsc, KeyF3, KeyEsc});  // before the W line
    }
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    EXPECT_EQ(f.Lines(), before);
    EXPECT_EQ(f.doc.lines[20], withLine ? "Z 1 " + kMark : "Z 0 " + kMark);
    EXPECT_EQ(f.watched.CountScreensWith(" Edit Surname Line "), 2) << "the form ran twice";
  }
}

TEST_F(EditScreenTest, TheFirstSurnameLineOfAnEmptyTafelGoesBeforeTheWLine) {
  m.Press({KeyEnd, KeyIns});
  m.Type("SMITH");
  RunAndLeave({KeyEsc});
  EXPECT_EQ(doc.lineCount, 22);
  EXPECT_EQ(doc.lines[21], "S530 0000 0000 SMITH\\UNKNOWN/UNKNOWN");
  EXPECT_EQ(doc.lines[22], "W 05 Jan 1994");
  EXPECT_EQ(doc.lines[20], "Z 1 " + kMark);
  EXPECT_EQ(Title(), std::string(8, '\xDF') + " Surname Line 1 of 1 ");
  EXPECT_EQ(m.AttrAt(2, 23), Attr(c.barFg, c.barBg));  // the bar on the new line, slot 21
  EXPECT_EQ(m.TextAt(1, 23, 22), " S530 0000 0000 SMITH\\");
  // While the form was open the bar stood on the new line, a surname line still empty.
  const std::string form = watched.ScreenWith(" Edit Surname Line ");
  EXPECT_NE(form.find("▀ Surname Line 1 of 1 \n"), std::string::npos) << form;
}

TEST_F(EditScreenTest, AnInsertedLineWithoutASoundexCodeKeepsItsColumns) {
  // A surname without letters has no code: four blanks stand in its columns, as import and the
  // form write them, whether the line is new or edited again.
  m.Press({KeyEnd, KeyIns});
  m.Type("123");
  m.Press({KeyEsc, KeyEnter, KeyEsc});  // the bar stays on the new line
  RunAndLeave({});
  EXPECT_EQ(doc.lineCount, 22);
  EXPECT_EQ(doc.lines[21], "     0000 0000 123\\UNKNOWN/UNKNOWN");
  EXPECT_EQ(doc.lines[20], "Z 1 " + kMark);
}

TEST_F(EditScreenTest, SortAndHelp) {
  AddSurnames({"S530 1800 1850 SMITH", "A000 1801 1851 ADAMS", "J520 1802 1852 JONES"});
  RunUntilWaiting({KeyAltS, KeyEnd, KeyF1});
  EXPECT_EQ(doc.lines[21], "A000 1801 1851 ADAMS");
  EXPECT_EQ(doc.lines[23], "S530 1800 1850 SMITH");
  EXPECT_TRUE(Waits(1, 1, "\xDA\xC4 Edit Help \xC4")) << platform::ScreenText(waiting);
  EXPECT_TRUE(Waits(3, 2, "\x18\x19, HOME, END, PgUP, PgDN = Moves cursor up and down the tiny tafel."));
  EXPECT_TRUE(Waits(3, 9, "INS or F3 = Add a new surname line before the highlighted surname line...can"));
  EXPECT_TRUE(Waits(13, 24, "  tiny tafel)"));
  EXPECT_TRUE(Waits(33, 25, " press any key "));
  EXPECT_EQ(WaitingAttr(3, 4), Attr(c.Yellow, c.Red));
  EXPECT_EQ(WaitingAttr(13, 4), Attr(c.LightGray, c.Red));

  EditScreenFixture f;  // the key ends the help; the list comes back
  f.AddSurnames({"S530 1800 1850 SMITH", "A000 1801 1851 ADAMS", "J520 1802 1852 JONES"});
  f.RunAndLeave({KeyAltS, KeyEnd, KeyF1, 'x'});
  EXPECT_EQ(f.Trimmed(1), " " + kMark + " - Edit Screen");
  EXPECT_EQ(f.m.TextAt(1, 22, 22), " S530 1800 1850 SMITH ");
}

// The first run gives the expected screen. The second makes a detour through both other screens,
// and each Esc must lead back here with the bar still on the W line.
TEST_F(EditScreenTest, OtherScreensGiveTheEditScreenBackAsItWas) {
  AddSurnames({"S530 1800 1850 SMITH"});
  RunUntilWaiting({KeyEnd});
  EditScreenFixture f;
  f.AddSurnames({"S530 1800 1850 SMITH"});
  // The matching screen left at its first question, then the print screen at its first.
  f.RunUntilWaiting({KeyEnd, KeyAltM, KeyEsc, KeyAltP, KeyEsc});
  // The text comparison gives a readable failure; comparing the buffers themselves also catches
  // differences that do not show in the text.
  EXPECT_EQ(platform::ScreenText(f.waiting), platform::ScreenText(waiting));
  EXPECT_TRUE(f.waiting == waiting);
}

TEST_F(EditScreenTest, ANewTafelShowsHowToStart) {
  doc.lines[1] = "N";
  session.newTafel = true;
  // Typed characters are queued ahead of the Enter given to the run, so they go to the name form
  // and Enter then closes it.
  m.Type("Ann Smith");
  RunUntilWaiting({KeyEnter});  // the name form comes first, then the box
  EXPECT_EQ(doc.lines[1], "N Ann Smith");
  EXPECT_TRUE(Waits(3, 10, " How to start a TT. ")) << platform::ScreenText(waiting);
  EXPECT_TRUE(Waits(3, 11, "To add the first surname line, press your END key to go to the last line"));
  EXPECT_TRUE(Waits(3, 14, "other lines are \"fixed\" (may not be moved or deleted)."));
  EXPECT_TRUE(Waits(29, 15, " press any key to begin "));
  EditScreenFixture f;
  f.doc.lines[1] = "N";
  f.session.newTafel = true;
  f.m.Type("Ann Smith");
  f.RunAndLeave({KeyEnter, 'x'});
  EXPECT_EQ(f.m.keys.Remaining(), 0u);
  // The flag is cleared once the introduction has been shown, so it does not appear again in the
  // same session.
  EXPECT_FALSE(f.session.newTafel);
  EXPECT_EQ(f.m.TextAt(1, 3, 79), Padded("N Ann Smith"));
}

}  // namespace
}  // namespace quillet::editor
