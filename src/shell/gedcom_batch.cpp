/*
 * Makes one tafel out of a family-tree file without asking the user anything. The names are
 * checked first; then an existing tafel is imported into the document, the tree is read and put
 * into that same document, and the result is matched if asked for and saved. Saving is the last
 * step, so a refusal on the way there ends the run before SaveTafel is reached.
 */
#include "shell/gedcom_batch.h"

#include "gedcom/family_tree.h"
#include "gedcom/tafel_from_tree.h"
#include "match/matching_report.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/pending_files.h"
#include "shell/batch.h"
#include "tafel/import.h"
#include "tafel/sort_save.h"
#include "tafel/tafel_progress.h"

namespace quillet::shell {

// Refusals print their reason and return 1, but a tafel that exists and cannot be opened leaves
// through OpenOrThrow's exception, which is not caught here.
int RunGedcomBatch(RunState& state, platform::ProgressSink& console) {
  const RunFlags& flags = state.flags;
  const std::string& tafelName = flags.tafelFileName;
  const std::string& gedcomName = flags.gedcomFileName;
  if (gedcomName.empty()) {
    console.Line("No GEDCOM file was named: write it after the switch, as in /GEDCOM=FAMILY.GED.");
    return 1;
  }
  if (platform::HasWildcard(tafelName)) {
    console.Line("A GEDCOM file makes one tafel: " + platform::EscapeControlBytes(tafelName) +
                 " names a group of files.");
    return 1;
  }
  if (platform::IsSameFile(tafelName, gedcomName)) {
    console.Line("The tafel " + platform::EscapeControlBytes(tafelName) +
                 " would be written over the GEDCOM file itself: give the tafel another name.");
    return 1;
  }
  platform::ScopedSaveSignals signals;
  // Taken once and handed to the import, the tree reading and the save, so a run that passes
  // midnight still works with a single date.
  const platform::LocalTime today = platform::CurrentLocalTime();
  tafel::TafelDocument document(flags.lineCapacity);
  tafel::BatchTafelProgress progress(console);
  const bool exists = platform::FileExists(tafelName);
  bool collection = false;
  // The name alone can settle this, even when no such file exists; an import can only add to it.
  // It is acted on just before saving, so the figures are still shown.
  bool noTafel = tafel::IsProgramOwnFile(tafelName);
  if (exists) {
    platform::TextFileReader file;
    file.OpenOrThrow(tafelName);
    const tafel::ImportResult imported =
        tafel::ImportTafel(document, file, state.options, state.coding, today, progress);
    file.Close();
    collection = imported.holdsMoreThanOneTafel;
    noTafel |= tafel::HoldsNoTafel(tafelName, imported);
  } else {
    console.Line("Processing " + platform::EscapeControlBytes(tafelName));
  }
  document.fileName = tafelName;

  gedcom::BatchGedcomProgress reading(console);
  gedcom::TreeFileReading tree = gedcom::ReadFamilyTreeFile(gedcomName, flags.includeLiving, today, reading);
  if (!tree.ok) {
    console.Line(tree.message);
    return 1;
  }
  const gedcom::TreeFigures figures =
      gedcom::PutTreeIntoTafel(document, tree.tree, exists, state.options, state.coding, today);
  for (const std::string& line : gedcom::FigureLines(figures)) console.Line(line);
  progress.SortStarted();
  progress.SortDone();

  if (flags.matchMode) MatchInBatch(state, console, document, {});
  // With "/NOSAVE" the run ends here with 0, so noTafel and collection count as failures only when
  // a save was wanted. Matching has already been done by then.
  if (!flags.saveAfterBatch) return 0;
  // Notes, a report or the program's own files are never rewritten as a tafel.
  if (noTafel) {
    console.Line(NoTafelNotSavedLine(tafelName));
    return 1;
  }
  // A file of several tafels would become one: the others would be lost.
  if (collection) {
    console.Line(CollectionNotSavedLine(tafelName));
    return 1;
  }
  const platform::SaveOutcome saved = tafel::SaveTafel(document, today, progress);
  if (!saved.ok()) {
    console.Line(SaveFailedLine(tafelName, saved.errorCode, saved.keptIn));
    return 1;
  }
  return 0;
}

}  // namespace quillet::shell
