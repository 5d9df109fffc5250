#pragma once

// The user's printer codes (the printerString setting): decimal numbers separated by blanks,
// sent to the printer before each print job.

#include <string>
#include <string_view>

namespace quillet::print {

// One byte per blank-separated word: the low 8 bits of its number, 0 for a word that is not a
// number ("27 15" gives the two bytes 27 and 15).
std::string PrinterCodeBytes(std::string_view printerString);

}  // namespace quillet::print
