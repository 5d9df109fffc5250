#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace quillet::platform {
namespace {

TEST(TextEncoding, Utf8BecomesCp437OrTheNearestPlainLetter) {
  struct Case {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"M\xC3\xBCller", "M\x81ller"},            // ü is in CP437
      {"\xC5\x81\xC3\xB3""d\xC5\xBA", "L\xA2""dz"},  // Ł and ź are not: plain letters
      {"u\xCC\x88""ber", "\x81""ber"},            // a combining diaeresis joins its letter
      {"S\xCC\xA6tefan", "Stefan"},             // S with comma below: no CP437 letter, plain S
      {"q\xCC\x81", "q"},                       // a mark that composes with nothing is dropped
      {"\xEF\xBB\xBFK\xC3\xB6ln", "K\x94ln"},    // the byte-order mark is dropped
      {"\xE2\x82\xAC 5", "? 5"},                 // no look-alike at all
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\"quoted\""},
      {"bad\xFF byte", "bad? byte"},             // a byte that starts no sequence
      {"\xC3", "?"},                             // cut short
      {"\xE6\x9D\xB1", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437Nearest(c.utf8), c.cp437) << c.utf8;
}

TEST(TextEncoding, Utf8IsTakenOnlyWhenValidAndMultiByteOrMarked) {
  struct Case {
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"plain ascii", false},
      {"M\xC3\xBCller", true},
      {"\xEF\xBB\xBFplain", true},
      {"M\x81LLER \xC9\xCD\xBB", false},          // CP437 accents and box corners
      {"\xC3\x28", false},                       // a lead byte without its continuation
      {"\xC0\xAF", false},                       // overlong
      {"\xED\xA0\x80", false},                   // a surrogate
      {"\xF4\x90\x80\x80", false},               // past U+10FFFF
      {std::string(20, 'a') + "\xE2\x82\xAC", true},  // found after the eight-byte skip
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeUtf8(c.bytes), c.utf8) << c.bytes;
}

// Bytes that come in parts are judged as they would be whole, wherever the parts are cut:
// also inside a character and inside the byte-order mark.
TEST(TextEncoding, Utf8ScannedInPartsAsWhole) {
  const std::string texts[] = {
      "M\xC3\xBCller \xE2\x82\xAC\xF0\x9F\x98\x80!",
      "\xEF\xBB\xBF" "abc",
      "\xEF\xBB\xBF" "bad \xFF",
      "M\x81LLER \xC9\xCD\xBB",
      "ends cut \xE2\x82",
      "\xE2\x82(",
      "\xED\xA0\x80 surrogate",
      "plain",
  };
  for (const std::string& text : texts) {
    const Utf8Scan whole = ScanUtf8(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      for (std::size_t second = cut; second <= text.size(); ++second) {
        Utf8Scanner scanner;
        scanner.Add(std::string_view(text).substr(0, cut));
        scanner.Add(std::string_view(text).substr(cut, second - cut));
        scanner.Add(std::string_view(text).substr(second));
        const Utf8Scan parts = scanner.Result();
        EXPECT_EQ(parts.valid, whole.valid) << text << " cut at " << cut << " and " << second;
        if (whole.valid) {
          EXPECT_EQ(parts.hasMultiByte, whole.hasMultiByte) << text;
        }
        EXPECT_EQ(parts.hasByteOrderMark, whole.hasByteOrderMark) << text << " cut at " << cut;
        EXPECT_EQ(LooksLikeUtf8(parts), LooksLikeUtf8(text)) << text << " cut at " << cut << " and " << second;
      }
    }
  }
}

TEST(TextEncoding, Windows1252) {
  EXPECT_EQ(Windows1252ToCp437("K\xF6ln \x80 \x93x\x94 \x8A"), "K\x94ln ? \"x\" S");
  EXPECT_EQ(Windows1252ToUnicode(0x81), U'\uFFFD');
  EXPECT_EQ(Cp437OrNearest(U'\u0142'), 'l');
  EXPECT_EQ(ComposeWithMark(U'e', U'\u0301'), U'\u00E9');
  EXPECT_EQ(ComposeWithMark(U'q', U'\u0301'), 0u);
}

}  // namespace
}  // namespace quillet::platform
