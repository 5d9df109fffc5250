#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/editlist.h"
#include "screens/match/editlist_screen.h"
#include "names/text.h"
#include "support/memory_toolkit.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/program_mark.h"
#include "support/golden_screen.h"

namespace quillet::match {
namespace {

using namespace quillet::tui;
using Keys = std::vector<KeyCode>;

struct EditlistScreen {
  MemoryToolkit m;
  Editlist list;

  explicit EditlistScreen(std::vector<std::string> entries = {}) {
    for (std::size_t k = 0; k < entries.size(); ++k) list.entries[k] = entries[k];
  }
  void Queue(const Keys& keys, const std::string& typed = "") {
    for (KeyCode k : keys) m.Press(k);
    m.Type(typed);
  }
  // Runs the screen on the keys queued, then Esc.
  void Run() {
    m.Press(KeyEsc);
    RunEditlistScreen(m.tk, list);
    EXPECT_EQ(m.keys.Remaining(), 0u);
  }
  // Runs the screen until it waits for a key the script does not have, and keeps what it
  // showed then (a window that closed as the run was given up is still on it).
  void RunUntilItWaits() {
    EXPECT_THROW(RunEditlistScreen(m.tk, list), platform::ScriptedKeysExhausted);
    m.tk.screen = m.display.shown;
  }

