// The matching report screen: the file names and their checks, the criteria questions with
// their summary, the run with its panel, and the result.

#include "screens/match/matching_screen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "matching_screen_fixture.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/golden_screen.h"

namespace quillet::match {
namespace {

using namespace quillet::tui;
namespace fs = std::filesystem;

const std::vector<std::string> kUserLines = {
    "S530 1850 1900 SMITH\\Barnwell Co., SC/Boston",
    "J520 1800 1880 JONES",
};

// One tafel of the collection with a match for each user line, one without.
std::string CollectionWithMatches() {
  return CrLf({"N John Doe", "A 12 Elm Street", "Z 2", "S530 1860 1870 SMITH\\Salem", "J520 1700 1750 JONES",
               "W 01 Jan 1994", "N Ann Other", "Z 1", "B650 1800 1900 BROWN", "W 01 Jan 1994"});
}
std::string CollectionWithoutMatches() { return CrLf({"N Ann Other", "Z 1", "B650 1800 1900 BROWN"}); }

struct MatchingScreenTest : ::testing::Test, MatchingScreenFixture {
  MatchingScreenTest() { LoadUserTafel(kUserLines); }
  // Runs until the script is used up, where the screen waits for a key.
  void RunToTheNextKey() { EXPECT_THROW(RunScreen(), platform::ScriptedKeysExhausted); }
};

TEST_F(MatchingScreenTest, TheFileSpecificationIsCompletedAndChecked) {
  struct Case {
    const char* typed;
    bool withTafel;      // SMITH.TT lies in the folder
    const char* spec;    // matchFileSpec afterwards
    const char* remark;  // on row 6 from column 26; "" when the name was taken
  } cases[] = {
      {"SMITH\r", true, "SMITH.TT", ""},
      {"smith\r", true, "smith.TT", ""},  // the file is found whatever the case of its name
      {"SMITH.TXT\r", true, "SMITH.TXT", "SMITH.TXT does not exist."},
      {"JONES\r", true, "JONES.TT", "JONES.TT does not exist."},
      {"*.TT\r", true, "*.TT", ""},
      {"*.TT\r", false, "*.TT", "*.TT does not exist."},  // a wildcard that matches nothing
  };
  for (const Case& c : cases) {
    MatchingScreenFixture f;
    if (c.withTafel) f.dir.Write("SMITH.TT", "N Ann Smith\r\n");
    f.dir.Write("COLL.TXT", "");
    f.m.Type(c.typed);
    EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted) << c.typed;
    EXPECT_EQ(f.options.match.matchFileSpec.str(), c.spec) << c.typed;
    if (*c.remark == '\0') {
      // Taken: the report file is asked for next.
      EXPECT_EQ(f.Trimmed(8), " Type the name of the report file to send the output to and press ENTER") << c.typed;
    } else {
      EXPECT_EQ(f.Trimmed(6).substr(25), c.remark) << c.typed;
      EXPECT_EQ(f.m.AttrAt(26, 6), MakeAttr(f.m.tk.scheme.LightRed, f.m.tk.scheme.Blue));
      EXPECT_EQ(f.Trimmed(4), " Type the name of the tiny tafel file to match with and press ENTER");
    }
  }
}

TEST_F(MatchingScreenTest, TheDirectoryWindowPicksTheNames) {
  fs::remove("USER.TT");  // one tafel in the folder: the order of the files does not matter
  dir.Write("SMITH.TT", "N Ann Smith\r\n");
  dir.Write("OLD.REP", "");
  const std::string here = fs::current_path().string() + "/";
  // F1 lists the tafels (after the parent folder ".."), AltH the reports; Enter picks the
  // second entry, and Enter takes the name the field then shows. The old report is kept: N.
  m.Press({KeyF1, KeyRight, KeyEnter, KeyEnter});
  m.Press({KeyAltH, KeyRight, KeyEnter, KeyEnter, 'n'});
  RunToTheNextKey();
  EXPECT_EQ(options.match.matchFileSpec.str(), here + "SMITH.TT");
  EXPECT_EQ(options.match.reportFileName.str(), here + "OLD.REP");
  EXPECT_EQ(Trimmed(8), " Type the name of the report file to send the output to and press ENTER");
}

TEST_F(MatchingScreenTest, AFolderWithADotIsRefusedInABoxAndTheFieldEmptied) {
  fs::create_directory("OLD.DIR");
  m.Type("OLD.DIR\r");
  RunToTheNextKey();
  EXPECT_SCREEN(m.display.shown, "matching_screen_folder_box");
  EXPECT_EQ(options.match.matchFileSpec.str(), "");

  MatchingScreenFixture f;
  fs::create_directory("OLD.DIR");
  f.m.Type("OLD.DIR\r x");  // a key closes the box; the field is edited again, empty
  EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted);
  EXPECT_EQ(f.options.match.matchFileSpec.str(), "x");
  EXPECT_EQ(f.m.Row(12).find("subdirectory"), std::string::npos);  // the box is gone
}

