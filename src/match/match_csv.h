#pragma once

// The matches of a run as a CSV file beside the report, for a spreadsheet: UTF-8, a header
// row, then one row per match in the report's order. A row holds the other person's name,
// address, telephone and communication service, the file the tafel came from, the other line
// as written and as processed with the processed line's fields, and the user's line with its
// fields. Fields are quoted when they hold a comma, a quotation mark, a CR or a LF, a quotation
// mark inside one doubled; rows end in CR LF.
//
// Every row is made of three parts: one for the other tafel (made once per tafel), one for the
// other line (made once per other line), and one for the user's line (made once per run), so
// that a match costs little more than copying its row.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "match/report_file.h"
#include "match/report_text.h"

namespace quillet::match {

// The CSV beside a report: the report's folder and name with the extension ".CSV"
// ("C:\TT\SMITH.REP" gives "C:\TT\SMITH.CSV"); a report whose extension is already CSV gets
// ".CSV" added, so that the CSV never takes the report's place.
std::string CsvFileName(std::string_view reportFileName);

// The header row, ended by CR LF.
void AppendCsvHeaderRow(std::string& csv);

// One field of CP437 text, converted to UTF-8 and quoted when it must be. A Ctrl-Z is left out
// (as the report leaves it out) and a NUL becomes a blank; other control characters stay.
void AppendCsvField(std::string& csv, std::string_view cp437);

// The end of each row made from each user line: the line, its fields, and CR LF.
std::vector<std::string> CsvUserParts(std::span<const std::string> userLines);

// The rows of one reader's matches. A row starts with the other tafel's part: the name,
// address, telephone and communication service (the text of its N, A, T and S header lines,
// several lines of one letter joined by "; "), and the file. Then the other line as read and
// as processed, with the processed line's fields; then the user line's part. The start of a
// row is made once for each other line: the matches of one other line with several user
// lines share it.
class CsvRows {
 public:
  // A tafel begins, with its header lines as stored (before they are relabelled).
  void StartTafel(const std::vector<ReportHeaderLine>& header, std::string_view fileName);
  // A row for a match; lineNumber tells the other line from the one before it (the count of
  // lines read so far, say).
  void Append(std::string& csv, std::int64_t lineNumber, std::string_view asRead, std::string_view processed,
              std::string_view userPart);

 private:
  void MakeRowStart(std::string_view asRead, std::string_view processed);

  std::string tafelPart_;
  std::string rowStart_;
  std::int64_t rowStartLine_ = 0;
  bool rowStartMade_ = false;
};

// The text of a run travels to the files in blocks. When the run writes a CSV, a block holds
// the CSV rows of its matches, then the report's text, then the length of the rows in 8 bytes,
// so that both go through the run's hands as one and reach their files in the same order.
// PackCsvRows makes text such a block of itself and csv (csv is left empty, with room);
// WriteTextBlock writes a block to the report, and its rows to csv when there is one.
void PackCsvRows(std::string& text, std::string& csv);
void WriteTextBlock(std::string_view block, ReportFile& report, ReportFile* csv);

}  // namespace quillet::match
