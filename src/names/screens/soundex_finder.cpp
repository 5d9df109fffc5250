/*
 * Defines the finder's entry point, which returns without touching either argument.
 */
#include "names/screens/soundex_finder.h"

namespace quillet::names {

void RunSoundexFinder(tui::Toolkit&, const NameCoding&) {}

}  // namespace quillet::names
