#pragma once

// The title screen shown at start-up and the lines written when the program ends.

#include "platform/console.h"
#include "tui/toolkit.h"

namespace quillet::shell {

// Draws the title screen and waits for one key.
void ShowTitleScreen(tui::Toolkit& tk);

// The exit screen: a few lines about the program, written as ordinary console output (after
// the terminal has been given back) so they stay on the screen after the program ends.
void WriteExitScreen(platform::Console& console);

}  // namespace quillet::shell
