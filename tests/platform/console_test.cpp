/*
 * Checks when the console uses colour and which escape sequences it then writes. A string stream
 * stands in for the terminal, so the exact bytes can be compared.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/console.h"

namespace quillet::platform {
namespace {

TEST(Console, ColoursOnlyOnAColourTerminalWithoutMono) {
  struct Case {
    bool terminal, colourAllowed;
    // A null pointer means the setting is absent; an empty one does not switch colour off either.
    const char* noColour;
    bool colour;
  } cases[] = {
      {true, true, nullptr, true}, {true, true, "", true},     {true, false, nullptr, false},
      {true, true, "1", false},    {false, true, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConsoleInColour(c.terminal, c.colourAllowed, c.noColour), c.colour)
        << c.terminal << c.colourAllowed << (c.noColour ? c.noColour : "unset");
  }
}

TEST(Console, ColoursAndClearingAreSentOnlyWhereTheConsoleHasThem) {
  struct Case {
    bool colour, clearing;
    const char* written;
  } cases[] = {
      {false, false, "grey yellow "},
      {true, false, "\x1b[0;37mgrey \x1b[0;93myellow \x1b[0m"},
      {false, true, "\x1b[H\x1b[2Jgrey yellow "},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    Console console(out, c.colour, c.clearing);
    console.ClearScreen();
    // Without colour, SetColour and ResetColour write nothing, so only the words remain.
    console.SetColour(7);
    console.Write("grey ");
    console.SetColour(14);
    console.Write("yellow ");
    console.ResetColour();
    console.Flush();
    EXPECT_EQ(out.str(), c.written) << c.colour << c.clearing;
    EXPECT_FALSE(console.CanReadKey());
  }
  EXPECT_STREQ(AnsiColour(1), "\x1b[0;34m");  // PC blue is the terminal's colour 4
  // PC colours have the red and blue bits the other way round: 12 is 8 + 4, bright red, and red is
  // the terminal's 1, hence 90 + 1.
  EXPECT_STREQ(AnsiColour(12), "\x1b[0;91m");
}

}  // namespace
}  // namespace quillet::platform
