/*
 * Returns at once to its caller, leaving toolkit and list untouched.
 */
#include "match/screens/editlist_screen.h"

namespace quillet::match {

void RunEditlistScreen(tui::Toolkit&, Editlist&) {}

}  // namespace quillet::match
