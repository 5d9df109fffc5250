#pragma once

// The one tafel held in memory: its lines in numbered slots, with a fixed place for every kind
// of header line.
//
// Slots 1 to 19 hold the header lines by kind (N, five A, T, five S, B, C, D, F, three R),
// slot 20 the Z line, slots 21 to lineCount - 1 the surname lines and slot lineCount the W
// line. A header line is a kind letter, a blank and a text; a surname line has fixed columns:
// 1-4 soundex code, 5 blank, 6-9 earliest year, 10 its interest mark, 11-14 latest year, 15 its
// mark, then the surnames and optionally "\" earliest place and "/" latest place.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "names/counted_string.h"
#include "quillet_version.h"
#include "platform/clock.h"

namespace quillet::tafel {

using TafelLine = names::CountedString<100>;

inline constexpr int kMaxLineCapacity = 3521;  // slots of the largest table
inline constexpr int kMinLineCapacity = 22;    // the header, Z and W lines and one surname line
inline constexpr int kHeaderSlots = 19;
inline constexpr int kCounterSlot = 20;       // the Z line
inline constexpr int kFirstSurnameSlot = 21;
inline constexpr std::size_t kHeaderLineWidth = 40;   // header lines are written with 40 characters
inline constexpr std::size_t kSurnameLineWidth = 80;  // the other lines with 80
// The program's mark after the count of the Z line (its name and version).
inline const std::string kCounterLineMark = std::string(" ") + kProgramMark;

// One kind of header line: its letter, how many lines of it a tafel holds, its first slot and
// the title the editor shows over it.
struct HeaderKind {
  char letter;
  int lines;
  int firstSlot;
  const char* title;
};
// N A T S B C D F R, then Z (slot 20) and W (slot 0: the last used slot).
inline constexpr std::array<HeaderKind, 11> kHeaderKinds = {{
    {.letter = 'N', .lines = 1, .firstSlot = 1, .title = " Name of Person with Data "},
    {.letter = 'A', .lines = 5, .firstSlot = 2, .title = " Address "},
    {.letter = 'T', .lines = 1, .firstSlot = 7, .title = " Telephone Number "},
    {.letter = 'S', .lines = 5, .firstSlot = 8, .title = " Communications Service "},
    {.letter = 'B', .lines = 1, .firstSlot = 13, .title = " BBS Name and Number "},
    {.letter = 'C', .lines = 1, .firstSlot = 14, .title = " Comm Parameters "},
    {.letter = 'D', .lines = 1, .firstSlot = 15, .title = " Diskette Format "},
    {.letter = 'F', .lines = 1, .firstSlot = 16, .title = " Genealogy Software Used "},
    {.letter = 'R', .lines = 3, .firstSlot = 17, .title = " Remarks "},
    {.letter = 'Z', .lines = 1, .firstSlot = kCounterSlot, .title = " Number of Surname Lines "},
    {.letter = 'W', .lines = 1, .firstSlot = 0, .title = " Tiny Tafel Last-edit Date "},
}};
// The kind of a header letter (one of kHeaderKinds), for the slots of a form or a check.
constexpr const HeaderKind& HeaderKindOf(char letter) {
  for (const HeaderKind& kind : kHeaderKinds) {
    if (kind.letter == letter) return kind;
  }
  throw std::invalid_argument("no header kind has this letter");
}
// The kind whose slots include slot (1 to 20); nullptr for a surname slot.
const HeaderKind* HeaderKindOfSlot(int slot);

// The slots of a tafel, numbered from 1. Every slot starts empty. The capacity is kept
// between kMinLineCapacity and kMaxLineCapacity.
class LineTable {
 public:
  explicit LineTable(int capacity = kMaxLineCapacity);

  int Capacity() const { return static_cast<int>(slots_.size()); }
  // Slot 1 to Capacity(); assignment cuts at 100 characters.
  TafelLine& operator[](int slot) { return slots_[static_cast<std::size_t>(slot - 1)]; }
  const TafelLine& operator[](int slot) const { return slots_[static_cast<std::size_t>(slot - 1)]; }
  void Clear();

 private:
  std::vector<TafelLine> slots_;
};

// The parts of one surname line, as normalisation and line comparison take it apart.
struct SurnameLine {
  names::CountedString<4> soundex;
  names::CountedString<4> earliestYear;  // empty when unknown
  names::CountedString<1> earliestMark;  // " " none, "." low, ":" moderate, "*" high interest
  names::CountedString<4> latestYear;
  names::CountedString<1> latestMark;
  names::CountedString<50> surnames;     // one or more spellings separated by commas
  names::CountedString<50> earliestPlace;
  names::CountedString<50> latestPlace;
};

struct TafelDocument {
  explicit TafelDocument(int lineCapacity = kMaxLineCapacity) : lines(lineCapacity) {}

  LineTable lines;
  int lineCount = kFirstSurnameSlot;  // the last used slot, which holds the W line
  std::string fileName;               // the file it was read from and is saved to

  int SurnameCount() const { return lineCount - kFirstSurnameSlot; }
};

// The kind letter of a line of header form, '\0' when it has none. A line is of header form
// when it is one character long, or when its first character is not a blank and its second is
// a blank; the kind is its first character, case-sensitive (so Z and W lines count too).
char LineKind(std::string_view line);
inline char LineKind(const TafelDocument& document, int slot) { return LineKind(document.lines[slot]); }

// A line, without its outer blanks, that names the keeper of a tafel: "N " and a name. In a file
// holding several tafels each starts at such a line (a matching run reads them so, and a batch
// run refuses to save such a file as one tafel).
inline bool IsNameLineWithName(std::string_view trimmed) {
  return trimmed.size() > 2 && trimmed[0] == 'N' && trimmed[1] == ' ';
}

// True for the program's own files, QUILLET.CFG, EDITLIST.TXT and ALPHABET.DAT, in any letter
// case and in any folder: a wildcard never takes them as tafels or as files to match.
bool IsProgramOwnFile(std::string_view path);

// The bare letter into every empty header slot; other slots stay as they are.
void FillHeaderLetters(TafelDocument& document);

// An empty tafel: bare header letters, the Z line with the count 0 and the W line of today.
void NewTafel(TafelDocument& document, const platform::LocalTime& today);

// Makes slot an empty line, moving it and the lines above it up by one slot (the W line too).
// The caller checks that slot is above 20 and that lineCount is below the capacity.
void InsertEmptyLine(TafelDocument& document, int slot);
// Takes the line out of slot, moving the lines above it down by one slot (the W line too).
// The caller checks that slot is a surname line (above 20, below lineCount).
void RemoveLine(TafelDocument& document, int slot);

// Slot 20 := "Z " + the number of surname lines + " Quillet v2.00" (the program's mark).
void UpdateCounterLine(TafelDocument& document);
// Slot lineCount := "W " + day (two digits) + " " + month name + year: "W 05 Jan 1994".
void UpdateDateLine(TafelDocument& document, const platform::LocalTime& today);
std::string DateLineText(const platform::LocalTime& today);

}  // namespace quillet::tafel
