#pragma once

// A tafel made from a family tree: header lines from its submitter and the program that wrote
// it, one surname line per surname, each built and cleaned as the surname form and import build
// lines, so that loading the saved tafel again changes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "gedcom/family_tree.h"
#include "names/soundex.h"
#include "platform/clock.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"

namespace quillet::gedcom {

// What became of a tree: the figures the console and the screen show.
struct TreeFigures {
  std::string encoding;           // EncodingDescription
  std::int64_t skippedLines = 0;  // lines that were not GEDCOM
  bool complete = true;           // the file ended with its TRLR record
  int people = 0;
  int living = 0;
  int withoutSurname = 0;   // no surname, or one that cleaning leaves empty
  int surnames = 0;         // surnames the tree holds
  int surnamesLeftOut = 0;  // of those, left out for want of room
};

// The figures as lines of text, as the batch run writes them and the screen's box shows them.
std::vector<std::string> FigureLines(const TreeFigures& figures);

// Puts the tree into document. With keepHeader (a tafel that was loaded) its header lines stay
// and only the kinds of header line it has no text for are filled; its surname lines are
// replaced, and a surname that was there keeps its interest marks. Otherwise the document is
// made from nothing. A tafel holds as many surname lines as its table: of more surnames, those
// borne by the most people stay (of equal counts, those met first in the file). The W and Z
// lines are renewed and the surname lines sorted.
TreeFigures PutTreeIntoTafel(tafel::TafelDocument& document, const FamilyTree& tree, bool keepHeader,
                             const tafel::SetupOptions& options, const names::NameCoding& coding,
                             const platform::LocalTime& today);

// A place made to fit in width characters by leaving out its middle parts (the text between
// commas), keeping the first and the last: "Gainesville, Cooke, TX, USA" in 20 becomes
// "Gainesville, TX, USA". When the first and last alone are too long, the first alone, cut.
std::string ShortenPlace(std::string_view place, std::size_t width);

}  // namespace quillet::gedcom
