// Matching from the command line: "/MATCH" runs the report for each batch tafel with the
// remembered criteria, "/REPORTDIR=" places the reports of a wildcard group.

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace quillet::match {
namespace {

using testing::RunQuillet;
using testing::TempDir;

// Fixes the clock of the program under test, so that the date line of the report can be compared
// as text.
constexpr const char* kNow = "QUILLET_NOW=1993-12-15T09:05";

// Builds a tafel with a single surname line and DOS line ends, so a test can tell from the name
// which tafel a match came from.
std::string Tafel(const std::string& name, const std::string& surnameLine) {
  return "N " + name + "\r\nA Somewhere\r\nZ 1\r\n" + surnameLine + "\r\nW 01 Jan 1994\r\n";
}

TEST(BatchMatching, WritesMatchReportAgainstEveryTextFile) {
  TempDir dir;
  dir.Write("SMITH.TT", Tafel("Mary Smith", "S530 1850 1850 SMITH\\Boston"));
  dir.Write("COLL.TXT", Tafel("John Doe", "S530 1800 1900 SMITH") + "\n" +
                            Tafel("Ann Other", "J520 1800 1900 JONES"));
  dir.Write("EDITLIST.TXT", "CO\r\nBOSTON=SALEM\r\n");
  const auto run = RunQuillet(dir.Path(), "SMITH /MATCH /NOSAVE", kNow);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Every *.TXT file is read but the Editlist; folders list their files in no fixed order.
  EXPECT_NE(run.out.find("\nMatching with COLL.TXT... TT's processed: 2   Matches found: 1 Done!\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("EDITLIST.TXT"), std::string::npos) << run.out;
  const std::string report = dir.Read("MATCH.REP");
  EXPECT_NE(report.find("           Date : Wednsday December 15, 1993\r\n"), std::string::npos);
  EXPECT_NE(report.find("Name         : John Doe\r\nAddress      : Somewhere\r\n\r\n"), std::string::npos);
  EXPECT_NE(report.find("S530 1800 1900 SMITH\r\nS530 1850 1850 SMITH\\Boston/UNKNOWN\r\n\r\n"), std::string::npos);
  EXPECT_EQ(report.find("JONES"), std::string::npos);
  EXPECT_EQ(dir.Read("EDITLIST.TXT"), "CO\r\nBOSTON=SALEM\r\n");  // never written by a batch run
  EXPECT_FALSE(dir.Exists("MATCH.CSV"));  // only with /CSV
}

// QUILLET_THREADS sets the threads a batch run compares on; one thread or many, and a setting
// that is no number, give the same report, CSV and console lines. The collection is long enough
// to be cut into many pieces.
TEST(BatchMatching, TheThreadsSettingChangesNeitherReportNorConsole) {
  TempDir dir;
  dir.Write("SMITH.TT", "N Mary Smith\r\nA Somewhere\r\nZ 3\r\nS530 1850 1850 SMITH\\Boston\r\n"
                        "J520 1700 1800 JONES\\Salem\r\nS530      1900 SMYTHE\r\nW 01 Jan 1994\r\n");
  std::string collection;
  const char* const lines[] = {"S530 1800 1900 SMITH\\Boston", "J520 1750 1750 JONES", "S530 1950 1990 SMITH",
                               "S530 1899 1899 SMYTH\\Salem/Boston", "B650 1800 1900 BROWN"};
  for (int t = 0; t < 1500; ++t) {
    collection += "N Keeper " + std::to_string(t) + "\r\nA Street " + std::to_string(t % 7) + "\r\nZ 4\r\n";
    for (int k = 0; k < 4; ++k) collection += std::string(lines[(t + k) % 5]) + "\r\n";
    collection += "W 01 Jan 1994\r\n";
  }
  dir.Write("COLL.TXT", collection);
  std::string oneReport, oneCsv, oneConsole;
  for (const char* threads : {"1", "2", "5", "12", "0", "many"}) {
    SCOPED_TRACE(threads);
    const auto run = RunQuillet(dir.Path(), "SMITH /MATCH /NOSAVE /CSV", std::string(kNow) + " QUILLET_THREADS=" + threads);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string report = dir.Read("MATCH.REP");
    if (oneReport.empty()) {
      oneReport = report;
      oneCsv = dir.Read("MATCH.CSV");
      oneConsole = run.out;
      ASSERT_NE(oneReport.find("Name         : Keeper 1499\r\n"), std::string::npos);
      continue;
    }
    EXPECT_TRUE(report == oneReport) << "another report";
    EXPECT_TRUE(dir.Read("MATCH.CSV") == oneCsv) << "another CSV";
    EXPECT_EQ(run.out, oneConsole);
  }
}

// Two tafels, one matching the collection, and an empty report folder.
void WriteGroup(const TempDir& dir) {
  dir.Write("A.TT", Tafel("Ann", "S530 1850 1850 SMITH"));
  dir.Write("B.TT", Tafel("Bob", "J520 1850 1850 JONES"));
  dir.Write("COLL.TXT", Tafel("John Doe", "S530 1800 1900 SMITH"));
  dir.Write("reports/keep", "");
}

TEST(BatchMatching, AWildcardGroupGetsOneReportPerTafelInTheReportFolder) {
  TempDir dir;
  WriteGroup(dir);
  const auto run = RunQuillet(dir.Path(), "'*.TT' /MATCH /REPORTDIR=reports/ /NOSAVE", kNow);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(dir.Read("reports/A.REP").find("S530 1800 1900 SMITH\r\nS530 1850 1850 SMITH\\UNKNOWN/UNKNOWN\r\n"),
            std::string::npos);
  EXPECT_TRUE(dir.Exists("reports/B.REP"));
  EXPECT_EQ(dir.Read("reports/B.REP"), "");  // no match: an empty report stays
  EXPECT_FALSE(dir.Exists("MATCH.REP"));
}

// "/CSV" writes each report's matches beside it as well, the header row alone when none matched.
TEST(BatchMatching, CsvWritesTheMatchesOfEachReportBesideIt) {
  TempDir dir;
  WriteGroup(dir);
  const auto run = RunQuillet(dir.Path(), "'*.TT' /MATCH /REPORTDIR=reports/ /NOSAVE /csv", kNow);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const std::string header = dir.Read("reports/B.CSV");
  EXPECT_EQ(header.rfind("Name,Address,Telephone,Comm Service,File,Line As Written,", 0), 0u) << header;
  EXPECT_EQ(header.find("\r\n"), header.size() - 2);  // one row
  EXPECT_EQ(dir.Read("reports/A.CSV"),
            header +
                "John Doe,Somewhere,,,COLL.TXT,S530 1800 1900 SMITH,S530 1800 1900 SMITH,S530,1800,,1900,,SMITH,,,"
                "S530 1850 1850 SMITH\\UNKNOWN/UNKNOWN,S530,1850,,1850,,SMITH,UNKNOWN,UNKNOWN\r\n");
}

TEST(BatchMatching, AReportFolderThatDoesNotExistEndsTheRunWithAFileError) {
  TempDir dir;
  dir.Write("A.TT", Tafel("Ann", "S530 1850 1850 SMITH"));
  dir.Write("COLL.TXT", Tafel("John Doe", "S530 1800 1900 SMITH"));
  const auto run = RunQuillet(dir.Path(), "'*.TT' /MATCH /REPORTDIR=Lower/sub/ /NOSAVE", kNow);
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_NE(run.err.find("Lower/sub/A.REP"), std::string::npos) << run.err;  // the folder as typed
  EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quillet::match
