/*
 * Paints the start-up picture cell by cell on a screen of 80 columns by 25 rows and waits for a
 * key, and at the end of the run writes a few plain lines to the console without using the
 * toolkit.
 */
#include "screens/shell/title_screen.h"

#include "quillet_version.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace quillet::shell {
namespace {

// The program's name in single-line box characters, five rows of 58 characters.
const char* const logo[5] = {
    " \xda\xc4\xc4\xc4\xc4\xc4\xbf  \xb3     \xb3  \xc4\xc2\xc4  \xb3       \xb3       \xda\xc4\xc4\xc4\xc4\xc4  \xc4\xc4\xc2\xc4\xc4     ",
    " \xb3     \xb3  \xb3     \xb3   \xb3   \xb3       \xb3       \xb3         \xb3       ",
    " \xb3     \xb3  \xb3     \xb3   \xb3   \xb3       \xb3       \xc3\xc4\xc4\xc4      \xb3       ",
    " \xb3   \xbf \xb3  \xb3     \xb3   \xb3   \xb3       \xb3       \xb3         \xb3       ",
    " \xc0\xc4\xc4\xc4\xc1\xc4\xd9  \xc0\xc4\xc4\xc4\xc4\xc4\xd9  \xc4\xc1\xc4  \xc0\xc4\xc4\xc4\xc4\xc4  \xc0\xc4\xc4\xc4\xc4\xc4  \xc0\xc4\xc4\xc4\xc4\xc4    \xb3       ",
};

}  // namespace

void ShowTitleScreen(tui::Toolkit& tk) {
  const tui::ColourScheme& c = tk.scheme;
  tui::DrawBox(tk, 1, 1, 80, 25, c.Black, c.Black, tui::kFrameBlank);
  // Without colour the border is drawn in white instead of blue.
  const int b = tui::IsColourScreen(tk) ? c.Blue : c.White;
  for (int row = 1; row <= 25; ++row) {
    tui::WriteAt(tk, 1, row, b, c.Black, "\xdb");
    tui::WriteAt(tk, 80, row, b, c.Black, "\xdb");
  }
  // Characters 223 and 220 are the upper and lower half blocks of code page 437, so the top and
  // bottom edges are half a row thick.
  tui::WriteAt(tk, 2, 1, b, c.Black, tui::RepeatChar(78, 223));
  tui::WriteAt(tk, 2, 25, b, c.Black, tui::RepeatChar(78, 220));
  // Recolours the four cells next to the corners and leaves their half blocks in place.
  for (auto [col, row] : {std::pair{2, 1}, {79, 1}, {2, 25}, {79, 25}})
    tui::WriteAttrOnly(tk, col, row, tui::MakeAttr(b, c.Cyan), 1);
  // The logo takes rows 5 to 9, inside the frame drawn next from row 4 to row 10.
  for (int i = 0; i < 5; ++i) tui::WriteCentredBetween(tk, 1, 80, 5 + i, c.LightCyan, c.Black, logo[i]);
  tui::DrawFrame(tk, 9, 4, 72, 10, c.LightBlue, c.Black, tui::kFrameSingle);
  // Must come after the logo: it goes over the blanks that end the logo's last row, which would
  // otherwise wipe it out.
  tui::WriteAt(tk, 65, 9, c.LightRed, c.Black, std::string("v") + kVersion);
  tui::WriteCentred(tk, 24, c.LightGray, c.Black, "press any key to begin");
  tui::ReadKey(tk);
}

void WriteExitScreen(platform::Console& console) {
  console.Write(kVersionLine);
  console.Write(" - editor, cleaner and matcher for Tiny Tafels.\n"
                "Settings are kept in QUILLET.CFG, place corrections in EDITLIST.TXT.\n"
                "Free software under the MIT licence.  \"quillet /?\" lists the batch options.\n"
                "Report problems and suggestions to the Quillet project's issue tracker.\n");
  console.Flush();
}

}  // namespace quillet::shell
