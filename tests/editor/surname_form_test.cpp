/*
 * Checks the form that edits a surname line by storing a line in slot 21, queueing keys, running
 * EditSurnameLine and reading the slot or the screen. The form splits the line into surname,
 * years, places and interest codes, and on Esc builds it anew with a fresh soundex code. Enter
 * leads from the surname to the earliest year, place and code; Up leads backwards from it to the
 * latest code, place and year. The key sequences depend on that order, and a warning on closing
 * needs one more key. Several tests also check that a stored line survives another load or another
 * opening unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/form_fixture.h"
#include "screens/editor/line_forms.h"
#include "names/case_table.h"
#include "names/soundex.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "tafel/import.h"
#include "tafel/sort_save.h"
#include "tafel/normalise.h"
#include "tui/colour_scheme.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/golden_screen.h"

namespace quillet::editor {
namespace {

using namespace tui;

// Counting from 0, the code stands in columns 0 to 3, the years in 5 to 8 and 10 to 13, their
// interest marks in 9 and 14, and the surnames from 15 on. A backslash opens the earliest place
// and a slash the latest.
const std::string kHutson = "H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC";

// Opening and closing the form rebuilds the line: the code of its first spelling, years in four
// digits, one comma between spellings, no comma at either end.
TEST(SurnameForm, ClosingRebuildsTheLine) {
  // No field is touched in these cases, so each difference between before and after comes from the
  // rebuilding alone. A surname such as 123 yields no code, and four blanks then hold its columns
  // so that the years stay in place.
  struct Case {
    const char* what;
    std::string before, after;
  } cases[] = {
      {"HUTSON round trip", kHutson, kHutson},
      {"the old code H352 becomes H325", "H352 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC", kHutson},
      {"spellings with one code", "S530 1850.1900:SMITH,SMYTH,SMITHE\\Boston", "S530 1850.1900:SMITH,SMYTH,SMITHE\\Boston"},
      {"only a latest place", "S530 1850 1850 SMITH/Ohio", "S530 1850 1850 SMITH/Ohio"},
      {"two commas collapse", "S530 1850 1850 SMITH,,SMYTH", "S530 1850 1850 SMITH,SMYTH"},
      {"commas at the ends go", "S530 1850 1850 ,SMITH,", "S530 1850 1850 SMITH"},
      {"blank years become 0000", "S530           SMITH", "S530 0000 0000 SMITH"},
      {"a short year gets its zeros", "S530  821 1900 SMITH", "S530 0821 1900 SMITH"},
      {"an unknown mark is none", "S530 1821x1900 SMITH", "S530 1821 1900 SMITH"},
      {"a surname without a letter keeps the columns", "     1821 1821 123", "     1821 1821 123"},
      {"places lose the blanks the next load takes off", "S530 1850 1850 SMITH\\ Boston /x",
       "S530 1850 1850 SMITH\\Boston/x"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.SetSurnameLine(c.before);
    f.m.Press(KeyEsc);
    f.Run([&] { EditSurnameLine(f.session, 21); });
    EXPECT_EQ(f.Slot(21), c.after) << c.what;
  }
}

// A new (empty) line with what the user types, then Esc.
TEST(SurnameForm, BuildsTheTypedLine) {
  // A digit above 3 counts as the highest interest, so 7 gives the same * as 3. Separators typed
  // into a field become blanks before the code is worked out: BAC/CA turns into BAC CA, where the
  // blank keeps the two Cs apart and both count, giving B220. Without a surname the whole line is
  // dropped, even if a year was typed.
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;  // typed one after the other; KeyCodes of 128 and above are keys
    std::string after;
    bool forceUpper = false;
    // Fills both places when they are left blank; the empty default leaves them out of the line.
    const char* unknownPlace = "";
  } cases[] = {
      {"SMITH alone", {'S', 'M', 'I', 'T', 'H'}, "S530 0000 0000 SMITH"},
      {"SMITH with the unknown place", {'S', 'M', 'I', 'T', 'H'}, "S530 0000 0000 SMITH\\UNKNOWN/UNKNOWN", false,
       "UNKNOWN"},
      {"year 821", {'S', 'M', 'I', 'T', 'H', KeyEnter, '8', '2', '1'}, "S530 0821 0000 SMITH"},
      {"interest code 2", {'S', 'M', 'I', 'T', 'H', KeyEnter, KeyEnter, KeyEnter, '2'}, "S530 0000:0000 SMITH"},
      {"interest code 7", {'S', 'M', 'I', 'T', 'H', KeyEnter, KeyEnter, KeyEnter, '7'}, "S530 0000*0000 SMITH"},
      {"latest interest code 1", {'S', 'M', 'I', 'T', 'H', KeyUp, '1'}, "S530 0000 0000.SMITH"},
      // The marks stand for their own codes, in both fields.
      {"earliest mark .", {'S', 'M', 'I', 'T', 'H', KeyEnter, KeyEnter, KeyEnter, '.'}, "S530 0000.0000 SMITH"},
      {"earliest mark :", {'S', 'M', 'I', 'T', 'H', KeyEnter, KeyEnter, KeyEnter, ':'}, "S530 0000:0000 SMITH"},
      {"earliest mark *", {'S', 'M', 'I', 'T', 'H', KeyEnter, KeyEnter, KeyEnter, '*'}, "S530 0000*0000 SMITH"},
      {"latest mark .", {'S', 'M', 'I', 'T', 'H', KeyUp, '.'}, "S530 0000 0000.SMITH"},
      {"latest mark :", {'S', 'M', 'I', 'T', 'H', KeyUp, ':'}, "S530 0000 0000:SMITH"},
      {"latest mark *", {'S', 'M', 'I', 'T', 'H', KeyUp, '*'}, "S530 0000 0000*SMITH"},
      {"two commas", {'S', 'M', 'I', 'T', 'H', ',', ',', 'S', 'M', 'Y', 'T', 'H'}, "S530 0000 0000 SMITH,SMYTH"},
      {"a slash in the surname is a blank", {'V', 'A', 'N', '/', 'D', 'Y', 'K', 'E'}, "V532 0000 0000 VAN DYKE"},
      {"the code is that of the blank, not of the slash", {'B', 'A', 'C', '/', 'C', 'A'}, "B220 0000 0000 BAC CA"},
      {"a backslash in a place is a blank", {'S', 'M', 'I', 'T', 'H', KeyEnter, KeyEnter, 'B', 'a', '\\', 'r'},
       "S530 0000 0000 SMITH\\Ba r"},
      {"a latest place alone", {'S', 'M', 'I', 'T', 'H', KeyUp, KeyUp, 'O', 'h'}, "S530 0000 0000 SMITH/Oh"},
      {"typed in capitals", {'s', 'm', 'i', 't', 'h'}, "S530 0000 0000 SMITH", true},
      {"as typed", {'s', 'm', 'i', 't', 'h'}, "S530 0000 0000 smith"},
      {"no surname: the empty text", {KeyEnter, '1', '8', '5', '0'}, ""},
      {"a slash alone is no surname", {'/'}, ""},
      {"blanks and commas alone are no surname", {' ', ',', ' '}, ""},
      // Blanks and commas at the ends go however they are mixed.
      {"a comma, a blank and a comma before", {',', ' ', ',', 'S', 'M', 'I', 'T', 'H'}, "S530 0000 0000 SMITH"},
      {"a comma, a blank and a comma after", {'S', 'M', 'I', 'T', 'H', ',', ' ', ','}, "S530 0000 0000 SMITH"},
      {"commas and blanks alone are no surname", {',', ' ', ','}, ""},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.options.forceSurnameUpper = c.forceUpper;
    f.options.unknownPlace = c.unknownPlace;
    f.SetSurnameLine("");
    for (KeyCode key : c.keys) f.m.Press(key);
    f.m.Press(KeyEsc);
    f.Run([&] { EditSurnameLine(f.session, 21); });
    EXPECT_EQ(f.Slot(21), c.after) << c.what;
  }
}

// The unknown place goes in as import puts it in, with the setup's cleaning, so the line reads
// back unchanged on the next load.
TEST(SurnameForm, TheUnknownPlaceIsFilledInAsImportFillsIt) {
  // With numbers stripped, SOMEWHERE 12 loses its digits and also the blank before them, so no
  // blank is left at the end of the place.
  struct Case {
    const char* unknownPlace;
    bool stripSurnameNumbers, stripHighAscii;
    const char* after;
  } cases[] = {
      {"SOMEWHERE 12", true, false, "S530 0000 0000 SMITH\\SOMEWHERE/SOMEWHERE"},
      {"SOMEWHERE 12", false, false, "S530 0000 0000 SMITH\\SOMEWHERE 12/SOMEWHERE 12"},
      {"\x99sterreich", false, true, "S530 0000 0000 SMITH\\Osterreich/Osterreich"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.options.unknownPlace = c.unknownPlace;
    f.options.stripSurnameNumbers = c.stripSurnameNumbers;
    f.options.stripHighAscii = c.stripHighAscii;
    f.SetSurnameLine("");
    f.m.Type("SMITH");
    f.m.Press(KeyEsc);
    f.Run([&] { EditSurnameLine(f.session, 21); });
    EXPECT_EQ(f.Slot(21), c.after) << c.unknownPlace;
    tafel::SurnameLine fields;
    // Normalises the stored slot in place with the options an import would use; the same
    // comparison afterwards then shows that the line was already in its final form.
    tafel::NormaliseSurnameLine(f.tafel, 21, tafel::ImportNormaliseOptions(f.options), f.coding, fields);
    EXPECT_EQ(f.Slot(21), c.after) << c.unknownPlace << ": the next load changes nothing";
  }
}

// What the setup changes on loading, the form changes when it stores the line: the edit screen
// shows what the file will hold, and a save and a load change nothing.
TEST(SurnameForm, TheLineIsStoredAsTheNextLoadKeepsIt) {
  // Capitals on loading reach the surname only, so the place keeps its small letters. With the
  // case table \x81 becomes \x9a; with accents stripped as well the surname ends in plain
  // capitals, MULLER.
  struct Case {
    const char* what;
    bool stripHighAscii, upperOnLoad, caseTable;
    // In the first case the literal is split after \xe1 because a hex escape takes in every hex
    // digit that follows, and the e of the next letters would be one of them.
    std::string surname, place;  // typed, CP437
    std::string after;
  } cases[] = {
      {"accents stripped", true, false, false, "M\x81ller", "K\x94ln, Preu\xe1" "en",
       "M460 0000 0000 Muller\\Koln, Preu*en"},
      {"accents kept", false, false, false, "M\x81ller", "K\x94ln", "M460 0000 0000 M\x81ller\\K\x94ln"},
      {"capitals through the case table", false, true, true, "m\x81ller", "K\x94ln", "M460 0000 0000 M\x9aLLER\\K\x94ln"},
      {"capitals of plain letters", true, true, true, "m\x81ller", "K\x94ln", "M460 0000 0000 MULLER\\Koln"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quillet::testing::TempDir dir;
    FormFixture f;
    f.options.stripHighAscii = c.stripHighAscii;
    f.options.upperOnLoad = c.upperOnLoad;
    if (c.caseTable) {
      // After the title line come the small letters and then their capitals in the same order, so
      // \x81 pairs with \x9a and \x94 with \x99.
      const std::vector<std::string> table = {"Case table", "\x81\x94", "\x9a\x99"};
      f.coding.caseTable = names::CaseTableFromLines(table);
    }
    f.SetSurnameLine("");
    // Key codes of 128 and above are keys such as the arrows, so accented characters have to go in
    // through TypeHigh to count as text.
    const auto type = [&f](const std::string& text) {
      for (const char ch : text) {
        // Where char is signed, an accented character is negative and would fail this test without
        // the cast.
        if (static_cast<unsigned char>(ch) > 127) {
          f.m.TypeHigh(static_cast<std::uint8_t>(ch));
        } else {
          f.m.Press(static_cast<KeyCode>(ch));
        }
      }
    };
    type(c.surname);
    // The first Enter goes to the earliest year, which stays empty and becomes 0000, and the
    // second to the earliest place.
    f.m.Press({KeyEnter, KeyEnter});
    type(c.place);
    f.m.Press(KeyEsc);
    f.Run([&] { EditSurnameLine(f.session, 21); });
    EXPECT_EQ(f.Slot(21), c.after);

    // Has to be set before saving, so that the file lands in the temporary directory.
    f.tafel.fileName = (dir.Path() / "M.TT").string();
    tafel::TafelProgress quiet;
    // The saves and the load all get the same empty time, so the clock can't make the two files
    // differ.
    ASSERT_TRUE(tafel::SaveTafel(f.tafel, platform::LocalTime{}, quiet).ok());
    const std::string saved = dir.Read("M.TT");
    tafel::TafelDocument loaded(tafel::kMinLineCapacity + 8);
    platform::TextFileReader file;
    ASSERT_EQ(file.Open(f.tafel.fileName), 0);
    tafel::ImportTafel(loaded, file, f.options, f.coding, platform::LocalTime{}, quiet);
    file.Close();
    // Compared before the second save, so that a change made by the load shows up on its own.
    EXPECT_EQ(std::string(loaded.lines[21].str()), c.after) << "the load keeps the line";
    ASSERT_TRUE(tafel::SaveTafel(loaded, platform::LocalTime{}, quiet).ok());
    EXPECT_EQ(dir.Read("M.TT"), saved) << "a save and a load change nothing";
  }
}

// Typing starts at the end of the existing surname: Smith keeps its small letters, son arrives as
// SON, and the added S turns the code from S530 into S532.
TEST(SurnameForm, CapitalsApplyOnlyToWhatIsTyped) {
  FormFixture f;
  f.options.forceSurnameUpper = true;
  f.SetSurnameLine("S530 0000 0000 Smith");
  f.m.Type("son");
  f.m.Press(KeyEsc);
  f.Run([&] { EditSurnameLine(f.session, 21); });
  EXPECT_EQ(f.Slot(21), "S532 0000 0000 SmithSON");

  FormFixture cleared;  // an existing line edited down to no surname becomes the empty text
  cleared.SetSurnameLine(kHutson);
  // AltD empties the surname field only. The years and places are still filled in, yet without a
  // surname they are not stored.
  cleared.m.Press({KeyAltD, KeyEsc});
  cleared.Run([&] { EditSurnameLine(cleared.session, 21); });
  EXPECT_EQ(cleared.Slot(21), "");
}

TEST(SurnameForm, WindowShowsTheCodeAsTheSurnameIsTyped) {
  FormFixture opened;
  opened.SetSurnameLine(kHutson);
  opened.RunUntilWaiting([&] { EditSurnameLine(opened.session, 21); });
  EXPECT_SCREEN(opened.m.display.shown, "surname_form");
  const ColourScheme& s = opened.m.tk.scheme;

  FormFixture typing;
  typing.SetSurnameLine("");
  typing.m.Type("HUTS");
  typing.RunUntilWaiting([&] { EditSurnameLine(typing.session, 21); });
  // T gives 3 and S gives 2, and a zero fills up the code. No key leaves the field, so the code
  // has to follow each character typed.
  EXPECT_TRUE(typing.Shows(70, 7, "H320")) << "the code of what is typed so far";

  FormFixture prompt;  // the interest code fields' prompt, and the legend with AltC
  prompt.options.allowSpecialChars = true;
  prompt.SetSurnameLine("");
  // One Up from the surname reaches the latest interest code, a field that shows the prompt.
  prompt.m.Press({KeyUp});
  prompt.RunUntilWaiting([&] { EditSurnameLine(prompt.session, 21); });
  EXPECT_TRUE(prompt.Shows(25, 17, " Press F1 for a list "));
  EXPECT_EQ(prompt.ShownAttr(25, 17), MakeAttr(s.White, s.Red));
  EXPECT_TRUE(prompt.Shows(3, 22, "F1=Help   AltC=Special Chars   AltD=Delete field   ESC=Save/Exit"));
}

// The first spelling sets the code the others are measured against: SMITH and SMYTH give S530,
// JONES gives J520 and is marked. The warning comes on closing and waits for a key.
TEST(SurnameForm, SpellingsWithAnotherCodeBringTheWarning) {
  FormFixture warned;
  warned.SetSurnameLine("");
  warned.m.Type("SMITH,JONES,SMYTH");
  warned.m.Press(KeyEsc);
  warned.RunUntilWaiting([&] { EditSurnameLine(warned.session, 21); });
  EXPECT_TRUE(warned.Shows(1, 8, "\xDA\xC4 Warning \xC4"));
  EXPECT_TRUE(warned.Shows(3, 9, "The soundex code for one or more of the alternate surname spellings is not"));
  EXPECT_TRUE(warned.Shows(3, 11, "the SAME soundex code.  Others should be put on their own surname line."));
  EXPECT_TRUE(warned.Shows(3, 13, "Surname:  1 = S530 = OK"));
  EXPECT_TRUE(warned.Shows(3, 14, "          2 = J520 = Problem!"));
  EXPECT_TRUE(warned.Shows(3, 15, "          3 = S530 = OK "));
  EXPECT_TRUE(warned.Shows(1, 16, "\xB3 "));
  EXPECT_TRUE(warned.Shows(33, 19, " press any key "));
  const ColourScheme& s = warned.m.tk.scheme;
  // The row's text starts at column 3 and the word follows 21 characters later, so its eight
  // letters fill columns 24 to 31. Both ends are checked, then the OK below and the start of the
  // row, which must not blink.
  EXPECT_EQ(warned.ShownAttr(24, 14), MakeAttr(s.LightGray + colourBlink, s.Red)) << "Problem! blinks";
  EXPECT_EQ(warned.ShownAttr(31, 14), MakeAttr(s.LightGray + colourBlink, s.Red));
  EXPECT_EQ(warned.ShownAttr(24, 15), MakeAttr(s.LightGray, s.Red));
  EXPECT_EQ(warned.ShownAttr(3, 14), MakeAttr(s.LightGray, s.Red));

  FormFixture f;  // the line is stored all the same
  f.SetSurnameLine("");
  f.m.Type("SMITH,JONES");
  // Esc closes the form and Enter answers the warning.
  f.m.Press({KeyEsc, KeyEnter});
  f.Run([&] { EditSurnameLine(f.session, 21); });
  EXPECT_EQ(f.Slot(21), "S530 0000 0000 SMITH,JONES");

  FormFixture sixth;  // only the first five spellings are compared: no warning, no key waited for
  sixth.SetSurnameLine("S530 0000 0000 SMITH,SMYTH,SMITHE,SMITT,SMEETH,JONES");
  // Esc is the only key queued; a warning about JONES, the sixth spelling, would need a second
  // one.
  sixth.m.Press(KeyEsc);
  sixth.Run([&] { EditSurnameLine(sixth.session, 21); });
  EXPECT_EQ(sixth.Slot(21), "S530 0000 0000 SMITH,SMYTH,SMITHE,SMITT,SMEETH,JONES");
}

TEST(SurnameForm, ALineOfMoreThan80CharactersBringsTheWarning) {
  // Adds up to 15 columns before the surname, 5 letters, a backslash, 30 letters, a slash and 29
  // letters, which is 81 and so one more than allowed.
  const std::string line = "S530 0000 0000 SMITH\\" + std::string(30, 'a') + "/" + std::string(29, 'b');
  ASSERT_EQ(line.size(), 81u);
  FormFixture warned;
  warned.SetSurnameLine(line);
  warned.m.Press(KeyEsc);
  warned.RunUntilWaiting([&] { EditSurnameLine(warned.session, 21); });
  EXPECT_TRUE(warned.Shows(3, 11, " Warning "));
  EXPECT_TRUE(warned.Shows(3, 12, "This line is too long.  Surname lines may not be longer than 80 characters."));
  EXPECT_TRUE(warned.Shows(3, 13, "This line is 81 characters long."));
  EXPECT_EQ(warned.ShownChar(1, 14), 0xC0);

  FormFixture f;
  f.SetSurnameLine(line);
  // Enter answers the warning, which neither shortens the line nor keeps it from being stored.
  f.m.Press({KeyEsc, KeyEnter});
  f.Run([&] { EditSurnameLine(f.session, 21); });
  EXPECT_EQ(f.Slot(21), line) << "stored as built";

  FormFixture eighty;
  // Dropping the last b gives exactly 80, the longest line without a warning, so Esc alone is
  // enough here.
  eighty.SetSurnameLine(line.substr(0, 80));
  eighty.m.Press(KeyEsc);
  eighty.Run([&] { EditSurnameLine(eighty.session, 21); });
  EXPECT_EQ(eighty.Slot(21), line.substr(0, 80)) << "80 characters bring no warning";
}

// In an interest code field F1 opens an explanation together with the list of codes. For the
// latest code both stand five rows lower than for the earliest: the list's title is on row 15
// instead of 10.
TEST(SurnameForm, HelpAndInterestCodes) {
  FormFixture ancestors;
  ancestors.SetSurnameLine("S530 1850 1900 SMITH");
  ancestors.m.Press({KeyEnter, KeyEnter, KeyEnter, KeyF1});
  ancestors.RunUntilWaiting([&] { EditSurnameLine(ancestors.session, 21); });
  EXPECT_TRUE(ancestors.Shows(11, 6, "Please specify your interest in knowing"));
  EXPECT_TRUE(ancestors.Shows(11, 7, "more about this person's ancestors."));
  EXPECT_EQ(ancestors.ShownChar(9, 5), 0xDA);
  EXPECT_EQ(ancestors.ShownChar(51, 8), 0xD9);
  EXPECT_TRUE(ancestors.Shows(32, 10, " Interest Codes "));
  EXPECT_TRUE(ancestors.Shows(32, 13, "2 = : = Moderate"));

  FormFixture descendants;
  descendants.SetSurnameLine("S530 1850 1900 SMITH");
  descendants.m.Press({KeyUp, KeyF1});
  descendants.RunUntilWaiting([&] { EditSurnameLine(descendants.session, 21); });
  EXPECT_TRUE(descendants.Shows(11, 12, "more about this person's descendants."));
  EXPECT_TRUE(descendants.Shows(32, 15, " Interest Codes "));

  // The line starts with the mark of code 1 after the earliest year, so a case that should change
  // nothing must bring back the full stop. The blank in the last case closes the help window and
  // does not reach the year field.
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    const char* after;
  } cases[] = {
      {"Esc in the list leaves the code", {KeyEnter, KeyEnter, KeyEnter, KeyF1, KeyEsc}, "S530 1850.1900 SMITH"},
      {"a mark chooses", {KeyEnter, KeyEnter, KeyEnter, KeyF1, ':'}, "S530 1850:1900 SMITH"},
      {"AltH too", {KeyUp, KeyAltH, '3'}, "S530 1850.1900*SMITH"},
      {"help on a year changes nothing", {KeyEnter, KeyF1, ' '}, "S530 1850.1900 SMITH"},
  };
  for (const Case& c : cases) {
    FormFixture f;
    f.SetSurnameLine("S530 1850.1900 SMITH");
    for (KeyCode key : c.keys) f.m.Press(key);
    f.m.Press(KeyEsc);
    f.Run([&] { EditSurnameLine(f.session, 21); });
    EXPECT_EQ(f.Slot(21), c.after) << c.what;
  }

  // Enter walks forward from the surname and Up walks backward, so three presses at most reach
  // each field listed here.
  struct Help {
    std::vector<KeyCode> keys;
    int top, bottom;
    const char* title;
  } helps[] = {
      {{KeyF1}, 9, 18, " Surname "},
      {{KeyEnter, KeyF1}, 11, 15, " Earliest Birth Year "},
      {{KeyEnter, KeyEnter, KeyF1}, 11, 15, " Earliest Birth Place "},
      {{KeyUp, KeyUp, KeyUp, KeyF1}, 11, 15, " Most Recent Birth Year "},
      {{KeyUp, KeyUp, KeyF1}, 11, 15, " Most Recent Birth Place "},
  };
  for (const Help& h : helps) {
    FormFixture f;
    f.SetSurnameLine("S530 1850 1900 SMITH");
    for (KeyCode key : h.keys) f.m.Press(key);
    f.RunUntilWaiting([&] { EditSurnameLine(f.session, 21); });
    EXPECT_TRUE(f.Shows(3, h.top, h.title));
    EXPECT_TRUE(f.Shows(33, h.bottom, " press any key ")) << h.title;
    // The row above the bottom edge must hold text, so the window is no taller than its help
    // needs.
    EXPECT_NE(f.ShownAt(3, h.bottom - 1, 10), "          ") << h.title << ": its last line";
    EXPECT_EQ(f.m.display.shown.cursor.top, 0) << "the cursor is hidden";
  }
}

TEST(SurnameForm, SpecialCharactersOnTheSurnameAndThePlaces) {
  FormFixture shown;
  shown.options.allowSpecialChars = true;
  shown.SetSurnameLine("S530 0000 0000 SMITH");
  shown.m.Press(KeyAltC);
  shown.RunUntilWaiting([&] { EditSurnameLine(shown.session, 21); });
  // Column 55 puts the list's frame at 58 and the help window at 21, the same offsets of 3 and 34
  // as for any other column.
  EXPECT_EQ(shown.ShownChar(58, 5), 0xDA) << "the box at column 55";
  EXPECT_EQ(shown.ShownChar(21, 15), 0xDA) << "its help window at column 21";

  FormFixture f;
  f.options.allowSpecialChars = true;
  f.SetSurnameLine("S530 0000 0000 SMITH");
  // A character into the surname, none into the year (AltC does nothing there), one into the
  // earliest place.
  f.m.Press({KeyAltC, KeyEnter, KeyEnter, KeyAltC, KeyEnter, KeyAltC, KeyDown, KeyEnter, KeyEsc});
  // The first Enter chooses \x80 and the next goes to the year. If AltC opened the box there, the
  // Enter after it would choose a character instead of moving on, and the last character would not
  // land in the place.
  f.Run([&] { EditSurnameLine(f.session, 21); });
  EXPECT_EQ(f.Slot(21), "S530 0000 0000 SMITH\x80\\\x81");
}

// Lines of random bytes, opened and closed: the result is the empty text or a line in the fixed
// columns whose code is that of its first spelling, and opening it again changes nothing.
TEST(SurnameForm, AnyLineComesBackInItsColumnsAndStaysSo) {
  // The fixed seed gives the same lines on every run, so a failure can be repeated.
  std::mt19937 random(12);
  const std::string fixedChars = "0123456789 .:*x";
  // Holds separators, blanks, digits and one accented character beside the letters, so that empty
  // spellings, several separators and surnames without a letter can turn up.
  const std::string tailChars = "SMITHJONESabc ,,/\\0129\x82";
  const auto pick = [&](const std::string& from) { return from[random() % from.size()]; };
  const auto openAndClose = [](std::string_view line, bool unknownPlace) {
    FormFixture f;
    if (unknownPlace) f.options.unknownPlace = "UNKNOWN";
    f.SetSurnameLine(line);
    // Two Enters cover a line that brings both warnings, the one about other codes and the one
    // about length. They stay unused when none comes.
    f.m.Press({KeyEsc, KeyEnter, KeyEnter});  // the warnings, when they come, take a key each
    EditSurnameLine(f.session, 21);
    return f.Slot(21);
  };
  names::NameCoding coding;
  for (int round = 0; round < 400; ++round) {
    std::string line;
    for (int k = 0; k < 15; ++k) line += pick(fixedChars);
    // The tail has 0 to 69 characters, so a line has 15 to 84 and some pass the limit of 80.
    const int tail = static_cast<int>(random() % 70);
    for (int k = 0; k < tail; ++k) line += pick(tailChars);
    const bool unknownPlace = round % 2 == 1;
    const std::string once = openAndClose(line, unknownPlace);
    // No surname was left, so there are no columns to check.
    if (once.empty()) continue;
    // A stored line has its 15 fixed columns and at least one character of surname. The check
    // stops the test here because the lines below index into those columns.
    ASSERT_GE(once.size(), 16u) << line;
    // Without a place the search returns npos, and npos less 15 is still far beyond the end, so
    // substr takes all that is left.
    const std::string_view surnames = std::string_view(once).substr(15, once.find_first_of("\\/") - 15);
    const std::string code = names::SoundexCode(surnames.substr(0, surnames.find(',')), coding);
    // A first spelling without a letter has an empty code, which the line shows as four blanks.
    EXPECT_EQ(once.substr(0, 4), code.empty() ? "    " : code) << line;
    EXPECT_EQ(once.substr(4, 1), " ") << line;
    EXPECT_EQ(once.substr(5, 4).find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_EQ(once.substr(10, 4).find_first_not_of("0123456789"), std::string::npos) << line;
    EXPECT_NE(std::string(" .:*").find(once[9]), std::string::npos) << line;
    EXPECT_NE(std::string(" .:*").find(once[14]), std::string::npos) << line;
    // Uses the same setting for the unknown place as the first opening, since a different one
    // could fill in places and change the line.
    EXPECT_EQ(openAndClose(once, unknownPlace), once) << line;
  }
}

}  // namespace
}  // namespace quillet::editor
