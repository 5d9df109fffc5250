/*
 * Tests AltG on the edit screen, which replaces the surname lines of the tafel with lines made
 * from a GEDCOM file. The scripted keys go through the file name, the question about living
 * people, the question about replacing and a closing box. The tests then check the copied screens,
 * the document and the session, both when the user goes through with it and when the attempt ends
 * early.
 */
#include <gtest/gtest.h>

#include "edit_screen_fixture.h"
#include "support/temp_dir.h"
#include "support/program_mark.h"

namespace quillet::editor {
namespace {

using namespace tui;

// Each record serves a check: the header's program and the submitter's phone fill empty header
// lines, John matches the SMITH line already there, Eva's birth in 2001 makes her count as living,
// and Carl has no place.
const char* kTree =
    "0 HEAD\n1 SOUR Gramps\n2 VERS 5.1.5\n1 CHAR UTF-8\n0 @S1@ SUBM\n1 NAME Other Keeper\n1 PHON 555-1\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1850\n2 PLAC Boston\n"
    "0 @I2@ INDI\n1 NAME Eva /Berg/\n1 BIRT\n2 DATE 2001\n"
    "0 @I3@ INDI\n1 NAME Carl /Berg/\n1 BIRT\n2 DATE 1801\n"
    "0 TRLR\n";

// AltG on a tafel of Ann Smith's, in a folder holding FAMILY.GED.
struct GedcomScreenTest : EditScreenFixture, ::testing::Test {
  // The constructor body runs after these members are built, so the files it writes are in the
  // current folder. TAFEL.GED holds tafel lines under a GEDCOM name, for the refusal.
  quillet::testing::TempDir dir;
  quillet::testing::ScopedChdir into{dir.Path()};
  GedcomScreenTest() {
    dir.Write("FAMILY.GED", kTree);
    dir.Write("TAFEL.GED", "N Someone\r\nS530 1850 1900 SMITH\r\n");
    AddSurnames({"S530 1700*1750:SMITH", "J520 1802 1852 JONES"});
  }
};

// After Enter, N leaves living people out, Y agrees to replacing and x closes the box.
TEST_F(GedcomScreenTest, TheSurnameLinesComeFromTheFile) {
  m.Press(KeyAltG);
  m.Type("FAMILY.GED");
  m.Press({KeyEnter, 'N', 'Y', 'x'});
  RunAndLeave({});
  EXPECT_NE(watched.ScreenWith(kMark + " - GEDCOM Screen"), "");
  EXPECT_NE(watched.ScreenWith("Take living people in too? (Y/N)"), "");
  EXPECT_NE(watched.ScreenWith("Replace them with those of the GEDCOM file? (Y/N)"), "");
  const std::string box = watched.ScreenWith(" Surname Lines Made from GEDCOM ");
  EXPECT_NE(box.find("People: 3"), std::string::npos) << box;
  EXPECT_NE(box.find("Left out as living: 1"), std::string::npos) << box;
  EXPECT_NE(box.find("Surnames: 2"), std::string::npos) << box;
  // The header stays, its empty kinds filled; SMITH keeps its marks; JONES is gone.
  EXPECT_EQ(doc.lines[1], "N Ann Smith");
  EXPECT_EQ(doc.lines[7], "T 555-1");
  EXPECT_EQ(doc.lines[16], "F Gramps 5.1.5");
  EXPECT_EQ(doc.SurnameCount(), 2);
  EXPECT_EQ(doc.lines[21], "S530 1850*1850:SMITH\\Boston/Boston");
  EXPECT_EQ(doc.lines[22], "B620 1801 1801 BERG\\UNKNOWN/UNKNOWN");
  EXPECT_EQ(doc.lines[20], "Z 2 " + kMark);
  // After the box the edit screen is back, with the new lines.
  EXPECT_EQ(Trimmed(1), " " + kMark + " - Edit Screen");
  EXPECT_EQ(session.gedcomFileName, "FAMILY.GED");
  EXPECT_TRUE(session.changed);
}

TEST_F(GedcomScreenTest, NothingChangesWhenTheUserDoesNotGoOn) {
  // This fixture is not run; its lines are the same as those each case starts with.
  const std::vector<std::string> before = Lines();
  struct Case {
    const char* what;
    const char* typed;
    std::initializer_list<KeyCode> keys;
    const char* shown;
    bool asksAboutTheLiving;
  };
  const Case cases[] = {
      {"Esc on the name", "", {KeyEsc}, "Type the name of the GEDCOM file", false},
      {"No to replacing", "FAMILY.GED", {KeyEnter, 'N', 'N'}, "Replace them with those of the GEDCOM file? (Y/N)", true},
      // Refused before any question is asked about reading it.
      {"not a GEDCOM file", "TAFEL.GED", {KeyEnter, 'x'}, " Not a GEDCOM File ", false},
      {"a missing file", "NONE.GED", {KeyEnter, KeyEsc}, "NONE.GED does not exist.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditScreenFixture f;
    f.AddSurnames({"S530 1700*1750:SMITH", "J520 1802 1852 JONES"});
    f.m.Press(KeyAltG);
    f.m.Type(c.typed);
    f.m.Press(c.keys);
    f.RunAndLeave({});
    EXPECT_NE(f.watched.ScreenWith(c.shown), "");
    // Only the case that reaches the question about replacing has passed this one; the others end
    // at the file name or at the check of the file.
    EXPECT_EQ(f.watched.ScreenWith("Take living people in too?") != "", c.asksAboutTheLiving);
    EXPECT_EQ(f.Lines(), before);
    EXPECT_FALSE(f.session.changed);
    EXPECT_EQ(f.Trimmed(1), " " + kMark + " - Edit Screen");
  }
}

TEST_F(GedcomScreenTest, F1ListsTheGedcomFilesAndHelpNamesTheKey) {
  m.Press({KeyAltG, KeyF1});
  RunUntilWaiting({});
  const std::string window = platform::ScreenText(waiting);
  EXPECT_NE(window.find("*.GED"), std::string::npos) << window;
  // Names are padded to eight characters before the extension. TAFEL.GED is listed too, so the
  // list goes by name and not by content.
  EXPECT_NE(window.find("FAMILY  .GED  TAFEL   .GED"), std::string::npos) << window;

  EditScreenFixture f;
  f.RunUntilWaiting({KeyF1});
  EXPECT_TRUE(f.Waits(3, 16, "AltG      = Make the surname lines from a GEDCOM family-tree file."))
      << platform::ScreenText(f.waiting);
}

}  // namespace
}  // namespace quillet::editor
