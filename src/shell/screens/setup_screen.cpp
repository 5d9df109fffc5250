/*
 * The setup screen's entry point, which returns at once, leaving the session untouched.
 */
#include "shell/screens/setup_screen.h"

namespace quillet::shell {

void RunSetupScreen(InteractiveSession&) {}

}  // namespace quillet::shell
