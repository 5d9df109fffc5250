#pragma once

// The Editlist screen: the 60 slots of the Editlist as a scrolling list, each entry edited on a
// one-line form, erased and sorted, with two pages of help.

#include "match/editlist.h"
#include "tui/toolkit.h"

namespace quillet::match {

// Runs the screen until Esc; every change is made in the list at once, and the list is left
// sorted. EDITLIST.TXT is written when the program ends, not here.
void RunEditlistScreen(tui::Toolkit& tk, Editlist& editlist);

}  // namespace quillet::match
