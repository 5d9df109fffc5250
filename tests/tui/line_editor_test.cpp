#include <gtest/gtest.h>

#include <string>

#include "tui/line_editor.h"

namespace quillet::tui {
namespace {

// The scrolling view of a line longer than its field; the editing keys themselves are tested
// through the forms and prompts that use them.
TEST(LineEditorTest, TheViewFollowsTheCursor) {
  LineEditor line = MakeLineEditor("abcdefghij", 20, 4);
  EXPECT_EQ(line.cursor, 11);
  EXPECT_EQ(ShownText(line), "hij");
  EXPECT_EQ(ShownCursor(line), 4);
  EditLine(line, KeyHome);
  EXPECT_EQ(ShownText(line), "abcd");
  EXPECT_EQ(ShownCursor(line), 1);
  for (int i = 0; i < 5; ++i) EditLine(line, KeyRight);
  EXPECT_EQ(ShownText(line), "cdef");
  EXPECT_EQ(ShownCursor(line), 4);
  EditLine(line, KeyAltD);
  EXPECT_EQ(ShownText(line), "");
  EXPECT_EQ(ShownCursor(line), 1);
  // Typing on the last position of a full line stays there (overwrite) or takes nothing (insert).
  LineEditor full = MakeLineEditor("abc", 3);
  EXPECT_TRUE(TypeChar(full, 'x', false));
  EXPECT_EQ(full.text, "abx");
  EXPECT_FALSE(TypeChar(full, 'y', true));
  EXPECT_EQ(full.cursor, 3);
}

}  // namespace
}  // namespace quillet::tui
