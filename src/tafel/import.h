#pragma once

// Tafel import: an open .TT file read in two passes into a repaired document. The first pass
// places the header lines in their slots, the second takes the surname lines and normalises
// each; then the missing header letters, a fresh W line and Z line, and the sort.

#include "names/soundex.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tafel/tafel_progress.h"

namespace quillet::tafel {

inline constexpr std::size_t kImportLineWidth = 100;  // longer file lines are cut here

struct ImportResult {
  int linesRead = 0;          // every line of the file, empty ones included
  int surnameCandidates = 0;  // first-pass lines that are neither empty nor of header form
  int surnamesImported = 0;
  // Surname lines of the file that found no room because the table was full: the document
  // then holds only its first Capacity() - 21 surname lines.
  int surnamesLeftOut = 0;
  // The file holds more than one tafel, as a collection does: a name line with a name ("N "
  // and text), later a surname line, later another name line with a name. Only the first
  // tafel's name line is kept, and the other header slots are filled from the header lines of
  // all of them, with the surname lines of all of them, so such a file is never saved back as
  // it was read: the other people's tafels would be lost. (A second N line in the header,
  // before any surname line, is only an excess header line.)
  bool holdsMoreThanOneTafel = false;
  // The file holds a name line with a name ("N " and text).
  bool holdsNameLine = false;
  // The file is UTF-8 text (platform::LooksLikeUtf8): it was converted to CP437 as it was read,
  // and is saved in CP437.
  bool readAsUtf8 = false;
  bool TableFull() const { return surnamesLeftOut > 0; }
};

// True when a file read as a tafel is none: a file of the program's own, or one whose name
// does not end in ".TT" (in any letter case) and that holds no name line with a name. Saved,
// such a file (notes, a report, a settings file) would be rewritten as a tafel.
bool HoldsNoTafel(std::string_view fileName, const ImportResult& imported);

// Reads the open file from its start into document (its table is emptied first); the file
// stays open at its end. A read error throws platform::FatalFileError.
ImportResult ImportTafel(TafelDocument& document, platform::TextFileReader& file, const SetupOptions& options,
                         const names::NameCoding& coding, const platform::LocalTime& today, TafelProgress& progress);

// A header line as a load keeps it: blanks at both ends gone, characters above 127 replaced when
// the settings strip them, cut at 40 characters (without the blanks the cut leaves), and an N
// line word-capitalised when the settings force the name's case. What the program puts into a
// header slot itself (a retrieved default header, a composite form's line) goes through it, so
// that a save and a load change nothing.
std::string HeaderLineAsLoaded(std::string_view line, const SetupOptions& options, const names::CaseTable& caseTable);

// Stores a line of header form into the first free slot of its kind (N, T, B, C, D, F: only
// when their slot is empty; A, S, R: the first empty slot of theirs), cut at 40 characters.
// Other kinds, lower-case letters and lines without header form are not stored. With
// forceNameCase the N line is word-capitalised.
void PlaceHeaderLine(TafelDocument& document, std::string_view line, bool forceNameCase,
                     const names::CaseTable& caseTable);

}  // namespace quillet::tafel
