/*
 * Shows a document full screen and scrolls it by key. DrawPage leaves the pager just past the last
 * line drawn, so PgUp and the arrow keys first step back by a count based on filled, the number of
 * rows the last page had, and then draw again. Every redraw has to update filled, or the next step
 * back would start from the wrong line.
 */
#include "tui/document_viewer.h"

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "tui/document_pager.h"
#include "tui/keys.h"
#include "tui/message_box.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

constexpr int firstTextRow = 3;
constexpr int lastTextRow = 23;
constexpr int pageRows = lastTextRow - firstTextRow + 1;  // 21
constexpr int maxHorizontalOffset = 255;

// Draws rows 3 to 23 from the pager's position; returns the number of rows filled.
int DrawPage(Toolkit& tk, DocumentPager& pager, int horizontalOffset) {
  const auto& c = tk.scheme;
  int filled = 0;
  for (int row = firstTextRow; row <= lastTextRow && !pager.AtEnd(); ++row) {
    std::string line = pager.NextLine();
    // The offset counts from 1, so 1 shows the line from its first character. The length test is
    // needed because substr throws when its start lies beyond the end.
    std::string shown = line.size() >= static_cast<std::size_t>(horizontalOffset)
                            ? line.substr(horizontalOffset - 1, 80)
                            : std::string();
    shown.resize(80, ' ');
    WriteAt(tk, 1, row, c.LightGray, c.Blue, shown);
    ++filled;
  }
  // After 5 filled rows this blanks rows 8 to 23, which may still hold the previous page.
  if (filled < pageRows) ClearArea(tk, 1, firstTextRow + filled, 80, lastTextRow, c.LightGray, c.Blue);
  return filled;
}

void ShowNotFound(Toolkit& tk, std::string_view name) {
  MessageBox box =
      MakeErrorBox(tk, " Error! ", {"The file " + std::string(name) + " could not be found on disk!"});
  box.firstLineRow = 12;
  box.bottom = 14;
  DrawMessageBox(tk, box);  // the callers redraw their screens after the viewer
  ReadKey(tk);
}

}  // namespace

void ViewDocument(Toolkit& tk, ViewerState& state, std::string_view name, const std::string& path) {
  CursorHidden(tk);
  const std::string legend2 = std::string("\x1b\x18\x19\x1a") + " PgUP PgDN Home End=Scroll Display   ESC=Exit";
  DrawScreenFrame(tk, "Viewing, " + std::string(name), "", legend2);

  DocumentPager pager;
  const std::string toOpen = path.empty() ? platform::ResolveDosName(name) : path;
  if (pager.Open(toOpen, std::string(name)) != 0) {
    ShowNotFound(tk, name);
    CursorUnderline(tk);
    return;
  }
  // A reference, so scrolling sideways changes the caller's state and the column outlasts this
  // call.
  int& offset = state.horizontalOffset;
  offset = std::clamp(offset, 1, maxHorizontalOffset);
  int filled = DrawPage(tk, pager, offset);
  for (;;) {
    switch (ReadKey(tk)) {
      case KeyHome:
        pager.Rewind();
        filled = DrawPage(tk, pager, offset);
        break;
      case KeyEnd:
        pager.SeekEnd();
        pager.MoveBackLines(pageRows);
        filled = DrawPage(tk, pager, offset);
        break;
      case KeyPgDn:
        // The pager already stands after the last row drawn, so the next page needs no move.
        filled = DrawPage(tk, pager, offset);
        break;
      case KeyPgUp:
        // After a full page this is 42 lines: 21 to the top of this page and 21 more for the one
        // before.
        pager.MoveBackLines(filled + pageRows);
        filled = DrawPage(tk, pager, offset);
        break;
      case KeyDown:
        if (filled > 2) {
          // Back 20 of 21 lines, so the page starts at its former second row. With two rows or
          // fewer it stays put.
          pager.MoveBackLines(filled - 1);
          filled = DrawPage(tk, pager, offset);
        }
        break;
      case KeyUp:
        pager.MoveBackLines(filled + 1);
        filled = DrawPage(tk, pager, offset);
        break;
      case KeyLeft:
        if (offset > 1) {
          --offset;
          // Back to the same top line, now drawn from the new column.
          pager.MoveBackLines(filled);
          filled = DrawPage(tk, pager, offset);
        }
        break;
      case KeyRight:
        if (offset < maxHorizontalOffset) {
          ++offset;
          pager.MoveBackLines(filled);
          filled = DrawPage(tk, pager, offset);
        }
        break;
      case KeyEsc:
        pager.Close();
        CursorUnderline(tk);
        return;
      default:
        break;
    }
  }
}

}  // namespace quillet::tui
