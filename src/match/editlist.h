#pragma once

// The Editlist: the user's place-name corrections that a matching run applies to place fields
// before comparing them (CO, COUNTY deleted; NORTH CAROLINA=NC replaced).

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "names/counted_string.h"
#include "platform/files.h"

namespace quillet::match {

inline constexpr int kEditlistSlots = 60;
inline constexpr const char* kEditlistFileName = "EDITLIST.TXT";

// One entry: "OLD=NEW" replaces the text OLD by NEW, any other text is a word to delete.
// An empty entry is a free slot.
using EditlistEntry = names::CountedString<40>;
// A place field as matching prepares it.
using PlaceField = names::CountedString<50>;

struct Editlist {
  std::array<EditlistEntry, kEditlistSlots> entries;  // slot 1 is entries[0]
};

// The list from the lines of EDITLIST.TXT: each non-empty line takes the next slot with its
// first 40 characters; lines after the 60th stored one are ignored.
Editlist EditlistFromLines(std::span<const std::string> lines);

// Reads EDITLIST.TXT (or the file given). A missing file gives an empty list; a file that
// exists but cannot be read throws platform::FatalFileError. A file in UTF-8 is read into CP437
// (readAsUtf8, when given, says so); it is written back in CP437.
Editlist LoadEditlist(std::string_view dosName = kEditlistFileName, bool* readAsUtf8 = nullptr);

// The bytes of EDITLIST.TXT: every non-empty slot as one line ending in CR LF, in slot order.
std::string EditlistFileBytes(const Editlist& list);
// Writes them. A failure throws platform::FatalFileError; the old file is never left half
// written.
void SaveEditlist(const Editlist& list, std::string_view dosName = kEditlistFileName);

// Writes the list as SaveEditlist does, but only when it differs from what the file holds (a
// missing file counts as an empty list), so an Editlist the user left alone is never rewritten.
// The outcome of the write, ok when nothing had to be written.
platform::SaveOutcome SaveEditlistWhenChanged(const Editlist& list, std::string_view dosName = kEditlistFileName);

// A replacement entry is invalid when OLD equals NEW or equals one of the words of NEW
// (USA=USA, USA=SOMEPLACE USA). Entries without "=" are always valid.
bool IsValidEditlistEntry(std::string_view entry);

// Moves the non-empty entries to the front in ascending byte order (equal entries keep their
// order), the free slots after them.
void SortEditlist(Editlist& list);

// What a matching run that uses the list does first: sort it, so that its entries apply in
// order.
void UseEditlistForMatching(Editlist& list);

// The non-empty entries in slot order, taken apart once so that a matching run does not parse
// them again for every place it prepares. A run that does not use the Editlist has no rules.
struct EditlistRule {
  bool replacement = false;  // a valid "OLD=NEW" entry; otherwise the whole text is a word to delete
  std::string oldText;       // the word to delete, or OLD
  std::string newText;       // NEW
};
std::vector<EditlistRule> EditlistRules(const Editlist& list);

// Applies the rules one after the other to a place (upper-cased and cleaned by the place
// preparation); stops once the place is empty.
void ApplyEditlist(PlaceField& place, std::span<const EditlistRule> rules);
void ApplyEditlist(PlaceField& place, const Editlist& list);

}  // namespace quillet::match
