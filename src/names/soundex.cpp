#include "names/soundex.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "names/high_ascii.h"
#include "names/text.h"

namespace quillet::names {
namespace {

constexpr std::size_t kCodedLength = 22;
constexpr char kSeparator = '9';  // vowels, H, W, Y, blank, hyphen, underscore; never in a result

// The digit of each character after conversion to capitals: '0' for a character that is
// skipped, kSeparator for the vowels, H, W, Y, blank, hyphen and underscore.
constexpr std::array<char, 256> kDigits = [] {
  std::array<char, 256> digits{};
  digits.fill('0');
  const auto set = [&digits](const char* letters, char digit) {
    for (const char* c = letters; *c != '\0'; ++c) digits[static_cast<unsigned char>(*c)] = digit;
  };
  set("BFPV", '1');
  set("CGJKQSXZ", '2');
  set("DT", '3');
  set("L", '4');
  set("MN", '5');
  set("R", '6');
  set("AEHIOUWY -_", kSeparator);
  return digits;
}();

// For the characters up to "z", which the case table and the accent conversion leave alone:
// the capital letter each stands for ('\0' for none) and its digit.
struct PlainCharacter {
  char letter;
  char digit;
};
constexpr std::array<PlainCharacter, 'z' + 1> kPlainCharacters = [] {
  std::array<PlainCharacter, 'z' + 1> table{};
  for (int i = 0; i <= 'z'; ++i) {
    const char upper = i >= 'a' && i <= 'z' ? static_cast<char>(i - 'a' + 'A') : static_cast<char>(i);
    table[static_cast<std::size_t>(i)] = {upper >= 'A' && upper <= 'Z' ? upper : '\0',
                                          kDigits[static_cast<unsigned char>(upper)]};
  }
  return table;
}();

// A character as the coder sees it: in capitals, and, when accents are converted, an accented
// letter as its plain capital (any other character above 127 then becomes "*", which is skipped).
char CodingChar(char c, const NameCoding& coding) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (static_cast<unsigned char>(c) <= 'z') return c;
  c = UpperCaseChar(c, coding.caseTable);
  if (!coding.ConvertsAccents() || static_cast<unsigned char>(c) < 0x80) return c;
  const char plain = ReplaceHighAscii(c);
  return plain >= 'a' && plain <= 'z' ? static_cast<char>(plain - 'a' + 'A') : plain;
}

// A character's capital letter ('\0' for none) and its digit.
PlainCharacter CodedChar(char c, const NameCoding& coding) {
  if (static_cast<unsigned char>(c) <= 'z') return kPlainCharacters[static_cast<unsigned char>(c)];
  c = CodingChar(c, coding);
  return {c >= 'A' && c <= 'Z' ? c : '\0', kDigits[static_cast<unsigned char>(c)]};
}

// The code in code[0..3]; false when the name holds no letter A-Z. With stopAtComma the name
// ends at its first comma (the first spelling of a surname field).
//
// The digits of the name's characters form a digit string. The first letter absorbs the letters
// of its own group that follow it (PFISTER is P236), and like letters side by side are coded
// once, also across skipped characters, while a separator between them keeps both; so a run of
// one digit 1-6 counts once. The first digit then gives way to the first letter: when the name
// begins with a separator, that is the separator's digit, so the first letter's own digit stays
// in the code (-SMITH is S253). Separators are dropped and the code filled up with "0".
//
// Only letters have the digits 1-6, so before the first letter the digit string holds nothing
// but separators, and once it is found the scan ends with the third digit after it.
template <bool stopAtComma>
bool Code(std::string_view name, const NameCoding& coding, char (&code)[4]) {
  const char* at = name.data();
  const char* const end = at + std::min(name.size(), kCodedLength);
  char previous = '\0';  // the last digit of the digit string; '\0' before the first
  char firstLetter = '\0';
  std::size_t digits = 0;
  for (; at < end && firstLetter == '\0'; ++at) {
    if (stopAtComma && *at == ',') return false;
    const PlainCharacter coded = CodedChar(*at, coding);
    firstLetter = coded.letter;
    if (coded.digit == '0' || coded.digit == previous) continue;
    // The first digit gives way to the letter; after a leading separator the letter's own
    // digit counts.
    if (previous != '\0' && coded.digit != kSeparator) code[1 + digits++] = coded.digit;
    previous = coded.digit;
  }
  if (firstLetter == '\0') return false;
  // Without branches on the digits, which follow no pattern: each digit is written at the next
  // place and kept there only when it counts; a skipped character leaves the previous digit.
  for (; at < end && digits < 3; ++at) {
    if (stopAtComma && *at == ',') break;
    const char digit = CodedChar(*at, coding).digit;
    const bool skipped = digit == '0';
    code[1 + digits] = digit;
    digits += static_cast<std::size_t>(!skipped & (digit != previous) & (digit != kSeparator));
    previous = skipped ? previous : digit;
  }
  code[0] = firstLetter;
  code[1] = digits >= 1 ? code[1] : '0';
  code[2] = digits >= 2 ? code[2] : '0';
  code[3] = digits >= 3 ? code[3] : '0';
  return true;
}

}  // namespace

std::string SoundexCode(std::string_view name, const NameCoding& coding) {
  char code[4] = {};
  return Code<false>(name, coding, code) ? std::string(code, 4) : std::string();
}

std::string SurnameSoundex(std::string_view surnames, const NameCoding& coding) {
  CountedString<4> code;
  SurnameSoundex(surnames, coding, code);
  return std::string(code.str());
}

void SurnameSoundex(std::string_view surnames, const NameCoding& coding, CountedString<4>& code) {
  if (surnames.empty()) {
    code = "    ";
    return;
  }
  code.Overwrite([&](char* text) {
    char digits[4] = {};
    if (!Code<true>(surnames, coding, digits)) return std::size_t{0};
    std::memcpy(text, digits, 4);
    return std::size_t{4};
  });
}

}  // namespace quillet::names
