/*
 * Changes case, cuts and fills fields, finds words and reads numbers in texts of single-byte
 * characters. The case functions for whole texts go character by character, and a character above
 * "z" takes its replacement from the caller's table, with the two rows swapped for the opposite
 * direction. Searches count positions from 1 and give 0 for none, so a result is reduced by one
 * before it indexes a text. The word functions build on one scan, WordStart. Nothing is kept
 * between calls.
 */
#include "names/text.h"

#include <algorithm>
#include <limits>

namespace quillet::names {
namespace {

constexpr unsigned char kLastSmallLetter = 'z';

bool IsSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

// The chained lookup of one character above "z": `from` and `to` are the table's two rows.
char MapThroughTable(char c, const CaseTable& table, std::string_view from, std::string_view to) {
  if (!table.loaded) return c;
  // The shortest of the count and the two rows bounds the loop, so neither row is read past its
  // end; a negative count leaves no pairs.
  const std::size_t pairs = std::min({static_cast<std::size_t>(std::max(table.count, 0)), from.size(), to.size()});
  for (std::size_t j = 0; j < pairs; ++j) {
    // There is no break after a match, so the order of the pairs matters: with x to y followed by
    // y to z, x ends as z.
    if (c == from[j]) c = to[j];
  }
  return c;
}

// The cast is needed where char is signed: bytes from 0x80 would be negative there and compare
// below "z".
bool IsAboveSmallZ(char c) { return static_cast<unsigned char>(c) > kLastSmallLetter; }

// A negative number cast directly to size_t would become a huge length; here it counts as 0.
std::size_t Clamp(int n) { return n < 0 ? 0 : static_cast<std::size_t>(n); }

}  // namespace

char UpperCaseChar(char c, const CaseTable& table) {
  if (IsAboveSmallZ(c)) return MapThroughTable(c, table, table.lower, table.upper);
  return IsSmallLetter(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerCaseChar(char c, const CaseTable& table) {
  if (IsAboveSmallZ(c)) return MapThroughTable(c, table, table.upper, table.lower);
  return IsCapitalLetter(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string_view text, const CaseTable& table) {
  std::string result(text);
  for (char& c : result) c = UpperCaseChar(c, table);
  return result;
}

std::string LowerCase(std::string_view text, const CaseTable& table) {
  std::string result(text);
  for (char& c : result) c = LowerCaseChar(c, table);
  return result;
}

std::string ProperCase(std::string_view text, const CaseTable& table) {
  std::string result = LowerCase(text, table);
  bool startOfWord = true;
  for (char& c : result) {
    // Other characters leave the flag set, so the capital goes to the first a-z even behind
    // punctuation: "(jan" gives "(Jan".
    if (IsSmallLetter(c) && startOfWord) {
      c = static_cast<char>(c - 'a' + 'A');
      startOfWord = false;
    } else if (c == ' ' && !startOfWord) {
      startOfWord = true;
    }
  }
  return result;
}

int FirstCapitalPos(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsCapitalLetter(text[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

char FirstCapital(std::string_view text) {
  const int pos = FirstCapitalPos(text);
  return pos == 0 ? '\0' : text[pos - 1];
}

std::string PadRight(std::string_view text, int width, char fill) {
  const std::size_t n = Clamp(width);
  // The cut comes first, so the resize can only add fill characters.
  std::string result(text.substr(0, n));
  result.resize(n, fill);
  return result;
}

std::string PadLeft(std::string_view text, int width, char fill) {
  const std::size_t n = Clamp(width);
  // A text that is too long loses its end here too, although the fill goes in front. Returning
  // early also keeps n - text.size() below from wrapping around.
  if (text.size() >= n) return std::string(text.substr(0, n));
  std::string result(n - text.size(), fill);
  result.append(text);
  return result;
}

std::string LeftPart(std::string_view text, int n) { return std::string(text.substr(0, Clamp(n))); }

std::string RightPart(std::string_view text, int n) {
  const std::size_t keep = std::min(Clamp(n), text.size());
  return std::string(text.substr(text.size() - keep));
}

std::string ShortenFromLeft(std::string_view text, int width) {
  if (width < 1) return "";
  if (text.size() <= static_cast<std::size_t>(width)) return std::string(text);
  // The mark takes one of the places: "ABCDEF" in width 4 becomes the mark and "DEF", and width 1
  // leaves the mark alone.
  return "\x11" + RightPart(text, width - 1);
}

std::string StripChar(char mode, char c, std::string_view text) {
  switch (mode) {
    case 'L':
    case 'l':
    case 'R':
    case 'r':
    case 'B':
    case 'b': {
      const bool fromStart = mode != 'R' && mode != 'r';
      const bool fromEnd = mode != 'L' && mode != 'l';
      std::size_t begin = 0;
      std::size_t end = text.size();
      if (fromStart) {
        while (begin < end && text[begin] == c) ++begin;
      }
      // When the text is nothing but c, the first loop has already moved begin to end, so this one
      // stops at once and the result is empty.
      if (fromEnd) {
        while (end > begin && text[end - 1] == c) --end;
      }
      return std::string(text.substr(begin, end - begin));
    }
    case 'A':
    case 'a': {
      std::string result;
      result.reserve(text.size());
      for (char ch : text) {
        if (ch != c) result.push_back(ch);
      }
      return result;
    }
    default:
      return std::string(text);
  }
}

int LastPos(char c, std::string_view text) {
  const std::size_t at = text.rfind(c);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int WordCount(std::string_view text) {
  int words = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++words;
  }
  return words;
}

int WordStart(int start, int n, std::string_view text) {
  if (text.empty() || n <= 0) return 0;
  const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
  if (from >= text.size()) return 0;
  int words = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    // Testing i == from before looking back makes a start inside a word count as a beginning: from
    // position 2 of "ab cd", word 1 is at 2 and word 2 at 4.
    if (text[i] != ' ' && (i == from || text[i - 1] == ' ')) {
      if (++words == n) return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

int WordPos(int n, std::string_view text) { return WordStart(1, n, text); }

std::string Words(std::string_view text, int first, int count) {
  const int begin = WordPos(first, text);
  if (begin == 0 || count <= 0) return {};
  // The word at begin is number 1 of this scan, so number count + 1 is the first one after the
  // range. For words 1 to 2 of "a b c", begin is 1 and next is 5; the four characters "a b " then
  // lose their last blank.
  const int next = WordStart(begin, count + 1, text);
  if (next == 0) return std::string(text.substr(begin - 1));
  std::string_view range = text.substr(begin - 1, next - begin);
  while (!range.empty() && range.back() == ' ') range.remove_suffix(1);
  return std::string(range);
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

std::int32_t StrToLong(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  if (text.size() == 4) {
    // A year: four digits, read at once.
    const unsigned d0 = static_cast<unsigned char>(at[0]) - static_cast<unsigned>('0');
    const unsigned d1 = static_cast<unsigned char>(at[1]) - static_cast<unsigned>('0');
    const unsigned d2 = static_cast<unsigned char>(at[2]) - static_cast<unsigned>('0');
    const unsigned d3 = static_cast<unsigned char>(at[3]) - static_cast<unsigned>('0');
    // A character below "0" wraps to a large unsigned value, so one comparison per character
    // rejects both sides. Texts such as "-123" or "$1F0" fail here and go on to the general
    // reading.
    if ((d0 <= 9) & (d1 <= 9) & (d2 <= 9) & (d3 <= 9)) return static_cast<std::int32_t>(d0 * 1000 + d1 * 100 + d2 * 10 + d3);
  }
  while (at < end && *at == ' ') ++at;
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  const bool hexadecimal = at < end && *at == '$';
  if (hexadecimal) ++at;
  // A text that is empty, all blanks, or only a sign or "$" ends here.
  if (at == end) return 0;  // no digits
  // The magnitude may reach 2^31 for the most negative value; anything beyond is out of range.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  if (!hexadecimal) {
    // Years and counts: a few decimal digits, each tested with one comparison.
    for (; at < end; ++at) {
      const unsigned digit = static_cast<unsigned char>(*at) - static_cast<unsigned>('0');
      // Blanks are accepted only in front: "12 " gives 0.
      if (digit > 9) return 0;
      magnitude = magnitude * 10 + digit;
      // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
      // text is.
      if (magnitude > kLimit) return 0;
    }
  } else {
    for (; at < end; ++at) {
      const char c = *at;
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        return 0;
      }
      magnitude = magnitude * 16 + digit;
      if (magnitude > kLimit) return 0;
    }
  }
  // 2147483648 fits only with a minus sign. Hexadecimal follows the same limit, so "$80000000"
  // gives 0 and "-$80000000" gives -2147483648.
  if (!negative && magnitude == kLimit) return 0;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}


}  // namespace quillet::names
