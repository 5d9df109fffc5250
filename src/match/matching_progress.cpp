/*
 * Passes a batch run's events straight to the progress sink, which must see Begin, Update and End
 * in that order for each file.
 */
#include "match/matching_progress.h"

#include <string>

namespace quillet::match {

void BatchMatchingProgress::FileStarted(std::string_view fileName) {
  sink_.Begin("Matching with " + std::string(fileName) + "... ");
}

void BatchMatchingProgress::TafelDone(const MatchCounters& counters) {
  // The trailing blank keeps "Done!" apart from the last count.
  sink_.Update("TT's processed: " + std::to_string(counters.tafelsCompared) +
               "   Matches found: " + std::to_string(counters.matchesFound) + " ");
}

void BatchMatchingProgress::FileDone(const MatchCounters&) { sink_.End("Done!"); }

void BatchMatchingProgress::FileReadAsUtf8(std::string_view fileName) {
  // A line of its own, so FileDone must have ended the progress line first.
  sink_.Line(platform::ReadAsUtf8Line(fileName));
}

}  // namespace quillet::match
