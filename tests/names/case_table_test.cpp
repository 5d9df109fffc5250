/*
 * Runs LoadCaseTable against real files in temporary folders. It takes no path, so each test
 * changes the current folder before calling it; the outcome is read from the loaded flag and the
 * lower string.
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
    // Text expected from the second line, cut at 30 characters: 50 bytes of \x82 give 30. A
    // rejected file must leave it empty.
    std::string lower;
  };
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
    TempDir dir;
    dir.Write(c.fileName, c.bytes);
    // Declared after dir, so it is destroyed first, before the folder it points to.
    ScopedChdir in(dir.Path());
    const CaseTable table = LoadCaseTable();
    EXPECT_EQ(table.loaded, c.loaded);
    EXPECT_EQ(table.lower.str(), c.lower);
  }
}

TEST(LoadCaseTable, NoTableWithoutAReadableFile) {
  TempDir dir;
  ScopedChdir in(dir.Path());
  EXPECT_FALSE(LoadCaseTable().loaded);
  // A folder of that name exists but cannot be read as a file, so it must count as no table.
  std::filesystem::create_directory(dir.Path() / "ALPHABET.DAT");
  EXPECT_FALSE(LoadCaseTable().loaded);
}

}  // namespace
}  // namespace quillet::names
