/*
 * Pairs the second and third lines of a text file by position, and turns a failed open or a fatal
 * read error into a table whose loaded stays false.
 */
#include "names/case_table.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"

namespace quillet::names {

CaseTable CaseTableFromLines(std::span<const std::string> lines) {
  CaseTable table;
  if (lines.size() < 3) return table;
  CountedString<30> lower = lines[1];
  CountedString<30> upper = lines[2];
  // With 5 small letters and 4 capitals, pairs is 4 and the fifth small letter is dropped, so an
  // index below count is valid in both strings.
  const std::size_t pairs = std::min(lower.size(), upper.size());
  if (pairs == 0) return table;
  table.lower = lower.str().substr(0, pairs);
  table.upper = upper.str().substr(0, pairs);
  table.count = static_cast<int>(pairs);
  table.loaded = true;
  return table;
}

CaseTable LoadCaseTable(std::string_view fileName, bool* readAsUtf8) {
  constexpr std::size_t kLinesRead = 3;
  constexpr std::size_t kCharactersKept = 30;
  platform::TextFileReader reader;
  if (reader.Open(fileName) != 0) return {};
  std::vector<std::string> lines;
  try {
    const bool utf8 = reader.DetectUtf8();
    // Written only after the file has opened and detection has returned; on an earlier failure the
    // caller's variable keeps its old value.
    if (readAsUtf8 != nullptr) *readAsUtf8 = utf8;
    std::string line;
    while (lines.size() < kLinesRead && reader.ReadLine(line, kCharactersKept)) lines.push_back(line);
  } catch (const platform::FatalFileError&) {
    // A case table that cannot be read is no reason to stop: the program runs on without it.
    return {};
  }
  return CaseTableFromLines(lines);
}

}  // namespace quillet::names
