#include "match/matching_report.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "match/match_csv.h"
#include "match/one_thread_run.h"
#include "match/report_file.h"
#include "match/tafel_reader.h"
#include "match/threaded_run.h"
#include "platform/files.h"
#include "platform/read_only_file.h"
#include "tafel/document.h"

namespace quillet::match {

namespace {

// Whether the file of that name starts with the header row of a matching run's CSV.
bool IsMatchCsv(const std::string& name) {
  std::string header;
  AppendCsvHeaderRow(header);
  platform::ReadOnlyFile file;
  if (file.Open(platform::ResolveDosName(name), name) != 0 || !file.IsPlainFile()) return false;
  std::string start(header.size(), '\0');
  return file.ReadAt(0, start.data(), start.size()) == start.size() && start == header;
}

// Creating the CSV empties any file of its name. Its name comes from the report's, so it could
// be the tafel being edited or a file to match with: such a file is replaced only when it is
// the CSV of an earlier run, and otherwise the run is refused before anything is written.
void RefuseCsvInUse(const std::string& csvName, const std::vector<std::string>& files,
                    std::string_view tafelFileName) {
  if (!platform::IsPlainFile(csvName)) return;
  bool inUse = !tafelFileName.empty() && platform::IsSameFile(csvName, tafelFileName);
  for (const std::string& file : files) inUse = inUse || platform::IsSameFile(csvName, file);
  if (inUse && !IsMatchCsv(csvName)) throw platform::FatalFileError(csvName, EEXIST);
}

}  // namespace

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
                                  const MatchingThreads& threads, bool writeCsv) {
  const std::string spec(options.match.matchFileSpec.str());
  std::vector<std::string> files = OtherFileNames(spec);
  if (platform::HasWildcard(spec) && files.empty()) return {};
  std::vector<std::string> notPlainFiles;
  std::erase_if(files, [&](const std::string& file) {
    if (!platform::IsSpecialFile(file)) return false;
    notPlainFiles.push_back(file);
    return true;
  });

  const std::string reportName(options.match.reportFileName.str());
  const std::string csvName = writeCsv ? CsvFileName(reportName) : std::string();
  if (writeCsv) RefuseCsvInUse(csvName, files, tafel.fileName);
  // A run that writes a CSV too writes each file on a thread of its own, side by side.
  ReportFile report{reportName, writeCsv};

  std::vector<std::string> userLines;
  userLines.reserve(static_cast<std::size_t>(std::max(tafel.lineCount - tafel::kFirstSurnameSlot, 0)));
  for (int slot = tafel::kFirstSurnameSlot; slot < tafel.lineCount; ++slot) {
    userLines.emplace_back(tafel.lines[slot].str());
  }
  std::optional<ReportFile> csv;
  std::vector<std::string> csvUserParts;
  if (writeCsv) {
    csv.emplace(csvName, true);
    std::string header;
    AppendCsvHeaderRow(header);
    csv->Write(header);
    csvUserParts = CsvUserParts(userLines);
  }
  MatchEngine engine;
  if (!comparer) {
    engine = BuildMatchEngine(std::move(userLines), options.match, coding.caseTable, editlist);
    progress.RunStarted(engine);
  }
  const RunContext context{tafel, options, coding, comparer ? nullptr : &engine, &comparer,
                           writeCsv ? &csvUserParts : nullptr};
  ReportFile* const csvFile = csv ? &*csv : nullptr;

  MatchingOutcome outcome = threads.threads > 1 && !comparer && !progress.ShowsEachLine()
                                ? RunOnThreads(context, files, threads, progress, report, csvFile)
                                : RunOnOneThread(context, files, progress, engine.scratch, report, csvFile);
  report.Flush();
  if (csv) csv->Flush();
  report.Close();
  if (csv) csv->Close();
  outcome.notPlainFiles = std::move(notPlainFiles);
  return outcome;
}

std::string NotPlainFileLine(std::string_view fileName) {
  return platform::EscapeControlBytes(fileName) + " is not a plain file: skipped";
}

}  // namespace quillet::match