TEST_F(MatchingScreenTest, TheReportFileIsOfferedCompletedAndOverwrittenOnlyAfterY) {
  dir.Write("COLL.TXT", "");
  options.match.reportFileName = "";
  m.Type("COLL.TXT\r");
  RunToTheNextKey();
  EXPECT_EQ(m.TextAt(2, 9, 9), "MATCH.REP");  // an empty name is offered as MATCH.REP
  EXPECT_EQ(Trimmed(10), " (REP extension assumed)");

  struct Case {
    const char* typed;
    bool exists;          // RESULT.REP lies in the folder
    const char* report;   // reportFileName afterwards
    bool taken;           // the criteria are asked next
  } cases[] = {
      {"RESULT\r", false, "RESULT.REP", true},
      {"RESULT\ry", true, "RESULT.REP", true},
      {"RESULT\rn", true, "RESULT.REP", false},
      {"RESULT.TXT\r", false, "RESULT.TXT", true},
  };
  for (const Case& c : cases) {
    MatchingScreenFixture f;
    f.dir.Write("COLL.TXT", "");
    if (c.exists) f.dir.Write("RESULT.REP", "old report");
    f.options.match.matchFileSpec = "COLL.TXT";
    f.m.Type("\r");
    f.m.Type(c.typed);
    EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted) << c.typed;
    EXPECT_EQ(f.options.match.reportFileName.str(), c.report) << c.typed;
    if (c.taken) {
      EXPECT_EQ(f.Trimmed(6), std::string(" Report file    : ") + c.report) << c.typed;
    } else {
      EXPECT_EQ(f.Trimmed(8), " Type the name of the report file to send the output to and press ENTER");
    }
    if (c.exists) {
      EXPECT_EQ(f.dir.Read("RESULT.REP"), "old report");  // nothing is written yet
    }
  }
}

TEST_F(MatchingScreenTest, TheOverwriteQuestionAndTheFolderBox) {
  dir.Write("COLL.TXT", "");
  dir.Write("RESULT.REP", "");
  fs::create_directory("OUT.REP");
  options.match.matchFileSpec = "COLL.TXT";
  m.Type("\rRESULT\r");
  RunToTheNextKey();
  EXPECT_EQ(Shown(10).substr(2, 14), " File Exists! ");
  EXPECT_EQ(BoxLine(12), "RESULT.REP already exists!");
  EXPECT_EQ(BoxLine(13), "Do you wish to overwrite it?  (Y/N)");
  EXPECT_EQ(Shown(15).find("press any key"), std::string::npos);

  MatchingScreenFixture f;
  f.dir.Write("COLL.TXT", "");
  fs::create_directory("OUT.REP");
  f.options.match.matchFileSpec = "COLL.TXT";
  f.m.Type("\rOUT.REP\r");
  EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted);
  EXPECT_EQ(f.Shown(10).substr(2, 24), " That's not a Filename! ");
  EXPECT_EQ(f.BoxLine(12), "OUT.REP is a subdirectory!");
  EXPECT_NE(f.Shown(15).find(" press any key "), std::string::npos);
  EXPECT_EQ(f.options.match.reportFileName.str(), "OUT.REP");  // the name stays, to be edited
}

