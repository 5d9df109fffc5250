#pragma once

// The Editlist screen: the 60 slots of the Editlist as a scrolling list, each entry edited on a
// one-line form, erased and sorted, with two pages of help.

#include "match/editlist.h"
#include "tui/toolkit.h"

namespace quillet::match {

// The screen on the run's Editlist. Running it shows the list until Esc; every change is made in
// the list at once, and the list is left sorted. It returns whether the entries differ from what
// they were before (the order aside). EDITLIST.TXT is written when the program ends, not here.
struct EditlistScreen {
  Editlist& editlist;

  bool Run(tui::Toolkit& tk) const;
};

}  // namespace quillet::match
