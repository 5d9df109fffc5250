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
  bool fileExists = true;          // the tafel's file existed (a new tafel never saved has none)
};

// What the editor held of its file, for the message: the file held more than one tafel (a
// collection), or surname lines that did not fit in. A rescue file then holds only part of it.
struct HeldPart {
  bool moreThanOneTafel = false;
  int surnamesLeftOut = 0;
  bool changedElsewhere = false;  // another program wrote the file since it was loaded or saved
  bool Partial() const { return moreThanOneTafel || surnamesLeftOut > 0 || changedElsewhere; }
};

// Writes the tafel in its saved form (W and Z lines renewed, sorted) to a rescue file beside
// its file (platform::WriteRescueFile), never over the file itself, unless the file already
// holds exactly those bytes.
UnsavedTafelOutcome KeepUnsavedTafel(TafelDocument& document, const platform::LocalTime& today);

// The lines that tell the user what became of it, for standard error. When the editor held only
// part of the file, they say so, and that renaming the rescue file over the file would lose the rest.
std::string UnsavedTafelReport(const TafelDocument& document, const UnsavedTafelOutcome& outcome,
                               const HeldPart& held = {});

// The line for a tafel that nothing was done to since it was loaded or saved: nothing is kept,
// as nothing is lost.
std::string UnchangedTafelReport(const TafelDocument& document);

}  // namespace quillet::tafel
