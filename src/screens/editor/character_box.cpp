// The special-characters box: the 128 characters of codes 128 to 255 in code order, sixteen at a
// time in a narrow list beside the form, with a help window that warns that some computers
// cannot show them.

#include "screens/editor/form_frame.h"
#include "screens/editor/line_forms.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/window.h"
#include "tui/scroll_list.h"

namespace quillet::editor {
namespace {

constexpr int kCharacters = 128;
constexpr int kListRows = 16;  // rows 6 to 21
constexpr int kListTop = 6;

// Entry i of the list holds character 127 + i.
char EntryChar(int entry) { return static_cast<char>(127 + entry); }

void DrawList(tui::Toolkit& tk, int column, const tui::ScrollList& list) {
  const tui::ColourScheme& c = tk.scheme;
  for (int row = 1; row <= kListRows; ++row) {
    const std::string entry = {' ', EntryChar(list.Top() + row - 1), ' '};
    tui::WriteAt(tk, column + 4, kListTop + row - 1, c.Black, c.LightGray, entry);
  }
  const int barRow = kListTop + list.barRow - 1;
  tui::ColourArea(tk, column + 4, barRow, column + 6, barRow, c.White, c.Black);
}

void DrawHelp(tui::Toolkit& tk, int left) {
  const tui::ColourScheme& c = tk.scheme;
  const int right = left + 35;
  tui::WriteCentredBetween(tk, left, right, 16, c.Yellow, c.Red, "Select Character");
  tui::WriteCentredBetween(tk, left, right, 17, c.Yellow, c.Red, "\x18\x19=Scroll  ENTER=Select  ESC=Exit");
  const char* const lines[] = {"Keep in mind that if you will be", "trading your TT electronically",
                               "(like by BBS), some computers", "cannot display these characters."};
  int row = 18;
  for (const char* line : lines) tui::WriteAt(tk, left + 2, row++, c.LightGray, c.Red, line);
}

}  // namespace

std::optional<char> SelectSpecialChar(tui::Toolkit& tk, int column) {
  const tui::ColourScheme& c = tk.scheme;
  const tui::ScopedWindow listWindow(tk, column + 3, 5, column + 7, 22, c.legendFg, c.legendBg, tui::kFrameSingle);
  // The help window stands on the other side of the list when the list is far to the right.
  const int helpLeft = column <= 40 ? column + 9 : column - 34;
  const tui::ScopedWindow helpWindow(tk, helpLeft, 15, helpLeft + 35, 22, c.White, c.Red, tui::kFrameSingle);
  DrawHelp(tk, helpLeft);
  tui::CursorHidden(tk);  // the windows put the form's cursor back when they close

  tui::ScrollList list{.count = kCharacters, .rows = kListRows, .pagesStayFull = true};
  for (;;) {
    DrawList(tk, column, list);
    const tui::KeyCode key = tui::ReadKey(tk);
    if (key == tui::KeyEnter) return EntryChar(list.current);
    if (key == tui::KeyEsc) return std::nullopt;
    tui::MoveInList(list, key);
  }
}

}  // namespace quillet::editor
