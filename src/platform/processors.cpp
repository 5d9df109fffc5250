#include "platform/processors.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

namespace quillet::platform {

int AllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned all = std::thread::hardware_concurrency();
  return all > 0 ? static_cast<int>(all) : 1;
}

std::optional<int> ParseThreadsSetting(std::string_view text) {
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
