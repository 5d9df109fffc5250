/*
 * Defines a default header menu that returns at once, leaving document and options unchanged.
 */
#include "tafel/screens/default_header.h"

namespace quillet::tafel {

void DefaultHeaderMenu(tui::Toolkit&, TafelDocument&, SetupOptions&) {}

}  // namespace quillet::tafel
