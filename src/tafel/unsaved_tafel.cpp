/*
 * Rescues a tafel that must be left at once by building the bytes a save would write and comparing
 * them with the file. A rescue file is written only when they differ or the file cannot be read,
 * and the report words the result.
 */
#include "tafel/unsaved_tafel.h"

#include "platform/files.h"
#include "tafel/sort_save.h"

namespace quillet::tafel {

UnsavedTafelOutcome KeepUnsavedTafel(TafelDocument& document, const platform::LocalTime& today) {
  UnsavedTafelOutcome outcome;
  // This changes document itself: its lines are renewed and sorted, as in a real save.
  const std::string bytes = RenewedFileBytes(document, today);
  std::string onDisk;
  if (platform::ReadWholeFile(document.fileName, onDisk) == 0 && onDisk == bytes) {
    outcome.alreadySaved = true;
    return outcome;
  }
  outcome.rescue = platform::WriteRescueFile(document.fileName, bytes);
  return outcome;
}

std::string UnsavedTafelReport(const TafelDocument& document, const UnsavedTafelOutcome& outcome) {
  const std::string& name = document.fileName;
  if (outcome.alreadySaved) return name + " holds the tafel as it was last saved: nothing is lost.\n";
  if (outcome.rescue.ok()) {
    return "The unsaved changes to " + name + " are kept in " + outcome.rescue.path + "\n" + name +
           " itself was not touched; rename the new file to " + name + " to go on from there.\n";
  }
  return "The unsaved changes to " + name + " could not be kept anywhere: " +
         platform::ErrorText(outcome.rescue.errorCode) + ".\n";
}

}  // namespace quillet::tafel
