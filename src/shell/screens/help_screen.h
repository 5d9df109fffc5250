#pragma once

// The command-line help: two screens of text written to standard output.

#include <functional>
#include <ostream>

namespace quillet::shell {

struct HelpOutput {
  bool colour = false;       // PC colours as terminal colour codes
  bool clearScreen = false;  // clear the terminal before each screen
  // Waits for one key and returns its code; empty when nobody can press one (standard input is
  // not a terminal): both screens are then written without a pause.
  std::function<int()> readKey;
};

// Whether the help is written in colour: on a terminal, without "/MONO" and without a
// non-empty NO_COLOR (noColour is its value, or null when it is not set).
bool HelpInColour(bool outputIsTerminal, bool forceMono, const char* noColour);

// Writes the first help screen and, unless Esc is pressed at the pause, the second.
void WriteCommandLineHelp(std::ostream& out, const HelpOutput& how);

// The ANSI escape sequence that shows the PC colour 0-15 as the text colour.
const char* AnsiColour(int pcColour);

}  // namespace quillet::shell
