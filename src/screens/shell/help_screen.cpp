/*
 * Writes two fixed pages of usage text to a console, block by block. Each block goes through
 * Lines, which sets one colour and then writes the rows; that colour holds until another is set,
 * so the order of the calls is the order on the page. Between the pages comes a pause that can end
 * the function early. Both ways out reset the colour and flush, so the last colour used does not
 * carry over into what the terminal shows next.
 */
#include "screens/shell/help_screen.h"

#include <initializer_list>
#include <string_view>

#include "quillet_version.h"

namespace quillet::shell {
namespace {

// Numbers of the sixteen-colour PC text palette, where a bright colour is its dark one plus 8:
// green is 2, so light green is 10.
constexpr int kLightGray = 7, kLightGreen = 10, kLightCyan = 11, kLightMagenta = 13, kYellow = 14;
constexpr int kKeyEsc = 27;

// Lines of text in one colour.
void Lines(platform::Console& console, int pcColour, std::initializer_list<std::string_view> lines) {
  console.SetColour(pcColour);
  for (std::string_view line : lines) {
    console.Write(line);
    // The line break is added here, so the entries carry none: one entry is one row.
    console.Write("\n");
  }
}

}  // namespace

void WriteCommandLineHelp(platform::Console& console) {
  console.ClearScreen();
  Lines(console, kLightCyan, {kProgramMark});
  Lines(console, kYellow, {"", "Optional command line parameters:", ""});
  Lines(console, kLightGreen,
        {"  /BATCH        = Runs program in batch mode.  (This option requires that you",
         "                  also specify a Tiny Tafel file to load.)",
         "  /CSV          = With /MATCH, also write each report's matches to a CSV file.",
         "  /KEEPFONT     = Accepted for compatibility; terminals keep their own font.",
         "  /MATCH        = Generate a matching report.  This parameter forces batch",
         "                  mode operation.  If a group of reports is being generated,",
         "                  the filenames will be the same as the Tiny Tafel but with",
         "                  an extention of REP.  Existing reports will be overwritten.",
         "  /MONO         = Forces non-color mode.",
         "  /NOSAVE       = Do not save the Tiny Tafel back to disk.",
         "  /REPORTDIR=   = Used only for generating matching reports in batch mode.",
         "                  It allows you to specify what directory that the matching",
         "                  reports will be placed in.  Ex: /REPORTDIR=C:\\TT\\REPORT\\",
         "  Filename[.TT] = Loads the specified Tiny Tafel.  This parameter is required",
         "                  for batch mode operations.  Wildcards may be used to force",
         "                  batch mode processing of a group of Tiny Tafels.",
         ""});
  Lines(console, kYellow,
        {"Parameters are not case sensitive and may be specified in any order.",
         "BATCH MODE means running the editor unattended, as in a BAT file.", ""});
  // The prompt and the wait stay together under this test: where no key can be read, no prompt is
  // written either.
  if (console.CanReadKey()) {
    console.SetColour(kLightGray);
    console.Write("Press ESC to stop or any other key for screen two ");
    // The prompt has no line break after it, so it is flushed before the wait; otherwise it could
    // stay buffered while the program waits for a key.
    console.Flush();
    const int key = console.ReadOneKey();
    if (key == kKeyEsc) {
      // This return skips the reset and flush at the end of the function, so they are done here
      // too.
      console.ResetColour();
      console.Write("\n");
      console.Flush();
      return;
    }
    console.Write("\n");
  }
  console.ClearScreen();
  Lines(console, kLightCyan, {kProgramMark});
  Lines(console, kLightMagenta, {"", "Quillet loads no screen font: the terminal shows the tafel in its own."});
  Lines(console, kLightGreen,
        {"",
         "If you specify /MATCH together with a wildcard file name, /BATCH is turned on",
         "automatically.",
         "",
         "/BATCH with a TT file name or pattern quickly cleans Tiny Tafels of errors,",
         "for example:  QUILLET *.TT /BATCH",
         "",
         "To produce matching reports for a series of Tiny Tafels, type:",
         "  QUILLET *.TT /MATCH /REPORTDIR=C:\\TT\\REPORTS\\",
         "Add /NOSAVE to leave the TT files unchanged.  With a wildcard, the reports",
         "are written to the current directory unless you use the /REPORTDIR= parameter.",
         "",
         "To make a Tiny Tafel from a family-tree program's GEDCOM file, type:",
         "  QUILLET SMITH /GEDCOM=FAMILY.GED",
         "Living people are left out unless you add /LIVING.",
         ""});
  Lines(console, kYellow,
        {"Batch operations use the loading, saving and matching criteria of the last",
         "interactive load, save or match.  To prepare unattended batch runs, first",
         "perform a manual run that does what you want."});
  console.ResetColour();
  console.Flush();
}

}  // namespace quillet::shell
