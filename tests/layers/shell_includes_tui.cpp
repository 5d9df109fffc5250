// Must not compile in the shell's own layer: start-up and the batch driver never see the toolkit.
#include "shell/run_flags.h"
#include "tui/screen.h"

int ShellLayerCheckRefused() { return quillet::shell::RunFlags{}.lineCapacity; }
