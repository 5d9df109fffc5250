#pragma once

// The soundex code finder: the user types a name and sees its soundex code, made by the coder
// that import and matching use, with the coding rules explained beside it.

#include "names/soundex.h"
#include "tui/toolkit.h"

namespace quillet::names {

// Runs the screen until Esc; it changes nothing and keeps nothing.
void RunSoundexFinder(tui::Toolkit& tk, const NameCoding& coding);

}  // namespace quillet::names