  const ColourScheme& c() const { return m.tk.scheme; }
  // The list row of the bar (1 to 15, 0 when none) and the slot number it shows.
  int BarRow() const {
    for (int row = 9; row <= 23; ++row)
      if (m.AttrAt(9, row) == MakeAttr(c().barFg, c().barBg)) return row - 8;
    return 0;
  }
  int SlotOnRow(int row) const { return names::StrToInt(names::StripChar('B', ' ', m.TextAt(2, row, 7))); }
  int BarSlot() const { return SlotOnRow(BarRow() + 8); }
  int MarkerRow() const {
    for (int row = 10; row <= 22; ++row)
      if (m.CharAt(80, row) == 254) return row;
    return 0;
  }
};

// The text on the screen where text is expected: as many cells as it has, from (col, row).
std::string Shown(const MemoryToolkit& m, int col, int row, std::string_view text) {
  return m.TextAt(col, row, static_cast<int>(text.size()));
}
#define EXPECT_SHOWN(m, col, row, text) EXPECT_EQ(Shown(m, col, row, text), text)

// A list row as the screen draws it, columns 1 to 79.
std::string ListRow(int slot, const std::string& entry) {
  std::string row = " " + names::PadRight(names::IntToStr(slot), 7, ' ') + names::PadRight(entry, 70, ' ') + " ";
  if (!entry.empty()) row.replace(70, 7, entry.find('=') != std::string::npos ? "replace" : "delete ");
  return row;
}

TEST(EditlistScreenTest, ShowsTheSortedSlotsWithTheirKindOfEntry) {
  EditlistScreen s({"NORTH CAROLINA=NC", "", "CO"});
  s.RunUntilItWaits();
  const MemoryToolkit& m = s.m;
  // The bar: the number and kind in LightGray, the entry in the bar colour; the track from row 10
  // to row 22, the marker on its first row.
  EXPECT_SCREEN(m.tk.screen, "editlist_screen");

  EXPECT_TRUE(m.tk.screen.cursor.Hidden());
}

TEST(EditlistScreenTest, BarPagingAndScrollMarker) {
  struct Case {
    Keys keys;
    int slot, barRow, markerRow;
  } cases[] = {
      {{}, 1, 1, 10},
      {{KeyUp}, 1, 1, 10},                   // nothing above slot 1
      {{KeyLeft, 'x', KeyF2}, 1, 1, 10},     // other keys are ignored
      {{KeyDown, KeyDown}, 3, 3, 11},        // 3 * 12 / 60 = 0.6
      {{KeyEnd}, 60, 15, 22},
      {{KeyEnd, KeyDown}, 60, 15, 22},       // nothing below slot 60
      {{KeyEnd, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp}, 50, 5, 20},
      {{KeyEnd, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyUp, KeyPgDn}, 60, 15, 22},
      {{KeyPgDn}, 16, 1, 13},
      {{KeyPgDn, KeyPgDn, KeyPgDn}, 46, 1, 19},
      {{KeyPgDn, KeyPgDn, KeyPgDn, KeyPgDn}, 60, 15, 22},  // the last page does not fit
      {{KeyEnd, KeyPgUp}, 45, 15, 19},
      // A page that moves down a whole page from slot 45 ends with slot 60 on the top row.
      {{KeyPgDn, KeyPgDn, KeyPgDn, KeyUp, KeyPgDn}, 60, 1, 22},
      {{KeyDown, KeyDown, KeyPgUp}, 1, 1, 10},
      {{KeyEnd, KeyHome}, 1, 1, 10},
  };
  for (const Case& c : cases) {
    EditlistScreen s;
    s.Queue(c.keys);
    s.RunUntilItWaits();
    SCOPED_TRACE(c.keys.size());
    EXPECT_EQ(s.BarSlot(), c.slot);
    EXPECT_EQ(s.BarRow(), c.barRow);
    EXPECT_EQ(s.MarkerRow(), c.markerRow);
    EXPECT_EQ(s.SlotOnRow(9), c.slot - c.barRow + 1);  // the top slot
    // Every row shows its slot; rows past slot 60 stay empty.
    for (int row = 9; row <= 23; ++row) {
      const int slot = c.slot - c.barRow + row - 8;
      EXPECT_EQ(s.m.TextAt(1, row, 79), slot <= 60 ? ListRow(slot, "") : std::string(79, ' ')) << row;
    }
  }
}

TEST(EditlistScreenTest, LineEditorRefusesEntriesThatWouldRepeatForEver) {
  struct Case {
    const char* typed;
    KeyCode end;  // Enter and Esc both end the editing with what was typed
    bool refused;
    const char* stored;  // when taken
  } cases[] = {
      {"USA=USA", KeyEnter, true, ""},
      {"USA=SOMEPLACE USA", KeyEsc, true, ""},
      {"AMERICA=NORTH AMERICA", KeyEnter, true, ""},
      {"GA=GEORGIA", KeyEnter, false, "GA=GEORGIA"},
      {"usa=us", KeyEsc, false, "USA=US"},  // upper-cased as it is typed
      {"barnwell", KeyEnter, false, "BARNWELL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditlistScreen waits;
    waits.Queue({KeyEnter}, c.typed);
    waits.Queue({c.end});
    if (c.refused) {
      waits.RunUntilItWaits();
      EXPECT_SHOWN(waits.m, 3, 10, " Invalid Line! ");
      // DEL erases the line and ends the editing.
      EditlistScreen erased;
      erased.Queue({KeyEnter}, c.typed);
      erased.Queue({c.end, KeyDel});
      erased.Run();
      EXPECT_EQ(erased.list.entries[0], "");
    } else {
      waits.Run();
      EXPECT_EQ(waits.list.entries[0], c.stored);
      EXPECT_EQ(waits.m.TextAt(1, 9, 79), ListRow(1, c.stored));
    }
  }
}

TEST(EditlistScreenTest, InvalidLineBoxAndEditingAgain) {
  EditlistScreen box;
  box.Queue({KeyEnter}, "USA=USA");
  box.Queue({KeyEnter});
  box.RunUntilItWaits();
  EXPECT_SCREEN(box.m.tk.screen, "editlist_invalid_line_box");

  // Any other key goes back to the form with the text as it was.
  EditlistScreen again;
  again.Queue({KeyEnter}, "USA=USA");
  again.Queue({KeyEnter, 'x', KeyBackspace, KeyBackspace, KeyBackspace}, "US");
  again.Queue({KeyEnter});
  again.Run();
  EXPECT_EQ(again.list.entries[0], "USA=US");

  // The editor's window and field, and an entry that cannot grow past 40 characters.
  EditlistScreen editor;
  editor.Queue({KeyEnter}, std::string(45, 'a'));
  editor.RunUntilItWaits();
  EXPECT_SCREEN(editor.m.tk.screen, "editlist_line_editor");
  EXPECT_EQ(editor.list.entries[0].size(), 40u);
  EXPECT_FALSE(editor.m.tk.screen.cursor.Hidden());
}

TEST(EditlistScreenTest, EraseLeavesAHoleUntilTheListIsSorted) {
  const std::vector<std::string> five = {"A", "B", "C", "D", "E"};
  EditlistScreen erased(five);
  erased.Queue({KeyDown, KeyDown, KeyDel});
  erased.RunUntilItWaits();
  EXPECT_EQ(erased.m.TextAt(1, 11, 79), ListRow(3, ""));
  EXPECT_EQ(erased.m.TextAt(1, 12, 79), ListRow(4, "D"));

  EditlistScreen sorted(five);
  sorted.Queue({KeyDown, KeyDown, KeyDel, KeyAltS});
  sorted.RunUntilItWaits();
  EXPECT_EQ(sorted.m.TextAt(1, 11, 79), ListRow(3, "D"));  // the bar stays on slot 3
  EXPECT_EQ(sorted.BarSlot(), 3);
  EXPECT_EQ(sorted.m.TextAt(1, 13, 79), ListRow(5, ""));

  EditlistScreen left(five);
  left.Queue({KeyDown, KeyDown, KeyDel});
  left.Run();
  const std::vector<std::string> expected = {"A", "B", "D", "E", ""};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(left.list.entries[k], expected[k]) << k;
}

TEST(EditlistScreenTest, HelpHasTwoPagesAndPutsTheScreenBack) {
  EditlistScreen before;
  before.Queue({KeyDown});
  before.RunUntilItWaits();

  EditlistScreen page1;
  page1.Queue({KeyDown, KeyF1});
  page1.RunUntilItWaits();
  EditlistScreen page2;
  page2.Queue({KeyDown, KeyF1, ' '});
  page2.RunUntilItWaits();
  struct Page {
    const MemoryToolkit& m;
    std::string title, footer;
  } pages[] = {{page1.m, " Using the Editlist (screen 1 of 2) ", " press any key for the next screen "},
               {page2.m, " Using the Editlist (screen 2 of 2) ", " press any key "}};
  for (const Page& p : pages) {
    EXPECT_EQ(p.m.TextAt(3, 1, static_cast<int>(p.title.size())), p.title);
    EXPECT_EQ(p.m.TextAt(40 - static_cast<int>(p.footer.size()) / 2, 25, static_cast<int>(p.footer.size())),
              p.footer);
    for (int row = 2; row <= 24; ++row) {  // every line inside the frame
      EXPECT_EQ(p.m.CharAt(80, row), 179) << row;
      EXPECT_EQ(p.m.CharAt(79, row), ' ') << row;
    }
  }
  EXPECT_NE(page1.m.Text().find("H352 1877*1986*HUTSON\\Barnwell County, SC/Dorchester County, SC"), std::string::npos);
  EXPECT_NE(page2.m.Text().find("GEORGIA=GA"), std::string::npos);

  EditlistScreen after;
  after.Queue({KeyDown, KeyF1, ' ', ' '});
  after.RunUntilItWaits();
  EXPECT_EQ(after.m.Text(), before.m.Text());
  EXPECT_TRUE(after.m.tk.screen.cursor.Hidden());
}

// An entry that passes the rule but whose replacement finds its own result again is taken, and
// matching applies it without repeating for ever.
TEST(EditlistScreenTest, SelfRepeatingReplacementIsTakenAndEnds) {
  EditlistScreen s;
  s.Queue({KeyEnter}, "CO=COUNTY");
  s.Queue({KeyEnter});
  s.Run();
  ASSERT_EQ(s.list.entries[0], "CO=COUNTY");
  UseEditlistForMatching(s.list);
  for (const char* place : {"BARNWELL CO SC", "BARNWELL COUNTY SC"}) {
    PlaceField field = place;
    ApplyEditlist(field, s.list);
    EXPECT_EQ(field, "BARNWELL COUNTY SC") << place;
  }
}

}  // namespace
}  // namespace quillet::match
