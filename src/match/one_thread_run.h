#pragma once

// A matching run on the calling thread: each other file read line by line, the report text
// written to the report in blocks as it grows.

#include <string>
#include <vector>

#include "match/report_file.h"
#include "match/tafel_reader.h"

namespace quillet::match {

// Stops at the first file after an abort; the report keeps what was written. The CSV rows of
// the matches go to csv when the run writes one (context.csvUserParts).
MatchingOutcome RunOnOneThread(const RunContext& context, const std::vector<std::string>& files,
                               MatchingProgress& progress, MatchScratch& scratch, ReportFile& report,
                               ReportFile* csv = nullptr);

}  // namespace quillet::match
