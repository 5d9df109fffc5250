#pragma once

// The pieces of the surname line form that stand apart from the form itself: the help of each
// field and the warning about a line that is too long.

#include <optional>

#include "tafel/document.h"
#include "tui/toolkit.h"

namespace quillet::editor {

// F1 on a field of the surname form (1 to 7): the help window of a text field, or, on an
// interest code field (4 or 7), the question and the " Interest Codes " list, which returns the
// code chosen, '0' to '3' (nothing after Esc, and nothing from a text field's help).
std::optional<char> ShowSurnameFieldHelp(tui::Toolkit& tk, int field);

// The warning about a surname line of more than 80 characters, which saving cuts.
void WarnLineTooLong(tui::Toolkit& tk, int length);

}  // namespace quillet::editor
