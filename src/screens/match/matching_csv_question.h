#pragma once

// The last question of the matching report screen, after the criteria: whether the run also
// writes its matches to a CSV file beside the report, for a spreadsheet.

#include "screens/match/matching_screen.h"

namespace quillet::match {

// Asks on row 12, with an explanation below it, editing session.writeCsv in place (ENTER keeps
// the answer shown). False when the user left with Esc.
bool AskWriteCsv(MatchingSession& session);

}  // namespace quillet::match
