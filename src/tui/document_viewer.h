#pragma once

// The scrolling document viewer: the information documents, "About the Editor" and matching
// reports are shown with it.

#include <string>
#include <string_view>

#include "tui/toolkit.h"

namespace quillet::tui {

// What the viewer keeps from one viewing to the next: the first character column shown
// (1 to 255), so a document scrolled sideways opens the next one at the same column.
struct ViewerState {
  int horizontalOffset = 1;
};

// Shows the file until Esc, or the " Error! " box when it cannot be opened. name is shown in
// the title and the box; path is what is opened (the DOS-style name itself when empty).
void ViewDocument(Toolkit& tk, ViewerState& state, std::string_view name, const std::string& path = {});

}  // namespace quillet::tui
