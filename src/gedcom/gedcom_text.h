#pragma once

// The character sets of family-tree files, and their text turned into the CP437 the tafel keeps.

#include <string>
#include <string_view>

namespace quillet::gedcom {

enum class GedcomEncoding {
  kUtf8,
  kUtf16LittleEndian,
  kUtf16BigEndian,
  kAnsel,
  kWindows1252,
  kCp437,
  kAscii,
  kMacRoman,
};

// How the character set was found.
enum class EncodingSource {
  kByteOrderMark,  // the file starts with one
  kDeclared,       // the header's CHAR line names it
  kGuessed,        // nothing (or nothing usable) declared: valid UTF-8, else Windows-1252
  kCorrected,      // declared as ASCII or ANSEL, but the bytes are UTF-8 with accented letters
};

struct EncodingFound {
  GedcomEncoding encoding = GedcomEncoding::kUtf8;
  EncodingSource source = EncodingSource::kGuessed;
  std::string declared;  // the CHAR value as written, empty when there is none
};

// "ANSEL", "UTF-16 (little-endian)", "Windows-1252" ... for the console and the figures box,
// with how it was found: "UTF-8 (byte-order mark)", "ANSEL (declared)", "UTF-8 (guessed)".
std::string EncodingDescription(const EncodingFound& found);

// The character set a CHAR value names ("UTF-8", "UNICODE", "ANSEL", "ANSI", "IBMPC",
// "ASCII", "MACINTOSH" and their common variants, without regard to case); false for any other
// value. UNICODE names UTF-16, which is found by its bytes instead, so it gives false here.
bool EncodingOfDeclaration(std::string_view value, GedcomEncoding& encoding);

// The text of a value in the file's character set (after UTF-16 has become UTF-8) as CP437:
// each character CP437 lacks becomes its plain letter or "?". ANSEL's combining marks stand
// before their letter and are joined to it. Control characters (tabs, line ends) become blanks.
std::string ToCp437(std::string_view bytes, GedcomEncoding encoding);

// The text without the blanks and tabs at its ends.
std::string_view TrimBlanks(std::string_view text);

// ANSEL text as Unicode characters made into CP437 (the marks joined to the letter after them).
std::string AnselToCp437(std::string_view bytes);

}  // namespace quillet::gedcom
