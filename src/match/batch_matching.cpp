/*
 * Completes the match options before a batch run, and puts the editlist to use when the options
 * ask for it.
 */
#include "match/matching_report.h"
#include "platform/files.h"

namespace quillet::match {

void PrepareBatchMatching(tafel::SetupOptions& options, Editlist& editlist,
                          std::string_view wildcardPattern, std::string_view reportDirectory,
                          std::string_view tafelFileName) {
  auto& match = options.match;
  if (match.matchFileSpec.empty()) match.matchFileSpec = kDefaultMatchFileSpec;
  // With a wildcard the report name comes from the tafel file and replaces one already set, so the
  // default below applies only without a wildcard.
  if (!wildcardPattern.empty()) {
    match.reportFileName = std::string(reportDirectory) +
                           platform::FileNamePart(tafelFileName, platform::kNamePart) + ".REP";
  }
  if (match.reportFileName.empty()) match.reportFileName = kDefaultReportFileName;
  if (match.useEditlist) UseEditlistForMatching(editlist);
}

}  // namespace quillet::match
