#pragma once

// The soundex code finder: the user types a name and sees its soundex code, made by the coder
// that import and matching use, with the coding rules explained beside it.

#include "names/soundex.h"
#include "tui/toolkit.h"

namespace quillet::names {

// The finder with the run's coder. Running it shows the code of each name typed until Esc; it
// changes nothing and keeps nothing, so there is nothing to return.
struct SoundexFinder {
  const NameCoding& coding;

  void Run(tui::Toolkit& tk) const;
};

}  // namespace quillet::names
