#include "names/soundex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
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

// The digits of the characters up to 127 for a name that holds none above "z" (in capitals, as
// kDigits), with kComma for the comma that ends the first spelling of a surname field.
constexpr char kComma = ',';
constexpr std::array<char, 128> kPlainDigits = [] {
  std::array<char, 128> digits{};
  for (std::size_t i = 0; i < digits.size(); ++i) digits[i] = kPlainCharacters[std::min<std::size_t>(i, 'z')].digit;
  for (std::size_t i = 'z' + 1; i < digits.size(); ++i) digits[i] = '0';
  digits[static_cast<unsigned char>(',')] = kComma;
  return digits;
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

// A character's capital letter ('\0' for none) and its digit. With plain, the name holds no
// character above "z" (the caller has looked), so that neither the case table nor the accent
// conversion is asked.
template <bool plain>
PlainCharacter CodedChar(char c, const NameCoding& coding) {
  if (plain || static_cast<unsigned char>(c) <= 'z') return kPlainCharacters[static_cast<unsigned char>(c) & 0x7F];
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
template <bool stopAtComma, bool plain = false>
bool Code(std::string_view name, const NameCoding& coding, char (&code)[4]) {
  const char* at = name.data();
  const char* const end = at + std::min(name.size(), kCodedLength);
  char previous = '\0';  // the last digit of the digit string; '\0' before the first
  char firstLetter = '\0';
  std::size_t digits = 0;
  for (; at < end && firstLetter == '\0'; ++at) {
    if (stopAtComma && *at == ',') return false;
    const PlainCharacter coded = CodedChar<plain>(*at, coding);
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
    const char digit = CodedChar<plain>(*at, coding).digit;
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
  char digits[4] = {};
  code = Code<true>(surnames, coding, digits) ? std::string_view(digits, 4) : std::string_view();
}

namespace {

// The code from the characters after the first (Code's second loop), for a name that starts
// with its letter: each digit written at the next place and kept there when it counts, until
// three are kept or the first spelling ends.
void PlainDigitsOneByOne(std::string_view name, PlainCharacter first, char (&code)[4]) {
  char kept[3 + 1] = {'0', '0', '0', '0'};
  char previous = first.digit;
  std::size_t count = 0;
  const std::size_t end = std::min(name.size(), kCodedLength);
  for (std::size_t i = 1; i < end; ++i) {
    const char digit = kPlainDigits[static_cast<unsigned char>(name[i]) & 0x7F];
    if (digit == kComma) break;
    kept[count] = digit;
    count += static_cast<std::size_t>((digit != previous) & (static_cast<unsigned char>(digit - '1') < 6));
    previous = digit == '0' ? previous : digit;
    if (count == 3) break;
  }
  code[0] = first.letter;
  code[1] = count >= 1 ? kept[0] : '0';
  code[2] = count >= 2 ? kept[1] : '0';
  code[3] = count >= 3 ? kept[2] : '0';
}

// Each character's digit as a four-bit value for the sixteen-at-once coding: 0 for the
// separators, 1-6, kCommaNibble for the comma, and kSkippedNibble for any character the coder
// skips (or that lies past the name).
constexpr std::uint64_t kCommaNibble = 8;
constexpr std::uint64_t kSkippedNibble = 9;
constexpr std::array<std::uint8_t, 256> kNibbles = [] {
  std::array<std::uint8_t, 256> nibbles{};
  for (std::size_t i = 0; i < nibbles.size(); ++i) {
    const char digit = i <= 'z' ? kPlainCharacters[i].digit : '0';
    nibbles[i] = digit == kSeparator ? 0 : digit == '0' ? kSkippedNibble : static_cast<std::uint8_t>(digit - '0');
  }
  nibbles[static_cast<unsigned char>(',')] = kCommaNibble;
  return nibbles;
}();

// The low bit of every four-bit value of x that is not 0.
constexpr std::uint64_t NonZeroNibbles(std::uint64_t x) {
  return (x | x >> 1 | x >> 2 | x >> 3) & 0x1111111111111111ULL;
}

}  // namespace

void PlainSurnameSoundex(std::string_view surnames, std::size_t readable, CountedString<4>& code) {
  if (surnames.empty()) {
    code = "    ";
    return;
  }
  char digits[4] = {};
  const PlainCharacter first = kPlainCharacters[static_cast<unsigned char>(surnames[0]) & 0x7F];
  if (first.letter == '\0') {  // the code starts further on: the scan that knows every case
    static const NameCoding kUnused;
    code = Code<true, true>(surnames, kUnused, digits) ? std::string_view(digits, 4) : std::string_view();
    return;
  }
  if (readable < 16) {
    PlainDigitsOneByOne(surnames, first, digits);
    code = std::string_view(digits, 4);
    return;
  }
  // The first sixteen characters at once, as four-bit values side by side: with no skipped
  // character among them, a digit counts where it is 1-6 and differs from the one before it,
  // and the first three that count make the code.
  const char* const name = surnames.data();
  std::uint64_t values = 0;
#pragma GCC unroll 16
  for (unsigned k = 0; k < 16; ++k) {
    values |= std::uint64_t{kNibbles[static_cast<unsigned char>(name[k])]} << (4 * k);
  }
  std::size_t length = std::min<std::size_t>(surnames.size(), 16);
  std::uint64_t inName = length == 16 ? ~std::uint64_t{0} : (std::uint64_t{1} << (4 * length)) - 1;
  bool ended = length < 16;  // the first spelling ends within the sixteen
  if (const std::uint64_t special = values & inName & 0x8888888888888888ULL; special != 0) {
    const unsigned at = static_cast<unsigned>(std::countr_zero(special)) / 4;
    if (((values >> (4 * at)) & 0xF) != kCommaNibble) {  // a skipped character: one by one
      PlainDigitsOneByOne(surnames, first, digits);
      code = std::string_view(digits, 4);
      return;
    }
    inName = (std::uint64_t{1} << (4 * at)) - 1;
    ended = true;
  }
  std::uint64_t counting = NonZeroNibbles(values) & NonZeroNibbles(values ^ (values << 4)) & inName & ~std::uint64_t{0xF};
  const std::uint64_t afterTwo = counting & (counting - 1) & ((counting & (counting - 1)) - 1);
  if (!ended && afterTwo == 0) {  // fewer than three count: the code needs characters past the sixteenth
    PlainDigitsOneByOne(surnames, first, digits);
    code = std::string_view(digits, 4);
    return;
  }
  digits[0] = first.letter;
#pragma GCC unroll 3
  for (int k = 1; k <= 3; ++k) {
    const unsigned at = static_cast<unsigned>(std::countr_zero(counting | (std::uint64_t{1} << 63)));
    digits[k] = counting != 0 ? static_cast<char>('0' + ((values >> at) & 0xF)) : '0';
    counting &= counting - 1;
  }
  code = std::string_view(digits, 4);
}

}  // namespace quillet::names
