#include "match/match_csv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "match/matching_report.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/pending_files.h"
#include "support/console_log.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace quillet::match {
namespace {

using testing::CrLf;
using testing::ScopedChdir;
using testing::TempDir;

const names::NameCoding kCoding;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

TEST(MatchCsv, FieldsAreUtf8AndQuotedOnlyWhenTheyMustBe) {
  const struct {
    std::string cp437;
    std::string csv;
  } cases[] = {
      {"SMITH", "SMITH"},
      {"", ""},
      {"Salem, MA", "\"Salem, MA\""},
      {"\"Doc\" Smith", "\"\"\"Doc\"\" Smith\""},
      {"a\"b,c", "\"a\"\"b,c\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"M\x81LLER, K\x94ln", "\"M\xc3\xbcLLER, K\xc3\xb6ln\""},  // u and o umlaut, and a comma
      {"Stra\xe1" "e", "Stra\xc3\x9f" "e"},                      // sharp s, no quotes needed
      {"\xc9\xcd\xbb", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"},    // box characters
      {std::string("a\x1a" "b\0c", 5), "ab c"},                   // Ctrl-Z left out, NUL a blank
      {"tab\there", "tab\there"},
      // Longer fields, each with one byte that needs something in the middle or at the end.
      {std::string(20, 'a') + "," + std::string(20, 'b'), "\"" + std::string(20, 'a') + "," + std::string(20, 'b') + "\""},
      {std::string(33, 'a') + "\"", "\"" + std::string(33, 'a') + "\"\"\""},
      {std::string(17, 'a') + "\x81", std::string(17, 'a') + "\xc3\xbc"},
      {std::string(40, 'a') + "\r", "\"" + std::string(40, 'a') + "\r\""},
      {std::string(31, 'a') + "\x1a" + std::string(16, 'a'), std::string(47, 'a')},
      {std::string(48, 'a'), std::string(48, 'a')},
  };
  for (const auto& c : cases) {
    std::string csv = "x,";
    AppendCsvField(csv, c.cp437);
    EXPECT_EQ(csv, "x," + c.csv) << c.cp437;
  }
}

TEST(MatchCsv, TheFileIsNamedAfterTheReport) {
  const struct {
    const char* report;
    const char* csv;
  } cases[] = {
      {"MATCH.REP", "MATCH.CSV"},
      {"C:\\TT\\REPORTS\\SMITH.REP", "C:\\TT\\REPORTS\\SMITH.CSV"},
      {"reports/smith.rep", "reports/smith.CSV"},
      {"RESULT", "RESULT.CSV"},
      {"OLD.DIR\\RESULT", "OLD.DIR\\RESULT.CSV"},
      {"MATCHES.CSV", "MATCHES.CSV.CSV"},  // never the report itself
      {"matches.csv", "matches.csv.CSV"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvFileName(c.report), c.csv) << c.report;
}

tafel::TafelDocument UserTafel(const std::vector<std::string>& surnameLines) {
  tafel::TafelDocument document;
  document.lines[1] = "N Mary Smith";
  document.lines[2] = "A 1 Oak Lane";
  int slot = tafel::kFirstSurnameSlot;
  for (const auto& line : surnameLines) document.lines[slot++] = line;
  document.lineCount = slot;
  document.lines[slot] = "W 05 Jan 1994";
  return document;
}

const std::vector<std::string> kUserLines = {
    "S530 1850 1850 SMITH\\Boston",
    "H325 1821*1958*HUTSON\\Barnwell Co., SC/Bamberg Co., SC",
    "M460 1750 1950 MULLER",
    "O165 1700 1800 O'BRIEN/Cork, \"Rebel\" County",
};

// Names with quotes and commas, places with commas and quotes, characters above 127, several
// lines of one header letter, a tafel without matches and one without a Z line.
void WriteCollections(const TempDir& dir) {
  dir.Write("COLL1.TXT", CrLf({
                             "N \"Doc\" Smith, Jr.",
                             "A 12 Elm St.",
                             "A Salem, MA",
                             "T 555-0101",
                             "S Quillnet: 1:2/3",
                             "Z 2",
                             "S530 1840 1880 SMITH\\Salem, MA/Boston",
                             "H325 1830 1900 HUTSON,HUDSON\\Barnwell \"Old\" Co., SC",
                             "W 01 Jan 1994",
                             "N Ann M\x81ller",
                             "A Hauptstra\xe1" "e 1, K\x94ln",
                             "Z 1",
                             "M460 1800 1900 M\x81LLER\\K\x94ln/Bamberg Co., SC",
                             "W 01 Jan 1994",
                         }));
  dir.Write("COLL2.TXT", CrLf({
                             "N Nobody Matches",
                             "Z 1",
                             "X000 1800 1900 XAVIER",
                             "W 01 Jan 1994",
                             "N No Z line",
                             "S530 1800 1900 SMITH",
                             "N Pat O'Brien, Esq.",
                             "T 555-0199 (day)",
                             "T 555-0198 (evening)",
                             "Z 3",
                             "O165 1750 1850 O'BRIEN/Cork, \"Rebel\" County",
                             "S530 1700 1900 SMYTH,SMITH",
                             "M460 1700 1800 MULLER, MILLER",
                             "W 01 Jan 1994",
                         }));
}

tafel::SetupOptions CsvSettings() {
  tafel::SetupOptions options = tafel::DefaultSetupOptions();
  options.match.matchFileSpec = "COLL*.TXT";
  options.match.reportFileName = "MATCH.REP";
  options.match.matchBySoundex = true;
  options.match.includeUnprocessed = true;
  options.stripHighAscii = false;
  return options;
}

class MatchCsvRun : public ::testing::Test {
 protected:
  MatchCsvRun() : here_(dir_.Path()) { WriteCollections(dir_); }

  MatchingOutcome Run(const tafel::SetupOptions& options, const MatchingThreads& threads = {}) {
    return RunMatchingReport(UserTafel(kUserLines), options, kCoding, {}, log_.Progress(), {}, threads, true);
  }

  // The CSV read back by Python's csv module in strict mode: its rows, each a list of fields.
  // The module writes the rows again with the minimal quoting and CR LF row ends; that must
  // give back the file byte for byte. Empty (and the test skipped) without python3.
  std::vector<std::vector<std::string>> ReadBackStrictly(const std::string& csvName) {
    dir_.Write("readback.py",
               "import csv, sys\n"
               "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
               "    rows = list(csv.reader(f, strict=True))\n"
               "with open('rows.txt', 'w', newline='', encoding='utf-8') as out:\n"
               "    out.write('\\x1e'.join('\\x1f'.join(row) for row in rows))\n"
               "with open('again.csv', 'w', newline='', encoding='utf-8') as out:\n"
               "    csv.writer(out, lineterminator='\\r\\n').writerows(rows)\n");
    const std::string command = "python3 readback.py " + csvName + " 2>readback.err";
    if (std::system(command.c_str()) != 0) {
      ADD_FAILURE() << "the CSV is not strict CSV: " << dir_.Read("readback.err");
      return {};
    }
    EXPECT_EQ(dir_.Read("again.csv"), dir_.Read(csvName));
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : Split(dir_.Read("rows.txt"), "\x1e")) rows.push_back(Split(row, "\x1f"));
    return rows;
  }

  TempDir dir_;
  ScopedChdir here_;
  testing::ConsoleLog log_;
};

// The row of the match of that tafel's line with that code (the files come in the order the
// folder lists them).
std::vector<std::string> RowOf(const std::vector<std::vector<std::string>>& rows, const std::string& name,
                               const std::string& code) {
  for (const auto& row : rows) {
    if (row.size() > 7 && row[0] == name && row[7] == code) return row;
  }
  ADD_FAILURE() << "no row for " << name << " " << code;
  return {};
}

bool HavePython() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// Walks the report's blocks and matches and checks each row against them, in order: the
// name under which the report shows the tafel, the file it is in, the three lines.
void ExpectRowsAgreeWithReport(const std::vector<std::vector<std::string>>& rows, const std::string& report,
                               const std::map<std::string, std::string>& fileOfName) {
  std::vector<std::string> lines = Split(report, "\r\n");
  for (std::string& line : lines) line = platform::Cp437ToUtf8(line);
  const std::string nameLabel = "Name         : ";
  std::size_t row = 1;
  std::string name;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(nameLabel, 0) == 0) name = lines[i].substr(nameLabel.size());
    if (lines[i].rfind("Matches for this TT ", 0) != 0) continue;
    for (i += 2; i < lines.size() && lines[i].rfind("End of Matches", 0) != 0; i += 4, ++row) {
      ASSERT_LT(row, rows.size()) << "more matches in the report than rows";
      const std::vector<std::string>& r = rows[row];
      ASSERT_EQ(r.size(), 24u) << row;
      EXPECT_EQ(r[0], name) << row;
      EXPECT_EQ(r[4], fileOfName.at(name)) << row;
      EXPECT_EQ(r[5], lines[i]) << row;
      EXPECT_EQ(r[6], lines[i + 1]) << row;
      EXPECT_EQ(r[15], lines[i + 2]) << row;
      EXPECT_EQ(r[7], lines[i + 1].substr(0, 4)) << row;
      EXPECT_EQ(r[16], lines[i + 2].substr(0, 4)) << row;
    }
  }
  EXPECT_EQ(row, rows.size()) << "more rows than matches in the report";
}

