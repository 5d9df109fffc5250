/*
 * Gives line form functions bodies that do nothing: the edit calls leave the session as it is,
 * SelectSpecialChar returns no character and RunPickList returns 0, the value for Esc.
 */
#include "editor/line_forms.h"

namespace quillet::editor {

void EditNameLine(EditSession&) {}
void EditTelephoneLine(EditSession&) {}
void EditSoftwareLine(EditSession&) {}
void EditAddressLines(EditSession&, int) {}
void EditServiceLines(EditSession&, int) {}
void EditRemarkLines(EditSession&, int) {}
void EditBbsLines(EditSession&, int) {}
void EditDisketteLine(EditSession&) {}
void EditSurnameLine(EditSession&, int) {}
std::optional<char> SelectSpecialChar(tui::Toolkit&, int) { return std::nullopt; }
int RunPickList(tui::Toolkit&, int, int, int, int, std::string_view) { return 0; }

}  // namespace quillet::editor
