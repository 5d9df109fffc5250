#include "match/one_thread_run.h"

#include "match/match_csv.h"

namespace quillet::match {

namespace {

// The text is handed on in blocks of 1 MB: the report's part of a block and the CSV's then
// reach their files in writes large enough to go as they come (see ReportFile).
constexpr std::size_t kOneThreadBlock = 1024 * 1024;

class ReportWriter : public ReportTextSink {
 public:
  ReportWriter(ReportFile& report, ReportFile* csv) : report_(report), csv_(csv) {}
  void Take(std::string& text) override {
    WriteTextBlock(text, report_, csv_);
    text.clear();
  }

 private:
  ReportFile& report_;
  ReportFile* csv_;
};

}  // namespace

MatchingOutcome RunOnOneThread(const RunContext& context, const std::vector<std::string>& files,
                               MatchingProgress& progress, MatchScratch& scratch, ReportFile& report, ReportFile* csv) {
  ReportWriter writer(report, csv);
  TafelReader reader(context, progress, scratch, writer, kOneThreadBlock);
  const platform::FileIdentity reportIdentity = report.Identity();
  const platform::FileIdentity csvIdentity = csv != nullptr ? csv->Identity() : platform::FileIdentity{};
  for (const auto& file : files) {
    reader.ReadFile(file, reportIdentity, csvIdentity);
    if (reader.Aborted()) break;
  }
  writer.Take(reader.ReadyText());
  MatchingOutcome outcome;
  outcome.reportCreated = true;
  outcome.counters = reader.Counters();
  outcome.aborted = reader.Aborted();
  return outcome;
}

}  // namespace quillet::match
