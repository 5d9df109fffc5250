#pragma once

// The matching report run: the user's loaded tafel against every tafel in one other file or in
// every file a wildcard names, each match written to a plain-text report file.
//
// A file may hold many tafels one after another. A tafel starts at an "N " line; its header
// runs to its "Z " line; its surname lines run to the next "N " or "W " line, a "--- " line or
// the end of the file. Each surname line is processed and compared with the user's lines, and
// every tafel with a match gets a block in the report: its header lines, relabelled, then its
// matches, each the other line (also as read, when asked) and the user's line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "match/editlist.h"
#include "match/line_comparison.h"
#include "match/matching_progress.h"
#include "match/report_text.h"
#include "names/soundex.h"
#include "platform/clock.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"

namespace quillet::match {

inline constexpr const char* kDefaultMatchFileSpec = "*.TXT";
inline constexpr const char* kDefaultReportFileName = "MATCH.REP";

// The processing of another person's surname line: the normalisation the user's lines get on
// import, with characters above 127 replaced first (when stripHighAscii is set), surnames always
// in capitals and empty places left empty. False when its surname field is empty: such a line
// is not compared at all.
bool ProcessOtherLine(std::string_view asRead, const tafel::SetupOptions& options,
                      const names::NameCoding& coding, OtherLine& other);
// The same in two steps, for a run that looks most lines up by their name alone: the surnames
// first (false when the line is not compared), with their code when options.match says the run
// matches by soundex, then the years and places, and the code if it is still to be made: the
// line keeps a reference to coding until then. With plainAscii the caller knows the line holds
// no character above 127 (its reader has met none in the file so far), which is then not
// looked for.
bool ProcessOtherLineNames(std::string_view asRead, const tafel::SetupOptions& options,
                           const names::NameCoding& coding, OtherLine& other, bool plainAscii = false);
void CompleteOtherLine(OtherLine& other);
// CompleteOtherLine in two steps: the code and the years, then the places (nothing when they
// are not pending).
void CompleteOtherLineYears(OtherLine& other);
void CompleteOtherLinePlaces(OtherLine& other);

// The other tafel is the user's own when its first two header lines equal the user's slots 1
// and 2, upper-cased and trimmed.
bool IsOwnTafel(const std::vector<ReportHeaderLine>& header, std::string_view userSlot1,
                std::string_view userSlot2, const names::CaseTable& caseTable);

// The other files of a run: the one named file, or every entry a wildcard finds (folders and
// volume labels left out), each with its directory part. Listed once, before the report is
// created, so that files written meanwhile are not met.
std::vector<std::string> OtherFileNames(std::string_view matchFileSpec);

// Compares one processed line with the user's lines; the run uses the indexed comparison of
// a MatchEngine unless another one (such as a pair-by-pair check) is given.
using LineComparer =
    std::function<void(const OtherLine& other, MatchCounters& counters, const MatchHandler& onMatch)>;

// How a run spreads its work. With several threads, the calling thread cuts each file into
// pieces at lines that start a tafel, and comparing threads compare them and write the report
// in their order: the report, the counts and the console lines are the same as with one.
// Progress is then told on the calling thread once per piece written rather than per line or
// tafel, and asked about an abort between pieces and at least every 50 ms; an aborted run
// stops at once. With one thread (or a comparer of its own, or progress that shows each line)
// a run reads and compares line by line on the calling thread, asking progress about an abort
// after every line.
struct MatchingThreads {
  int threads = 1;
  std::size_t pieceBytes = 128 * 1024;
  // The report text that the comparing threads may hold until its turn to be written, so that
  // memory stays bounded however dense the matches: each piece in flight may hold its share
  // (and is cut smaller where its text would not fit), and beyond that its thread waits for
  // the piece's turn.
  std::size_t textBytes = 4 << 20;
};
// As many threads as the process may run on at once (its allowed processors), at most 12, or
// the number QUILLET_THREADS sets (1 to 64; 1 compares on the calling thread).
MatchingThreads DefaultMatchingThreads();

struct MatchingOutcome {
  MatchCounters counters;
  bool reportCreated = false;  // false when a wildcard found no file
  bool aborted = false;
  // The other files that are neither plain files nor folders (a fifo, /dev/zero, a terminal):
  // not read, and named in the result.
  std::vector<std::string> notPlainFiles;
};

// The line that names such a file in the result: "X is not a plain file: skipped".
std::string NotPlainFileLine(std::string_view fileName);

// The run. The report file (options.match.reportFileName) is created or overwritten; failing
// to create or write it, or to read an opened file, throws platform::FatalFileError. Files that
// cannot be opened, folders and the report file itself are skipped without being counted.
// With writeCsv the matches also go to a CSV beside the report (CsvFileName, match_csv.h),
// created, written and closed as the report is, and skipped in the same way. A CSV name that
// is the tafel (tafel.fileName) or a file to match with, and no CSV of an earlier run, refuses
// the run before either file is created: FatalFileError with EEXIST.
MatchingOutcome RunMatchingReport(const tafel::TafelDocument& tafel,
                                  const tafel::SetupOptions& options,
                                  const names::NameCoding& coding, const Editlist& editlist,
                                  MatchingProgress& progress, const LineComparer& comparer = {},
                                  const MatchingThreads& threads = {}, bool writeCsv = false);

// The settings a batch run matches with: the remembered file specification, "*.TXT" when it
// is empty; for a tafel of a wildcard group the report named after the tafel in the report
// folder; "MATCH.REP" when no name is left. A remembered useEditlist sorts the list and applies
// all of it, as the matching screen does.
void PrepareBatchMatching(tafel::SetupOptions& options, Editlist& editlist,
                          std::string_view wildcardPattern, std::string_view reportDirectory,
                          std::string_view tafelFileName);

}  // namespace quillet::match
