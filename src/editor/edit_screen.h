#pragma once

// The edit screen: the loaded tafel as one scrolling list of all its lines, from the N line to
// the W line, with a bar on the current line; from it the line forms, inserting and deleting
// surname lines, sorting, saving, the default header, printing and the matching report.

#include "match/editlist.h"
#include "names/soundex.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/toolkit.h"

namespace quillet::editor {

// What the edit screen works on, and hands on to the screens it opens. Every change is made in
// the document at once.
struct EditSession {
  tui::Toolkit& tk;
  tafel::TafelDocument& tafel;
  tafel::SetupOptions& options;
  const names::NameCoding& coding;
  match::Editlist& editlist;
  // The tafel was created on the load screen and has never been saved: the screen shows how to
  // start one.
  bool newTafel = false;
};

// Runs the edit screen until the user leaves it.
void RunEditScreen(EditSession& session);

}  // namespace quillet::editor
