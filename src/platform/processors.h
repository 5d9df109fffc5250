#pragma once

// The processors a run may use.

#include <optional>
#include <string_view>

namespace quillet::platform {

// How many processors this process may run on (its CPU affinity mask, which taskset and
// container limits narrow), at least 1.
int AllowedProcessors();

// Moves the calling thread to the index-th of the processors this process may run on (counted
// round), and leaves it free to move again: threads started together then begin on processors
// of their own.
void StartOnProcessor(int index);

// The environment variable that sets the number of threads a matching run compares on (and a
// GEDCOM file is read on).
inline constexpr const char* kThreadsSettingName = "QUILLET_THREADS";
// QUILLET_THREADS read as a number from 1 to 64: nothing when it is unset, empty or anything
// else (the run then chooses for itself).
std::optional<int> ThreadsSetting();
// The same of a given text.
std::optional<int> ParseThreadsSetting(std::string_view text);

}  // namespace quillet::platform
