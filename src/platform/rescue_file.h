#pragma once

// Rescue files: what the program held unsaved when it had to end at once (the terminal hung
// up, the system asked it to stop), written to a new file beside the file it belongs to.

#include <string>
#include <string_view>

namespace quillet::platform {

// A rescue file is named after its file with ".unsaved" added: SMITH.TT.unsaved, and when that
// name is taken SMITH.TT.unsaved.2, .3 and on. Wildcard searches pass over such names (see
// DirectorySearch), so no group of tafels or collections ever takes one up ("*.*" matches every
// other name); opened by its own name it reads like any file.
inline constexpr std::string_view kRescueSuffix = ".unsaved";
bool IsRescueFileName(std::string_view name);

struct RescueOutcome {
  std::string path;   // the file written; empty when none could be
  int errorCode = 0;  // 0, or the errno of the last attempt
  bool ok() const { return errorCode == 0; }
};

// Writes bytes to a new rescue file beside the file that dosName names, never over a file that
// exists, and flushes it to disk; when that folder takes no new file (read-only, full, gone),
// into the home folder (HOME) instead. The file is readable by its user only: it holds what
// the user was working on, and the user decides what becomes of it.
RescueOutcome WriteRescueFile(std::string_view dosName, std::string_view bytes);

// Gives a complete file that waits beside target (a save's temporary file) the next free rescue
// name of target, never over a file that exists: the path it now has, or empty (and the file
// left where it was) when no name could be given.
std::string KeepAsRescueFile(const std::string& waiting, const std::string& target);

}  // namespace quillet::platform
