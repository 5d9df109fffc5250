#pragma once

// Keeping a tafel the program must leave at once (the terminal hung up, the system asked it to
// stop) without losing what the user did to it.

#include <string>

#include "platform/clock.h"
#include "platform/rescue_file.h"
#include "tafel/document.h"

namespace quillet::tafel {

struct UnsavedTafelOutcome {
  // The tafel's file already holds the tafel as a save would write it: nothing to keep.
  bool alreadySaved = false;
  platform::RescueOutcome rescue;  // otherwise: the rescue file written, or why none could be
};

// Writes the tafel in its saved form (W and Z lines renewed, sorted) to a rescue file beside
// its file (platform::WriteRescueFile), never over the file itself, unless the file already
// holds exactly those bytes.
UnsavedTafelOutcome KeepUnsavedTafel(TafelDocument& document, const platform::LocalTime& today);

// The lines that tell the user what became of it, for standard error.
std::string UnsavedTafelReport(const TafelDocument& document, const UnsavedTafelOutcome& outcome);

}  // namespace quillet::tafel
