#include "names/soundex.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "names/high_ascii.h"
#include "names/text.h"

namespace quillet::names {
namespace {

constexpr std::size_t kCodedLength = 22;
constexpr char kSeparator = '9';  // vowels, H, W, Y, blank, hyphen, underscore; never in a result

// The digit of a capital letter or separator, '\0' for a character that is skipped.
char SoundexDigit(char c) {
  switch (c) {
    case 'B': case 'F': case 'P': case 'V':
      return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
      return '2';
    case 'D': case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M': case 'N':
      return '5';
    case 'R':
      return '6';
    case 'A': case 'E': case 'H': case 'I': case 'O': case 'U': case 'W': case 'Y':
    case ' ': case '-': case '_':
      return kSeparator;
    default:
      return '\0';
  }
}

// An accented letter counts as its plain capital when accents are converted; any other
// character above 127 then becomes "*", which is skipped.
char ConvertForCoding(char c, bool convertAccents) {
  if (!convertAccents || static_cast<unsigned char>(c) < 0x80) return c;
  const char plain = ReplaceHighAscii(c);
  return plain >= 'a' && plain <= 'z' ? static_cast<char>(plain - 'a' + 'A') : plain;
}

// A short run of digits in a fixed buffer: coding never allocates.
struct DigitString {
  std::array<char, kCodedLength> digits{};
  std::size_t length = 0;

  void Append(char d) { digits[length++] = d; }
  void Erase(std::size_t at) {
    for (std::size_t i = at; i + 1 < length; ++i) digits[i] = digits[i + 1];
    --length;
  }
  // Position of the first pair "dd", or length when there is none.
  std::size_t FindPair(char d) const {
    for (std::size_t i = 0; i + 1 < length; ++i) {
      if (digits[i] == d && digits[i + 1] == d) return i;
    }
    return length;
  }
};

}  // namespace

std::string SoundexCode(std::string_view name, const NameCoding& coding) {
  std::array<char, kCodedLength> upper{};
  const std::size_t length = std::min(name.size(), kCodedLength);
  for (std::size_t i = 0; i < length; ++i) {
    upper[i] = ConvertForCoding(UpperCaseChar(name[i], coding.caseTable), coding.convertAccents);
  }

  char firstLetter = '\0';
  DigitString code;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = upper[i];
    if (firstLetter == '\0' && c >= 'A' && c <= 'Z') firstLetter = c;
    if (const char digit = SoundexDigit(c); digit != '\0') code.Append(digit);
  }
  if (firstLetter == '\0') return {};

  // The first letter absorbs the letters of its own group that follow it (PFISTER is P236).
  while (code.length > 1 && code.digits[0] == code.digits[1]) code.Erase(0);
  // Like letters side by side are coded once; a separator between them keeps both.
  for (char d = '1'; d <= '6'; ++d) {
    for (std::size_t at = code.FindPair(d); at < code.length; at = code.FindPair(d)) code.Erase(at);
  }

  // The first digit gives way to the first letter: when the name begins with a separator, that
  // is the separator's digit, so the first letter's own digit stays in the code (-SMITH is S253).
  std::string result(1, firstLetter);
  for (std::size_t i = 1; i < code.length && result.size() < 4; ++i) {
    if (code.digits[i] != kSeparator) result.push_back(code.digits[i]);
  }
  result.resize(4, '0');
  return result;
}

std::string SurnameSoundex(std::string_view surnames, const NameCoding& coding) {
  if (surnames.empty()) return "    ";
  return SoundexCode(surnames.substr(0, surnames.find(',')), coding);
}

}  // namespace quillet::names
