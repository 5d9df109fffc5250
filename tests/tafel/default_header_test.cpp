#include <gtest/gtest.h>

#include <string>

#include "platform/screen_buffer.h"
#include "support/memory_toolkit.h"
#include "support/temp_dir.h"
#include "tafel/document.h"
#include "screens/tafel/default_header.h"
#include "tafel/setup_options.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "support/program_mark.h"

namespace quillet::tafel {
namespace {

using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

const platform::LocalTime kToday{1994, 1, 5, 10, 0, 0, 3};

struct DefaultHeaderTest : ::testing::Test {
  TempDir dir;
  ScopedChdir here{dir.Path()};
  SetupOptions options = DefaultSetupOptions();

  // Runs the menu on a fresh toolkit with the keys; returns the screen shown at the last key.
  platform::ScreenBuffer Menu(TafelDocument& tafel, std::initializer_list<tui::KeyCode> keys) {
    tui::MemoryToolkit m;
    tui::DrawScreenFrame(m.tk, "Edit", "legend one", "legend two");
    m.Press(keys);
    DefaultHeaderMenu(m.tk, tafel, options);
    EXPECT_EQ(m.keys.Remaining(), 0u);
    EXPECT_EQ(m.Row(25).substr(0, 11), " legend two");  // the legend is back afterwards
    EXPECT_TRUE(m.tk.windows.empty());
    return m.display.shown;
  }
};

TEST_F(DefaultHeaderTest, StoreThenRetrieveIntoANewTafel) {
  TafelDocument stored;
  NewTafel(stored, kToday);
  stored.lines[1] = "N Ada Penhallow";
  stored.lines[2] = "A 14 Lantern Row";
  stored.lines[3] = "A Wickerby, Fennmarch";
  stored.lines[4] = "A " + std::string(45, 'x');  // cut to 40 when stored
  stored.lines[16] = "F FamilyScribe 4.1";
  Menu(stored, {'2'});
  EXPECT_EQ(options.defaultHeader[3].str(), "A " + std::string(38, 'x'));
  EXPECT_EQ(options.defaultHeader[4].str(), "A");  // bare letters are stored too

  // What QUILLET.CFG holds now comes into another tafel, whose own header text goes.
  SetupOptions fromFile = ReadConfiguration();
  EXPECT_EQ(fromFile.defaultHeader, options.defaultHeader);
  TafelDocument fresh;
  NewTafel(fresh, kToday);
  fresh.lines[5] = "A Some other street";
  options = fromFile;
  Menu(fresh, {'1'});
  for (int slot = 1; slot <= kHeaderSlots; ++slot) {
    EXPECT_EQ(fresh.lines[slot].str(), stored.lines[slot].str().substr(0, 40)) << slot;
  }
  EXPECT_EQ(fresh.lines[20].str(), "Z 0 " + kMark);
  EXPECT_EQ(fresh.lineCount, 21);
}

TEST_F(DefaultHeaderTest, RetrieveFromAnEmptyStoreChangesNothingButWritesTheFile) {
  TafelDocument tafel;
  NewTafel(tafel, kToday);
  tafel.lines[1] = "N Ann Smith";
  const TafelDocument before = tafel;
  options.unknownPlace = "NOWHERE";
  Menu(tafel, {tui::KeyEnter});  // the bar starts on Retrieve
  for (int slot = 1; slot <= tafel.lineCount; ++slot) EXPECT_EQ(tafel.lines[slot], before.lines[slot]);
  EXPECT_EQ(ReadConfiguration().unknownPlace.str(), "NOWHERE");
}

TEST_F(DefaultHeaderTest, ViewShowsTheStoredLines) {
  options.defaultHeader[0] = "N Ada Penhallow";
  options.defaultHeader[18] = "R Happy to swap notes.";
  TafelDocument tafel;
  NewTafel(tafel, kToday);
  const platform::ScreenBuffer shown = Menu(tafel, {'3', 'x'});
  EXPECT_EQ(platform::RowText(shown, 3).substr(0, 18), "\xDA\xC4 Default Header ");
  EXPECT_EQ(platform::RowText(shown, 4).substr(0, 18), "\xB3 N Ada Penhallow ");
  EXPECT_EQ(platform::RowText(shown, 5), "\xB3" + std::string(78, ' ') + "\xB3");  // an empty stored line
  EXPECT_EQ(platform::RowText(shown, 22).substr(0, 25), "\xB3 R Happy to swap notes. ");
  EXPECT_EQ(platform::RowText(shown, 23).substr(32, 15), " press any key ");
  const tui::ColourScheme scheme = tui::ColourDisplayScheme();
  EXPECT_EQ(shown.At(1, 3).attr, tui::MakeAttr(scheme.LightRed, scheme.Black));
  EXPECT_EQ(shown.At(3, 4).attr, tui::MakeAttr(scheme.LightGray, scheme.Black));
  EXPECT_TRUE(ReadConfiguration() == options);
}

TEST_F(DefaultHeaderTest, EscLeavesTheConfigurationFileUntouched) {
  TafelDocument tafel;
  NewTafel(tafel, kToday);
  tafel.lines[1] = "N Ann Smith";
  // No file: none is made. A file: its bytes stay, even those after the record.
  Menu(tafel, {tui::KeyEsc});
  EXPECT_FALSE(dir.Exists("QUILLET.CFG"));
  dir.Write("QUILLET.CFG", "short and odd");
  const platform::ScreenBuffer shown = Menu(tafel, {tui::KeyDown, tui::KeyEsc});
  EXPECT_EQ(dir.Read("QUILLET.CFG"), "short and odd");
  EXPECT_EQ(tafel.lines[1].str(), "N Ann Smith");
  EXPECT_TRUE(options.defaultHeader[0].empty());
  // While the menu runs the legend rows are covered.
  EXPECT_EQ(platform::RowText(shown, 25), std::string(80, ' '));
}

// A stored header whose lines do not carry their slots' letters (a damaged or hand-edited
// QUILLET.CFG) brings only the lines that do; the box says how many were left out.
TEST_F(DefaultHeaderTest, RetrieveLeavesOutLinesOfTheWrongKind) {
  options.defaultHeader[0] = "Z 5 fake";          // the N slot
  options.defaultHeader[1] = "A 14 Lantern Row";  // right
  options.defaultHeader[2] = "W 1 Jan 1990";      // an A slot
  options.defaultHeader[6] = "T 555-1234";        // right
  options.defaultHeader[7] = "Sx no blank";       // an S slot, but no kind at all
  TafelDocument tafel;
  NewTafel(tafel, kToday);
  tafel.lines[1] = "N Ann Smith";
  const platform::ScreenBuffer shown = Menu(tafel, {'1', 'x'});
  EXPECT_EQ(tafel.lines[1].str(), "N Ann Smith");
  EXPECT_EQ(tafel.lines[2].str(), "A 14 Lantern Row");
  EXPECT_EQ(tafel.lines[3].str(), "A");
  EXPECT_EQ(tafel.lines[7].str(), "T 555-1234");
  EXPECT_EQ(tafel.lines[8].str(), "S");
  EXPECT_EQ(platform::RowText(shown, 11).substr(2, 16), " Default Header ");
  EXPECT_EQ(platform::RowText(shown, 12).substr(2, 50), "3 of the stored header lines were left out: their ");

  // A store of only right letters shows no box: the menu takes no key after the retrieve.
  options.defaultHeader = {};
  options.defaultHeader[0] = "N Ada Penhallow";
  Menu(tafel, {'1'});
  EXPECT_EQ(tafel.lines[1].str(), "N Ada Penhallow");
}

}  // namespace
}  // namespace quillet::tafel
