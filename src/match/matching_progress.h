#pragma once

// What a matching run tells the user while it reads the other files. A batch run writes the
// console lines (BatchMatchingProgress); the matching report screen implements this interface
// to fill its progress panel and to offer the abort question. Every call has an empty default
// and is made on the thread that started the run. A run on several threads (see
// MatchingThreads) tells the counts once per piece of about 128 KB written, and no Comparing.

#include <string_view>

#include "match/line_comparison.h"
#include "platform/progress.h"

namespace quillet::match {

class MatchingProgress {
 public:
  virtual ~MatchingProgress() = default;

  // The engine the run compares with, before the first file (none when the run is given a
  // comparer of its own); it stays as it is until the run ends.
  virtual void RunStarted(const MatchEngine& /*engine*/) {}
  virtual void FileStarted(std::string_view /*fileName*/) {}
  virtual void LineRead(const MatchCounters& /*counters*/) {}
  // An other line about to be compared with the user's lines (ProcessedLine gives its
  // processed form). Unless ShowsEachLine, lines that cannot pass the name criterion are left
  // out: they are not processed beyond their surnames.
  virtual void Comparing(const OtherLine& /*other*/, const MatchCounters& /*counters*/) {}
  // A run on several threads tells no Comparing; with each piece it tells instead one line, as
  // read, that the piece compared with the user's lines (a screen shows one now and then).
  virtual void LineSampled(std::string_view /*asRead*/) {}
  virtual bool ShowsEachLine() const { return false; }
  virtual void MatchWritten(const MatchCounters& /*counters*/) {}
  virtual void TafelDone(const MatchCounters& /*counters*/) {}
  virtual void FileDone(const MatchCounters& /*counters*/) {}
  // After FileDone, when the file was UTF-8 text, read into CP437.
  virtual void FileReadAsUtf8(std::string_view /*fileName*/) {}
  // Asked once per line read (after the comparison of a surname line), or in a run on several
  // threads between pieces and at least every 50 ms; true stops the run after that line or
  // piece (the report keeps what was written).
  virtual bool AbortRequested() { return false; }
  // False when LineRead and AbortRequested do nothing, so that a run need not call them for
  // every line (a batch run's console shows counts per tafel and is never asked to stop).
  virtual bool FollowsEachLine() const { return true; }
};

// The console lines of a batch run, one per other file:
//   Matching with COLLECT.TXT... TT's processed: 212   Matches found: 9 Done!
// with the counts rewritten in place after each tafel, and after it, for a file in UTF-8:
//   COLLECT.TXT read as UTF-8 and converted to CP437
class BatchMatchingProgress : public MatchingProgress {
 public:
  explicit BatchMatchingProgress(platform::ProgressSink& sink) : sink_(sink) {}

  void FileStarted(std::string_view fileName) override;
  void TafelDone(const MatchCounters& counters) override;
  void FileDone(const MatchCounters& counters) override;
  void FileReadAsUtf8(std::string_view fileName) override;
  bool FollowsEachLine() const override { return false; }

 private:
  platform::ProgressSink& sink_;
};

}  // namespace quillet::match
