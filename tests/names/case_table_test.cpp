/*
 * Puts files of known bytes into a fresh temporary folder, makes it the current folder and loads
 * the case table from there, so the loader's own file lookup, line splitting and decoding run
 * together. The results compared are the loaded flag and the letter strings. The folder object is
 * declared before the change of folder, so at the end of a scope the change is undone first.
 */
#include "names/case_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quillet::names {
namespace {

using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

TEST(LoadCaseTable, ReadsTheFileInTheCurrentFolder) {
  struct Case {
    const char* what;
    std::string fileName;
    std::string bytes;
    bool loaded;
    std::string lower;
  };
  // The second line holds the small letters and the third their capitals. Without a capital there
  // is no pair and the table is refused. Lines of 50 letters are cut to 30.
  const std::vector<Case> cases = {
      {"CR LF lines", "ALPHABET.DAT", "Accents\r\n\x82\x81\r\n\x90\x9A\r\nmore\r\n", true, "\x82\x81"},
      {"LF lines, no end", "ALPHABET.DAT", "Accents\n\x82\x81\n\x90\x9A", true, "\x82\x81"},
      {"name in small letters", "alphabet.dat", "Accents\r\n\x82\r\n\x90\r\n", true, "\x82"},
      {"long lines", "ALPHABET.DAT", "T\r\n" + std::string(50, '\x82') + "\r\n" + std::string(50, '\x90'), true,
       std::string(30, '\x82')},
      {"two lines", "ALPHABET.DAT", "Accents\r\n\x82\x81\r\n", false, ""},
      {"empty third line", "ALPHABET.DAT", "Accents\r\n\x82\x81\r\n\r\nmore\r\n", false, ""},
      {"empty file", "ALPHABET.DAT", "", false, ""},
      {"binary", "ALPHABET.DAT", std::string("\0\xFF\x1A\r\n\x82", 6), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps "ALPHABET.DAT" and "alphabet.dat" from ever lying side by
    // side.
    TempDir dir;
    dir.Write(c.fileName, c.bytes);
    ScopedChdir in(dir.Path());
    const CaseTable table = LoadCaseTable();
    EXPECT_EQ(table.loaded, c.loaded);
    EXPECT_EQ(table.lower.str(), c.lower);
  }
}

// A case table typed in UTF-8 holds the CP437 codes of its letters, 30 characters to a line;
// one in CP437 is not taken for UTF-8.
TEST(LoadCaseTable, Utf8FilesAreReadIntoCp437) {
  // 35 letters of two bytes each make 70 bytes. The expected 30 letters show that the cut counts
  // converted characters, since 30 bytes would give only 15.
  std::string many;
  for (int i = 0; i < 35; ++i) many += "\xC3\xA9";
  const struct {
    std::string bytes;
    bool utf8;
    std::string lower, upper;
  } cases[] = {
      {"Accents\r\n\xC3\xA4\xC3\xB6\xC3\xBC\r\n\xC3\x84\xC3\x96\xC3\x9C\r\n", true, "\x84\x94\x81", "\x8E\x99\x9A"},
      {"\xEF\xBB\xBF" "Accents\r\n\xC3\xA9\r\n\xC3\x89\r\n", true, "\x82", "\x90"},
      {"T\r\n" + many + "\r\n" + many + "\r\n", true, std::string(30, '\x82'), std::string(30, '\x82')},
      {"Accents\r\n\x84\x94\x81\r\n\x8E\x99\x9A\r\n", false, "\x84\x94\x81", "\x8E\x99\x9A"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("ALPHABET.DAT", c.bytes);
    ScopedChdir in(dir.Path());
    // Starts as the opposite of the expected answer, so a loader that leaves the flag unset fails
    // either way.
    bool utf8 = !c.utf8;
    const CaseTable table = LoadCaseTable(kCaseTableFileName, &utf8);
    EXPECT_EQ(utf8, c.utf8) << c.bytes;
    EXPECT_EQ(table.lower.str(), c.lower) << c.bytes;
    EXPECT_EQ(table.upper.str(), c.upper) << c.bytes;
  }
}

TEST(LoadCaseTable, NoTableWithoutAReadableFile) {
  TempDir dir;
  ScopedChdir in(dir.Path());
  EXPECT_FALSE(LoadCaseTable().loaded);
  // Now the name exists but is a folder, which must give no table just as a missing file does.
  std::filesystem::create_directory(dir.Path() / "ALPHABET.DAT");
  EXPECT_FALSE(LoadCaseTable().loaded);
}

}  // namespace
}  // namespace quillet::names
