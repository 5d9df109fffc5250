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
    ASSERT_EQ(ContainsEither(view, '\\', '/'), text.find_first_of("\\/") != std::string::npos) << "text \"" << text << "\"";
    ASSERT_EQ(FindFirstOfEither(view, '\\', '/'), text.find_first_of("\\/")) << "text \"" << text << "\"";
    const bool high = text.find_first_of("\x80\xFF") != std::string::npos;
    ASSERT_EQ(HasHighAscii(view), high) << "text \"" << text << "\"";
  }
}

TEST(ByteScan, OnlyCapitalsEqualsACheckOfEachCharacter) {
  std::mt19937 random(1821);
  const std::string bytes = "AZ,'-az @[`{/\\()\"?\x81\xE1";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 60, 'M');
    for (char& c : text) {
      if (random() % 12 == 0) c = bytes[random() % bytes.size()];
    }
    bool expected = true;
    for (const char c : text) {
      expected = expected && ((c >= 'A' && c <= 'Z') || c == ',' || c == '\'' || c == '-');
    }
    // Followed by other characters that may be read but do not count, or by nothing.
    const std::string line = text + std::string(random() % 20, 'a');
    const std::size_t readable = random() % 2 ? line.size() : text.size();
    ASSERT_EQ(OnlyCapitals(std::string_view(line.data(), text.size()), readable), expected)
        << "text \"" << text << "\" readable " << readable;
  }
}

}  // namespace
}  // namespace quillet::names
