/*
 * Checks the wrapping of text to a width and the notice for a terminal below 80x25, as plain lists
 * of strings with no terminal involved. A table covers the edges of the wrapping. The notice is
 * then compared whole at two sizes and, for widths 1 to 90, tested for lines that fit and
 * characters that are all there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal.h"

namespace quillet::platform {
namespace {

using Lines = std::vector<std::string>;

TEST(WrapText, BreaksAtBlanksAndSplitsWordsLongerThanALine) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"", 10, {}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 13, {"one two three"}},  // exactly the width
      {"one two three", 12, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab abcdefg x", 4, {"ab", "abcd", "efg", "x"}},  // the rest of a split word takes the next word
      {"a  b ", 10, {"a b"}},                        // runs of blanks are one break
      {"ab c", 0, {"a", "b", "c"}},                  // a line is at least one character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width), c.lines) << "\"" << c.text << "\" in " << c.width;
  }
}

// A break swallows the blank it falls on, while a split word has none to lose, so both sides are
// compared without blanks.
std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char ch : text) if (ch != ' ') out += ch;
  return out;
}

TEST(WrapText, TheNoticeShowsItsSizeHintAtEveryWidth) {
  EXPECT_EQ(SmallTerminalNotice(60, 20),
            (Lines{"Quillet needs a terminal of at least 80x25. Please make this", "one larger (now 60x20)."}));
  // Up to "(now" the text takes 76 columns; a blank and the 7 characters of the size would make
  // 84, so the size wraps.
  EXPECT_EQ(SmallTerminalNotice(80, 24),
            (Lines{"Quillet needs a terminal of at least 80x25. Please make this one larger (now", "80x24)."}));
  EXPECT_EQ(SmallTerminalNotice(7, 3).back(), "7x3).");
  for (int width = 1; width <= 90; ++width) {
    std::string shown;
    for (const std::string& line : SmallTerminalNotice(width, 3)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << line;
      shown += line;
    }
    EXPECT_EQ(WithoutBlanks(shown),
              WithoutBlanks("Quillet needs a terminal of at least 80x25. Please make this one larger (now " +
                            std::to_string(width) + "x3)."))
        << "nothing lost at width " << width;
  }
}

}  // namespace
}  // namespace quillet::platform
