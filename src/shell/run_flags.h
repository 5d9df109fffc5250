#pragma once

// The run flags and the other state that lives for the whole run: set at start-up and by the
// command line, read by the batch driver and the interactive program.

#include <string>
#include <vector>

#include "match/editlist.h"
#include "names/soundex.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"

namespace quillet::shell {

struct RunFlags {
  bool batchMode = false;       // "/BATCH", "/MATCH" or a wildcard that matched
  bool matchMode = false;       // "/MATCH": a matching report for each batch tafel
  bool saveAfterBatch = true;   // cleared by "/NOSAVE"
  bool writeCsv = false;        // "/CSV": a matching report also writes its matches to a CSV
  bool forceMono = false;       // "/MONO"
  bool tafelGiven = false;      // the command line named an existing tafel (or a wildcard matched)
  std::string tafelFileName;    // the tafel to open, as typed (with the wildcard's folder part)
  std::string wildcardPattern;  // the command line's wildcard; empty for a single tafel
  std::string wildcardDirectory;  // the folder part of the wildcard, "" when it has none
  // The names the wildcard matched, listed once when the command line was read: saving
  // replaces files in that folder, so a search continued across the run could meet a tafel
  // twice or take up a temporary file.
  std::vector<std::string> wildcardGroup;
  std::string reportDirectory;  // "/REPORTDIR=": where the reports of a wildcard group go
  // "/GEDCOM=FILE": the tafel (tafelFileName, which need not exist yet) is made from the
  // family-tree file FILE; "/LIVING" takes living people in too.
  std::string gedcomFileName;
  bool gedcomRun = false;  // "/GEDCOM=" was given, with or without a file name after it
  bool includeLiving = false;
  // Slots of every line table. The free memory of a POSIX system tells nothing about room for
  // tafel lines, so every table gets the full 3521 slots.
  int lineCapacity = tafel::kMaxLineCapacity;
};

// Everything a run carries from start-up to its end.
struct RunState {
  RunState() { coding.convertAccents = &options.convertAccents; }
  RunState(const RunState&) = delete;  // the coder reads this state's own settings
  RunState& operator=(const RunState&) = delete;

  RunFlags flags;
  tafel::SetupOptions options;  // QUILLET.CFG, read at start-up
  names::NameCoding coding;     // the case table; the accent setting it reads from options
  match::Editlist editlist;     // EDITLIST.TXT, read at start-up; a batch run never writes it
};

}  // namespace quillet::shell
