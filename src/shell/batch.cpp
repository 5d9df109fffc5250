#include "shell/batch.h"

#include "match/matching_report.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/pending_files.h"
#include "tafel/import.h"
#include "tafel/sort_save.h"
#include "tafel/tafel_progress.h"

namespace quillet::shell {

std::string SaveFailedLine(const std::string& fileName, int errorCode, const std::string& keptIn) {
  if (!keptIn.empty()) {
    return "Could not save " + fileName + ": " + platform::ErrorText(errorCode) +
           ".  The file may be damaged; the whole new tafel is kept in " + keptIn + ".";
  }
  return "Could not save " + fileName + ": " + platform::ErrorText(errorCode) + ".  The file is left unchanged.";
}

namespace {
constexpr const char* kNotSaved = "  Not saved: the file is left unchanged.";
}  // namespace

std::string TooLargeLine(const std::string& fileName, int surnameLines, int capacity, bool saving) {
  std::string line = fileName + " holds " + std::to_string(surnameLines) + " surname lines, more than the " +
                     std::to_string(capacity) + " a tafel can hold.";
  if (saving) line += kNotSaved;
  return line;
}

std::string CollectionNotSavedLine(const std::string& fileName) {
  return fileName + " holds more than one tafel." + kNotSaved;
}

std::string NoTafelNotSavedLine(const std::string& fileName) {
  return fileName + " holds no tiny tafel." + kNotSaved;
}

void WriteMissingTafelMessage(platform::ProgressSink& console) {
  console.Line("");
  console.Line("You must specify a Tiny Tafel file to load!  Use QUILLET ? for help.");
  console.Line("");
}

namespace {

// How many saves of a batch run share one flush to disk (see platform::SaveGroup).
constexpr std::size_t kSavesPerFlush = 64;

// Reports each save that failed; true when any did.
bool ReportFailedSaves(const std::vector<platform::SaveGroup::Failure>& failures, platform::ProgressSink& console) {
  for (const platform::SaveGroup::Failure& failure : failures) {
    console.Line(SaveFailedLine(failure.fileName, failure.errorCode, failure.keptIn));
  }
  return !failures.empty();
}

}  // namespace

void MatchInBatch(RunState& state, platform::ProgressSink& console, const tafel::TafelDocument& document,
                  const std::string& wildcardPattern) {
  const RunFlags& flags = state.flags;
  match::PrepareBatchMatching(state.options, state.editlist, wildcardPattern, flags.reportDirectory,
                              flags.tafelFileName);
  match::BatchMatchingProgress matching(console);
  const match::MatchingOutcome matched = match::RunMatchingReport(document, state.options, state.coding,
                                                                  state.editlist, matching, {},
                                                                  match::DefaultMatchingThreads(), flags.writeCsv);
  for (const std::string& skipped : matched.notPlainFiles) console.Line(match::NotPlainFileLine(skipped));
}

BatchFileOutcome RunBatchFile(RunState& state, platform::ProgressSink& console, platform::SaveGroup& saves,
                              tafel::TafelDocument& document) {
  const RunFlags& flags = state.flags;
  platform::TextFileReader file;
  file.OpenOrThrow(flags.tafelFileName);
  tafel::BatchTafelProgress progress(console);
  platform::LocalTime today = platform::CurrentLocalTime();
  tafel::ImportResult imported = tafel::ImportTafel(document, file, state.options, state.coding, today, progress);
  file.Close();

  if (flags.matchMode) MatchInBatch(state, console, document, flags.wildcardPattern);

  const int capacity = document.lines.Capacity() - tafel::kFirstSurnameSlot;
  if (imported.surnamesLeftOut > 0) {
    console.Line(TooLargeLine(flags.tafelFileName, imported.surnamesImported + imported.surnamesLeftOut, capacity,
                              flags.saveAfterBatch));
    return flags.saveAfterBatch ? BatchFileOutcome::kTooLarge : BatchFileOutcome::kDone;
  }
  if (!flags.saveAfterBatch) return BatchFileOutcome::kDone;
  // Notes, a report or the program's own files: checked like a tafel, but never rewritten as one.
  if (tafel::HoldsNoTafel(flags.tafelFileName, imported)) {
    console.Line(NoTafelNotSavedLine(flags.tafelFileName));
    return BatchFileOutcome::kNoTafel;
  }
  // A collection is matched and checked like any tafel, but saved it would become one tafel.
  if (imported.holdsMoreThanOneTafel) {
    console.Line(CollectionNotSavedLine(flags.tafelFileName));
    return BatchFileOutcome::kCollection;
  }
  platform::SaveOutcome saved = tafel::SaveTafel(document, today, progress, saves);
  if (!saved.ok()) {
    console.Line(SaveFailedLine(flags.tafelFileName, saved.errorCode, saved.keptIn));
    return BatchFileOutcome::kNotSaved;
  }
  return BatchFileOutcome::kDone;
}

int RunBatch(RunState& state, platform::ProgressSink& console) {
  // Ctrl-C, a kill or a closed terminal removes the saves not yet finished; a file too large
  // is a failed save.
  platform::ScopedSaveSignals signals;
  RunFlags& flags = state.flags;
  // Saves wait to share a flush, and each full group is committed on a helper thread while
  // the next tafels are read, repaired and written; a commit's failures are reported after the
  // tafel during which it ended (so after the "Saving" line of a later tafel), and all of them
  // before the run ends. A tafel that a waiting or committing save replaces (the same file
  // under another name) is read only after that commit. A matching run reads the other tafels
  // of the folder, so there each save is committed before the next tafel is matched.
  platform::SaveGroup saves(flags.matchMode ? 1 : kSavesPerFlush);
  tafel::TafelDocument document(flags.lineCapacity);  // one table for every tafel: its lines keep their room
  bool anyFailed = false;
  auto runOne = [&] {
    if (saves.Replaces(flags.tafelFileName)) anyFailed |= ReportFailedSaves(saves.Commit(), console);
    anyFailed |= RunBatchFile(state, console, saves, document) != BatchFileOutcome::kDone;
    if (!saves.Full()) {
      anyFailed |= ReportFailedSaves(saves.FinishedCommit(), console);
    } else if (flags.matchMode) {
      anyFailed |= ReportFailedSaves(saves.Commit(), console);
    } else {
      anyFailed |= ReportFailedSaves(saves.CommitInBackground(), console);
    }
  };
  try {
    if (flags.wildcardPattern.empty()) {
      runOne();
    } else {
      for (const std::string& name : flags.wildcardGroup) {
        flags.tafelFileName = flags.wildcardDirectory + name;
        runOne();
        console.Line("");
        console.Flush();
      }
    }
  } catch (...) {
    ReportFailedSaves(saves.Commit(), console);  // the tafels done before a fatal error are still saved
    throw;
  }
  anyFailed |= ReportFailedSaves(saves.Commit(), console);
  return anyFailed ? 1 : 0;
}

}  // namespace quillet::shell
