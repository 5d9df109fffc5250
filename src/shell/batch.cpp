#include "shell/batch.h"

#include "match/matching_report.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tafel/import.h"
#include "tafel/sort_save.h"
#include "tafel/tafel_progress.h"

namespace quillet::shell {

std::string SaveFailedLine(const std::string& fileName, int errorCode) {
  return "Could not save " + fileName + ": " + platform::ErrorText(errorCode) + ".  The file is left unchanged.";
}

std::string TooLargeLine(const std::string& fileName, int surnameLines, int capacity, bool saving) {
  std::string line = fileName + " holds " + std::to_string(surnameLines) + " surname lines, more than the " +
                     std::to_string(capacity) + " a tafel can hold.";
  if (saving) line += "  Not saved: the file is left unchanged.";
  return line;
}

void WriteMissingTafelMessage(platform::ProgressSink& console) {
  console.Line("");
  console.Line("You must specify a Tiny Tafel file to load!  Use QUILLET ? for help.");
  console.Line("");
}

BatchFileOutcome RunBatchFile(RunState& state, platform::ProgressSink& console) {
  const RunFlags& flags = state.flags;
  platform::TextFileReader file;
  file.OpenOrThrow(flags.tafelFileName);
  tafel::TafelDocument document(flags.lineCapacity);
  tafel::BatchTafelProgress progress(console);
  platform::LocalTime today = platform::CurrentLocalTime();
  tafel::ImportResult imported = tafel::ImportTafel(document, file, state.options, state.coding, today, progress);
  file.Close();

  if (flags.matchMode) {
    match::PrepareBatchMatching(state.options, state.editlist, flags.wildcardPattern, flags.reportDirectory,
                                flags.tafelFileName);
    match::BatchMatchingProgress matching(console);
    match::RunMatchingReport(document, state.options, state.coding, state.editlist, matching);
  }

  const int capacity = document.lines.Capacity() - tafel::kFirstSurnameSlot;
  if (imported.surnamesLeftOut > 0) {
    console.Line(TooLargeLine(flags.tafelFileName, imported.surnamesImported + imported.surnamesLeftOut, capacity,
                              flags.saveAfterBatch));
    return flags.saveAfterBatch ? BatchFileOutcome::kTooLarge : BatchFileOutcome::kDone;
  }
  if (!flags.saveAfterBatch) return BatchFileOutcome::kDone;
  platform::SaveOutcome saved = tafel::SaveTafel(document, today, progress);
  if (!saved.ok()) {
    console.Line(SaveFailedLine(flags.tafelFileName, saved.errorCode));
    return BatchFileOutcome::kNotSaved;
  }
  return BatchFileOutcome::kDone;
}

int RunBatch(RunState& state, platform::ProgressSink& console) {
  RunFlags& flags = state.flags;
  bool anyFailed = false;
  if (flags.wildcardPattern.empty()) {
    anyFailed = RunBatchFile(state, console) != BatchFileOutcome::kDone;
  } else {
    for (const std::string& name : flags.wildcardGroup) {
      flags.tafelFileName = flags.wildcardDirectory + name;
      anyFailed |= RunBatchFile(state, console) != BatchFileOutcome::kDone;
      console.Line("");
    }
  }
  return anyFailed ? 1 : 0;
}

}  // namespace quillet::shell
