#include "shell/startup.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "match/editlist.h"
#include "names/case_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/pending_files.h"
#include "platform/progress.h"
#include "shell/batch.h"
#include "shell/command_line.h"
#include "shell/gedcom_batch.h"
#include "shell/run_flags.h"
#include "quillet_version.h"
#include "tafel/setup_options.h"

namespace quillet::shell {

namespace {

// A QUILLET_NOW that is not a time would let the real clock in unseen: the run stops first.
bool ClockSettingRefused() {
  std::string setting;
  if (!platform::ClockSettingIsMalformed(setting)) return false;
  std::fprintf(stderr, "Quillet: QUILLET_NOW must be a time written YYYY-MM-DDTHH:MM, not \"%s\".\n",
               platform::EscapeControlBytes(setting).c_str());
  return true;
}

int Run(const std::vector<std::string>& parameters, const ScreenRoads& screens) {
  if (ClockSettingRefused()) return 2;
  // A file too large fails its write (EFBIG) instead of ending the program (SIGXFSZ).
  platform::IgnoreFileSizeAndPipeSignals();

  RunState state;
  // The case table changes what is saved, so it is the user's own setting, read from the
  // working folder only (an installed sample is not a setting).
  bool caseTableInUtf8 = false;
  state.coding.caseTable = names::LoadCaseTable(names::kCaseTableFileName, &caseTableInUtf8);

  switch (ParseCommandLine(parameters, state.flags)) {
    case CommandLineRequest::kShowHelp:
      screens.commandLineHelp(state.flags.forceMono);
      return 0;
    case CommandLineRequest::kShowVersion:
      std::puts(kVersionLine);
      return 0;
    case CommandLineRequest::kRun:
      break;
  }

  platform::ConsoleProgress console = platform::ConsoleProgress::ForStandardOutput();
  if (!state.flags.batchMode) state.flags.reportDirectory.clear();
  if (state.flags.batchMode && !state.flags.tafelGiven) {
    WriteMissingTafelMessage(console);
    return 1;  // nothing was done: a script must be able to tell
  }

  {
    // A missing QUILLET.CFG is created: a save like any other, which a signal must not leave
    // half done.
    platform::ScopedSaveSignals signals;
    state.options = tafel::ReadConfiguration();
  }
  bool editlistInUtf8 = false;
  state.editlist = match::LoadEditlist(match::kEditlistFileName, &editlistInUtf8);

  const bool gedcomRun = state.flags.gedcomRun;
  if (gedcomRun || state.flags.batchMode) {
    if (caseTableInUtf8) console.Line(platform::ReadAsUtf8Line(names::kCaseTableFileName));
    if (editlistInUtf8) console.Line(platform::ReadAsUtf8Line(match::kEditlistFileName));
  }
  if (gedcomRun) return RunGedcomBatch(state, console);
  if (state.flags.batchMode) return RunBatch(state, console);
  return screens.interactive(state);  // the interactive road
}

}  // namespace

int RunQuillet(int argc, const char* const* argv, const ScreenRoads& screens) {
  std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  try {
    return Run(parameters, screens);
  } catch (const platform::FatalFileError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s\n", error.Message().c_str());
    return error.errorCode;
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("\nQuillet: not enough memory.\n", stderr);
    return 1;
  }
}

}  // namespace quillet::shell
