// One engine: the report the matching screen writes is byte for byte the report of
// `quillet USER.TT /MATCH /NOSAVE` with the same criteria, and the counters left on its panel
// are those of the batch run.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "match/matching_progress.h"
#include "match/matching_report.h"
#include "matching_screen_fixture.h"
#include "platform/progress.h"
#include "tui/keys.h"

namespace quillet::match {
namespace {

namespace fs = std::filesystem;

// SurnameLine draws from this table with pick(12), so the bound there has to follow the number of
// entries. The spellings mix sound-alikes (SMITH, SMYTHE), comma lists, lower case and a byte
// above 127, so that the soundex and spelling criteria choose different lines.
const char* const kSurnames[] = {"SMITH",  "SMYTHE", "SMITH,SMYTH", "JONES",        "JONES,JOHNS", "HUTSON",
                                 "HUDSON", "BROWN",  "braun",       "MILLER,MULLER", "M\x81LLER",   "CLARK"};
// The pick(8) calls below depend on this length. Barnwell Co. and Barnwell County become the same
// place only through the Editlist rules COUNTY and CO; the empty and UNKNOWN entries exercise the
// blank places criterion.
const char* const kPlaces[] = {"Barnwell Co., SC", "Barnwell County, SC", "Bamberg Co., SC", "Wake Co., North Carolina",
                               "Boston",           "Salem, MA",           "",                "UNKNOWN"};

// Builds one line such as "X000 1742 1772 SMITH\Boston/". The code is always X000, whatever the
// surname, so a useful soundex has to come from processing the line.
std::string SurnameLine(std::mt19937& random) {
  // A plain remainder instead of a standard distribution: the output of mt19937 is fixed by the
  // standard, that of the distributions is not, so the same seed gives the same lines with every
  // library.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int earliest = 1700 + pick(200);
  // About one line in five has no years. The nine blanks are as wide as "1742 1772", so the
  // surname keeps its column.
  std::string years = pick(5) == 0 ? "         " : std::to_string(earliest) + " " + std::to_string(earliest + pick(150));
  std::string line = "X000 " + years + " " + kSurnames[pick(12)];
  const std::string a = kPlaces[pick(8)], b = kPlaces[pick(8)];
  // With one place empty the separators stay, as in "\/Boston"; with both empty the line ends
  // after the surnames.
  if (!a.empty() || !b.empty()) line += "\\" + a + "/" + b;
  return line;
}

// Tafels of other people, the user's own among them, with lines between them that are no
// tafel, a tafel without a Z line and a "--- " line.
std::string Collection(std::mt19937& random, const std::string& ownHeader) {
  std::string text = "A collection of tafels\r\n";
  for (int t = 0; t < 40; ++t) {
    text += t == 7 ? ownHeader : "N Person " + std::to_string(t) + "\r\nA " + std::to_string(t) + " Main Street\r\n";
    // The count is a constant 9 while 1 to 25 lines follow, so it seldom agrees with them.
    if (t != 12) text += "Z 9\r\n";
    const int lines = 1 + static_cast<int>(random() % 25);
    for (int k = 0; k < lines; ++k) text += SurnameLine(random) + "\r\n";
    text += t % 5 == 0 ? "--- end\r\n" : "W 01 Jan 1994\r\n";
  }
  return text;
}

// The values at the end of the file are given by position, so a field moved or inserted here
// changes the meaning of every set.
struct Criteria {
  bool soundex, years, places, complete, editlist, blanks, unprocessed, own;
};

class ScreenAgainstBatch : public ::testing::TestWithParam<Criteria> {};

// The screen's report is compared with the program's, and the panel with the counters of a batch
// run in this process. The program's closing message is then held against those same counters,
// which ties the three runs together.
TEST_P(ScreenAgainstBatch, TheReportAndTheCountersAreThoseOfTheBatchRun) {
  const Criteria c = GetParam();
  const std::string ownHeader = "N Mary Smith\r\nA 1 Oak Lane\r\n";
  // One generator serves the user's lines first and the collection after them; another order of
  // the draws gives other data. The fixed seed gives every set of criteria the same files.
  std::mt19937 random(1994);
  std::vector<std::string> userLines;
  for (int k = 0; k < 30; ++k) userLines.push_back(SurnameLine(random));
  const std::string collection = Collection(random, ownHeader);
  const std::string editlistText = "COUNTY\r\nCO\r\nNORTH CAROLINA=NC\r\n";

  MatchingScreenFixture f;
  f.LoadUserTafel(userLines, ownHeader);
  f.dir.Write("COLL.TXT", collection);
  f.dir.Write("EDITLIST.TXT", editlistText);
  f.editlist = LoadEditlist();
  tafel::MatchOptions& m = f.options.match;
  m.matchBySoundex = c.soundex;
  m.compareYears = c.years;
  m.comparePlaces = c.places;
  m.completePlaceMatch = c.complete;
  m.useEditlist = c.editlist;
  m.blankPlacesMatch = c.blanks;
  m.includeUnprocessed = c.unprocessed;
  m.ignoreOwnTafels = c.own;
  m.matchFileSpec = "COLL.TXT";
  m.reportFileName = "MATCH.REP";
  // The criteria are already in the options, so Enter alone goes through the screen. Comparing
  // places takes three more presses, 11 instead of 8.
  for (int k = 0; k < (c.places ? 11 : 8); ++k) f.m.Press(tui::KeyEnter);
  // Queued after the Enters because the fixture holds back the last keys of the script: a poll
  // during the run must not see this Esc.
  f.AfterRun({tui::KeyEsc});
  f.RunScreen();
  const std::string report = f.dir.Read("MATCH.REP");
  // Two empty reports would compare equal, so an empty one stops the test here.
  ASSERT_FALSE(report.empty());

  // The same files and settings in a folder of their own, matched by the batch road: in this
  // process for its counters, then by the program itself.
  testing::TempDir batch;
  for (const char* name : {"USER.TT", "COLL.TXT", "EDITLIST.TXT"}) fs::copy_file(f.dir / name, batch / name);
  tafel::SetupOptions options = f.options;
  // Both batch runs take their settings from this file, so the criteria also pass through being
  // written and read back.
  ASSERT_TRUE(tafel::WriteConfiguration(options, tafel::MissingConfiguration::kCreate, batch / "QUILLET.CFG").ok());
  MatchCounters counters;
  {
    // The names below are relative, so the working folder must be the batch folder until the end
    // of this block.
    testing::ScopedChdir inBatch(batch.Path());
    tafel::SetupOptions batchOptions = tafel::ReadConfiguration();
    tafel::TafelDocument tafel;
    ImportTafelFile(tafel, "USER.TT", batchOptions, f.coding);
    Editlist editlist = LoadEditlist();
    PrepareBatchMatching(batchOptions, editlist, "", "", "USER.TT");
    // Progress output is discarded; the stream has to stay open until the run is over.
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    platform::ConsoleProgress console(nowhere, false);
    BatchMatchingProgress progress(console);
    counters = RunMatchingReport(tafel, batchOptions, f.coding, editlist, progress, {}, DefaultMatchingThreads())
                   .counters;
    std::fclose(nowhere);
  }
  // The program gets the same fixed time that the fixture set for this process, so the clock
  // cannot make the reports differ.
  const auto run = testing::RunQuillet(batch.Path(), "USER.TT /MATCH /NOSAVE", std::string("QUILLET_NOW=") + kNow);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(report, batch.Read("MATCH.REP"));

  // The values are compared as text from column 18 on, so a shifted column or a leading blank
  // fails as a wrong number does.
  EXPECT_EQ(f.PanelValue(15), std::to_string(counters.tafelsCompared));
  EXPECT_EQ(f.PanelValue(16), std::to_string(counters.filesRead));
  EXPECT_EQ(f.PanelValue(17), std::to_string(counters.linesRead));
  EXPECT_EQ(f.PanelValue(18), std::to_string(counters.comparisons));
  EXPECT_EQ(f.PanelValue(19), std::to_string(counters.matchesFound));
  EXPECT_NE(run.out.find("TT's processed: " + std::to_string(counters.tafelsCompared) +
                         "   Matches found: " + std::to_string(counters.matchesFound) + " Done!"),
            std::string::npos)
      << run.out;
}

// soundex, years, places, complete, editlist, blanks, unprocessed, own
INSTANTIATE_TEST_SUITE_P(Criteria, ScreenAgainstBatch,
                         ::testing::Values(Criteria{false, false, false, false, false, false, false, false},
                                           Criteria{true, true, true, false, false, true, true, false},
                                           Criteria{false, false, true, true, true, false, false, true},
                                           Criteria{true, false, true, false, true, true, true, true},
                                           Criteria{false, true, false, true, true, true, false, true}));

}  // namespace
}  // namespace quillet::match
