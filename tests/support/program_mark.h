#pragma once

#include <string>

#include "quillet_version.h"

namespace quillet::testing {

// The program's mark and version as the tests expect them in title bars, Z lines, reports and
// the console: from the build's one version, so a new version changes no test.
inline const std::string kMark = kProgramMark;  // "Quillet v" and the version
inline const std::string kVersionText = kVersion;

}  // namespace quillet::testing

using quillet::testing::kMark;
using quillet::testing::kVersionText;