TEST_F(MatchingScreenTest, TheReportMayNotOverwriteTheFilesItIsMadeFrom) {
  struct Case {
    const char* spec;
    const char* typed;
    const char* problem;
  } cases[] = {
      {"COLL.TXT", "coll.txt\r", "coll.txt is a file to match with!"},
      {"*.TXT", "COLL.TXT\r", "COLL.TXT is a file to match with!"},
      {"COLL.TXT", "USER.TT\r", "USER.TT is the tafel you are editing!"},
  };
  for (const Case& c : cases) {
    MatchingScreenFixture f;
    f.LoadUserTafel(kUserLines);
    f.dir.Write("COLL.TXT", CollectionWithMatches());
    f.options.match.matchFileSpec = c.spec;
    f.m.Type("\r");
    f.m.Type(c.typed);
    EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted) << c.typed;
    EXPECT_EQ(f.Shown(10).substr(2, 14), " File in Use! ") << c.typed;
    EXPECT_EQ(f.BoxLine(12), c.problem);
    EXPECT_EQ(f.BoxLine(13), "You must use a different name for the report.");
    f.m.Type("\r");
    f.m.Type(c.typed);
    f.m.Type(" ");  // the box goes; the name is to be edited again
    EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted);
    EXPECT_EQ(f.Trimmed(8), " Type the name of the report file to send the output to and press ENTER");
    EXPECT_EQ(f.dir.Read("COLL.TXT"), CollectionWithMatches());
  }
}

// Sets every criterion to one value.
void SetAllCriteria(tafel::MatchOptions& m, bool value) {
  m.matchBySoundex = m.compareYears = m.comparePlaces = m.completePlaceMatch = value;
  m.useEditlist = m.blankPlacesMatch = m.includeUnprocessed = m.ignoreOwnTafels = value;
}

TEST_F(MatchingScreenTest, EnterAtEveryQuestionKeepsEveryRememberedAnswer) {
  dir.Write("COLL.TXT", CollectionWithoutMatches());
  for (const bool value : {true, false}) {
    MatchingScreenFixture f;
    f.LoadUserTafel(kUserLines);
    f.dir.Write("COLL.TXT", CollectionWithoutMatches());
    f.editlist.entries[3] = "COUNTY";
    f.editlist.entries[1] = "CO";
    f.options.match.matchFileSpec = "COLL.TXT";
    f.options.match.reportFileName = "MATCH.REP";
    SetAllCriteria(f.options.match, value);
    const tafel::MatchOptions before = f.options.match;
    // The two names, then five questions, or eight when places are compared, and the CSV question.
    for (int k = 0; k < (value ? 11 : 8); ++k) f.m.Press(KeyEnter);
    f.AfterRun({KeySpace});
    f.RunScreen();
    EXPECT_EQ(f.options.match, before) << value;
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    // A kept yes to the Editlist sorts it for the run, as a batch run does.
    EXPECT_EQ(f.editlist.entries[0].str(), value ? "CO" : "");
  }
}

TEST_F(MatchingScreenTest, TypedAnswersSetTheCriteriaAndOtherKeysAreIgnored) {
  dir.Write("COLL.TXT", CollectionWithoutMatches());
  options.match.matchFileSpec = "COLL.TXT";
  m.Type("\r\r");
  m.Type("xs");  // x does nothing; S answers at once
  m.Type("y");   // years
  m.Type("Y");   // places
  m.Press({KeyDown, 'c'});
  m.Type("nyny");
  m.Type("y");  // the CSV too
  AfterRun({KeySpace});
  RunScreen();
  const tafel::MatchOptions& o = options.match;
  EXPECT_TRUE(o.matchBySoundex && o.compareYears && o.comparePlaces && o.completePlaceMatch);
  EXPECT_FALSE(o.useEditlist);
  EXPECT_TRUE(o.blankPlacesMatch);
  EXPECT_FALSE(o.includeUnprocessed);
  EXPECT_TRUE(o.ignoreOwnTafels);
  EXPECT_TRUE(session.writeCsv);
  // Nothing matched: the report and its CSV are both deleted.
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_FALSE(dir.Exists("MATCH.REP"));
  EXPECT_FALSE(dir.Exists("MATCH.CSV"));
}

