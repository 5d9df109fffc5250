// Stand-ins until the interactive program is built: they tell the user how to run a batch.

#include <cstdio>

#include "shell/interactive.h"

namespace quillet::shell {

int RunInteractive(RunState&) {
  std::fputs(
      "The interactive Quillet program needs a terminal and is not available in this build.\n"
      "To clean a tafel from the command line: quillet SMITH /BATCH  (quillet ? for help)\n",
      stderr);
  return 1;
}

void ShowCommandLineHelp() {
  std::fputs(
      "Usage: quillet [tafel or wildcard] [/BATCH] [/NOSAVE] [/MATCH] [/REPORTDIR=folder] [/MONO] [/KEEPFONT]\n"
      "  quillet SMITH /BATCH     repairs, sorts and saves SMITH.TT\n"
      "  quillet *.TT /NOSAVE     loads and checks every tafel of the folder, writes nothing\n"
      "  quillet ?                this help\n",
      stdout);
}

}  // namespace quillet::shell
