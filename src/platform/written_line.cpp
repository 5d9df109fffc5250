/*
 * Looks for the bytes that would end a written line early, and reports such a line on standard
 * error, with its control bytes escaped, before aborting the program.
 */
#include "platform/written_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace quillet::platform {

bool HoldsLineBreak(std::string_view text) {
  for (char c : {'\r', '\n', '\x1a'}) {
    if (std::memchr(text.data(), c, text.size()) != nullptr) return true;
  }
  return false;
}

void LineBreakInWrittenLine(std::string_view line, const char* what) {
  std::fflush(stdout);
  std::fprintf(stderr, "\nQuillet: a line about to be written to the %s holds a CR, LF or Ctrl-Z: \"%s\"\n", what,
               EscapeControlBytes(line).c_str());
  std::abort();
}

}  // namespace quillet::platform
