#include <gtest/gtest.h>

#include <sstream>

#include "shell/screens/help_screen.h"

namespace quillet::shell {
namespace {

TEST(CommandLineHelp, WithoutAKeyboardBothScreensArePlainText) {
  std::ostringstream out;
  WriteCommandLineHelp(out, HelpOutput{});
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("Quillet v2.00\n\nOptional command line parameters:\n\n", 0), 0u);
  EXPECT_NE(text.find("  /NOSAVE       = Do not save the Tiny Tafel back to disk.\n"), std::string::npos);
  EXPECT_NE(text.find("If you do not like the VGA screen font, delete the QFONT.FNT file."), std::string::npos);
  EXPECT_NE(text.find("QUILLET *.TT /MATCH /REPORTDIR=C:\\TT\\REPORTS\\"), std::string::npos);
  EXPECT_EQ(text.find("Press ESC"), std::string::npos);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST(CommandLineHelp, EscAtThePauseStopsAfterScreenOne) {
  struct Case {
    int key;
    bool secondScreen;
  } cases[] = {{27, false}, {'x', true}};
  for (const Case& c : cases) {
    std::ostringstream out;
    HelpOutput how;
    how.colour = true;
    how.readKey = [&] { return c.key; };
    WriteCommandLineHelp(out, how);
    const std::string text = out.str();
    EXPECT_NE(text.find("Press ESC to stop or any other key for screen two "), std::string::npos);
    EXPECT_EQ(text.find("QFONT.FNT") != std::string::npos, c.secondScreen) << c.key;
    EXPECT_NE(text.find(std::string(AnsiColour(11)) + "Quillet v2.00"), std::string::npos);
    EXPECT_NE(text.find("\x1b[0m"), std::string::npos);  // colour put back at the end
  }
}

TEST(CommandLineHelp, ColoursOnlyOnAColourTerminalWithoutMono) {
  struct Case {
    bool terminal, forceMono;
    const char* noColour;
    bool colour;
  } cases[] = {
      {true, false, nullptr, true}, {true, false, "", true},   {true, true, nullptr, false},
      {true, false, "1", false},    {false, false, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpInColour(c.terminal, c.forceMono, c.noColour), c.colour)
        << c.terminal << c.forceMono << (c.noColour ? c.noColour : "unset");
  }
}

}  // namespace
}  // namespace quillet::shell
