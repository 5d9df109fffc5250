#pragma once

// What the line forms share: the framed window each opens over the edit screen, the colours of
// their fields, their key legends, fields that lead round in a circle, and the AltC key that
// brings the special-characters box.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "screens/editor/edit_screen.h"
#include "tui/form.h"
#include "tui/message_box.h"
#include "tui/toolkit.h"
#include "tui/window.h"

namespace quillet::editor {

// The window of a line form across the whole width, from row top to row bottom: a single-line
// White frame on Cyan with the title on its top border at column 3 in Black on Cyan.
tui::ScopedWindow OpenFormWindow(tui::Toolkit& tk, int top, int bottom, std::string_view title);

// Labels and the key legend in Black on Cyan; explanations, one line a row from row, in Blue on
// Cyan.
void WriteLabel(tui::Toolkit& tk, int column, int row, std::string_view text);
void WriteExplanation(tui::Toolkit& tk, int column, int row, std::span<const char* const> lines);
// The key legend at column 3 of row: help, then "AltC=Special Chars" followed by gap when the
// form offers the special-characters box and the setup allows it, then the closing keys.
void WriteLegend(EditSession& session, int row, std::string_view help, bool offersSpecialChars, std::string_view gap,
                 std::string_view closing);

// The one-line header forms: every field LightCyan on Black with its unfilled positions in
// LightGray. The other forms: the current field Black on LightGray (unfilled positions Black),
// the others LightCyan on Black (LightGray). Prompts White on Red in both.
void SetOneLineColours(const tui::Toolkit& tk, tui::InputForm& form);
void SetFieldListColours(const tui::Toolkit& tk, tui::InputForm& form);

// AltC on a form that offers the special-characters box beside its fields at column: when the
// setup allows it, the box, and the character chosen into the current field. The key and the
// field stay as they are.
void OfferSpecialChar(EditSession& session, tui::InputForm& form, int field, int column);

// A box shown until a key is pressed, with the cursor hidden meanwhile and put back as it was;
// decorate draws on the box before the key is read.
void ShowBoxWithoutCursor(tui::Toolkit& tk, const tui::MessageBox& box, const std::function<void()>& decorate = {});

// The text of a header line after its kind letter and blank.
std::string_view HeaderText(std::string_view line);
// A header line's text as the next load keeps it (characters above 127 replaced when the setup
// strips them, blanks at its end dropped), and the line of that text as a form stores it, so
// that a save and a load change nothing.
std::string HeaderTextAsLoaded(const EditSession& session, std::string_view text);
std::string HeaderLineAsStored(const EditSession& session, char letter, std::string_view text);

}  // namespace quillet::editor
