#pragma once

// Start-up: the case table, the command line, the line capacity, QUILLET.CFG and the Editlist,
// then the batch run or the interactive program.

namespace quillet::shell {

// The whole program; returns the exit status. A fatal file error from any step is caught
// here: its message (naming the file and the system's error text) goes to standard error and
// its errno becomes the exit status.
int RunQuillet(int argc, const char* const* argv);

}  // namespace quillet::shell
