#pragma once

// The batch run: each tafel of the command line (one, or every file of a wildcard group in
// the order the folder listed them) is imported and repaired, matched when "/MATCH" was given,
// and saved back unless "/NOSAVE". Progress goes to the console as plain lines. Neither
// QUILLET.CFG nor EDITLIST.TXT is written.

#include "platform/files.h"
#include "platform/progress.h"
#include "shell/run_flags.h"
#include "tafel/document.h"

namespace quillet::shell {

// What became of one batch tafel.
enum class BatchFileOutcome {
  kDone,        // imported, and saved when saving was asked for
  kNotSaved,    // the save failed: the file is as it was
  kTooLarge,    // more surname lines than a table holds: not saved back cut short
  kCollection,  // more than one tafel in the file: not saved back as one
  kNoTafel,     // neither a .TT name nor a name line: not rewritten as a tafel
};

// Runs every tafel of the run and returns the exit status: 0, or 1 when any tafel was not
// saved or was refused for its size, for holding more than one tafel or for holding none (the
// others are still processed). A tafel that cannot be opened or read throws
// platform::FatalFileError.
int RunBatch(RunState& state, platform::ProgressSink& console);

// The batch matching of one loaded tafel (/MATCH, with /CSV): its report, and a line for each
// file to match with that was passed over for not being a plain file. wildcardPattern is the
// group the tafel came from, empty for a single tafel (a group's reports are named after them).
void MatchInBatch(RunState& state, platform::ProgressSink& console, const tafel::TafelDocument& document,
                  const std::string& wildcardPattern);

// One tafel: state.flags.tafelFileName, imported into document (whatever it held before). Its
// save joins saves, to be committed by the caller.
BatchFileOutcome RunBatchFile(RunState& state, platform::ProgressSink& console, platform::SaveGroup& saves,
                              tafel::TafelDocument& document);

// The console line for a failed save or a tafel too large to save.
std::string SaveFailedLine(const std::string& fileName, int errorCode, const std::string& keptIn = {});
std::string TooLargeLine(const std::string& fileName, int surnameLines, int capacity, bool saving);
std::string CollectionNotSavedLine(const std::string& fileName);
std::string NoTafelNotSavedLine(const std::string& fileName);

// The three lines of a batch run without a tafel, which then ends with status 1.
void WriteMissingTafelMessage(platform::ProgressSink& console);

}  // namespace quillet::shell