TEST_F(MatchingScreenTest, TheLetterQuestionShowsItsAnswerAfterTheQuestion) {
  dir.Write("COLL.TXT", "");
  options.match.matchFileSpec = "COLL.TXT";
  options.match.matchBySoundex = true;
  m.Type("\r\r");
  RunToTheNextKey();
  EXPECT_EQ(Trimmed(12), " Match on (S)oundex code or (N)ame spelling? S");
  EXPECT_EQ(m.AttrAt(46, 12), MakeAttr(m.tk.scheme.LightCyan, m.tk.scheme.Black));
  EXPECT_EQ(m.tk.screen.cursor.column, 46);
  EXPECT_EQ(m.tk.screen.cursor.row, 12);
  EXPECT_EQ(Trimmed(14), " Surnames can be matched either by their soundex codes or by their spelling.");
  EXPECT_EQ(Trimmed(4), " Match filespec : COLL.TXT");
  EXPECT_EQ(Trimmed(5), " Your TT file   : USER.TT");
  EXPECT_EQ(Trimmed(6), " Report file    : MATCH.REP");
  EXPECT_EQ(Trimmed(25), " ESC=Exit");
}

TEST_F(MatchingScreenTest, NoToComparePlacesSkipsThePlaceQuestions) {
  dir.Write("COLL.TXT", "");
  options.match.matchFileSpec = "COLL.TXT";
  SetAllCriteria(options.match, true);
  editlist.entries[5] = "CO";
  m.Type("\r\rnnn");
  RunToTheNextKey();
  EXPECT_EQ(Trimmed(12).rfind(" Include the unprocessed surname lines from other TT's in the report? ", 0), 0u);
  EXPECT_FALSE(options.match.comparePlaces);
  // The place answers stay as they were; the Editlist is left alone.
  EXPECT_TRUE(options.match.completePlaceMatch && options.match.useEditlist && options.match.blankPlacesMatch);
  EXPECT_EQ(editlist.entries[5].str(), "CO");
  EXPECT_EQ(Trimmed(8), " Search parameters = Match surname. Do not compare years. Do not compare");
  EXPECT_EQ(Trimmed(9), " places.");
}

TEST_F(MatchingScreenTest, EscAtAQuestionLeavesWithTheAnswersGivenSoFar) {
  dir.Write("COLL.TXT", "");
  options.match.matchFileSpec = "COLL.TXT";
  m.Type("\r\rsy");
  m.Press(KeyEsc);
  EXPECT_EQ(RunScreen(), std::nullopt);  // no report made
  EXPECT_TRUE(options.match.matchBySoundex);
  EXPECT_TRUE(options.match.compareYears);
  EXPECT_FALSE(dir.Exists("MATCH.REP"));
}

TEST_F(MatchingScreenTest, TheSummaryWrapsBeforeColumn78) {
  dir.Write("COLL.TXT", CollectionWithoutMatches());
  options.match.matchFileSpec = "COLL.TXT";
  SetAllCriteria(options.match, true);
  for (int k = 0; k < 11; ++k) m.Press(KeyEnter);
  AfterRun({KeySpace});
  RunScreen();
  // " a" ends at column 77; the words go on at column 1 of the next row, each after a blank.
  EXPECT_EQ(Trimmed(8), " Search parameters = Match soundex. Compare birth years. Compare places for a");
  EXPECT_EQ(Trimmed(9), " complete match, using the Editlist. A line with both places blank");
  EXPECT_EQ(Trimmed(10), " constitutes a match. Include unprocessed lines. Ignore your own TT's.");
  for (int row = 8; row <= 11; ++row) EXPECT_EQ(m.TextAt(78, row, 3), "   ") << row;
}

