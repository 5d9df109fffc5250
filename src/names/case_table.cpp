#include "names/case_table.h"

#include <algorithm>

namespace quillet::names {

CaseTable CaseTableFromLines(std::span<const std::string> lines) {
  CaseTable table;
  if (lines.size() < 3) return table;
  CountedString<30> lower = lines[1];
  CountedString<30> upper = lines[2];
  const std::size_t pairs = std::min(lower.size(), upper.size());
  if (pairs == 0) return table;
  table.lower = lower.str().substr(0, pairs);
  table.upper = upper.str().substr(0, pairs);
  table.count = static_cast<int>(pairs);
  table.loaded = true;
  return table;
}

}  // namespace quillet::names
