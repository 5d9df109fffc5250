/*
 * Reads the calling thread's affinity mask to count or choose processors, and parses the thread
 * setting; a failure ends in a fallback, no change or nothing.
 */
#include "platform/processors.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

namespace quillet::platform {

int AllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // A thread already pinned by KeepToProcessor counts 1 here, as 0 means the calling thread.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned all = std::thread::hardware_concurrency();
  return all > 0 ? static_cast<int>(all) : 1;
}

void KeepToProcessor(int index) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (index < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  const int count = CPU_COUNT(&allowed);
  if (count < 2 || index >= count) return;
  int wanted = index;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    // wanted falls only at allowed processors: with 2, 5 and 7 allowed and index 1, processor 2
    // lowers it to 0 and 5 is taken.
    if (!CPU_ISSET(cpu, &allowed) || wanted-- > 0) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return;
  }
}

std::optional<int> ParseThreadsSetting(std::string_view text) {
  // Two digits at most keep value below 100; "08" gives 8.
  if (text.empty() || text.size() > 2) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 64) return std::nullopt;
  return value;
}

std::optional<int> ThreadsSetting() {
  const char* value = std::getenv(kThreadsSettingName);
  return value == nullptr ? std::nullopt : ParseThreadsSetting(value);
}

}  // namespace quillet::platform
