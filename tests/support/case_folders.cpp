/*
 * Loads the files of a folder into a map from relative path to bytes, and swaps the version text
 * for its mark, or back, by plain substring replacement. ExpectedFilesBelow takes the map from
 * FilesBelow and rewrites the contents only; a mark in a file name stays.
 */
#include "support/case_folders.h"

#include "support/program_mark.h"
#include "support/temp_dir.h"

namespace quillet::testing {
namespace {

constexpr const char* kVersionMark = "v@VERSION@";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the pattern is not
  // expanded again. The pattern must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), folder).string()] = ReadFileBytes(entry.path());
    }
  }
  return files;
}

std::map<std::string, std::string> ExpectedFilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files = FilesBelow(folder);
  for (auto& [name, bytes] : files) bytes = WithVersion(bytes);
  return files;
}

std::string WithVersion(std::string text) { return Replaced(std::move(text), kVersionMark, "v" + kVersionText); }
std::string WithVersionMark(std::string text) { return Replaced(std::move(text), "v" + kVersionText, kVersionMark); }

}  // namespace quillet::testing
