/*
 * Writes the command-line help to a stream as two screens with an optional pause between them. The
 * caller decides beforehand on colour, clearing and the key reader and passes them in HelpOutput;
 * a small writer consults these for each piece of output, so the same text serves a terminal and a
 * plain file. A colour stays in force until the next one is set, which is why both ways out of the
 * help reset it.
 */
#include "shell/screens/help_screen.h"

#include <initializer_list>
#include <string_view>

namespace quillet::shell {
namespace {

// PC colour numbers, used as indexes into the table of AnsiColour. Adding 8 gives the bright form:
// light green 10 is green 2 + 8, and yellow 14 is brown 6 + 8.
constexpr int kLightGray = 7, kLightGreen = 10, kLightCyan = 11, kLightMagenta = 13, kYellow = 14;
constexpr int kKeyEsc = 27;

// Holds references only, so the stream and the options must outlive it.
struct Writer {
  std::ostream& out;
  const HelpOutput& how;

  void Colour(int pcColour) {
    if (how.colour) out << AnsiColour(pcColour);
  }
  // The colour is sent once, ahead of the whole block, and is still active afterwards. An empty
  // string in the list gives a blank line.
  void Lines(int pcColour, std::initializer_list<std::string_view> lines) {
    Colour(pcColour);
    for (std::string_view line : lines) out << line << '\n';
  }
  // Moves the cursor home, then erases the display. This does not depend on the colour setting, so
  // a run without colour can still clear.
  void Clear() {
    if (how.clearScreen) out << "\x1b[H\x1b[2J";
  }
  void ResetColour() {
    if (how.colour) out << "\x1b[0m";
  }
};

}  // namespace

bool HelpInColour(bool outputIsTerminal, bool forceMono, const char* noColour) {
  // The null test has to stand before the dereference. An empty value leaves colour on, while "1"
  // turns it off.
  return outputIsTerminal && !forceMono && (noColour == nullptr || *noColour == '\0');
}

const char* AnsiColour(int pcColour) {
  // PC colour order is black, blue, green, cyan, red, magenta, brown, grey; the terminal's is
  // black, red, green, yellow, blue, magenta, cyan, white. 8 to 15 are the bright ones.
  static const char* const codes[16] = {
      "\x1b[0;30m", "\x1b[0;34m", "\x1b[0;32m", "\x1b[0;36m", "\x1b[0;31m", "\x1b[0;35m", "\x1b[0;33m", "\x1b[0;37m",
      "\x1b[0;90m", "\x1b[0;94m", "\x1b[0;92m", "\x1b[0;96m", "\x1b[0;91m", "\x1b[0;95m", "\x1b[0;93m", "\x1b[0;97m"};
  // The mask keeps the index within the 16 entries, so 16 wraps round to 0. Light cyan, 11, gives
  // "0;96"; the leading 0 drops earlier attributes before the colour is set.
  return codes[pcColour & 15];
}

void WriteCommandLineHelp(std::ostream& out, const HelpOutput& how) {
  Writer w{out, how};
  w.Clear();
  w.Lines(kLightCyan, {"Quillet v2.00"});
  w.Lines(kYellow, {"", "Optional command line parameters:", ""});
  w.Lines(kLightGreen,
          {"  /BATCH        = Runs program in batch mode.  (This option requires that you",
           "                  also specify a Tiny Tafel file to load.)",
           "  /KEEPFONT     = Leave the VGA screen font active when program exits.",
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
  w.Lines(kYellow, {"Parameters are not case sensitive and may be specified in any order.",
                    "BATCH MODE means running the editor unattended, as in a BAT file.", ""});
  // An empty function tests false here; calling it would throw std::bad_function_call.
  if (how.readKey) {
    w.Colour(kLightGray);
    // The prompt has no line end, so without the flush it could sit in the buffer while the
    // program already waits for the key.
    out << "Press ESC to stop or any other key for screen two " << std::flush;
    const int key = how.readKey();
    // Only Esc stops; whatever else readKey returns goes on to the second screen. The caller is
    // not told which way the help ended.
    if (key == kKeyEsc) {
      w.ResetColour();
      out << '\n' << std::flush;
      return;
    }
    // Ends the prompt's line, so that the second screen starts on a fresh one when the terminal is
    // not cleared.
    out << '\n';
  }
  w.Clear();
  w.Lines(kLightCyan, {"Quillet v2.00"});
  w.Lines(kLightMagenta, {"", "If you do not like the VGA screen font, delete the QFONT.FNT file."});
  w.Lines(kLightGreen,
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
           ""});
  w.Lines(kYellow, {"Batch operations use the loading, saving and matching criteria of the last",
                    "interactive load, save or match.  To prepare unattended batch runs, first",
                    "perform a manual run that does what you want."});
  w.ResetColour();
  out << std::flush;
}

}  // namespace quillet::shell
