#pragma once

#include <string>
#include <string_view>

#include "names/case_table.h"
#include "names/counted_string.h"

namespace quillet::names {

// What the soundex coder reads besides the name, held once for the run: the case table from
// ALPHABET.DAT, and whether accented letters code as their plain letters. That setting is read
// where the settings keep it (the setup options' convertAccents), so a change on the setup
// screen reaches the coder at once; none: accents are not converted.
struct NameCoding {
  CaseTable caseTable;
  const bool* convertAccents = nullptr;

  bool ConvertsAccents() const { return convertAccents != nullptr && *convertAccents; }
};

// The soundex code of a name: a capital letter and three digits ("SMITH" gives "S530"), or the
// empty text when the name holds no letter A-Z. Only the first 22 characters are coded. H, W, Y
// and the vowels separate like blanks, hyphens and underscores; other characters (digits,
// apostrophes, unconverted accented letters) are skipped without separating.
std::string SoundexCode(std::string_view name, const NameCoding& coding);

// The code of a surname field, which may list several spellings separated by commas: four
// blanks for an empty field, otherwise the code of the text before the first comma.
std::string SurnameSoundex(std::string_view surnames, const NameCoding& coding);
// The same into a code field that keeps its room, for the many lines of a matching run.
void SurnameSoundex(std::string_view surnames, const NameCoding& coding, CountedString<4>& code);
// The same for the usual surname field, of capitals A-Z, commas, apostrophes, hyphens and blanks,
// which neither the case table nor the accent conversion changes: no coding is asked.
// `readable` characters from surnames.data() may be read (at least surnames.size()), so a
// field's whole room lets sixteen characters be coded at once.
void UsualSurnameSoundex(std::string_view surnames, std::size_t readable, CountedString<4>& code);
// The two ways UsualSurnameSoundex codes sixteen characters at once, by the processor it runs
// on, for the checks that hold both to the same codes: comparing, which every processor can,
// and shuffling, which needs SSSE3 (false, with the code untouched, where it is missing).
void UsualSurnameSoundexByComparing(std::string_view surnames, std::size_t readable, CountedString<4>& code);
bool UsualSurnameSoundexByShuffle(std::string_view surnames, std::size_t readable, CountedString<4>& code);

}  // namespace quillet::names
