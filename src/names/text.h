#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "names/case_table.h"

// Operations on texts of CP437 bytes that the whole program shares. Every operation takes its
// text by value and returns a new one. Positions are counted from 1, and 0 means "none", as in
// the tafel columns the callers work with. Results are as long as they need to be; the counted
// fields they are assigned to cut them (the program's texts hold at most 255 characters).
namespace quillet::names {

// Case. a-z and A-Z always convert; a character above "z" is looked up in the case table
// (when loaded): it is compared with each pair in turn and replaced whenever it equals the
// pair's letter, the comparison going on with the replaced character.
char UpperCaseChar(char c, const CaseTable& table);
char LowerCaseChar(char c, const CaseTable& table);
std::string UpperCase(std::string_view text, const CaseTable& table);
std::string LowerCase(std::string_view text, const CaseTable& table);
// Lower case, then the first a-z at the start and after each blank becomes a capital;
// punctuation in between does not start a word: "o'brien-smith jr" gives "O'brien-smith Jr".
std::string ProperCase(std::string_view text, const CaseTable& table);
// Position of the first A-Z, 0 when there is none; FirstCapital gives that character or '\0'.
int FirstCapitalPos(std::string_view text);
char FirstCapital(std::string_view text);

// Fields. PadRight and PadLeft give exactly `width` characters when the text fits (fill after
// or before it) and the first `width` characters when it does not.
std::string PadRight(std::string_view text, int width, char fill);
std::string PadLeft(std::string_view text, int width, char fill);
// The first (last) n characters, or the whole text when it is shorter.
std::string LeftPart(std::string_view text, int n);
std::string RightPart(std::string_view text, int n);
// The text for a place of `width` characters: the text itself when it fits, else character 17
// (a triangle pointing left, the mark that something was left out) followed by its last
// width - 1 characters, so that the end of a long path or file name shows. Empty below width 1.
std::string ShortenFromLeft(std::string_view text, int width);
// Mode 'L' strips c from the start, 'R' from the end, 'B' both, 'A' removes every c (either
// case); any other mode returns the text. StripChar('B', ' ', text) is the program's trim.
std::string StripChar(char mode, char c, std::string_view text);
// Position of the last c, 0 when absent.
int LastPos(char c, std::string_view text);

// Words: maximal runs of characters other than the blank (only the blank separates).
int WordCount(std::string_view text);
// Scanning from position `start`, where the n-th word begins; a start inside a word makes the
// rest of that word the first. 0 when there are fewer than n words from there, n is 0 or the
// start lies beyond the end.
int WordStart(int start, int n, std::string_view text);
int WordPos(int n, std::string_view text);
// Words first to first + count - 1 with the blanks between them. When a word follows the range
// the blanks before it are left out; when none does, the text runs to its end, trailing blanks
// included. Empty when there is no word number `first`. Words(text, k, 1) is the k-th word.
std::string Words(std::string_view text, int first, int count);

// Numbers. StrToLong reads optional leading blanks, an optional sign and decimal digits or "$"
// and hexadecimal digits, and nothing else; anything malformed or out of range gives 0.
// StrToInt keeps the low 16 bits of that value (70000 gives 4464).
std::string IntToStr(std::int32_t value);
std::int32_t StrToLong(std::string_view text);
// Inline, so that four decimal digits (a year, which a matching run reads for every line it
// compares) are read without a call.
inline std::int16_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  std::uint32_t digits = 0xFFFFFFFFu;
  if (std::endian::native == std::endian::little && text.size() == 4) {
    // The four characters less "0" each, in one word: a character below "0" turns its byte's
    // top bit on, one above "9" the top bit of its byte plus 0x76 (the lowest such byte gets
    // no borrow or carry from below, so any wrong character shows).
    std::memcpy(&digits, text.data(), 4);
    digits -= 0x30303030u;
    if (((digits | (digits + 0x76767676u)) & 0x80808080u) != 0) digits = 0xFFFFFFFFu;
  }
  if (digits != 0xFFFFFFFFu) {
    // Bytes d0 d1 d2 d3 from the lowest: pairs d0 * 10 + d1 and d2 * 10 + d3, then the year.
    const std::uint32_t pairs = (digits * 10 + (digits >> 8)) & 0x00FF00FFu;
    value = static_cast<std::int32_t>((pairs & 0xFFFFu) * 100 + (pairs >> 16));
  } else {
    value = StrToLong(text);
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace quillet::names
