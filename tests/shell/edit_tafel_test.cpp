#include <gtest/gtest.h>

#include <filesystem>

#include "screens_fixture.h"
#include "shell/screens/edit_tafel.h"
#include "tui/keys.h"

namespace quillet::shell {
namespace {

struct EditTafelTest : ::testing::Test, ScreensFixture {
  void Open(const std::string& name) {
    flags.tafelGiven = true;
    flags.tafelFileName = name;
    EditTafel(session);
  }
  std::string At(int col, int row, int length) { return Trimmed(m.TextAt(col, row, length)); }
};

const char* const kTafel =
    "N Ann Smith\r\n"
    "S230 1800 1850 SMITH\\Ashby/Ashby\r\n"
    "J520 1801 1851 JONES\\Ashby/Ashby\r\n"
    "B630 1802 1852 BERRY\\Ashby/Ashby\r\n"
    "W 01 Jan 1990\r\n";

TEST_F(EditTafelTest, ImportProgressIsShownUnderTheLoadScreen) {
  dir.Write("SMITH.TT", kTafel);
  Open("SMITH.TT");
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(At(3, 19, 30), "Importing header lines...");
  EXPECT_EQ(At(33, 19, 40), "(file contains 5 total lines)");
  EXPECT_EQ(At(3, 20, 30), "Importing surname lines...");
  EXPECT_EQ(At(33, 20, 40), "(3 of 3 surname lines imported)");
  EXPECT_EQ(At(3, 21, 30), "Sorting surname lines...");
  EXPECT_EQ(Trimmed(m.Row(25)), "");  // the legend rows are blanked during the import
}

TEST_F(EditTafelTest, FullTableAndUnreadableFilesAreReportedOnRow22) {
  struct Case {
    bool folder;   // the name is a folder, which cannot be read as a tafel
    int capacity;
    std::string message;
  } cases[] = {
      {false, 23, "This editor cannot process more than 2 surname lines.  Press any key."},
      {true, 3521, "SMITH.TT cannot be read: Is a directory.  Press any key."},
  };
  for (const Case& c : cases) {
    ScreensFixture f;
    if (c.folder)
      std::filesystem::create_directory("SMITH.TT");
    else
      f.dir.Write("SMITH.TT", kTafel);
    f.flags.lineCapacity = c.capacity;
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = "SMITH.TT";
    EXPECT_THROW(EditTafel(f.session), platform::ScriptedKeysExhausted);  // waiting for the key
    EXPECT_EQ(Trimmed(f.m.TextAt(4, 22, 75)), c.message);
    f.m.Press(tui::KeyEsc);
  }
}

}  // namespace
}  // namespace quillet::shell
