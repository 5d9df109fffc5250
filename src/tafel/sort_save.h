#pragma once

// Sorting the surname lines by their first surname, and writing the tafel back to its file.

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "tafel/document.h"
#include "tafel/tafel_progress.h"

namespace quillet::tafel {

// The sort key of a surname line: the text from column 16; when it holds a "\", only the text
// before the first "," or "\", whichever comes first. At most 26 characters. The key is a view
// into line.
std::string_view SortKey(std::string_view line);

// Sorts slots 21 to lineCount - 1 by SortKey, comparing the bytes of the keys (so capitals
// come before small letters), when there are at least three surname lines. A quicksort with
// the middle line as pivot; lines with equal keys may change places, but
// lines already in order (equal keys included) are left as they are.
void SortSurnameLines(TafelDocument& document);

// The bytes of the tafel file: the header lines that carry text (first 40 characters), then
// the Z line, the surname lines and the W line (first 80 characters each), each ending in CR LF.
std::string TafelFileBytes(const TafelDocument& document);

// The W and Z lines renewed and the surname lines sorted, as saving does: the bytes a save
// writes.
std::string RenewedFileBytes(TafelDocument& document, const platform::LocalTime& today);

// Renews the W line and Z line, sorts, and writes the tafel to document.fileName without ever
// leaving a half-written file (the old file stays whole when anything fails).
platform::SaveOutcome SaveTafel(TafelDocument& document, const platform::LocalTime& today, TafelProgress& progress);

// The same for a run that saves many tafels: the new bytes join group, and the file is
// replaced when the group commits (a failure found before that is returned at once).
platform::SaveOutcome SaveTafel(TafelDocument& document, const platform::LocalTime& today, TafelProgress& progress,
                                platform::SaveGroup& group);

}  // namespace quillet::tafel
