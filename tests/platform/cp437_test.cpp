/*
 * Checks the PC character table in both directions, singly and as UTF-8 text, and the text dump of
 * a screen buffer that relies on it. The directions differ on purpose: codes below 32 have glyphs
 * to show, yet those glyphs are not accepted as typed characters.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

#include "platform/cp437.h"
#include "platform/screen_buffer.h"

namespace quillet::platform {
namespace {

TEST(Cp437Test, GlyphsOfTheWholeTable) {
  struct Case {
    int code;
    char32_t unicode;
  } cases[] = {
      {0, U' '},      {1, U'☺'},  {2, U'☻'},  {3, U'♥'},  {7, U'•'},  {8, U'◘'},  {10, U'◙'}, {13, U'♪'},
      {16, U'►'},     {17, U'◄'}, {20, U'¶'}, {21, U'§'}, {27, U'←'}, {31, U'▼'}, {32, U' '}, {65, U'A'},
      {126, U'~'},    {127, U'⌂'}, {128, U'Ç'}, {130, U'é'}, {144, U'É'}, {158, U'₧'}, {169, U'⌐'},
      {176, U'░'},    {179, U'│'}, {186, U'║'}, {187, U'╗'}, {196, U'─'}, {201, U'╔'}, {205, U'═'},
      {218, U'┌'},    {219, U'█'}, {220, U'▄'}, {223, U'▀'}, {224, U'α'}, {225, U'ß'}, {227, U'π'},
      {236, U'∞'},    {249, U'∙'}, {250, U'·'}, {253, U'²'}, {254, U'■'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.unicode) << "code " << c.code;
  }
}

TEST(Cp437Test, EveryCodeHasItsOwnGlyphAndHighCodesComeBack) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows a blank like code 32 and would count as a repeat.
  for (int code = 1; code < 256; ++code) {
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(u).second) << "code " << code << " repeats a glyph";
    EXPECT_GE(u, 0x20u) << "code " << code << " must show a glyph, not a control";
    if (code >= 32) {
      EXPECT_EQ(UnicodeToCp437(u), code == 127 ? -1 : code) << "code " << code;
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'☺'), -1) << "control glyphs are not typed as control codes";
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
  // Greek beta is not in the table itself, but it shares code 225 with the sharp s.
  EXPECT_EQ(UnicodeToCp437(U'β'), 225);
}

// A glyph that the terminal counts as two columns wide (or none) would shift the rest of its row.
TEST(Cp437Test, EveryGlyphTakesOneColumn) {
  const char* before = std::setlocale(LC_CTYPE, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the pointer
  // refers to.
  const std::string saved = before ? before : "C";
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)))), 1) << "code " << code;
  }
  // The locale belongs to the whole process, so later tests would otherwise run under this one.
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(Cp437Test, Utf8RoundTrip) {
  const std::string cp437 = "\xC9\xCD\xBB Caf\x82 \x01\x7F";
  EXPECT_EQ(Cp437ToUtf8(cp437), "╔═╗ Café ☺⌂");
  // Whole texts do turn the smiling face and the house back into 0x01 and 0x7F, unlike
  // UnicodeToCp437.
  EXPECT_EQ(Utf8ToCp437("╔═╗ Café ☺⌂"), cp437);
  EXPECT_EQ(Utf8ToCp437("a€b"), "ab");
}

TEST(ScreenBufferTest, ScreenTextDumpsTwentyFiveRows) {
  ScreenBuffer screen;
  // At takes column, then row, both from 1; the cell holds the character and then its colour
  // attribute.
  screen.At(1, 1) = {0xC9, 0x1F};
  screen.At(80, 25) = {'Z', 0x07};
  const std::string text = ScreenText(screen);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  // The corner glyph is three bytes long in UTF-8.
  EXPECT_EQ(text.substr(0, 3), "╔");
  EXPECT_EQ(RowText(screen, 25).back(), 'Z');
  EXPECT_EQ(RowText(screen, 26), "");
}

}  // namespace
}  // namespace quillet::platform
