#pragma once

namespace quillet::shell {

// The program's name and version as the title bars, --version and the exit screen show them.
inline constexpr const char* kProgramName = "Quillet";
inline constexpr const char* kVersion = "2.00";

const char* VersionLine();  // "Quillet 2.00"

}  // namespace quillet::shell
