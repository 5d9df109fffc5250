#include "match/matching_report.h"

#include "match/one_thread_run.h"
#include "match/report_file.h"
#include "match/tafel_reader.h"
#include "match/threaded_run.h"
#include "platform/files.h"
#include "tafel/document.h"

namespace quillet::match {

std::vector<std::string> OtherFileNames(std::string_view matchFileSpec) {
  if (!platform::HasWildcard(matchFileSpec)) return {std::string(matchFileSpec)};
  const std::string directory = platform::FileNamePart(matchFileSpec, platform::kDirectoryPart);
  std::vector<std::string> names;
  for (const auto& entry : platform::ListDirectory(matchFileSpec, platform::kAttrAnyFile)) {
    // The program's own files (the Editlist among the *.TXT) are never other people's tafels.
    if (entry.attribute == platform::kAttrDirectory || entry.attribute == platform::kAttrVolumeLabel ||
        tafel::IsProgramOwnFile(entry.name)) {
      continue;
    }
    names.push_back(directory + entry.name);
  }
  return names;
}

MatchingOutcome RunMatchingReport(const tafel::TafelDocument& tafel,
                                  const tafel::SetupOptions& options,
                                  const names::NameCoding& coding, const Editlist& editlist,
                                  MatchingProgress& progress, const LineComparer& comparer,
                                  const MatchingThreads& threads) {
  const std::string spec(options.match.matchFileSpec.str());
  std::vector<std::string> files = OtherFileNames(spec);
  if (platform::HasWildcard(spec) && files.empty()) return {};
  std::vector<std::string> notPlainFiles;
  std::erase_if(files, [&](const std::string& file) {
    if (!platform::IsSpecialFile(file)) return false;
    notPlainFiles.push_back(file);
    return true;
  });

  ReportFile report{std::string(options.match.reportFileName.str())};

  std::vector<std::string> userLines;
  for (int slot = tafel::kFirstSurnameSlot; slot < tafel.lineCount; ++slot) {
    userLines.emplace_back(tafel.lines[slot].str());
  }
  MatchEngine engine;
  if (!comparer) {
    engine = BuildMatchEngine(userLines, options.match, coding.caseTable, editlist);
    progress.RunStarted(engine);
  }
  const RunContext context{tafel, options, coding, comparer ? nullptr : &engine, &comparer};

  MatchingOutcome outcome = threads.threads > 1 && !comparer && !progress.ShowsEachLine()
                                ? RunOnThreads(context, files, threads, progress, report)
                                : RunOnOneThread(context, files, progress, engine.scratch, report);
  report.Close();
  outcome.notPlainFiles = std::move(notPlainFiles);
  return outcome;
}

std::string NotPlainFileLine(std::string_view fileName) {
  return platform::EscapeControlBytes(fileName) + " is not a plain file: skipped";
}

}  // namespace quillet::match