// The screen with the file names given and every remembered answer kept.
void PressEnterToTheRun(MatchingScreenFixture& f) {
  f.options.match.matchFileSpec = "COLL.TXT";
  f.options.match.reportFileName = "MATCH.REP";
  for (int k = 0; k < (f.options.match.comparePlaces ? 11 : 8); ++k) f.m.Press(KeyEnter);
}

TEST_F(MatchingScreenTest, ARunWithMatchesOffersToViewTheReport) {
  dir.Write("COLL.TXT", CollectionWithMatches());
  PressEnterToTheRun(*this);
  AfterRun({KeyEnter});
  RunToTheNextKey();  // in the viewer
  EXPECT_EQ(Shown(1), " Viewing, MATCH.REP");
  EXPECT_EQ(Shown(3), "Tiny Tafel Matching Report -------------------------------------------");
  EXPECT_TRUE(m.tk.windows.empty());  // the screen given back, as the run of keys ended there
}

TEST_F(MatchingScreenTest, ARunWithMatchesShowsItsCountersAndOffersViewAndPrintUntilEsc) {
  dir.Write("COLL.TXT", CollectionWithMatches());
  PressEnterToTheRun(*this);
  // View and leave the viewer; print on port 0 with the margin and page length kept, and
  // answer its Done!; a key that does nothing; Esc.
  AfterRun({KeyEnter, KeyEsc, KeyF10, KeyEnter, KeyEnter, KeyEnter, 'x', 'x', KeyEsc});
  EXPECT_EQ(RunScreen(), std::optional<std::string>("MATCH.REP"));  // the report kept
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(dir.Read("printer.prn"), dir.Read("MATCH.REP") + "\f");
  EXPECT_TRUE(m.tk.windows.empty());  // the screen given back
  // The result legend came back after viewing and printing.
  EXPECT_EQ(Trimmed(25), " Done!   ENTER=View Report   F10=Print Report   ESC=Return to TT Edit Screen");
  EXPECT_EQ(m.AttrAt(2, 25), MakeAttr(m.tk.scheme.legendFg + colourBlink, m.tk.scheme.legendBg));
  EXPECT_EQ(Trimmed(15), " TT's compared : 2");
  EXPECT_EQ(PanelValue(16), "1");   // files read
  EXPECT_EQ(PanelValue(17), "11");  // lines read, the empty one after the last line end too
  EXPECT_EQ(PanelValue(18), "6");   // comparisons: three other lines against two
  EXPECT_EQ(PanelValue(19), "2");   // matches
  // A line compared, and the user's line with its spelling (on several threads, the line the
  // piece sampled).
  EXPECT_EQ(Trimmed(12), " Unprocessed   : S530 1860 1870 SMITH\\Salem");
  EXPECT_EQ(Trimmed(13), " Processed     : S530 1860 1870 SMITH\\Salem");
  EXPECT_EQ(Trimmed(14), " From your TT  : S530 1850 1900 SMITH\\Barnwell Co., SC/Boston");
  EXPECT_EQ(m.AttrAt(18, 14), MakeAttr(m.tk.scheme.Yellow, m.tk.scheme.Blue));
  EXPECT_TRUE(dir.Exists("MATCH.REP"));
}

// A character typed at the result (one of 128 and above, such as the box character that once shared
// F10's code) is text, not a command: it neither prints nor views the report.
TEST_F(MatchingScreenTest, ACharacterTypedAtTheResultIsNoCommand) {
  dir.Write("COLL.TXT", CollectionWithMatches());
  PressEnterToTheRun(*this);
  m.TypeHigh(196);
  m.Press(KeyEsc);
  keys.held += 2;
  RunScreen();
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_FALSE(dir.Exists("printer.prn"));
  EXPECT_EQ(Trimmed(25), " Done!   ENTER=View Report   F10=Print Report   ESC=Return to TT Edit Screen");
}

