#pragma once

// Reading the tafels inside other files, for a matching run: a tafel starts at an "N " line,
// its header runs to its "Z " line, its surname lines to the next "N " or "W " line, a "--- "
// line or the end of the file. Each surname line of a tafel that is not the user's own is
// processed and compared with the user's lines, and each match goes into the report text.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "match/collection_reader.h"
#include "match/match_csv.h"
#include "match/matching_report.h"

namespace quillet::match {

// What the lines of a run are read, compared and written with. The engine and the settings
// are shared by every thread of a run; each TafelReader has its own reader and scratch.
struct RunContext {
  const tafel::TafelDocument& tafel;
  const tafel::SetupOptions& options;
  const names::NameCoding& coding;
  const MatchEngine* engine;     // the indexed comparison, when the run uses it
  const LineComparer* comparer;  // otherwise
  // The end of each CSV row for each user line, when the run writes a CSV (see match_csv.h).
  const std::vector<std::string>* csvUserParts = nullptr;
};

// Where a reader's report text goes whenever it has grown to a block (with the CSV rows of its
// matches packed in when the run writes a CSV: see PackCsvRows).
class ReportTextSink {
 public:
  virtual ~ReportTextSink() = default;
  // Takes the text written so far and leaves text empty (its room may stay).
  virtual void Take(std::string& text) = 0;
};

inline constexpr std::size_t kReportTextBlock = 64 * 1024;

class TafelReader {
 public:
  // The text goes to sink each time it holds blockBytes or more.
  TafelReader(const RunContext& context, MatchingProgress& progress, MatchScratch& scratch, ReportTextSink& sink,
              std::size_t blockBytes = kReportTextBlock);

  const MatchCounters& Counters() const { return counters_; }
  bool Aborted() const { return aborted_; }
  // The report text written and not yet taken.
  std::string& Text() { return text_; }
  // The same made ready to hand on: with the CSV rows of its matches packed in, when the run
  // writes a CSV (PackCsvRows). Called once, right before the text is taken.
  std::string& ReadyText() {
    if (context_.csvUserParts != nullptr) PackCsvRows(text_, csv_);
    return text_;
  }

  // Reads one file tafel by tafel, line by line, asking progress about an abort after every
  // line (after the comparison of a surname line). The report's header goes before the first match. Files that cannot be
  // opened, that are not plain files or that are the report are skipped, not counted.
  // The CSV the run writes is skipped in the same way.
  void ReadFile(const std::string& fileName, const platform::FileIdentity& report,
                const platform::FileIdentity& csv = {});

  // Reads a chunk: first, a file's first piece or one whose first line starts a tafel, and the
  // pieces source gives after it. The report's header is left to the caller.
  void ReadChunk(const CollectionPiece& first, PieceSource& source, bool firstOfFile, const std::string& fileName);

 private:
  void ReadCountedLine();
  // Asks progress whether to stop: true once it said so.
  bool AbortAsked();
  void ReadTafel();
  void CompareLine();
  // The report's header and the tafel's block start, before the tafel's first match.
  void StartBlock();
  void WriteMatch(const OtherLine& other, int userIndex);
  // The matches of the other line with the given user lines (indexes of the engine's lines).
  void WriteMatches(const OtherLine& other, std::span<const int> userIndexes);
  // A block that reaches its size goes to the sink. A sink that takes the text away leaves
  // no room: the next block gets room for its size, and a little more for the lines that
  // reach past it (a match or a tafel's header), so the room a block holds is what it counts.
  void TextWritten() {
    if (text_.size() + csv_.size() < blockBytes_) return;
    sink_.Take(ReadyText());
    if (text_.capacity() < blockBytes_) text_.reserve(blockBytes_ + 4096);
    // The CSV rows, when the run writes them, take most of a block: room for all of it.
    if (context_.csvUserParts != nullptr && csv_.capacity() < blockBytes_) csv_.reserve(blockBytes_ + 4096);
  }

  const RunContext& context_;
  const tafel::SetupOptions& options_;
  MatchingProgress& progress_;
  MatchScratch& scratch_;
  ReportTextSink& sink_;
  std::size_t blockBytes_;
  // What progress asks of every line, found out once.
  bool followsEachLine_;
  bool showsEachLine_;
  const MatchHandler onMatch_ = [this](const OtherLine& other, int userIndex) { WriteMatch(other, userIndex); };

  CollectionReader reader_;
  std::string text_;
  std::string csv_;
  CsvRows csvRows_;
  std::string otherPart_;  // the current other line's part of its matches
  std::string fileName_;  // of the lines being read
  std::string_view line_;  // the current line, trimmed; valid until the next is read
  std::vector<ReportHeaderLine> header_;
  OtherLine other_;
  MatchCounters counters_;
  bool reportStarted_ = false;
  bool tafelStarted_ = false;
  bool aborted_ = false;
};

}  // namespace quillet::match
