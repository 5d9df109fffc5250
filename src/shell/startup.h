#pragma once

// Start-up: the case table, the command line, the line capacity, QUILLET.CFG and the Editlist,
// then the batch run or the interactive program.

#include "shell/run_flags.h"

namespace quillet::shell {

// The two roads that need the screen, which main hands in from the screens' layer
// (screens/shell/interactive.h): the interactive run, which returns the exit status, and the
// command-line help.
struct ScreenRoads {
  int (*interactive)(RunState& state);
  void (*commandLineHelp)(bool forceMono);
};

// The whole program; returns the exit status. A fatal file error from any step is caught
// here: its message (naming the file and the system's error text) goes to standard error and
// its errno becomes the exit status.
int RunQuillet(int argc, const char* const* argv, const ScreenRoads& screens);

}  // namespace quillet::shell
