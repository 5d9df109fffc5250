#pragma once

// The command-line help: two screens of text written to the console.

#include "platform/console.h"

namespace quillet::shell {

// Writes the first help screen and, unless Esc is pressed at the pause, the second. Where no
// key can be read (standard input is not a terminal) both screens are written without a pause.
void WriteCommandLineHelp(platform::Console& console);

}  // namespace quillet::shell
