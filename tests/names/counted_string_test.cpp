#include "names/counted_string.h"

#include <gtest/gtest.h>

namespace quillet::names {
namespace {

TEST(CountedString, AssignmentAndAppendCutAtTheCapacity) {
  CountedString<4> s = "SMITHSON";
  EXPECT_EQ(s.str(), "SMIT");
  s = "AB";
  s += "CDEF";
  EXPECT_EQ(s.str(), "ABCD");
  s += 'X';
  EXPECT_EQ(s.size(), 4u);

  CountedString<255> wide(std::string(300, 'x'));
  EXPECT_EQ(wide.size(), 255u);
  // CP437 bytes above 127 are kept as they are.
  CountedString<3> high = std::string("\x81\x82\x83\x84");
  EXPECT_EQ(high.str(), "\x81\x82\x83");
  // An empty view holds no pointer: assigning and appending it empties and keeps the text.
  CountedString<10> fromNothing = "ABC";
  fromNothing += std::string_view{};
  EXPECT_EQ(fromNothing.str(), "ABC");
  fromNothing = std::string_view{};
  EXPECT_TRUE(fromNothing.empty());
}

}  // namespace
}  // namespace quillet::names
