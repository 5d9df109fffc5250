// The block searches read sixteen or eight characters at a time and go back over the last
// block of a text: every length and every position of the characters sought must give what a
// plain search gives.

#include "names/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quillet::names {
namespace {

TEST(ByteScan, FirstOfEachAndHighAsciiEqualAPlainSearch) {
  std::mt19937 random(437);
  const std::string bytes = "AB \\/x\x80\xFF";
  for (int round = 0; round < 20000; ++round) {
    // Texts of every length up to 70, mostly plain letters with a few of the sought characters.
    std::string text(random() % 71, 'A');
    for (char& c : text) {
      if (random() % 6 == 0) c = bytes[random() % bytes.size()];
    }
    // A view that starts inside a longer text, so that blocks are not aligned.
    const std::string framed = "\\/\x80" + text + "\\/\x80";
    const std::string_view view(framed.data() + 3, text.size());

    const FirstPositions found = FindFirstOfEach(view, '\\', '/');
    ASSERT_EQ(found.a, text.find('\\')) << "text \"" << text << "\"";
    ASSERT_EQ(found.b, text.find('/')) << "text \"" << text << "\"";
    const bool high = text.find_first_of("\x80\xFF") != std::string::npos;
    ASSERT_EQ(HasHighAscii(view), high) << "text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace quillet::names
