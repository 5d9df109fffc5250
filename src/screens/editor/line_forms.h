#pragma once

// The forms that edit the lines of a tafel, one for each kind of line, opened by the edit screen
// for the highlighted line. Each reads its lines from their slots, shows them in a framed window
// over the edit screen, runs a form of input fields and writes the lines back into the slots,
// whether or not anything was edited (so opening and closing a form puts its lines into their
// canonical layout). The edit screen covers its legend rows while a form is open.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screens/editor/edit_screen.h"
#include "names/counted_string.h"
#include "names/soundex.h"
#include "tui/toolkit.h"

namespace quillet::editor {

// The one-line header forms: the N line (slot 1), the T line (slot 7), the F line (slot 16).
void EditNameLine(EditSession& session);
void EditTelephoneLine(EditSession& session);
void EditSoftwareLine(EditSession& session);
// The group forms: the five A lines (slots 2 to 6), the five S lines (8 to 12), the three R lines
// (17 to 19), starting on the field of slot (on the first field when slot is not one of theirs).
void EditAddressLines(EditSession& session, int slot);
void EditServiceLines(EditSession& session, int slot);
void EditRemarkLines(EditSession& session, int slot);
// The BBS form on the B and C lines (slots 13 and 14), starting on the name from the B line and on
// the rate from the C line; the diskette form on the D line (slot 15).
void EditBbsLines(EditSession& session, int slot);
void EditDisketteLine(EditSession& session);
// The surname line form on the line in slot: it writes the rebuilt line, or the empty text when no
// surname is left, into that slot.
void EditSurnameLine(EditSession& session, int slot);

// The special-characters box (characters 128 to 255) beside a form whose fields start at column:
// the chosen character, or nothing after Esc.
std::optional<char> SelectSpecialChar(tui::Toolkit& tk, int column);

// A pick list in a window from column x, row y to column x + w, row y + entries + 1 (White frame
// on Red, the title centred on its top border, the entries from column x + 4): returns the entry
// chosen (1 to n), the number of the hot key typed (1 to hotKeys.size(), compared after
// upper-casing), or 0 for Esc. The window is closed before it returns.
int PickFromList(tui::Toolkit& tk, int x, int y, int w, std::string_view title, std::span<const std::string> entries,
                 std::string_view hotKeys);

// The pick lists of the coded fields: each puts the value chosen into its variable and leaves it
// alone on Esc. The BPS rates "1200", "2400", "9600"; the modes "O" (originate), "A" (answer),
// "B" (both); the diskette diameters "3", "5", "8".
void PickBpsRate(tui::Toolkit& tk, names::CountedString<4>& rate);
void PickMode(tui::Toolkit& tk, names::CountedString<1>& mode);
void PickDiskDiameter(tui::Toolkit& tk, names::CountedString<1>& diameter);
// The " Interest Codes " list at column x, row y: puts the interest code "0" (none) to "3" (high)
// into code, chosen by the bar, by the digit or by the mark (" ", ".", ":", "*").
void PickInterestCode(tui::Toolkit& tk, int x, int y, names::CountedString<1>& code);

// Warns, in a box that waits for a key, when any of the first five spellings of a surname field
// (separated by commas) has another soundex code than the first; nothing when they agree.
void CheckSpellingCodes(tui::Toolkit& tk, const names::NameCoding& coding, std::string_view surnames);

}  // namespace quillet::editor
