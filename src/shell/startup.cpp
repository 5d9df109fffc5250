#include "shell/startup.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "match/editlist.h"
#include "names/case_table.h"
#include "platform/files.h"
#include "platform/progress.h"
#include "shell/batch.h"
#include "shell/command_line.h"
#include "shell/data_files.h"
#include "shell/interactive.h"
#include "shell/run_flags.h"
#include "quillet_version.h"
#include "tafel/setup_options.h"

namespace quillet::shell {

namespace {

int Run(const std::vector<std::string>& parameters) {
  RunState state;
  // The working folder's ALPHABET.DAT, else the one installed with the program.
  state.coding.caseTable = names::LoadCaseTable(FindDataFile(names::kCaseTableFileName));

  switch (ParseCommandLine(parameters, state.flags, state.coding.caseTable)) {
    case CommandLineRequest::kShowHelp:
      ShowCommandLineHelp(state.flags.forceMono);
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
    return 0;
  }

  state.options = tafel::ReadConfiguration();
  state.coding.convertAccents = state.options.convertAccents;
  state.editlist = match::LoadEditlist();

  if (state.flags.batchMode) return RunBatch(state, console);
  return RunInteractive(state);  // the interactive road
}

}  // namespace

int RunQuillet(int argc, const char* const* argv) {
  std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  try {
    return Run(parameters);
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
