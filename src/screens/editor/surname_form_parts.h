#pragma once

// The pieces of the surname line form that stand apart from the form itself: the help of each
// field and the warning about a line that is too long.

#include "tafel/document.h"
#include "tui/toolkit.h"

namespace quillet::editor {

// F1 on a field of the surname form (1 to 7): the help window of a text field, or, on an
// interest code field (4 or 7), the question and the " Interest Codes " list, which puts the code
// chosen into the field's variable. While the form is open the marks of fields hold the interest
// codes "0" to "3".
void ShowSurnameFieldHelp(tui::Toolkit& tk, int field, tafel::SurnameLine& line);

// The warning about a surname line of more than 80 characters, which saving cuts.
void WarnLineTooLong(tui::Toolkit& tk, int length);

}  // namespace quillet::editor
