/*
 * Hands RunQuillet the arguments and two functions; its result becomes the exit status.
 */
#include "screens/shell/interactive.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  using namespace quillet::shell;
  return RunQuillet(argc, argv, {.interactive = RunInteractive, .commandLineHelp = ShowCommandLineHelp});
}
