/*
 * Reads the files in turn with one TafelReader, so its counters cover the whole run. Report text
 * goes out through ReportWriter, which empties the buffer it is given.
 */
#include "match/one_thread_run.h"

namespace quillet::match {

namespace {

class ReportWriter : public ReportTextSink {
 public:
  explicit ReportWriter(ReportFile& report) : report_(report) {}
  void Take(std::string& text) override {
    report_.Write(text);
    text.clear();
  }

 private:
  ReportFile& report_;
};

}  // namespace

MatchingOutcome RunOnOneThread(const RunContext& context, const std::vector<std::string>& files,
                               MatchingProgress& progress, MatchScratch& scratch, ReportFile& report) {
  ReportWriter writer(report);
  TafelReader reader(context, progress, scratch, writer);
  const platform::FileIdentity reportIdentity = report.Identity();
  for (const auto& file : files) {
    reader.ReadFile(file, reportIdentity);
    if (reader.Aborted()) break;
  }
  // Writes what the reader still holds, after an abort too; without this the end of the report
  // would be lost.
  writer.Take(reader.Text());
  MatchingOutcome outcome;
  outcome.reportCreated = true;
  outcome.counters = reader.Counters();
  outcome.aborted = reader.Aborted();
  return outcome;
}

}  // namespace quillet::match
