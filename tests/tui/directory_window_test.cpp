#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/temp_dir.h"
#include "tui/directory_window.h"
#include "tui/keys.h"
#include "support/memory_toolkit.h"
#include "tui/screen.h"

namespace quillet::tui {
namespace {

namespace fs = std::filesystem;
using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

struct DirectoryWindowTest : ::testing::Test {
  TempDir dir;
  ScopedChdir inDir{dir.Path()};
  MemoryToolkit m;
  std::string here = fs::current_path().string() + "/";

  // The text of cell n (0-based) of the four-column display.
  std::string Cell(int n) { return Trimmed(m.TextAt(3 + 14 * (n % 4), 4 + n / 4, 12)); }
  std::uint8_t CellAttr(int n) { return m.AttrAt(3 + 14 * (n % 4), 4 + n / 4); }
};

TEST_F(DirectoryWindowTest, ListsFoldersFirstThenMatchingFilesWithCounts) {
  fs::create_directory("OLD");
  fs::create_directory("NEW.DIR");
  dir.Write("A.TT", "12345");
  dir.Write("B.TT", "123");
  dir.Write("C.TXT", "not listed");
  dir.Write(".HIDDEN.TT", "never shown");
  // The listing is read from the frame shown while the window waited for Esc; the screen
  // under the window is put back when it closes.
  MemoryToolkit view;
  view.Press(KeyEsc);
  const platform::ScreenBuffer before = view.tk.screen;
  DirectoryWindowResult r = OpenDirectoryWindow(view.tk, "*.TT");
  EXPECT_EQ(r.status, kDirectoryEscaped);
  EXPECT_EQ(r.result, "");
  EXPECT_EQ(view.tk.screen, before);
  const platform::ScreenBuffer& shown = view.display.shown;
  auto cell = [&](int n) { return Trimmed(platform::RowText(shown, 4 + n / 4).substr(2 + 14 * (n % 4), 12)); };
  auto attr = [&](int n) { return shown.At(3 + 14 * (n % 4), 4 + n / 4).attr; };
  std::set<std::string> folders{cell(0), cell(1), cell(2)};
  EXPECT_EQ(folders, (std::set<std::string>{"..      .", "OLD     .", "NEW     .DIR"}));
  for (int n = 1; n < 3; ++n) EXPECT_EQ(attr(n), MakeAttr(14, 0)) << n;  // folders in yellow
  std::set<std::string> files{cell(3), cell(4)};
  EXPECT_EQ(files, (std::set<std::string>{"A       .TT", "B       .TT"}));
  EXPECT_EQ(attr(3), MakeAttr(15, 0));
  EXPECT_EQ(cell(5), "");
  EXPECT_EQ(Trimmed(platform::RowText(shown, 5).substr(59)), "Matching files:");
  EXPECT_EQ(Trimmed(platform::RowText(shown, 6).substr(59)), "2");
  EXPECT_EQ(Trimmed(platform::RowText(shown, 9).substr(59)), "8");  // bytes of the files
  EXPECT_EQ(Trimmed(platform::RowText(shown, 12).substr(59)), "3");  // ".." counts as a folder
  EXPECT_EQ(Trimmed(platform::RowText(shown, 3).substr(2, 76)), here + "*.TT");
}

TEST_F(DirectoryWindowTest, PicksFilesEntersFoldersAndTakesTypedNames) {
  fs::create_directory("SUB");
  dir.Write("SUB/JONES.TT", "");
  struct Case {
    std::vector<KeyCode> keys;
    std::string typed;
    int status;
    std::string result;
    std::vector<KeyCode> after = {};
  } cases[] = {
      // ".." then SUB: Right to SUB, Enter; in SUB ".." then JONES.TT.
      {{KeyRight, KeyEnter, KeyRight, KeyEnter}, "", kDirectoryPicked, "SUB/JONES.TT"},
      {{KeyRight, KeyEnter, KeyEnter, KeyEsc}, "", kDirectoryEscaped, ""},  // ".." goes back up
      {{KeyRight, KeyEnter, KeyAltB, KeyEsc}, "", kDirectoryEscaped, ""},
      // Typed names keep their case: the file system tells names apart by it.
      {{}, "smith.tt\r", kDirectoryPicked, "smith.tt"},
      {{}, "/elsewhere/x.tt\r", kDirectoryPicked, "/elsewhere/x.tt"},
      // AltC: the offered folder comes back as it is; a typed one is found without regard to case.
      {{KeyAltC}, "\r", kDirectoryPicked, "SUB/JONES.TT", {KeyRight, KeyEnter, KeyRight, KeyEnter}},
      {{KeyAltC, KeyAltD}, "sub\\*.tt\r", kDirectoryPicked, "SUB/JONES.TT", {KeyRight, KeyEnter}},
      // A folder change that lists nothing is undone.
      {{KeyAltC, KeyAltD}, "nowhere/\r", kDirectoryPicked, "SUB/JONES.TT", {KeyRight, KeyEnter, KeyRight, KeyEnter}},
  };
  for (const Case& c : cases) {
    MemoryToolkit mk;
    for (KeyCode k : c.keys) mk.Press(k);
    mk.Type(c.typed);
    for (KeyCode k : c.after) mk.Press(k);
    DirectoryWindowResult r = OpenDirectoryWindow(mk.tk, "*.TT");
    EXPECT_EQ(r.status, c.status) << c.typed << c.keys.size();
    const std::string expected = c.result.empty() || c.result[0] == '/' ? c.result : here + c.result;
    EXPECT_EQ(r.result, expected);
    EXPECT_EQ(mk.keys.Remaining(), 0u);
  }
}

// The AltC folder prompt takes a path longer than its 53 cells, and the listing and the next
// AltC show the whole of it.
TEST_F(DirectoryWindowTest, AltCTakesAPathLongerThanItsField) {
  const std::string deep = here + std::string(100, 'A') + "/" + std::string(95, 'b');
  fs::create_directories(deep);
  dir.Write(deep.substr(here.size()) + "/T.TT", "");
  ASSERT_GE(deep.size(), 200u);
  MemoryToolkit mk;
  mk.Press({KeyAltC, KeyAltD});
  mk.Type(deep + "/*.TT\r");
  mk.Press({KeyAltC, KeyHome});
  mk.Type("x");  // overwrites the first character of the offered path: a listing of nothing...
  mk.Press(KeyEsc);  // ...but Esc changes nothing
  mk.Press({KeyRight, KeyEnter});
  const DirectoryWindowResult r = OpenDirectoryWindow(mk.tk, "*.TT");
  EXPECT_EQ(r.status, kDirectoryPicked);
  EXPECT_EQ(r.result, deep + "/T.TT");
  EXPECT_EQ(mk.keys.Remaining(), 0u);
}

TEST_F(DirectoryWindowTest, EmptyListingAsksForAName) {
  struct Case {
    std::string typed;
    int status;
    std::string result;
  } cases[] = {
      {"\r", kDirectoryNothingEntered, ""},
      {"C:\\OTHER\\X.TT\r", kDirectoryPicked, "C:/OTHER/X.TT"},
      {"NEW.TT\r", kDirectoryPicked, "NEW.TT"},
  };
  for (const Case& c : cases) {
    MemoryToolkit mk;
    mk.Type(c.typed);
    // Every real folder lists "..": only a folder that is not there lists nothing.
    DirectoryWindowResult r = OpenDirectoryWindow(mk.tk, "MISSING\\*.TT");
    EXPECT_EQ(r.status, c.status) << c.typed;
    EXPECT_EQ(r.result, c.result == "NEW.TT" ? here + "MISSING/" + c.result : c.result);
    const std::string box = platform::RowText(mk.display.shown, 12);
    EXPECT_NE(box.find("  No files  - enter filename  "), std::string::npos);
    EXPECT_NE(platform::RowText(mk.display.shown, 4).find("This folder cannot be read: "), std::string::npos);
  }
}

TEST_F(DirectoryWindowTest, SpaceShowsThePageHoldingTheHighlightedEntry) {
  for (int i = 1; i <= 119; ++i) dir.Write("F" + std::to_string(1000 + i) + ".TT", "x");
  // ".." and 119 files: 120 entries. Twelve rows down and one right is entry 50.
  for (int i = 0; i < 12; ++i) m.Press(KeyDown);
  m.Press({KeyRight, KeySpace, KeyEsc});
  OpenDirectoryWindow(m.tk, "*.TT");
  const platform::ScreenBuffer& shown = m.display.shown;
  // Detailed pages of 20 hold 1-20, 21-40, 41-60: entry 50 is on row 4 + 9.
  EXPECT_EQ(shown.At(3, 13).attr, MakeAttr(0, 3));
  EXPECT_EQ(shown.At(3, 12).attr, MakeAttr(15, 0));
  EXPECT_EQ(platform::RowText(shown, 4).find("<DIR>"), std::string::npos);  // not the page of ".."
  EXPECT_EQ(platform::RowText(shown, 23).substr(1, 2), " F");                // a full page of 20
}

TEST_F(DirectoryWindowTest, LongPathLineKeepsItsEnd) {
  const std::string base = here;
  const std::size_t wanted = 90 - 2 - 4;  // " " + folder + "*.TT" + " "
  ASSERT_LT(base.size() + 2, wanted);
  const std::string sub = std::string(wanted - base.size() - 1, 'D');
  fs::create_directory(sub);
  DirectoryWindowState st;
  st.startDirectory = base;
  SplitSpecification(st, sub + "\\*.TT");
  ASSERT_EQ(st.currentDirectory.size(), wanted);
  const std::string line = " " + st.currentDirectory + "*.TT ";
  ASSERT_EQ(line.size(), 90u);
  EXPECT_EQ(PathLine(st), "\x11" + line.substr(15));

  m.Press(KeyEsc);
  OpenDirectoryWindow(m.tk, sub + "/*.TT");
  EXPECT_EQ(platform::RowText(m.display.shown, 3).substr(2, 76), "\x11" + line.substr(15));
}

TEST(DirectoryWindowPieces, SpecificationsEntryTextsAndPages) {
  struct Split {
    const char* spec;
    const char* directory;
    const char* mask;
  } splits[] = {
      {"*.TT", "/work/", "*.TT"},
      {"/data/tt/", "/data/tt/", "*.*"},
      {"A:*.TT", "/work/", "*.TT"},  // no drives on POSIX: the working folder
      {"/", "/", "*.*"},
  };
  for (const Split& s : splits) {
    DirectoryWindowState st;
    st.startDirectory = "/work/";
    SplitSpecification(st, s.spec);
    EXPECT_EQ(st.currentDirectory, s.directory) << s.spec;
    EXPECT_EQ(st.mask, s.mask) << s.spec;
  }
  EXPECT_EQ(ParentDirectory("/a/b/"), "/a/");
  EXPECT_EQ(ParentDirectory("/"), "/");

  DirectoryEntry e{"SMITH.TT", "SMITH", "TT", 1234, 0, 0x20, 1};
  EXPECT_EQ(EntryText(e, false), "SMITH   .TT ");
  DirectoryEntry longName{"genealogy-notes.txt", "genealogy-notes", "txt", 0, 0, 0x20, 2};
  EXPECT_EQ(EntryText(longName, false), "genealogy-n\xaf");
  std::tm t{};
  t.tm_year = 94, t.tm_mon = 0, t.tm_mday = 5, t.tm_hour = 12, t.tm_min = 7, t.tm_isdst = -1;
  e.stamp = std::mktime(&t);
  const std::string detailed = EntryText(e, true);
  EXPECT_EQ(detailed.size(), 54u);
  EXPECT_EQ(detailed.substr(12), "      1234     Jan 05,1994    12:07p     A");
  DirectoryEntry folder{"OLD", "OLD", "", 0, e.stamp, 0x10, 3};
  EXPECT_EQ(EntryText(folder, true).substr(12, 10), "     <DIR>");

  DirectoryWindowState pages;
  for (int count : {120, 121, 5}) {
    pages.count = count;
    pages.detailed = false;
    const int first = FinalPageStart(pages);
    EXPECT_EQ((first - 1) % 4, 0) << count;
    EXPECT_LE(count - first, 79) << count;
    EXPECT_GT(count - first, count > 80 ? 75 : -1) << count;
    pages.detailed = true;
    EXPECT_EQ(FinalPageStart(pages), std::max(1, count - 19));
  }
}

}  // namespace
}  // namespace quillet::tui
