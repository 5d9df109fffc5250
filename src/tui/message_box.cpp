/*
 * Builds, draws and runs boxed messages, and asks questions on the bottom two rows. The makers
 * only fill in texts and colours; OpenMessageBox and DrawMessageBox then lay the frame and let
 * DrawContents write over it, both taking the height from BottomRow. A box opened as a
 * ScopedWindow lasts as long as that object, so the functions that wait hold it until the key is
 * read.
 */
#include "tui/message_box.h"

#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::tui {

namespace {

MessageBox MakeBox(std::string title, std::vector<std::string> lines, int top, Colour frameBg, Colour titleBg,
                   Colour textFg, Colour footerBg, const ColourScheme& s) {
  MessageBox box;
  box.top = top;
  box.title = std::move(title);
  box.lines = std::move(lines);
  box.frameFg = s.White, box.frameBg = frameBg;
  box.titleFg = s.Black, box.titleBg = titleBg;
  box.textFg = textFg, box.textBg = frameBg;
  box.footerFg = s.Black, box.footerBg = footerBg;
  return box;
}

}  // namespace

MessageBox MakeErrorBox(const Toolkit& tk, std::string title, std::vector<std::string> lines, int top) {
  const ColourScheme& s = tk.scheme;
  return MakeBox(std::move(title), std::move(lines), top, s.Red, s.LightGray, s.LightGray, s.LightGray, s);
}

MessageBox MakeHelpBox(const Toolkit& tk, std::string title, std::vector<std::string> lines, int top) {
  const ColourScheme& s = tk.scheme;
  return MakeBox(std::move(title), std::move(lines), top, s.Cyan, s.Cyan, s.Blue, s.Cyan, s);
}

namespace {

// With the defaults the frame closes right under the text: top 10 and three lines put the text on
// rows 11 to 13 and the bottom frame line on row 14. A bottom above 0 is taken as it is, however
// many lines there are.
int BottomRow(const MessageBox& box) {
  const int firstLine = box.firstLineRow > 0 ? box.firstLineRow : box.top + 1;
  return box.bottom > 0 ? box.bottom : firstLine + static_cast<int>(box.lines.size());
}

// The title, the lines and the footer, on a box already drawn.
void DrawContents(Toolkit& tk, const MessageBox& box) {
  const int firstLine = box.firstLineRow > 0 ? box.firstLineRow : box.top + 1;
  const int bottom = BottomRow(box);
  // Title and footer share their rows with the frame, so they must be written after it.
  if (!box.title.empty()) WriteAt(tk, 3, box.top, box.titleFg, box.titleBg, box.title);
  for (std::size_t k = 0; k < box.lines.size(); ++k) {
    WriteAt(tk, 3, firstLine + static_cast<int>(k), box.textFg, box.textBg, box.lines[k]);
  }
  if (!box.footer.empty()) WriteCentredBetween(tk, 1, 80, bottom, box.footerFg, box.footerBg, box.footer);
}

}  // namespace

ScopedWindow OpenMessageBox(Toolkit& tk, const MessageBox& box) {
  ScopedWindow window(tk, 1, box.top, 80, BottomRow(box), box.frameFg, box.frameBg, kFrameSingle);
  DrawContents(tk, box);
  return window;
}

void DrawMessageBox(Toolkit& tk, const MessageBox& box) {
  DrawBox(tk, 1, box.top, 80, BottomRow(box), box.frameFg, box.frameBg, kFrameSingle);
  DrawContents(tk, box);
}

KeyCode AskOnLegendRows(Toolkit& tk, std::string_view first, std::string_view second) {
  const ColourScheme& c = tk.scheme;
  const ScopedWindow question(tk, 1, 24, 80, 25, c.alertFg, c.alertBg, kFrameBlank);
  if (!first.empty()) WriteCentred(tk, 24, c.alertFg, c.alertBg, first);
  WriteCentred(tk, 25, c.alertFg, c.alertBg, second);
  // The key is read while question still exists; the window goes only after the answer is worked
  // out.
  return UpperKey(ReadKey(tk));
}

KeyCode MessageBox::Run(Toolkit& tk) const {
  const ScopedWindow window = OpenMessageBox(tk, *this);
  return ReadKey(tk);
}

}  // namespace quillet::tui
