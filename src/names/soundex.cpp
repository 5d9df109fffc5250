#include "names/soundex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__)
#include <tmmintrin.h>
#endif
#endif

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

// The digits of sixteen characters of a usual surname field (capitals, commas, apostrophes,
// hyphens and blanks; what lies past the field may be anything): each one's digit
// 1-6 (0 for a separator or a skipped character, and after the last), and masks with a bit
// for each character: its digit counts (it is 1-6 and differs from the one before it), it is a
// comma, the coder skips it.
struct SixteenDigits {
  std::uint8_t value[17] = {};
  std::uint32_t counts = 0;
  std::uint32_t comma = 0;
  std::uint32_t skipped = 0;
};

#if defined(__SSE2__)
// The masks from the sixteen characters c and their digits.
inline void MasksOf(__m128i c, __m128i value, SixteenDigits& digits) {
  const auto bits = [](__m128i mask) { return static_cast<std::uint32_t>(_mm_movemask_epi8(mask)); };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(digits.value), value);
  const __m128i none = _mm_cmpeq_epi8(value, _mm_setzero_si128());
  const __m128i asBefore = _mm_cmpeq_epi8(value, _mm_slli_si128(value, 1));
  digits.counts = ~bits(_mm_or_si128(none, asBefore)) & 0xFFFFu;
  digits.comma = bits(_mm_cmpeq_epi8(c, _mm_set1_epi8(',')));
  // The only character of a usual field that the coder skips.
  digits.skipped = bits(_mm_cmpeq_epi8(c, _mm_set1_epi8('\'')));
}

void DigitsOf(const char* name, SixteenDigits& digits) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name));
  const auto within = [&c](char low, char high) {
    const __m128i from = _mm_sub_epi8(c, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(high - low))), from);
  };
  const auto is = [&c](char x) { return _mm_cmpeq_epi8(c, _mm_set1_epi8(x)); };
  const auto both = [](__m128i a, __m128i b) { return _mm_or_si128(a, b); };
  // BFPV 1, CGJKQSXZ 2, DT 3, L 4, MN 5, R 6: the digit's bits one by one.
  const __m128i bit0 =
      both(both(both(is('B'), is('D')), both(is('F'), within('M', 'N'))), both(both(is('P'), is('T')), is('V')));
  const __m128i bit1 = both(both(both(within('C', 'D'), is('G')), within('J', 'K')),
                            both(within('Q', 'T'), both(is('X'), is('Z'))));
  const __m128i bit2 = both(within('L', 'N'), is('R'));
  const __m128i value = both(both(_mm_and_si128(bit0, _mm_set1_epi8(1)), _mm_and_si128(bit1, _mm_set1_epi8(2))),
                             _mm_and_si128(bit2, _mm_set1_epi8(4)));
  MasksOf(c, value, digits);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QUILLET_DIGITS_BY_SHUFFLE 1
// With SSSE3, which nearly every x86-64 processor has, each character's digit is looked up in
// two tables of sixteen letters, A-P and Q-Z, all sixteen characters at once.
[[gnu::target("ssse3")]] inline void DigitsOfByShuffle(const char* name, SixteenDigits& digits) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(name));
  //                                A  B  C  D  E  F  G  H  I  J  K  L  M  N  O  P
  const __m128i firstLetters = _mm_setr_epi8(0, 1, 2, 3, 0, 1, 2, 0, 0, 2, 2, 4, 5, 5, 0, 1);
  //                                Q  R  S  T  U  V  W  X  Y  Z
  const __m128i lastLetters = _mm_setr_epi8(2, 6, 2, 3, 0, 1, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0);
  const __m128i first = _mm_sub_epi8(c, _mm_set1_epi8('A'));
  const __m128i last = _mm_sub_epi8(c, _mm_set1_epi8('Q'));
  const __m128i inFirst = _mm_cmpeq_epi8(_mm_min_epu8(first, _mm_set1_epi8(15)), first);
  const __m128i inLast = _mm_cmpeq_epi8(_mm_min_epu8(last, _mm_set1_epi8(9)), last);
  const __m128i value = _mm_or_si128(_mm_and_si128(_mm_shuffle_epi8(firstLetters, first), inFirst),
                                     _mm_and_si128(_mm_shuffle_epi8(lastLetters, last), inLast));
  MasksOf(c, value, digits);
}

