/*
 * RunEditScreen returns at once and leaves the session as it was.
 */
#include "editor/edit_screen.h"

namespace quillet::editor {

void RunEditScreen(EditSession&) {}

}  // namespace quillet::editor
