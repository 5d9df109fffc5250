#pragma once

// The processors a run may use.

#include <optional>
#include <string_view>

namespace quillet::platform {

// How many processors this process may run on (its CPU affinity mask, which taskset and
// container limits narrow), at least 1.
int AllowedProcessors();

// Keeps the calling thread to the index-th of the processors it may run on (nothing for an
// index beyond them, or with one processor): threads that each keep to a processor of their
// own never queue on one while another is idle, which the scheduler may otherwise let last for
// tens of milliseconds.
void KeepToProcessor(int index);

// The environment variable that sets the number of threads a matching run compares on (and a
// GEDCOM file is read on).
inline constexpr const char* kThreadsSettingName = "QUILLET_THREADS";
// QUILLET_THREADS read as a number from 1 to 64: nothing when it is unset, empty or anything
// else (the run then chooses for itself).
std::optional<int> ThreadsSetting();
// The same of a given text.
std::optional<int> ParseThreadsSetting(std::string_view text);

}  // namespace quillet::platform
