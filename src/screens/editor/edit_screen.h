#pragma once

// The edit screen: the loaded tafel as one scrolling list of all its lines, from the N line to
// the W line, with a bar on the current line; from it the line forms, inserting and deleting
// surname lines, sorting, saving, the default header, printing and the matching report.

#include "match/editlist.h"
#include "names/soundex.h"
#include "platform/files.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/document_viewer.h"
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
  tui::ViewerState& viewer;  // the document viewer's state, for the matching report screen
  // The tafel was created on the load screen and has never been saved: the screen shows how to
  // start one.
  bool newTafel = false;
  // What saving the tafel over its file would lose, found when it was loaded: the file holds
  // more than one tafel (a collection), no tafel at all (notes, a report, a file of the
  // program's own), or surname lines that did not fit in the table. F10 and the save on leaving
  // ask once more before writing; a save clears them.
  bool holdsMoreThanOneTafel = false;
  bool holdsNoTafel = false;
  int surnamesLeftOut = 0;
  // The tafel differs from what was loaded or last saved: set by every change the screen and
  // its forms make (an edit, an insertion, a deletion, a sort, the default header), and by
  // whoever fills the tafel from elsewhere before the screen runs (a GEDCOM take-over, say:
  // MarkChanged). Cleared by a successful save. A tafel without changes is not rescued when
  // the program must end at once: there is nothing to lose.
  bool changed = false;
  // The file as it was when the tafel was loaded or last saved: a save first asks before it
  // writes over what another program put there meanwhile.
  platform::FileState onDisk{};
  // The GEDCOM file AltG last made the surname lines from, offered again.
  names::CountedString<255> gedcomFileName{};
};

// The tafel holds what its file does not: F10 and leaving offer to save it, and a sudden end
// keeps it in a rescue file.
inline void MarkChanged(EditSession& session) { session.changed = true; }

// Runs the edit screen until the user leaves it. Saving never ends the program: a failed save
// is reported on the screen and the tafel stays as it is, to be saved again.
void RunEditScreen(EditSession& session);

}  // namespace quillet::editor