// After the criteria, the last question: the matches to a CSV too, named after the report.
TEST_F(MatchingScreenTest, TheLastQuestionAlsoWritesTheMatchesToACsvBesideTheReport) {
  dir.Write("COLL.TXT", CollectionWithMatches());
  for (const bool yes : {false, true}) {
    MatchingScreenFixture f;
    f.LoadUserTafel(kUserLines);
    f.dir.Write("COLL.TXT", CollectionWithMatches());
    f.options.match.matchFileSpec = "COLL.TXT";
    f.options.match.reportFileName = "RESULT.REP";
    f.options.match.comparePlaces = false;
    for (int k = 0; k < 7; ++k) f.m.Press(KeyEnter);  // the names and the criteria
    if (!yes) {
      EXPECT_THROW(f.RunScreen(), platform::ScriptedKeysExhausted);
      EXPECT_EQ(f.Shown(12).rfind(" Also write the matches to a CSV file? ", 0), 0u) << f.Shown(12);
      EXPECT_EQ(f.Shown(14), " A CSV file holds one row for each match of the report, in the report's");
      EXPECT_EQ(f.Shown(19), " RESULT.CSV");
      EXPECT_EQ(f.Shown(21), " A file of that name is replaced.");
      EXPECT_FALSE(f.dir.Exists("RESULT.CSV"));
      continue;
    }
    f.m.Type("y");
    f.AfterRun({KeyEsc});
    f.RunScreen();
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    EXPECT_TRUE(f.session.writeCsv);
    const std::string csv = f.dir.Read("RESULT.CSV");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;  // the header and two matches
    EXPECT_NE(csv.find("\r\nJohn Doe,12 Elm Street,,,COLL.TXT,S530 1860 1870 SMITH\\Salem,"), std::string::npos)
        << csv;
  }
}

// A collection read as UTF-8 is named on row 21 once it is read, on one thread and on several;
// with more, the first and how many more.
TEST_F(MatchingScreenTest, ACollectionReadAsUtf8IsNamedUnderThePanel) {
  const std::string utf8 = CrLf({"N J\xc3\xb6rg M\xc3\xbcller", "Z 1", "S530 1860 1870 SMITH\\K\xc3\xb6ln"});
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    MatchingScreenFixture f;
    f.LoadUserTafel(kUserLines);
    f.session.threads.threads = threads;
    f.dir.Write("COLL.TXT", utf8);
    PressEnterToTheRun(f);
    f.AfterRun({KeyEsc});
    f.RunScreen();
    if (threads == 1) EXPECT_SCREEN(f.m.display.shown, "matching_screen_utf8_collection");
    EXPECT_EQ(f.Shown(21), " COLL.TXT read as UTF-8 and converted to CP437");

    MatchingScreenFixture more;
    more.LoadUserTafel(kUserLines);
    more.session.threads.threads = threads;
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) more.dir.Write(name, utf8);
    more.dir.Write("D.TXT", CollectionWithMatches());  // CP437: not counted
    PressEnterToTheRun(more);
    more.options.match.matchFileSpec = "*.TXT";
    more.AfterRun({KeyEsc});
    more.RunScreen();
    const std::string row = more.Shown(21);
    EXPECT_EQ(row.size(), std::string(" A.TXT and 2 other files read as UTF-8 and converted to CP437").size()) << row;
    EXPECT_NE(row.find(".TXT and 2 other files read as UTF-8 and converted to CP437"), std::string::npos) << row;
  }
}

TEST_F(MatchingScreenTest, ARunWithoutMatchesDeletesTheReport) {
  dir.Write("COLL.TXT", CollectionWithoutMatches());
  dir.Write("MATCH.REP", "an old report");
  options.match.matchFileSpec = "COLL.TXT";
  options.match.reportFileName = "MATCH.REP";
  m.Type("\r\ry");  // overwrite it
  for (int k = 0; k < 6; ++k) m.Press(KeyEnter);
  AfterRun({KeySpace});
  EXPECT_EQ(RunScreen(), std::nullopt);  // the empty report is not kept
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(Trimmed(25), " Done!   No matches were found.  Press any key.");
  EXPECT_FALSE(dir.Exists("MATCH.REP"));
  EXPECT_EQ(PanelValue(18), "2");
}

