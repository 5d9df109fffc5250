#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::platform {

// The Unicode character shown for each CP437 code, including the classic glyphs for the
// control codes 1-31 and 127 (a smiling face for 1, a house for 127); code 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);

// The CP437 code typed as a Unicode character: ASCII 32-126 as itself, the characters of codes
// 128-255 as their code; -1 for anything else (control glyphs are display-only).
int UnicodeToCp437(char32_t character);

// CP437 text converted for a UTF-8 terminal or test message, and back. Characters with no
// CP437 code are dropped on the way back.
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace quillet::platform