TEST_F(MatchCsvRun, TheRowsAreTheReportsMatchesInOrderOnOneThreadAndOnSeveral) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  const std::map<std::string, std::string> fileOfName = {
      {"\"Doc\" Smith, Jr.", "COLL1.TXT"}, {"Ann M\xc3\xbcller", "COLL1.TXT"}, {"Pat O'Brien, Esq.", "COLL2.TXT"}};
  MatchingThreads threaded;
  threaded.threads = 3;
  threaded.pieceBytes = 64;  // many pieces, each tafel's lines cut apart
  threaded.textBytes = 512;  // and little room for the text in flight
  std::string oneThreadCsv;
  for (const MatchingThreads& threads : {MatchingThreads{}, threaded}) {
    const MatchingOutcome outcome = Run(CsvSettings(), threads);
    ASSERT_EQ(outcome.counters.matchesFound, 6) << threads.threads;
    const auto rows = ReadBackStrictly("MATCH.CSV");
    ASSERT_EQ(rows.size(), 7u) << threads.threads;
    EXPECT_EQ(rows[0][0], "Name");
    EXPECT_EQ(rows[0].size(), 24u);
    ExpectRowsAgreeWithReport(rows, dir_.Read("MATCH.REP"), fileOfName);
    if (threads.threads == 1) oneThreadCsv = dir_.Read("MATCH.CSV");
    EXPECT_EQ(dir_.Read("MATCH.CSV"), oneThreadCsv) << threads.threads;
  }
  // Every field of two rows: the header lines joined, the lines taken apart.
  const auto rows = ReadBackStrictly("MATCH.CSV");
  const std::vector<std::string> first = {
      "\"Doc\" Smith, Jr.", "12 Elm St.; Salem, MA", "555-0101", "Quillnet: 1:2/3", "COLL1.TXT",
      "S530 1840 1880 SMITH\\Salem, MA/Boston", "S530 1840 1880 SMITH\\Salem, MA/Boston",
      "S530", "1840", "", "1880", "", "SMITH", "Salem, MA", "Boston",
      "S530 1850 1850 SMITH\\Boston", "S530", "1850", "", "1850", "", "SMITH", "Boston", ""};
  EXPECT_EQ(RowOf(rows, "\"Doc\" Smith, Jr.", "S530"), first);
  const std::vector<std::string> obrien = {
      "Pat O'Brien, Esq.", "", "555-0199 (day); 555-0198 (evening)", "", "COLL2.TXT",
      "O165 1750 1850 O'BRIEN/Cork, \"Rebel\" County", "O165 1750 1850 O'BRIEN/Cork, \"Rebel\" County",
      "O165", "1750", "", "1850", "", "O'BRIEN", "", "Cork, \"Rebel\" County",
      "O165 1700 1800 O'BRIEN/Cork, \"Rebel\" County", "O165", "1700", "", "1800", "", "O'BRIEN", "",
      "Cork, \"Rebel\" County"};
  EXPECT_EQ(RowOf(rows, "Pat O'Brien, Esq.", "O165"), obrien);
  EXPECT_EQ(RowOf(rows, "Ann M\xc3\xbcller", "M460")[13], "K\xc3\xb6ln");  // the place as processed, in UTF-8
}

