#pragma once

// A matching run spread over several threads. The calling thread cuts each file into pieces at
// lines that start a tafel; each chunk of pieces is taken, in the order of the files, by the
// first comparing thread that is free; a writing thread writes the report text in the order
// of the pieces, adds up their counts and tells the progress, so the report, the counts and
// the console lines are those of one thread.

#include <string>
#include <vector>

#include "match/report_file.h"
#include "match/tafel_reader.h"

namespace quillet::match {

// A failure to write the report or to read a file throws platform::FatalFileError.
MatchCounters RunOnThreads(const RunContext& context, const std::vector<std::string>& files,
                           const MatchingThreads& threads, MatchingProgress& progress, ReportFile& report);

}  // namespace quillet::match
