#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tui/document_pager.h"
#include "tui/document_viewer.h"
#include "support/temp_dir.h"
#include "support/memory_toolkit.h"
#include "tui/screen.h"
#include "support/golden_screen.h"

namespace quillet::tui {
namespace {

using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

// "LINE 1\r\n" ... : numbered lines, so a row tells which line it shows.
std::string NumberedLines(int count, std::size_t width = 0) {
  // The width leaves out CR LF, so width 398 gives lines of 400 bytes. The text ends in a line
  // feed, which leaves one empty line after the last numbered one.
  std::string text;
  for (int i = 1; i <= count; ++i) {
    std::string line = "LINE " + std::to_string(i);
    if (line.size() < width) line.resize(width, '.');
    text += line + "\r\n";
  }
  return text;
}

// Only trailing blanks go; leading ones stay, so a shifted column still shows.
std::string Trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

// The order of members matters: the change of folder uses dir in its initialiser, so dir must be
// declared first. The viewer state outlives a single call, which lets a test open two documents
// with the same state.
struct ViewerFixture : ::testing::Test {
  TempDir dir;
  ScopedChdir inDir{dir.Path()};
  MemoryToolkit m;
  ViewerState state;

  void View(const std::string& name) { ViewDocument(m.tk, state, name); }
  std::string Shown(int row) { return Trimmed(m.Row(row)); }
};

TEST_F(ViewerFixture, FramesTheDocumentAndFillsOnlyTheRowsItHas) {
  dir.Write("SHORT.DOC", NumberedLines(5));
  m.Press({KeyDown, KeyEsc});  // Down with fewer rows than a page scrolls nothing
  View("SHORT.DOC");
  EXPECT_SCREEN(m.tk.screen, "document_viewer");  // row 8 the empty line after the last line feed
}

TEST_F(ViewerFixture, MissingDocumentShowsTheErrorBox) {
  m.Press(KeyEnter);
  View("ABOUT.DOC");
  EXPECT_SCREEN(m.tk.screen, "document_viewer_not_found");
  EXPECT_EQ(m.keys.Remaining(), 0u);
}

TEST_F(ViewerFixture, ScrollingKeysMoveByLinesAndPages) {
  dir.Write("LONG.DOC", NumberedLines(100));
  struct Case {
    std::vector<KeyCode> keys;
    std::string firstRow;
  } cases[] = {
      {{}, "LINE 1"},
      {{KeyDown}, "LINE 2"},
      {{KeyDown, KeyDown, KeyUp}, "LINE 2"},
      {{KeyPgDn}, "LINE 22"},
      {{KeyPgDn, KeyPgDn, KeyPgUp}, "LINE 22"},
      {{KeyPgDn, KeyHome}, "LINE 1"},
      {{KeyUp}, "LINE 1"},  // at the top nothing moves
      {{KeyEnd}, "LINE 80"},
      // Typed characters are no scrolling keys, also the box characters whose codes the keys had
      // (209 PgDn, 208 Down, 207 End).
      {{209, 208, 207}, "LINE 1"},
      {{KeyPgDn, 201, 199, 200}, "LINE 22"},
  };
  for (const Case& c : cases) {
    MemoryToolkit mk;
    for (KeyCode k : c.keys) mk.Press(k);
    mk.Press(KeyEsc);
    ViewDocument(mk.tk, state, "LONG.DOC");
    EXPECT_EQ(Trimmed(mk.Row(3)), c.firstRow) << "after " << c.keys.size() << " keys";
  }
}

TEST_F(ViewerFixture, EndAndPageUpCrossTheBlockBoundary) {
  // Exactly two blocks: 45 lines of 400 bytes (398 characters and CR LF), so the last page lies
  // in the second block and the page before it starts in the first.
  const std::string text = NumberedLines(45, 398);
  ASSERT_EQ(text.size(), 2u * documentBlockSize);
  dir.Write("TWO.DOC", text);
  struct Case {
    std::vector<KeyCode> keys;
    int firstLine, lastLine;
  } cases[] = {
      {{KeyEnd}, 25, 45},
      {{KeyEnd, KeyPgUp}, 4, 24},
      {{KeyEnd, KeyPgUp, KeyPgUp}, 1, 21},
      {{KeyEnd, KeyPgUp, KeyDown}, 5, 25},
  };
  for (const Case& c : cases) {
    MemoryToolkit mk;
    for (KeyCode k : c.keys) mk.Press(k);
    mk.Press(KeyEsc);
    ViewDocument(mk.tk, state, "TWO.DOC");
    const std::string first = "LINE " + std::to_string(c.firstLine) + ".";
    const std::string last = "LINE " + std::to_string(c.lastLine) + ".";
    EXPECT_EQ(mk.Row(3).substr(0, first.size()), first) << c.keys.size() << " keys";
    EXPECT_EQ(mk.Row(23).substr(0, last.size()), last) << c.keys.size() << " keys";
  }
}

TEST_F(ViewerFixture, HorizontalOffsetCarriesToTheNextDocument) {
  dir.Write("A.DOC", "0123456789ABCDEFGHIJ\r\n");
  dir.Write("B.DOC", "abcdefghijklmnopqrst\r\n");
  for (int i = 0; i < 10; ++i) m.Press(KeyRight);
  m.Press(KeyEsc);
  View("A.DOC");
  EXPECT_EQ(Shown(3), "ABCDEFGHIJ");
  m.Press({KeyLeft, KeyEsc});
  View("B.DOC");
  EXPECT_EQ(Shown(3), "jklmnopqrst");
  // The offset counts from 1: ten steps right show the text from its 11th character, and one step
  // left in the second document brings it back to 10, where "j" stands.
  EXPECT_EQ(state.horizontalOffset, 10);
}

TEST_F(ViewerFixture, LongLineIsCutAt255Characters) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += static_cast<char>('A' + i % 26);
  dir.Write("WIDE.DOC", line + "\r\nNEXT\r\n");
  state.horizontalOffset = 200;
  m.Press(KeyEsc);
  View("WIDE.DOC");
  // Offset 200 starts at index 199, and the cut at 255 leaves 255 - 199 = 56 characters.
  EXPECT_EQ(Shown(3), line.substr(199, 56));
  EXPECT_EQ(m.Row(4), std::string(80, ' '));  // "NEXT" is only 4 long: nothing from column 200
}

TEST_F(ViewerFixture, BinaryFileWithHugeLinesScrollsWithoutFault) {
  std::string bytes;
  // The multiplier is odd, so any 256 bytes in a row contain each byte value once, zero and the
  // line end characters included.
  for (int i = 0; i < 30000; ++i) bytes += static_cast<char>((i * 7919) % 256);
  dir.Write("BIN.DOC", bytes);
  m.Press({KeyEnd, KeyPgUp, KeyUp, KeyDown, KeyPgDn, KeyPgDn, KeyRight, KeyHome, KeyEsc});
  View("BIN.DOC");
  // What the screen shows is not checked, only that the viewer got through every key to the final
  // Esc.
  EXPECT_EQ(m.keys.Remaining(), 0u);
}

TEST(DocumentPager, StepsBackToLineStartsAcrossCrLf) {
  TempDir dir;
  dir.Write("X.DOC", "AB\r\nCD\r\nEF");
  DocumentPager pager;
  ASSERT_EQ(pager.Open(dir / "X.DOC", "X.DOC"), 0);
  EXPECT_EQ(pager.NextLine(), "AB");
  EXPECT_EQ(pager.NextLine(), "CD");
  // After "CD" the pager stands at byte 8; going back one line must land on byte 4, past the line
  // end of "AB" and not on it.
  pager.MoveBackLine();
  EXPECT_EQ(pager.NextLine(), "CD");
  pager.MoveBackLines(2);
  EXPECT_EQ(pager.NextLine(), "AB");
  EXPECT_EQ(pager.NextLine(), "CD");
  // The last line has no line end: the end of the file closes it, and reading on gives empty text.
  EXPECT_EQ(pager.NextLine(), "EF");
  EXPECT_TRUE(pager.AtEnd());
  EXPECT_EQ(pager.NextLine(), "");
  EXPECT_NE(pager.Open(dir / "NONE.DOC", "NONE.DOC"), 0);
}

// Only plain files are paged: a pipe would wait for a writer, and then never end.
TEST(DocumentPager, RefusesFoldersAndPipesAtOnce) {
  TempDir dir;
  // Mode 0600 lets the owner read the pipe, so the refusal comes from the kind of file and not
  // from its permissions.
  ASSERT_EQ(mkfifo((dir / "PIPE.DOC").c_str(), 0600), 0);
  DocumentPager pager;
  EXPECT_EQ(pager.Open(dir / "PIPE.DOC", "PIPE.DOC"), EINVAL);
  EXPECT_EQ(pager.Open(dir.Path().string(), "."), EISDIR);
}

}  // namespace
}  // namespace quillet::tui