TEST_F(MatchCsvRun, WithoutUnprocessedLinesTheRowsStillHoldTheLineAsWritten) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  tafel::SetupOptions options = CsvSettings();
  options.match.includeUnprocessed = false;
  options.stripHighAscii = true;  // the processed line differs from the line as written
  Run(options);
  const auto rows = ReadBackStrictly("MATCH.CSV");
  ASSERT_EQ(rows.size(), 7u);
  const std::vector<std::string> row = RowOf(rows, "Ann M\xc3\xbcller", "M460");
  ASSERT_EQ(row.size(), 24u);
  EXPECT_EQ(row[5], "M460 1800 1900 M\xc3\xbcLLER\\K\xc3\xb6ln/Bamberg Co., SC");
  EXPECT_EQ(row[6].substr(0, 21), "M460 1800 1900 MULLER");
  const std::string report = dir_.Read("MATCH.REP");
  EXPECT_NE(report.find(platform::Utf8ToCp437(row[6]) + "\r\n" + kUserLines[2] + "\r\n"), std::string::npos);
}

// The CSV's name comes from the report's, so it may name a file the run reads: the tafel, or a
// collection. Such a file is never emptied, unless it is the CSV of an earlier run, which a run
// over every file of the folder then leaves out as it leaves out the report.
TEST_F(MatchCsvRun, ACsvNameInUseRefusesTheRunUnlessItIsAnEarlierCsv) {
  tafel::SetupOptions options = CsvSettings();
  options.match.reportFileName = "COLL2.REP";
  dir_.Write("COLL2.CSV", dir_.Read("COLL2.TXT"));
  options.match.matchFileSpec = "COLL2.CSV";
  try {
    Run(options);
    ADD_FAILURE() << "the run wrote over a file to match with";
  } catch (const platform::FatalFileError& error) {
    EXPECT_EQ(error.fileName, "COLL2.CSV");
    EXPECT_EQ(error.errorCode, EEXIST);
  }
  EXPECT_EQ(dir_.Read("COLL2.CSV"), dir_.Read("COLL2.TXT"));
  EXPECT_FALSE(dir_.Exists("COLL2.REP"));

  options.match.matchFileSpec = "*";
  options.match.reportFileName = "MATCH.REP";
  std::remove("COLL2.CSV");
  Run(options);
  const std::string first = dir_.Read("MATCH.CSV");
  EXPECT_EQ(Run(options).counters.filesRead, 2);  // the two collections, not the report or the CSV
  EXPECT_EQ(dir_.Read("MATCH.CSV"), first);
}

