/*
 * Checks the command line help by writing it to a string through a console whose keyboard is
 * scripted. The console's colour flag and key decide the path: with no key to read, both screens
 * come out in one go as plain text; with a key, the help pauses after screen one and the key
 * decides whether screen two follows. The tests compare the text, the escape sequences and the
 * number of rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "screens/shell/help_screen.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

// A console on a string, with one key ready at the pause (or none: nobody at a keyboard).
struct ScriptedConsole : platform::Console {
  // A negative key, the default, makes CanReadKey answer no. The one colour flag is passed on for
  // both of the base class's settings.
  ScriptedConsole(std::ostream& out, bool colour, int key = -1) : Console(out, colour, colour), key(key) {}
  bool CanReadKey() const override { return key >= 0; }
  int ReadOneKey() override { return key; }
  int key;
};

// Besides the wording, this pins what must be absent: the pause prompt, which nobody could answer,
// and escape bytes, which would clutter redirected output.
TEST(CommandLineHelp, WithoutAKeyboardBothScreensArePlainText) {
  std::ostringstream out;
  ScriptedConsole console(out, false);
  WriteCommandLineHelp(console);
  const std::string text = out.str();
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(text.rfind(kMark + "\n\nOptional command line parameters:\n\n", 0), 0u);
  EXPECT_NE(text.find("  /NOSAVE       = Do not save the Tiny Tafel back to disk.\n"), std::string::npos);
  EXPECT_NE(text.find("  /KEEPFONT     = Accepted for compatibility; terminals keep their own font.\n"), std::string::npos);
  EXPECT_NE(text.find("Quillet loads no screen font: the terminal shows the tafel in its own."), std::string::npos);
  EXPECT_EQ(text.find("QFONT.FNT"), std::string::npos);
  EXPECT_NE(text.find("QUILLET *.TT /MATCH /REPORTDIR=C:\\TT\\REPORTS\\"), std::string::npos);
  EXPECT_NE(text.find("  QUILLET SMITH /GEDCOM=FAMILY.GED\nLiving people are left out unless you add /LIVING.\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Press ESC"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(CommandLineHelp, EachScreenFitsTwentyFiveRows) {
  std::ostringstream out;
  ScriptedConsole console(out, true, 'x');
  WriteCommandLineHelp(console);
  const std::string clear = "\x1b[H\x1b[2J";
  const std::string text = out.str();
  // The search begins past the first clear sequence, which opens the text, so it finds the one
  // that starts screen two.
  const std::size_t second = text.find(clear, clear.size());
  ASSERT_NE(second, std::string::npos);
  // Screen one's pause prompt stands on its last row; screen two leaves the cursor on a row of
  // its own.
  const std::string one = text.substr(0, text.find("Press ESC"));
  // With the cursor starting on row 1, 24 line feeds bring it to row 25; one more would scroll the
  // top row away.
  const std::string two = text.substr(second);
  EXPECT_LE(std::count(one.begin(), one.end(), '\n'), 24) << one;
  EXPECT_LE(std::count(two.begin(), two.end(), '\n'), 24) << two;
}

TEST(CommandLineHelp, EscAtThePauseStopsAfterScreenOne) {
  // 27 is the code of Esc; x stands for any other key.
  struct Case {
    int key;
    bool secondScreen;
  } cases[] = {{27, false}, {'x', true}};
  for (const Case& c : cases) {
    std::ostringstream out;
    ScriptedConsole console(out, true, c.key);
    WriteCommandLineHelp(console);
    const std::string text = out.str();
    // A clear screen, then each block in its colour.
    EXPECT_EQ(text.rfind("\x1b[H\x1b[2J\x1b[0;96m" + kMark + "\n\x1b[0;93m\nOptional command line parameters:\n\n"
                         "\x1b[0;92m  /BATCH ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("\n\x1b[0;37mPress ESC to stop or any other key for screen two "), std::string::npos);
    // This phrase belongs to screen two, so finding it tells whether that screen was written.
    EXPECT_EQ(text.find("loads no screen font") != std::string::npos, c.secondScreen) << c.key;
    if (c.secondScreen) {
      EXPECT_NE(text.find("screen two \n\x1b[H\x1b[2J\x1b[0;96m" + kMark + "\n\x1b[0;95m\n"), std::string::npos);
      EXPECT_NE(text.find("does what you want.\n\x1b[0m"), std::string::npos);  // colour put back at the end
    } else {
      // Stopping early must also put the colour back, and then end the prompt's line.
      EXPECT_NE(text.find("screen two \x1b[0m\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace quillet::shell
