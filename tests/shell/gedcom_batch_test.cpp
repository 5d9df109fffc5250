/*
 * Runs the whole program in batch mode with a GEDCOM file and checks its exit status, its printed
 * output and the tafel left on disk. Each test works in a temporary folder of its own, but the
 * runs inside one test share that folder, so a later run sees what an earlier one wrote. The
 * shared tree and date fix the input, which lets whole outputs and files be compared byte for
 * byte. The tests go from a new tafel, through merging into an existing one and refused input, to
 * matching in the same run.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

using quillet::testing::RunQuillet;
using quillet::testing::RunResult;
using quillet::testing::TempDir;

// Pins the program's clock, so the W line of each tafel saved here reads 02 Jan 2027 whatever day
// the tests run.
const char* kToday = "QUILLET_NOW=2027-01-02T10:00";

// Three people, each with a different fate: the one born in 1850 gives a surname line, the one
// born in 2001 with no death record counts as living, and the dead one has no surname between
// slashes.
const char* kTree =
    "0 HEAD\r\n1 SOUR Gramps\r\n2 VERS 5.1.5\r\n1 SUBM @S1@\r\n1 CHAR UTF-8\r\n"
    "0 @S1@ SUBM\r\n1 NAME Ann Keeper\r\n1 EMAIL ann@example.org\r\n"
    "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 BIRT\r\n2 DATE 1850\r\n2 PLAC Boston\r\n"
    "0 @I2@ INDI\r\n1 NAME Eva /Berg/\r\n1 BIRT\r\n2 DATE 2001\r\n"
    "0 @I3@ INDI\r\n1 NAME Nobody\r\n1 DEAT Y\r\n"
    "0 TRLR\r\n";

// The counts follow from the tree: of 3 people, 1 is left out as living and 1 lacks a surname,
// which leaves 1 surname. The SUBM record is not counted as a person.
const char* kFigures =
    "Reading GEDCOM file FAMILY.GED... Done!\n"
    "Character set: UTF-8 (declared)\n"
    "People: 3\n"
    "Left out as living: 1\n"
    "Without a surname: 1\n"
    "Surnames: 1\n"
    "Surnames left out for want of room: 0\n"
    "Sorting surname lines... Done!\n";

TEST(GedcomBatch, ANewTafel) {
  TempDir dir;
  dir.Write("FAMILY.GED", kTree);
  const RunResult run = RunQuillet(dir.Path(), "KIN /GEDCOM=FAMILY.GED", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, std::string("Processing KIN.TT\n") + kFigures + "Saving tiny tafel...\n");
  // The submitter's name and e-mail become the N and S lines, and SOUR with its VERS the F line. A
  // single birth in 1850 fills both year columns.
  EXPECT_EQ(dir.Read("KIN.TT"),
            "N Ann Keeper\r\nS E-mail: ann@example.org\r\nF Gramps 5.1.5\r\nZ 1 " + kMark + "\r\n"
            "S530 1850 1850 SMITH\\Boston/Boston\r\nW 02 Jan 2027\r\n");

  // Living people too, and the file named with its folder.
  dir.Write("sub/TREE.GED", kTree);
  // The switches stand before the tafel name here and one is in lower case, so order and case are
  // covered too.
  const RunResult living = RunQuillet(dir.Path(), "/LIVING ALL /gedcom=sub/TREE.GED", kToday);
  EXPECT_EQ(living.exitStatus, 0) << living.err;
  EXPECT_NE(living.out.find("Left out as living: 0\n"), std::string::npos) << living.out;
  EXPECT_NE(dir.Read("ALL.TT").find("B620 2001 2001 BERG\\UNKNOWN/UNKNOWN\r\n"), std::string::npos);

  // A tafel named with its folder gets .TT as any tafel does: a dot in the folder is no extension.
  for (const char* name : {"./HERE", "sub/../THERE"}) {
    // The folder sub exists since TREE.GED was written into it above; without it the path
    // sub/../THERE could not be resolved.
    const RunResult inFolder = RunQuillet(dir.Path(), std::string(name) + " /GEDCOM=FAMILY.GED", kToday);
    EXPECT_EQ(inFolder.exitStatus, 0) << inFolder.err;
  }
  EXPECT_TRUE(dir.Exists("HERE.TT"));
  EXPECT_TRUE(dir.Exists("THERE.TT"));
  EXPECT_FALSE(dir.Exists("HERE"));
}

TEST(GedcomBatch, AnExistingTafelAndNoSave) {
  TempDir dir;
  dir.Write("FAMILY.GED", kTree);
  // Five lines, as the /NOSAVE run reports. The years 1700 and 1750 differ from the tree's 1850,
  // so a merge shows in the surname line.
  const std::string old =
      "N Old Keeper\r\nS CompuServe 1234\r\nZ 1 " + kMark + "\r\nS530 1700*1750.SMITH\r\nW 05 Jan 1994\r\n";
  dir.Write("KIN.TT", old);
  // This run must come first: it has to leave the old bytes in place, and the saving run below
  // starts from them.
  const RunResult nosave = RunQuillet(dir.Path(), "KIN /GEDCOM=FAMILY.GED /NOSAVE", kToday);
  EXPECT_EQ(nosave.exitStatus, 0) << nosave.err;
  EXPECT_EQ(nosave.out, std::string("Processing KIN.TT\nImporting header lines... Done!\nFile contains 5 total lines\n"
                                    "Importing surname lines... 1 Done!\nSorting surname lines... Done!\n") +
                            kFigures);
  EXPECT_EQ(dir.Read("KIN.TT"), old);

  const RunResult run = RunQuillet(dir.Path(), "KIN /GEDCOM=FAMILY.GED", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The old N and S lines win over the submitter's, while the F line is added. The surname line
  // keeps its * and . marks but takes its years and places from the tree.
  EXPECT_EQ(dir.Read("KIN.TT"),
            "N Old Keeper\r\nS CompuServe 1234\r\nF Gramps 5.1.5\r\nZ 1 " + kMark + "\r\n"
            "S530 1850*1850.SMITH\\Boston/Boston\r\nW 02 Jan 2027\r\n");
}

TEST(GedcomBatch, FilesThatCannotBeUsedWriteNothing) {
  TempDir dir;
  dir.Write("TAFEL.GED", "N Someone\r\nS530 1850 1900 SMITH\r\n");
  dir.Write("KIN.GED", kTree);
  struct Case {
    const char* command;
    const char* lastLine;
  };
  const Case cases[] = {
      {"KIN /GEDCOM=MISSING.GED", "Cannot open the GEDCOM file MISSING.GED: No such file or directory.\n"},
      {"KIN /GEDCOM=TAFEL.GED", "TAFEL.GED is not a GEDCOM file: it does not start with a 0 HEAD record.\n"},
      {"KIN.GED /GEDCOM=KIN.GED",
       "The tafel KIN.GED would be written over the GEDCOM file itself: give the tafel "
       "another name.\n"},
      {"'K*' /GEDCOM=KIN.GED", "A GEDCOM file makes one tafel: K* names a group of files.\n"},
      {"KIN /GEDCOM=", "No GEDCOM file was named: write it after the switch, as in /GEDCOM=FAMILY.GED.\n"},
  };
  // The cases share one folder, so a KIN.TT made by one of them would also fail those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const RunResult run = RunQuillet(dir.Path(), c.command, kToday);
    EXPECT_EQ(run.exitStatus, 1);
    const std::string last = c.lastLine;
    // Stops a shorter output from making the subtraction below wrap around, which would have
    // substr throw instead of showing the output.
    ASSERT_GE(run.out.size(), last.size()) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
    EXPECT_FALSE(dir.Exists("KIN.TT"));
  }
  // A file that is no tafel is not written over.
  dir.Write("NOTES.TXT", "Some notes\r\n");
  const RunResult notes = RunQuillet(dir.Path(), "NOTES.TXT /GEDCOM=KIN.GED", kToday);
  EXPECT_EQ(notes.exitStatus, 1);
  EXPECT_EQ(dir.Read("NOTES.TXT"), "Some notes\r\n");
  // Without a tafel name there is nothing to make.
  const RunResult none = RunQuillet(dir.Path(), "/GEDCOM=KIN.GED", kToday);
  EXPECT_EQ(none.exitStatus, 1);
  EXPECT_NE(none.out.find("You must specify a Tiny Tafel file to load!"), std::string::npos);
}

// The other tafel's SMITH line spans 1800 to 1900, which takes in the tree's 1850, so there is a
// match to report.
TEST(GedcomBatch, MatchingTheNewTafel) {
  TempDir dir;
  dir.Write("FAMILY.GED", kTree);
  dir.Write("OTHER.TXT", "N Other Person\r\nZ 1 " + kMark + "\r\nS530 1800 1900 SMITH\r\nW 05 Jan 1994\r\n");
  // Run without /CSV first, while the folder holds no MATCH.CSV that could hide one written
  // unasked.
  const RunResult run = RunQuillet(dir.Path(), "KIN /GEDCOM=FAMILY.GED /MATCH", kToday);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("Matching with OTHER.TXT... "), std::string::npos) << run.out;
  EXPECT_TRUE(dir.Exists("KIN.TT"));
  EXPECT_FALSE(dir.Exists("MATCH.CSV"));
  // /CSV writes every match beside the report, as in any batch matching run.
  const RunResult csv = RunQuillet(dir.Path(), "KIN /GEDCOM=FAMILY.GED /MATCH /CSV", kToday);
  EXPECT_EQ(csv.exitStatus, 0) << csv.err;
  ASSERT_TRUE(dir.Exists("MATCH.CSV")) << csv.out;
  EXPECT_NE(dir.Read("MATCH.CSV").find("Other Person"), std::string::npos);
}

}  // namespace
}  // namespace quillet::shell
