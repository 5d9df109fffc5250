#pragma once

// The first two steps of the matching report screen: the other files to match with (a file or
// a wildcard) and the report file, each typed into a one-field form with the file directory
// window on F1, checked, and stored in the remembered settings at once.

#include <string_view>

#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::match {

// Draws the screen and asks for matchFileSpec until it names a file or a wildcard that matches
// something; false when the user left with Esc.
bool AskMatchFileSpec(tui::Toolkit& tk, tafel::MatchOptions& match);

// Asks for reportFileName on the same screen (MATCH.REP when it is empty, ".REP" added to a
// name without an extension) until it names a file that may be written: a folder is refused,
// and so are the tafel being edited and the files to match with; another existing file is
// only overwritten after Y. False when the user left with Esc.
bool AskReportFileName(tui::Toolkit& tk, tafel::MatchOptions& match, std::string_view tafelFileName);

}  // namespace quillet::match