const bool kDigitsByShuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif
#else
void DigitsOf(const char* name, SixteenDigits& digits) {
  for (unsigned k = 0; k < 16; ++k) {
    const unsigned char character = static_cast<unsigned char>(name[k]);
    const char digit = character <= 'z' ? kPlainDigits[character] : '0';
    const std::uint32_t bit = std::uint32_t{1} << k;
    digits.value[k] = digit >= '1' && digit <= '6' ? static_cast<std::uint8_t>(digit - '0') : 0;
    digits.counts |= digits.value[k] != 0 && (k == 0 || digits.value[k] != digits.value[k - 1]) ? bit : 0;
    digits.comma |= digit == kComma ? bit : 0;
    digits.skipped |= digit == '0' ? bit : 0;
  }
}
#endif

}  // namespace

namespace {

// The code of a usual surname field, with the digits looked up by shuffling or by comparing.
template <bool byShuffle>
[[gnu::always_inline]] inline void UsualCode(std::string_view surnames, std::size_t readable, CountedString<4>& code) {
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
  // The first sixteen characters at once: with no skipped character among them, a digit counts
  // where it is 1-6 and differs from the one before it, and the first three that count make
  // the code. Each character's digit lies in a byte, and masks hold a bit for each character.
  SixteenDigits sixteen;
#if defined(QUILLET_DIGITS_BY_SHUFFLE)
  if constexpr (byShuffle) {
    DigitsOfByShuffle(surnames.data(), sixteen);
  } else {
    DigitsOf(surnames.data(), sixteen);
  }
#else
  DigitsOf(surnames.data(), sixteen);
#endif
  std::uint32_t inName = (std::uint32_t{1} << std::min<std::size_t>(surnames.size(), 16)) - 1;
  // The first comma or skipped character ends what is coded here: a comma ends the spelling,
  // a skipped character leaves the digit before it standing, which the one-by-one scan knows.
  const std::uint32_t special = (sixteen.comma | sixteen.skipped) & inName;
  const std::uint32_t firstSpecial = special & (~special + 1);
  if ((firstSpecial & sixteen.skipped) != 0) {
    PlainDigitsOneByOne(surnames, first, digits);
    code = std::string_view(digits, 4);
    return;
  }
  inName &= firstSpecial - 1;  // all of them when there is none
  const bool ended = surnames.size() < 16 || special != 0;  // the first spelling ends within the sixteen
  std::uint32_t counting = sixteen.counts & inName & ~1u;
  const std::uint32_t afterTwo = counting & (counting - 1) & ((counting & (counting - 1)) - 1);
  if (!ended && afterTwo == 0) {  // fewer than three count: the code needs characters past the sixteenth
    PlainDigitsOneByOne(surnames, first, digits);
    code = std::string_view(digits, 4);
    return;
  }
  digits[0] = first.letter;
#pragma GCC unroll 3
  for (int k = 1; k <= 3; ++k) {
    // Past the last that counts, at 16, the value is 0: the code is filled up with "0".
    digits[k] = static_cast<char>('0' + sixteen.value[std::countr_zero(counting | 0x10000u)]);
    counting &= counting - 1;
  }
  code = std::string_view(digits, 4);
}

#if defined(QUILLET_DIGITS_BY_SHUFFLE)
[[gnu::target("ssse3"), gnu::noinline]] void CodeByShuffle(std::string_view surnames, std::size_t readable,
                                                           CountedString<4>& code) {
  UsualCode<true>(surnames, readable, code);
}
#endif

}  // namespace

// A call of its own, so that UsualSurnameSoundex only chooses a way.
[[gnu::noinline]] void UsualSurnameSoundexByComparing(std::string_view surnames, std::size_t readable,
                                                      CountedString<4>& code) {
  UsualCode<false>(surnames, readable, code);
}

bool UsualSurnameSoundexByShuffle(std::string_view surnames, std::size_t readable, CountedString<4>& code) {
#if defined(QUILLET_DIGITS_BY_SHUFFLE)
  if (kDigitsByShuffle) {
    CodeByShuffle(surnames, readable, code);
    return true;
  }
#endif
  (void)surnames;
  (void)readable;
  (void)code;
  return false;
}

// Both ways are calls of their own, so that choosing one is a jump.
void UsualSurnameSoundex(std::string_view surnames, std::size_t readable, CountedString<4>& code) {
#if defined(QUILLET_DIGITS_BY_SHUFFLE)
  if (kDigitsByShuffle) return CodeByShuffle(surnames, readable, code);
#endif
  UsualSurnameSoundexByComparing(surnames, readable, code);
}

}  // namespace quillet::names
