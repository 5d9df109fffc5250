#pragma once

// The command line: a tafel name or wildcard and the switches, taken one at a time from left
// to right. Switches start with "/" and are compared without regard to case, except the help
// switches "/?", "?", "-?" and "-H" (capital H only).

#include <string>
#include <vector>

#include "names/case_table.h"
#include "shell/run_flags.h"

namespace quillet::shell {

enum class CommandLineRequest {
  kRun,          // go on with start-up
  kShowHelp,     // a help switch: show the command-line help and end (status 0)
  kShowVersion,  // "--version": the version line and end (status 0)
};

// Sets the run flags from the parameters (without the program name). A help switch ends the
// parsing at once. A parameter not beginning with "/" names the tafel, but only while no tafel
// has been found: a wildcard takes the first plain file it matches (and makes the run a batch
// run); a single name without "." that is no plain file gets ".TT" appended and counts when a
// file of that name exists. An absolute path ("/home/ann/SMITH.TT") is a tafel name too.
// The "/REPORTDIR=" folder is kept as typed.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& parameters, RunFlags& flags);

// The folder part of a wildcard: up to and including its last "\" or "/", or else its ":".
std::string WildcardDirectory(const std::string& pattern);

}  // namespace quillet::shell