// A CSV that cannot be created, or not written whole (a full disk: the rows grow faster than
// the report), ends the run with the fatal file error, and neither file is left behind to be
// taken for a whole one; on one thread as on several.
TEST_F(MatchCsvRun, ACsvNotWrittenWholeEndsTheRunAndLeavesNeitherFile) {
  std::string collection;
  for (int t = 0; t < 200; ++t) {
    collection += CrLf({"N Other, " + std::to_string(t), "Z 2", "S530 1850 1850 SMITH", "O165 1750 1850 O'BRIEN"});
  }
  dir_.Write("COLL1.TXT", collection);
  std::remove("COLL2.TXT");
  Run(CsvSettings());
  // Room for the whole report, not for the CSV.
  const auto limitBytes = static_cast<rlim_t>(dir_.Read("MATCH.REP").size() + 100);
  ASSERT_GT(dir_.Read("MATCH.CSV").size(), limitBytes);
  std::remove("MATCH.REP");
  std::remove("MATCH.CSV");
  for (const bool folderInTheWay : {true, false}) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::to_string(threads) + (folderInTheWay ? " threads, a folder MATCH.CSV" : " threads, full"));
      if (folderInTheWay) std::filesystem::create_directory("MATCH.CSV");
      platform::ScopedSaveSignals signals;  // as the batch run has: SIGXFSZ ignored
      testing::ScopedFileSizeLimit limit(folderInTheWay ? RLIM_INFINITY : limitBytes);
      try {
        Run(CsvSettings(), MatchingThreads{threads, 256});
        ADD_FAILURE() << "no error";
      } catch (const platform::FatalFileError& error) {
        EXPECT_EQ(error.fileName, "MATCH.CSV");
        EXPECT_EQ(error.errorCode, folderInTheWay ? EISDIR : EFBIG);
      }
      EXPECT_FALSE(dir_.Exists("MATCH.REP"));
      EXPECT_EQ(dir_.Exists("MATCH.CSV"), folderInTheWay);
      std::filesystem::remove("MATCH.CSV");
    }
  }
}

}  // namespace
}  // namespace quillet::match
