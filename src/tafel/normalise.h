#pragma once

// Surname line normalisation: a surname line is taken apart into its fields, repaired as the
// setup options direct and rebuilt in the fixed column layout, with a soundex code generated
// anew from its first surname (the code in columns 1-4 is never read).

#include <string>
#include <string_view>

#include "names/soundex.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"

namespace quillet::tafel {

// Which repairs a normalisation makes. Import takes them from the setup options
// (ImportNormaliseOptions); line comparison sets its own (always upper case, no unknown place).
struct NormaliseOptions {
  bool stripSurnameNumbers = false;  // a trailing surname count ("SMITH 12", "SMITH-3") goes
  bool upperOnLoad = false;          // surnames in capitals
  bool stripUnneeded = false;        // ( ) " ? out of surnames
  bool spacesUnneeded = false;       // with stripUnneeded: blanks out of surnames as well
  std::string unknownPlace;          // fills empty places; empty: they stay empty
  // The soundex field is left as it was, for the caller to code later (CodeSurnames): a
  // matching run by spelling codes only the lines it compares.
  bool codeLater = false;
};
NormaliseOptions ImportNormaliseOptions(const SetupOptions& options);

// The repaired fields of a surname line (text of any length; the working text holds 255). The
// soundex field is the code of the first surname: four blanks when there is no surname, empty
// when the first surname holds no letter A-Z.
SurnameLine ParseSurnameLine(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding);
// The same into fields that keep their room from line to line, so that the many lines of a
// collection are normalised without allocating.
void ParseSurnameLine(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding,
                      SurnameLine& fields);
// ParseSurnameLine in two steps, for matching runs over long collections, in which most lines
// are only looked up by their name: the surnames and their code, then the years, marks and
// places. The first step leaves where the parts of the line lie in layout, for the second,
// which is given the same text. Both steps together fill the fields as ParseSurnameLine does.
struct SurnameLineLayout {
  std::size_t surnamesStart = 0;
  std::size_t surnamesSize = 0;
  std::size_t earliestStart = 0;
  std::size_t earliestSize = 0;
  std::size_t latestStart = 0;
  std::size_t latestSize = 0;
};
void ParseSurnames(std::string_view text, const NormaliseOptions& options, const names::NameCoding& coding,
                   SurnameLine& fields, SurnameLineLayout& layout);
void ParseYearsAndPlaces(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                         SurnameLine& fields);
// The second step in two: the years and marks, then the places (which a line that no user
// line's years allow never needs). Together they fill what ParseYearsAndPlaces fills.
void ParseYears(std::string_view text, SurnameLine& fields);
void ParsePlaces(std::string_view text, const SurnameLineLayout& layout, const NormaliseOptions& options,
                 SurnameLine& fields);
// The soundex field from the surnames field, as the parsing fills it.
void CodeSurnames(const names::NameCoding& coding, SurnameLine& fields);

// The line in the fixed column layout, not cut: code, blank, years and marks, surnames, then
// "\" earliest place and "/" latest place when they are not empty. An empty code is written as
// four blanks so that the years and marks stay in their columns.
std::string RebuildSurnameLine(const SurnameLine& fields);
// The same into a line that keeps its room (its text is replaced).
void RebuildSurnameLine(const SurnameLine& fields, std::string& line);

// Normalises the surname line in slot. fields is the working record (it keeps its room from line
// to line); it holds the line's fields afterwards.
void NormaliseSurnameLine(TafelDocument& document, int slot, const NormaliseOptions& options,
                          const names::NameCoding& coding, SurnameLine& fields);

// True for a text that reads as a whole number from 1 to 32767: optional leading blanks, an
// optional sign, decimal digits and nothing else.
bool IsPositiveNumber(std::string_view text);

}  // namespace quillet::tafel
