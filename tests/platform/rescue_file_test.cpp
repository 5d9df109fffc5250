#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/rescue_file.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace quillet::platform {
namespace {

namespace fs = std::filesystem;
using quillet::testing::ReadFileBytes;
using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

TEST(RescueFile, NamesSayWhatTheyAre) {
  struct Case {
    const char* name;
    bool rescue;
  } cases[] = {
      {"SMITH.TT.unsaved", true}, {"SMITH.TT.unsaved.2", true}, {"SMITH.TT.unsaved.12", true},
      {"a.unsaved", true},        {".unsaved", false},          {"SMITH.TT", false},
      {"SMITH.unsaved.TT", false}, {"SMITH.TT.unsaved.x", false}, {"SMITH.TT.UNSAVED", false},
      {"SMITH.TT.unsaved.", false},
  };
  // The mark needs a name before it, is matched in lower case only, and may be followed by a dot
  // and digits but by nothing else.
  for (const Case& c : cases) EXPECT_EQ(IsRescueFileName(c.name), c.rescue) << c.name;
}

TEST(RescueFile, ANewFileBesideTheTafelNumberedWhenTaken) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  fs::create_directory("TT");
  dir.Write("TT/smith.tt", "old");
  const RescueOutcome first = WriteRescueFile("tt\\SMITH.TT", "one");  // a DOS-style name finds the file
  ASSERT_TRUE(first.ok()) << first.errorCode;
  // The path has the spelling found on disk, not the one passed in.
  EXPECT_EQ(first.path, "TT/smith.tt.unsaved");
  EXPECT_EQ(dir.Read("TT/smith.tt.unsaved"), "one");
  // Only the owner may read or write a rescue file.
  EXPECT_EQ(fs::status(first.path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // The plain mark is taken, so numbering starts at 2 and the first rescue keeps its content.
  EXPECT_EQ(WriteRescueFile("TT/smith.tt", "two").path, "TT/smith.tt.unsaved.2");
  EXPECT_EQ(dir.Read("TT/smith.tt.unsaved"), "one");
  EXPECT_EQ(dir.Read("TT/smith.tt.unsaved.2"), "two");
  EXPECT_EQ(dir.Read("TT/smith.tt"), "old");

  // A name as long as a name may be keeps its start and the mark.
  const std::string longName(255, 'L');
  dir.Write(longName, "old");
  const RescueOutcome shortened = WriteRescueFile(longName, "three");
  ASSERT_TRUE(shortened.ok()) << shortened.errorCode;
  // The name is cut so that the whole fits in 255 bytes: 247 + 8 for ".unsaved", and below 245 +
  // 10 for ".unsaved.2".
  EXPECT_EQ(shortened.path, std::string(247, 'L') + ".unsaved");
  EXPECT_EQ(WriteRescueFile(longName, "four").path, std::string(245, 'L') + ".unsaved.2");
}

// No wildcard group of tafels or collections picks a rescue file up, "*.*" included; by its own
// name it opens like any file.
// A save's complete temporary file kept under the next free rescue name of its file.
TEST(RescueFile, AWaitingFileIsKeptUnderTheNextFreeName) {
  TempDir dir;
  dir.Write(".quillet-save-abc123", "the whole tafel");
  dir.Write("SMITH.TT.unsaved", "an earlier rescue");
  const std::string kept = KeepAsRescueFile(dir / ".quillet-save-abc123", dir / "SMITH.TT");
  EXPECT_EQ(kept, dir / "SMITH.TT.unsaved.2");
  EXPECT_EQ(dir.Read("SMITH.TT.unsaved.2"), "the whole tafel");
  EXPECT_EQ(dir.Read("SMITH.TT.unsaved"), "an earlier rescue");
  EXPECT_FALSE(dir.Exists(".quillet-save-abc123"));
}

// No wildcard group of tafels or collections picks a rescue file up, "*.*" included; by its own
// name it opens like any file.
TEST(RescueFile, WildcardSearchesPassOverIt) {
  TempDir dir;
  ScopedChdir here(dir.Path());
  for (const char* name : {"SMITH.TT", "SMITH.TT.unsaved", "SMITH.TT.unsaved.2", "POOL.TXT.unsaved", "POOL.TXT"})
    dir.Write(name, "N x\r\n");
  for (const char* pattern : {"*.TT", "*.*", "*.TXT", "*", "SMITH.TT.*", "*.unsaved"}) {
    for (const FoundEntry& entry : ListDirectory(pattern, kAttrAnyFile)) {
      EXPECT_FALSE(IsRescueFileName(entry.name)) << pattern << " found " << entry.name;
    }
  }
  // Five files were written and three of them are rescue files, which leaves two. The exact count
  // also shows that the search does find ordinary files, which the loop above would not notice.
  EXPECT_EQ(ListDirectory("*.*", kAttrAnyFile).size(), 2u + 2u);  // the two files, "." and ".."
  EXPECT_TRUE(IsPlainFile("SMITH.TT.unsaved"));
  TextFileReader reader;
  // Opening ignores case, although IsRescueFileName does not.
  EXPECT_EQ(reader.Open("smith.tt.UNSAVED"), 0);
}

// A folder that takes no new file: the rescue goes to the home folder.
TEST(RescueFile, AReadOnlyFolderSendsItHome) {
  TempDir dir, home;
  dir.Write("SMITH.TT", "old");
  quillet::testing::GiveToUnprivileged(dir.Path());
  quillet::testing::GiveToUnprivileged(home.Path());
  // The folder is closed only after SMITH.TT is in it. Root passes over permission bits, so the
  // rescue itself has to run unprivileged.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  const std::string homeFolder = home.Path().string();
  const int status = quillet::testing::RunUnprivileged([&] {
    setenv("HOME", homeFolder.c_str(), 1);
    ScopedChdir here(dir.Path());
    const RescueOutcome outcome = WriteRescueFile("SMITH.TT", "kept");
    return outcome.path == homeFolder + "/SMITH.TT.unsaved" ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFileBytes(home.Path() / "SMITH.TT.unsaved"), "kept");
  // One entry, SMITH.TT itself, means that the failed attempt left nothing in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace quillet::platform
