#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace quillet::platform {

// The key sequences a terminfo entry defines (function keys, cursor keys, Shift+Tab and the
// extended Ctrl+cursor names kLFT5, kRIT5, kHOM5, kEND5), each with its PC scan code.

// Of the terminal ncurses has set up.
std::vector<KeySequence> TerminfoKeys();
// Of a named terminal type; nothing when the entry cannot be found.
std::optional<std::vector<KeySequence>> TerminfoKeysOf(const std::string& term);

}  // namespace quillet::platform
