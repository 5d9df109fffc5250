/*
 * Returns at once; the session passed in keeps its state.
 */
#include "match/screens/matching_screen.h"

namespace quillet::match {

void RunMatchingScreen(MatchingSession&) {}

}  // namespace quillet::match
