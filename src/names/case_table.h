#pragma once

#include <span>
#include <string>
#include <string_view>

#include "names/counted_string.h"

namespace quillet::names {

// The user's pairs of small and capital letters for characters above "z" (the accented letters
// of code page 437), read once at start-up from ALPHABET.DAT: line 1 a title, line 2 the small
// letters, line 3 the capitals in the same order. Without a table the case conversions touch
// only a-z and A-Z.
struct CaseTable {
  bool loaded = false;
  CountedString<30> lower;
  CountedString<30> upper;
  int count = 0;  // number of pairs: the common length of lower and upper
};

inline constexpr const char* kCaseTableFileName = "ALPHABET.DAT";

// The table from the lines of ALPHABET.DAT. Each line counts with its first 30 characters,
// blanks included; lines after the third are ignored. Lines 2 and 3 of different lengths are
// cut to the shorter; fewer than three lines or an empty pair list give no table.
CaseTable CaseTableFromLines(std::span<const std::string> lines);

// The table from a case table file (ALPHABET.DAT in the current folder at start-up). A missing,
// unreadable or short file gives no table, silently: the program then converts only a-z. A file
// in UTF-8 is read into CP437 (readAsUtf8, when given, says so).
CaseTable LoadCaseTable(std::string_view fileName = kCaseTableFileName, bool* readAsUtf8 = nullptr);

}  // namespace quillet::names