// A fifo named as the collection is not waited on: a box names it before the result.
TEST_F(MatchingScreenTest, AFileThatIsNotAPlainFileIsNamedInABox) {
  ASSERT_EQ(mkfifo("PIPE.TXT", 0600), 0);
  options.match.matchFileSpec = "PIPE.TXT";
  options.match.reportFileName = "MATCH.REP";
  m.Type("\r\r");
  for (int k = 0; k < 6; ++k) m.Press(KeyEnter);
  EXPECT_THROW(RunScreen(), platform::ScriptedKeysExhausted);  // at the box
  EXPECT_EQ(Shown(10).substr(0, 17), "\xDA\xC4 Files Skipped ");
  EXPECT_EQ(BoxLine(11), "PIPE.TXT is not a plain file: skipped");
}

TEST_F(MatchingScreenTest, EscDuringTheRunAsksAndYStopsIt) {
  dir.Write("COLL.TXT", CollectionWithMatches());
  PressEnterToTheRun(*this);
  m.Press(KeyEsc);
  RunToTheNextKey();  // at the question
  EXPECT_EQ(Shown(25), "               Do you want to abort this matching report?  (Y/N)");
  EXPECT_EQ(ShownAttr(1, 24), MakeAttr(m.tk.scheme.White, m.tk.scheme.Red));

  for (const KeyCode answer : {KeyCode('y'), KeyCode('n')}) {
    MatchingScreenFixture f;
    f.LoadUserTafel(kUserLines);
    f.dir.Write("COLL.TXT", CollectionWithMatches());
    PressEnterToTheRun(f);
    f.m.Press({KeyEsc, answer});
    f.AfterRun({KeyEsc});
    f.RunScreen();
    if (answer == 'y') {
      // Stopped before the end: no result is offered, and the report keeps what was written.
      EXPECT_EQ(f.Trimmed(25), " Working...  Please wait.");
      EXPECT_EQ(f.m.keys.Remaining(), 1u);
      EXPECT_TRUE(f.dir.Exists("MATCH.REP"));
      EXPECT_LT(std::stoi(f.PanelValue(17)), 11);  // lines read: not all of them
    } else {
      EXPECT_EQ(f.m.keys.Remaining(), 0u);
      EXPECT_EQ(f.PanelValue(19), "2");
    }
  }
}

// Y stops the run on one thread as on several, also in a long text that holds no surname line
// to stop after.
TEST_F(MatchingScreenTest, YStopsTheRunAlsoInTextThatHoldsNoTafel) {
  const std::string text = CrLf(std::vector<std::string>(2000, "Some text that holds no tafel"));
  for (const int threads : {1, 3}) {
    MatchingScreenFixture f;
    f.session.threads.threads = threads;
    f.LoadUserTafel(kUserLines);
    f.dir.Write("COLL.TXT", text + CollectionWithMatches());
    PressEnterToTheRun(f);
    f.m.Press({KeyEsc, 'y'});
    f.AfterRun({KeyEsc});
    f.RunScreen();
    EXPECT_EQ(f.Trimmed(25), " Working...  Please wait.") << threads;
    EXPECT_EQ(f.m.keys.Remaining(), 1u) << threads;
    EXPECT_LT(std::stoi(f.PanelValue(17)), 2000) << threads;  // lines read: the text not read to its end
  }
}

TEST_F(MatchingScreenTest, AReportThatCannotBeCreatedIsToldAndTheScreenReturns) {
  dir.Write("COLL.TXT", CollectionWithMatches());
  options.match.matchFileSpec = "COLL.TXT";
  m.Type("\rNO-SUCH-FOLDER/RESULT\r");
  for (int k = 0; k < 6; ++k) m.Press(KeyEnter);
  RunToTheNextKey();  // at the box
  EXPECT_EQ(Shown(10).substr(2, 8), " Error! ");
  EXPECT_EQ(BoxLine(11), "The matching report was stopped by a file error:");
  EXPECT_EQ(BoxLine(12), "NO-SUCH-FOLDER/RESULT.REP: No such file or directory");
}

}  // namespace
}  // namespace quillet::match
