#pragma once

// A matching run spread over several threads. The calling thread cuts each file into pieces at
// lines that start a tafel; each chunk of pieces is taken, in the order of the files, by the
// first comparing thread that is free; the comparing threads write the report text in the
// order of the pieces, one at a time, and the calling thread adds up their counts and tells
// the progress in that order, so the report, the counts and the console lines are those of
// one thread.

#include <string>
#include <vector>

#include "match/report_file.h"
#include "match/tafel_reader.h"

namespace quillet::match {

// Progress is told on the calling thread, once per piece written, and asked about an abort
// between pieces and at least every 50 ms; an aborted run stops at once, its report keeping
// what was written, its counts those of the pieces told. A failure to write the report or to
// read a file throws platform::FatalFileError. The CSV rows of the matches go to csv, in the
// same order, when the run writes one (context.csvUserParts).
MatchingOutcome RunOnThreads(const RunContext& context, const std::vector<std::string>& files,
                             const MatchingThreads& threads, MatchingProgress& progress, ReportFile& report,
                             ReportFile* csv = nullptr);

}  // namespace quillet::match
