/*
 * Puts the bytes a save would write into a rescue file, unless the tafel's own file holds them
 * already, and words the result for the user. The outcome passes from the first step to the
 * report, which picks its text by testing the flags in a fixed order.
 */
#include "tafel/unsaved_tafel.h"

#include "platform/files.h"
#include "tafel/sort_save.h"

namespace quillet::tafel {

UnsavedTafelOutcome KeepUnsavedTafel(TafelDocument& document, const platform::LocalTime& today) {
  UnsavedTafelOutcome outcome;
  // This renews and sorts the caller's document too, so it is no longer as the user left it.
  const std::string bytes = RenewedFileBytes(document, today);
  std::string onDisk;
  outcome.fileExists = platform::FileExists(document.fileName);
  // A file that cannot be read counts as different, so the tafel is rescued.
  if (platform::ReadWholeFile(document.fileName, onDisk) == 0 && onDisk == bytes) {
    outcome.alreadySaved = true;
    return outcome;
  }
  outcome.rescue = platform::WriteRescueFile(document.fileName, bytes);
  return outcome;
}

std::string UnsavedTafelReport(const TafelDocument& document, const UnsavedTafelOutcome& outcome,
                               const HeldPart& held) {
  const std::string& name = document.fileName;
  // Tested first, as rescue was never filled in here.
  if (outcome.alreadySaved) return name + " holds the tafel as it was last saved: nothing is lost.\n";
  if (outcome.rescue.ok() && !outcome.fileExists) {
    return "The unsaved tafel " + name + " is kept in " + outcome.rescue.path + "\n" + name +
           " is not on the disk (never saved, or removed); rename the new file to " + name + " to go on from there.\n";
  }
  if (outcome.rescue.ok() && held.Partial()) {
    std::string why = "another program changed " + name + " since it was loaded or saved";
    std::string lost = "that program's changes";
    // With neither of these set, only changedElsewhere can have made the part partial, and the
    // wording above stands. More than one tafel outranks a count of lines left out.
    if (held.moreThanOneTafel || held.surnamesLeftOut > 0) {
      why = held.moreThanOneTafel ? name + " holds more than one tafel"
                                  : std::to_string(held.surnamesLeftOut) + " surname lines of " + name +
                                        " did not fit in the editor";
      lost = "the rest";
    }
    return "The unsaved changes to " + name + " are kept in " + outcome.rescue.path + "\n" +
           "That file holds only what the editor had: " + why + ", and renaming the new file over " + name +
           " would lose " + lost + ".\n" + name + " itself was not touched.\n";
  }
  if (outcome.rescue.ok()) {
    return "The unsaved changes to " + name + " are kept in " + outcome.rescue.path + "\n" + name +
           " itself was not touched; rename the new file to " + name + " to go on from there.\n";
  }
  return "The unsaved changes to " + name + " could not be kept anywhere: " +
         platform::ErrorText(outcome.rescue.errorCode) + ".\n";
}

std::string UnchangedTafelReport(const TafelDocument& document) {
  return "Nothing was changed in " + document.fileName + " since it was loaded or saved: nothing is lost.\n";
}

}  // namespace quillet::tafel
