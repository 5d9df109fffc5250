#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/keys.h"

namespace quillet::testing {

// Keys written as text, for the key-script cases: every character is typed as it stands, a
// name in angle brackets is a key ("<Enter>", "<Esc>", "<F10>", "<AltM>", "<Down>", "<PgDn>",
// "<Ins>", "<Del>", "<Backspace>", "<Tab>", "<CtrlT>", ...), "<#209>" types the CP437 character
// 209, and "<lt>" types "<". Line ends are left out, so a script may be written one step a
// line. An unknown name throws std::invalid_argument.
std::vector<tui::KeyCode> ParseKeyScript(std::string_view script);

}  // namespace quillet::testing
