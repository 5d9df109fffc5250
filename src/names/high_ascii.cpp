/*
 * Maps code page 437 bytes to plain characters through a 128-entry table built at compile time,
 * one byte for one, so a text keeps its length and positions.
 */
#include "names/high_ascii.h"

#include <array>

namespace quillet::names {
namespace {

// Replacement for codes 0x80 to 0xFF; everything not listed here is "*".
constexpr std::array<char, 128> kPlainLetters = [] {
  std::array<char, 128> table{};
  table.fill('*');
  // 0x82 fills entry 2; a code below 0x80 would fall outside the table and fail to compile.
  auto set = [&table](std::initializer_list<unsigned> codes, char plain) {
    for (unsigned code : codes) table[code - 0x80] = plain;
  };
  set({0x80}, 'C');
  set({0x81, 0x96, 0x97, 0xA3}, 'u');
  set({0x82, 0x88, 0x89, 0x8A}, 'e');
  set({0x83, 0x84, 0x85, 0x86, 0xA0}, 'a');
  set({0x87}, 'c');
  set({0x8B, 0x8C, 0x8D, 0xA1}, 'i');
  set({0x8E, 0x8F}, 'A');
  set({0x90}, 'E');
  set({0x93, 0x94, 0x95, 0xA2}, 'o');
  set({0x98}, 'y');
  set({0x99}, 'O');
  set({0x9A}, 'U');
  set({0xA4}, 'n');
  set({0xA5}, 'N');
  return table;
}();

}  // namespace

char ReplaceHighAscii(char c) {
  // Where char is signed, 0x82 is negative and would pass the test below as a plain character.
  const auto code = static_cast<unsigned char>(c);
  return code < 0x80 ? c : kPlainLetters[code - 0x80];
}

std::string ReplaceHighAscii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ReplaceHighAscii(c);
  return result;
}

}  // namespace quillet::names
