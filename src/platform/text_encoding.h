#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text from outside (UTF-8 files, GEDCOM files in their many encodings) turned into the CP437
// the tafel files keep. Every character becomes one CP437 byte: its own code where CP437 has it,
// else the plain letter it is made on ("ł" becomes "l", "Ș" becomes "S"), else "?".
namespace quillet::platform {

// What a scan of bytes found: whether they are valid UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), whether any character took more than one byte, and whether they start
// with the UTF-8 byte-order mark.
struct Utf8Scan {
  bool valid = true;
  bool hasMultiByte = false;
  bool hasByteOrderMark = false;
};
Utf8Scan ScanUtf8(std::string_view bytes);

// True when bytes are to be read as UTF-8 rather than CP437: they start with the UTF-8
// byte-order mark, or they are valid UTF-8 holding at least one character of more than one byte.
bool LooksLikeUtf8(std::string_view bytes);
bool LooksLikeUtf8(const Utf8Scan& scan);

// ScanUtf8 over bytes that come in parts, such as the blocks of a file: a character may run
// from one part into the next. Result is what ScanUtf8 finds in all the parts together.
class Utf8Scanner {
 public:
  void Add(std::string_view bytes);
  // True once more parts can change nothing: the bytes are not valid UTF-8 and their start
  // (the byte-order mark or not) is known.
  bool Settled() const { return !scan_.valid && startSize_ == 3; }
  // A character left unfinished by the last part makes the bytes invalid.
  Utf8Scan Result() const;

 private:
  void Take(std::string_view bytes);

  Utf8Scan scan_;
  char start_[3] = {};
  std::size_t startSize_ = 0;
  char tail_[4] = {};  // an unfinished character at the end of the last part
  std::size_t tailSize_ = 0;
};

// The CP437 byte for one character: its code, else its plain letter, else '?'. Characters below
// 128 are themselves (control bytes included: callers decide what to do with those).
std::uint8_t Cp437OrNearest(char32_t character);

// A letter and a combining mark (U+0300-U+036F) made into one character ("u" and U+0308 make
// "ü"); 0 when Unicode has no such single character.
char32_t ComposeWithMark(char32_t base, char32_t mark);
bool IsCombiningMark(char32_t character);

// Decodes UTF-8 (a leading byte-order mark is dropped) into CP437 with Cp437OrNearest. A letter
// followed by combining marks is composed first; marks that compose with nothing are dropped.
// A byte that starts no valid sequence becomes '?'.
std::string Utf8ToCp437Nearest(std::string_view utf8);

// The Unicode character of a Windows-1252 byte (bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which
// Windows-1252 leaves unused, come out as U+FFFD).
char32_t Windows1252ToUnicode(std::uint8_t byte);

// Decoding a whole Windows-1252 text into CP437 with Cp437OrNearest.
std::string Windows1252ToCp437(std::string_view bytes);

}  // namespace quillet::platform

namespace quillet::platform {

// The Unicode character of a Mac Roman byte (the character set of older Macintosh programs).
char32_t MacRomanToUnicode(std::uint8_t byte);

// Decoding a whole Mac Roman text into CP437 with Cp437OrNearest.
std::string MacRomanToCp437(std::string_view bytes);

}  // namespace quillet::platform
