#pragma once

// The matching report screen, opened from the edit screen with AltM: it asks for the other files,
// the report file and each criterion, runs the report with a progress panel, and offers to view
// or print the report.

#include <optional>
#include <string>

#include "match/editlist.h"
#include "match/matching_report.h"
#include "names/soundex.h"
#include "platform/printer.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/document_viewer.h"
#include "tui/toolkit.h"

namespace quillet::match {

// What the screen works with. Every answer goes into options at once (matchFileSpec,
// reportFileName and the matching criteria), so the next run, batch runs included once
// QUILLET.CFG is written, offers the same.
struct MatchingSession {
  tui::Toolkit& tk;
  const tafel::TafelDocument& tafel;  // the user's tafel, as the edit screen holds it
  tafel::SetupOptions& options;
  const names::NameCoding& coding;
  Editlist& editlist;
  tui::ViewerState& viewer;  // the document viewer's state, for viewing the report
  // How the run spreads its work: on as many threads as the batch run, so a large collection is
  // matched as fast. Progress reaches the panel on this thread once per piece, with a line the
  // piece compared, and the run asks about an abort between pieces and at least every 50 ms.
  MatchingThreads threads = DefaultMatchingThreads();
  // The answer to the last question: the run also writes its matches to a CSV beside the
  // report (match_csv.h).
  bool writeCsv = false;
  // Where F10 prints the report: the system's printers unless others are given.
  platform::PrinterPorts* printers = nullptr;
};

// The screen on the session. Running it returns to the edit screen on Esc at any step or after
// the result step, with the name of the report it made, when that report holds matches and is
// kept; nothing when the user left before the run, stopped it, or no report was kept (no file to
// match with, no match found). The caller saves the screen before and puts it back after. A
// report that cannot be written or a file that cannot be read is told in a message box: the
// screen returns nothing, and the tafel being edited is untouched.
struct MatchingScreen {
  MatchingSession& session;

  std::optional<std::string> Run() const;
};

}  // namespace quillet::match
