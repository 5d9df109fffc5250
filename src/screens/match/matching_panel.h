#pragma once

// The fourth step of the matching report screen: the run itself, with a progress panel on
// rows 12 to 19 (the other line as read and processed, a line of the user's it is compared
// with, and the counters), the files read as UTF-8 named on row 21, and Esc asking whether to
// abort.
//
// Drawing every line and comparison would make a large run crawl in a terminal, so the panel
// is drawn and the keyboard polled at most twenty times a second, on the thread that runs the
// report, and once more at the end with the run's own counters: the figures left on the screen
// are exact.

#include "match/matching_report.h"
#include "screens/match/matching_screen.h"

namespace quillet::match {

// Runs the report of the session's settings with the panel. The outcome is aborted when the
// user confirmed the abort question. A report that cannot be written, or a file that cannot be
// read, throws platform::FatalFileError.
MatchingOutcome RunReportWithPanel(MatchingSession& session);

}  // namespace quillet::match
