/*
 * Recognises the character set a header names and converts values from that set to CP437. The name
 * goes through EncodingOfDeclaration, and EncodingDescription puts the final choice into words.
 * ToCp437 passes plain ASCII straight on, leaves ANSEL to the tables and the mark handling here
 * and the other sets to the platform converters, then blanks out control characters. Nothing is
 * kept between calls.
 */
#include "gedcom/gedcom_text.h"

#include <cstdint>

#include "platform/text_encoding.h"

namespace quillet::gedcom {

namespace {

// Only a to z are raised, whatever the locale, and blanks, hyphens and underscores drop out, so
// "utf-8" and "UTF 8" both become "UTF8".
std::string Upper(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != ' ' && c != '-' && c != '_') out.push_back(c);
  }
  return out;
}

// The ANSEL spacing characters from 0xA1 to 0xCF (0 where the code is unused).
constexpr char16_t kAnselSpacing[0xD0 - 0xA1] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7,
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,  // A1-AF
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0,      0,  // B0-BF
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
    0x20AC, 0,      0,      0,      0,      0,      0,      0x00DF,  // C0-CF
};

// The combining marks of ANSEL from 0xE0 to 0xFE (0 where the code is unused).
constexpr char16_t kAnselMarks[0xFF - 0xE0] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0,      0x0313,          // F8-FE
};

}  // namespace

std::string EncodingDescription(const EncodingFound& found) {
  std::string name;
  switch (found.encoding) {
    case GedcomEncoding::kUtf8: name = "UTF-8"; break;
    case GedcomEncoding::kUtf16LittleEndian: name = "UTF-16 little-endian"; break;
    case GedcomEncoding::kUtf16BigEndian: name = "UTF-16 big-endian"; break;
    case GedcomEncoding::kAnsel: name = "ANSEL"; break;
    case GedcomEncoding::kWindows1252: name = "Windows-1252"; break;
    case GedcomEncoding::kCp437: name = "code page 437"; break;
    case GedcomEncoding::kAscii: name = "ASCII"; break;
    case GedcomEncoding::kMacRoman: name = "Mac Roman"; break;
  }
  switch (found.source) {
    case EncodingSource::kByteOrderMark: return name + " (byte-order mark)";
    case EncodingSource::kDeclared: return name + " (declared)";
    case EncodingSource::kGuessed: return name + " (none declared)";
    // Shows the set in use beside the one the file named, as in "UTF-8 (declared ANSEL)".
    case EncodingSource::kCorrected: return name + " (declared " + found.declared + ")";
  }
  return name;
}

// The names compared here must be written as Upper leaves them, in capitals and without hyphens.
// When the result is false, encoding keeps what the caller put in it.
bool EncodingOfDeclaration(std::string_view value, GedcomEncoding& encoding) {
  const std::string v = Upper(value);
  if (v == "UTF8") {
    encoding = GedcomEncoding::kUtf8;
  } else if (v == "ANSEL") {
    encoding = GedcomEncoding::kAnsel;
  } else if (v == "ANSI" || v == "IBMWINDOWS" || v == "WINDOWS1252" || v == "CP1252" || v == "ISO88591" ||
             v == "LATIN1") {
    encoding = GedcomEncoding::kWindows1252;
  } else if (v == "IBMPC" || v == "IBMDOS" || v == "CP437" || v == "MSDOS") {
    encoding = GedcomEncoding::kCp437;
  } else if (v == "ASCII" || v == "USASCII") {
    // Kept apart from Windows-1252, though ToCp437 treats both alike, because FindEncoding checks
    // the bytes of a file declared ASCII.
    encoding = GedcomEncoding::kAscii;
  } else if (v == "MACINTOSH" || v == "MACROMAN" || v == "MAC") {
    encoding = GedcomEncoding::kMacRoman;
  } else {
    return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t");
  // The result is a view into the same bytes, so it lives no longer than they do. For " ANSEL "
  // start is 1 and end is 5, which gives five characters.
  return text.substr(start, end + 1 - start);
}

// Marks are collected until a character that is not a mark arrives, and are then joined to it: for
// E2 65 the mark U+0301 waits and is composed with the letter e.
std::string AnselToCp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t marks[4];  // marks waiting for their letter
  int markCount = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    char32_t c = b;
    if (b >= 0xE0 && b <= 0xFE) {
      // Unused mark codes, and marks beyond the fourth before one letter, are dropped.
      if (kAnselMarks[b - 0xE0] != 0 && markCount < 4) marks[markCount++] = kAnselMarks[b - 0xE0];
      continue;
    }
    if (b >= 0xA1 && b <= 0xCF) {
      c = kAnselSpacing[b - 0xA1] != 0 ? kAnselSpacing[b - 0xA1] : U'?';
    } else if (b >= 0x80) {
      // What remains here is 80 to A0, D0 to DF and FF, for which there is no table entry.
      c = U'?';
    }
    // The mark nearest the letter is written last before it.
    for (int k = markCount - 1; k >= 0; --k) {
      const char32_t composed = platform::ComposeWithMark(c, marks[k]);
      // A mark that cannot be joined is left out and the character stays as it was, ready for the
      // next mark.
      if (composed != 0) c = composed;
    }
    // Cleared after each character, so a mark does not reach a later letter; marks at the very end
    // of the text are lost.
    markCount = 0;
    out.push_back(static_cast<char>(platform::Cp437OrNearest(c)));
  }
  return out;
}

std::string ToCp437(std::string_view bytes, GedcomEncoding encoding) {
  std::string out;
  bool high = false;
  for (char c : bytes) high |= static_cast<std::uint8_t>(c) >= 0x80;
  // Bytes below 0x80 mean the same in all the sets handled here, UTF-16 having become UTF-8 in the
  // reader, so no conversion is needed.
  if (!high) {
    out.assign(bytes);
  } else {
    switch (encoding) {
      case GedcomEncoding::kUtf8:
      case GedcomEncoding::kUtf16LittleEndian:
      case GedcomEncoding::kUtf16BigEndian: out = platform::Utf8ToCp437Nearest(bytes); break;
      case GedcomEncoding::kAnsel: out = AnselToCp437(bytes); break;
      case GedcomEncoding::kCp437: out.assign(bytes); break;
      case GedcomEncoding::kMacRoman: out = platform::MacRomanToCp437(bytes); break;
      // High bytes in a file declared ASCII are most often Windows-1252.
      case GedcomEncoding::kAscii:
      case GedcomEncoding::kWindows1252: out = platform::Windows1252ToCp437(bytes); break;
    }
  }
  // Runs after both branches, so the line feed that a CONT line put into a value becomes a blank
  // and the result fits on one line.
  for (char& c : out) {
    if (static_cast<std::uint8_t>(c) < 32 || c == 127) c = ' ';
  }
  return out;
}

}  // namespace quillet::gedcom
