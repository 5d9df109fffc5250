/*
 * Sizes the line tables, either from free memory or at the fixed maximum.
 */
#include "shell/run_flags.h"

#include <algorithm>

namespace quillet::shell {

int LineCapacityForFreeMemory(long long freeBytes) {
  // 150084 free bytes leave 101000, which gives 1000 slots.
  long long slots = (freeBytes - 35000 - 14084) / 101;
  return static_cast<int>(std::clamp<long long>(slots, 0, tafel::kMaxLineCapacity));
}

int ComputeLineCapacity() { return tafel::kMaxLineCapacity; }

}  // namespace quillet::shell
