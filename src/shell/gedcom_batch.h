#pragma once

// "quillet NAME /GEDCOM=FILE": the tafel NAME.TT made from the family-tree file FILE. A tafel
// that exists keeps its header lines (its empty kinds filled from the file's submitter) and the
// interest marks of its surnames; its surname lines are those the file gives. "/NOSAVE" only
// shows what would be made, "/MATCH" matches the new tafel as a batch run does, "/LIVING" takes
// living people in.

#include "platform/progress.h"
#include "shell/run_flags.h"

namespace quillet::shell {

// The run; its exit status: 0, or 1 when the family-tree file cannot be read or is none, or the
// tafel cannot be saved (nothing is written then).
int RunGedcomBatch(RunState& state, platform::ProgressSink& console);

}  // namespace quillet::shell
