#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/keys.h"
#include "tui/toolkit.h"
#include "tui/window.h"

namespace quillet::tui {

// A boxed message across the full width (columns 1 to 80) with a single-line frame: the title
// written into the top frame line at column 3, the text lines from column 3 on the rows below,
// the footer centred in the bottom frame line. Error boxes are a White frame on Red with the
// title and footer in Black on LightGray and the text in LightGray on Red (MakeErrorBox); help
// panels a White frame on Cyan, title Black on Cyan, text Blue on Cyan (MakeHelpBox).
struct MessageBox {
  int top = 10;                  // row of the top frame line
  int bottom = 0;                // row of the bottom frame line; 0 = just below the last text line
  std::string title;             // with one blank on each side, " Error! "
  std::vector<std::string> lines;
  int firstLineRow = 0;          // 0 = the row below the top frame line
  std::string footer = " press any key ";
  int frameFg = 15, frameBg = 4;
  int titleFg = 0, titleBg = 7;
  int textFg = 7, textBg = 4;
  int footerFg = 0, footerBg = 7;

  // Opens the box, waits for one key, closes it and returns the key.
  KeyCode Run(Toolkit& tk) const;
};

MessageBox MakeErrorBox(const Toolkit& tk, std::string title, std::vector<std::string> lines, int top = 10);
MessageBox MakeHelpBox(const Toolkit& tk, std::string title, std::vector<std::string> lines, int top = 10);

// A question on the legend rows, over what they show, in the alert colours: the second line
// centred on row 25, the first (when not empty) above it. Returns the answer key, upper-cased.
KeyCode AskOnLegendRows(Toolkit& tk, std::string_view first, std::string_view second);

// Opens the box as a window and draws it; the box goes with the window returned.
ScopedWindow OpenMessageBox(Toolkit& tk, const MessageBox& box);
// Draws the box without saving what lies under it, for a screen that redraws itself afterwards.
void DrawMessageBox(Toolkit& tk, const MessageBox& box);

}  // namespace quillet::tui
