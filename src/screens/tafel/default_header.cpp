#include "screens/tafel/default_header.h"

#include "tafel/import.h"

#include "names/text.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/pick_menu.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace quillet::tafel {
namespace {

enum Choice { kRetrieve = 1, kStore, kView };

const char* const kEntries[] = {
    " Retrieve the default header into this TT. ",
    " Store this header as the new default one. ",
    " View the stored default header.",
};

void ViewStoredHeader(tui::Toolkit& tk, const SetupOptions& options) {
  const auto& c = tk.scheme;
  const tui::ScopedWindow window(tk, 1, 3, 80, 23, c.LightRed, c.Black, tui::kFrameSingle);
  tui::WriteAt(tk, 3, 3, c.Black, c.LightGray, " Default Header ");
  tui::WriteCentred(tk, 23, c.Black, c.LightGray, " press any key ");
  for (std::size_t i = 0; i < kDefaultHeaderLines; ++i) {
    tui::WriteAt(tk, 3, 4 + static_cast<int>(i), c.LightGray, c.Black, options.defaultHeader[i].str());
  }
  tui::ReadKey(tk);
}

// The stored lines into the tafel. An empty stored line leaves the tafel's line as it is, and so
// does one whose kind letter is not its slot's (a QUILLET.CFG damaged or edited by hand could
// otherwise put a Z or W line, or a second N line, among the header lines): those are counted.
// A line goes in as a load keeps it: the header may have been stored under other settings.
int RetrieveHeader(TafelDocument& tafel, const SetupOptions& options, const names::CaseTable& caseTable) {
  int leftOut = 0;
  for (int slot = 1; slot <= kHeaderSlots; ++slot) {
    const auto& stored = options.defaultHeader[static_cast<std::size_t>(slot - 1)];
    if (stored.empty()) continue;
    if (LineKind(stored.str()) != HeaderKindOfSlot(slot)->letter) {
      ++leftOut;
      continue;
    }
    tafel.lines[slot] = HeaderLineAsLoaded(stored.str(), options, caseTable);
  }
  return leftOut;
}

void ShowLinesLeftOut(tui::Toolkit& tk, int leftOut) {
  tui::MakeErrorBox(tk, " Default Header ",
                            {names::IntToStr(leftOut) + " of the stored header lines were left out: their kind letter",
                             "does not belong to the line they would fill.  The stored header may be",
                             "damaged; store a header again to mend it."},
                            11).Run(tk);
}

}  // namespace

void DefaultHeaderMenu(tui::Toolkit& tk, TafelDocument& tafel, SetupOptions& options) {
  const auto& c = tk.scheme;
  // The edit screen's legend is hidden while the menu runs.
  const tui::ScopedWindow legend(tk, 1, 24, 80, 25, c.legendFg, c.legendBg, tui::kFrameBlank);

  tui::PickMenu menu;
  tui::InitPickMenu(tk, menu);
  for (const char* entry : kEntries) menu.entries[menu.entryCount++] = entry;
  const std::optional<int> choice = menu.Run(tk, kRetrieve);
  if (!choice) return;

  switch (*choice) {
    case kRetrieve:
      if (const int leftOut = RetrieveHeader(tafel, options, tui::CaseTableOf(tk)); leftOut > 0) {
        ShowLinesLeftOut(tk, leftOut);
      }
      break;
    case kStore:
      // Bare letters are stored too: retrieving the header clears the slots that were bare.
      for (int slot = 1; slot <= kHeaderSlots; ++slot) {
        options.defaultHeader[static_cast<std::size_t>(slot - 1)] = tafel.lines[slot].str();
      }
      break;
    case kView:
      ViewStoredHeader(tk, options);
      break;
  }
  WriteConfiguration(options, MissingConfiguration::kCreate);
}

}  // namespace quillet::tafel
