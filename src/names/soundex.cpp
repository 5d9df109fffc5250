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
  if (!coding.convertAccents || static_cast<unsigned char>(c) < 0x80) return c;
  const char plain = ReplaceHighAscii(c);
  return plain >= 'a' && plain <= 'z' ? static_cast<char>(plain - 'a' + 'A') : plain;
}

// The code in code[0..3]; false when the name holds no letter A-Z.
//
// The digits of the name's characters form a digit string. The first letter absorbs the letters
// of its own group that follow it (PFISTER is P236), and like letters side by side are coded
// once, also across skipped characters, while a separator between them keeps both; so a run of
// one digit 1-6 counts once. The first digit then gives way to the first letter: when the name
// begins with a separator, that is the separator's digit, so the first letter's own digit stays
// in the code (-SMITH is S253). Separators are dropped and the code filled up with "0".
bool Code(std::string_view name, const NameCoding& coding, char (&code)[4]) {
  const std::size_t length = std::min(name.size(), kCodedLength);
  char firstLetter = '\0';
  char previous = '\0';  // the last digit of the digit string; '\0' before the first
  std::size_t digits = 0;
  for (std::size_t i = 0; i < length && (firstLetter == '\0' || digits < 3); ++i) {
    char letter;
    char digit;
    if (static_cast<unsigned char>(name[i]) <= 'z') {
      const PlainCharacter plain = kPlainCharacters[static_cast<unsigned char>(name[i])];
      letter = plain.letter;
      digit = plain.digit;
    } else {
      const char c = CodingChar(name[i], coding);
      letter = c >= 'A' && c <= 'Z' ? c : '\0';
      digit = kDigits[static_cast<unsigned char>(c)];
    }
    if (firstLetter == '\0') firstLetter = letter;
    if (digit == '0') continue;
    if (previous == '\0' || (digit == previous && digit != kSeparator)) {
      previous = digit;  // the first digit, or one more of a run
      continue;
    }
    previous = digit;
    if (digit != kSeparator && digits < 3) code[1 + digits++] = digit;
  }
  if (firstLetter == '\0') return false;
  code[0] = firstLetter;
  for (; digits < 3; ++digits) code[1 + digits] = '0';
  return true;
}

}  // namespace

std::string SoundexCode(std::string_view name, const NameCoding& coding) {
  char code[4];
  return Code(name, coding, code) ? std::string(code, 4) : std::string();
}

std::string SurnameSoundex(std::string_view surnames, const NameCoding& coding) {
  CountedString<4> code;
  SurnameSoundex(surnames, coding, code);
  return code.str();
}

void SurnameSoundex(std::string_view surnames, const NameCoding& coding, CountedString<4>& code) {
  if (surnames.empty()) {
    code = "    ";
    return;
  }
  char digits[4];
  const void* comma = std::memchr(surnames.data(), ',', surnames.size());
  const std::size_t first = comma ? static_cast<std::size_t>(static_cast<const char*>(comma) - surnames.data()) : surnames.size();
  if (Code(surnames.substr(0, first), coding, digits)) {
    code = std::string_view(digits, 4);
  } else {
    code.clear();
  }
}

}  // namespace quillet::names
