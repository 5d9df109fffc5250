#include <gtest/gtest.h>

#include <string>

#include "screens/names/soundex_finder.h"
#include "support/memory_toolkit.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::names {
namespace {

using namespace quillet::tui;

struct Finder {
  MemoryToolkit m;
  NameCoding coding;

  // Runs the screen on the keys queued so far followed by Esc.
  void Run() {
    m.Press(KeyEsc);
    RunSoundexFinder(m.tk, coding);
    EXPECT_EQ(m.keys.Remaining(), 0u);
  }
  std::string Result() const {
    std::string row = m.TextAt(1, 22, 80);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
};

TEST(SoundexFinder, ScreenExplainsTheRules) {
  Finder f;
  f.Run();
  EXPECT_SCREEN(f.m.tk.screen, "soundex_finder");
  // Every explanation line stays inside the work area.
  for (int row = 4; row <= 17; ++row) EXPECT_EQ(f.m.CharAt(80, row), ' ') << row;
  EXPECT_EQ(f.Result(), "");  // Esc at once computes nothing
}

TEST(SoundexFinder, EachNameTypedGetsItsCode) {
  struct Case {
    const char* typed;  // names, each ended by Enter, or by Esc (the last)
    std::string result;
  } cases[] = {
      {"smith\r", "  The Soundex code for SMITH is S530"},
      {"123\r", "  The Soundex code for 123 is"},  // no letter, no code after " is "
      // 22 characters fill the field, and the last of them counts.
      {"AAAAAAAAAAAAAAAAAAAAAB\r", "  The Soundex code for AAAAAAAAAAAAAAAAAAAAAB is A100"},
      {"\r", ""},  // an empty name computes nothing
      {"LEE\rHUTSON\r", "  The Soundex code for LEEHUTSON is L325"},  // the name stays in the field
      {"LEE\rHUTSON", "  The Soundex code for LEE is L000"},  // Esc right after typing
  };
  for (const Case& c : cases) {
    Finder f;
    f.m.Type(c.typed);
    f.Run();
    EXPECT_EQ(f.Result(), c.result) << c.typed;
    if (!c.result.empty()) {
      EXPECT_EQ(f.m.AttrAt(3, 22), MakeAttr(f.m.tk.scheme.LightCyan, f.m.tk.scheme.Blue));
    }
  }
  Finder full;
  full.m.Type("ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // the field takes 22; the last position is overwritten
  full.Run();
  EXPECT_EQ(full.m.TextAt(30, 20, 23), "ABCDEFGHIJKLMNOPQRSTUZ ");
}

TEST(SoundexFinder, EnterOnAnEmptyNameKeepsThePreviousResult) {
  Finder f;
  f.m.Type("smith\r");
  f.m.Press({KeyAltD, KeyEnter});
  f.Run();
  EXPECT_EQ(f.Result(), "  The Soundex code for SMITH is S530");
  EXPECT_EQ(f.m.TextAt(30, 20, 3), "\xfa\xfa\xfa");  // the field was emptied
}

TEST(SoundexFinder, AccentedLettersCodeAsTheSetupSays) {
  for (bool convert : {false, true}) {
    Finder f;
    f.coding.convertAccents = &convert;
    f.m.TypeHigh(144);  // capital E with acute accent
    f.m.Type("LISE\r");
    f.Run();
    EXPECT_EQ(f.Result(), std::string("  The Soundex code for \x90LISE is ") + (convert ? "E420" : "L200"));
  }
}

}  // namespace
}  // namespace quillet::names
