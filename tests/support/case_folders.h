#pragma once

#include <filesystem>
#include <map>
#include <string>

// What the folder cases (batch runs, key scripts) share: the files of a folder, and the version
// mark their expected files hold instead of the version ("v@VERSION@"), so that a new version
// changes no case.
namespace quillet::testing {

// Every file below folder, by its path relative to it; nothing for a folder that is not there.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder);
// The files as expected: "v@VERSION@" made this build's "v" and version.
std::map<std::string, std::string> ExpectedFilesBelow(const std::filesystem::path& folder);

std::string WithVersion(std::string text);      // "v@VERSION@" to "v2.00"
std::string WithVersionMark(std::string text);  // and back

}  // namespace quillet::testing
