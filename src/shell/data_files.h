#pragma once

// The documents that ship with the program are taken from the working folder when they are
// there, else from the installed data folder, so an installed Quillet works from any folder and
// a folder's own copy wins. The case table ALPHABET.DAT is not one of them: it changes what is
// saved, so it is read from the working folder only (the installed one is a sample to copy).

#include <string>
#include <string_view>

namespace quillet::shell {

// The installed data folder: share/quillet beside the installed program when it is there, the
// source tree's data folder for the program in its build folder, else the folder the build was
// configured to install into (QUILLET_DATA_DIR).
const char* InstalledDataFolder();

// The path to open for a shipped file: the name itself when the working folder holds it
// (letter case as DOS-style names allow), else its place in dataFolder; the name itself when
// neither has it, so the caller's "not found" names what was asked for.
std::string FindDataFile(std::string_view name, std::string_view dataFolder = InstalledDataFolder());

}  // namespace quillet::shell
