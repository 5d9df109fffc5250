#pragma once

#include <string>
#include <string_view>

namespace quillet::names {

// The plain letter for an accented letter of code page 437 (0x80 Ç becomes C, 0x82 é becomes
// e, 0xA5 Ñ becomes N, ...); every other character above 127 becomes "*". Characters up to 127
// come back unchanged. Import uses it to clean tafels, line comparison to clean other people's
// lines, and the soundex coder to code accented letters as their plain ones.
char ReplaceHighAscii(char c);

// The text with every character passed through ReplaceHighAscii.
std::string ReplaceHighAscii(std::string_view text);

}  // namespace quillet::names
