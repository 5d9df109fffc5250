/*
 * Returns a fixed literal that must change together with kVersion.
 */
#include "shell/version.h"

namespace quillet::shell {

const char* VersionLine() { return "Quillet 2.00"; }

}  // namespace quillet::shell
