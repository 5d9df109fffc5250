/*
 * Tests when and how the edit screen writes its tafel to disk, and how the session keeps track of
 * unsaved changes. Keys are scripted before RunEditScreen starts; afterwards the tests compare the
 * bytes of the file, the session and the screens that WatchedKeys copied at each request for a
 * key. Every run gets a fresh EditScreenFixture, since document, keys and session all carry state
 * from one key to the next. The work is done in temporary folders, because the tafel's file name
 * is relative.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "edit_screen_fixture.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "tafel/sort_save.h"
#include "support/program_mark.h"

namespace quillet::editor {
namespace {

using namespace quillet::tui;
using quillet::testing::ReadFileBytes;
using quillet::testing::ScopedChdir;
using quillet::testing::TempDir;

// The whole file after a save with SMITH and JONES. The bare header lines between N and Z are not
// written, Z counts the surname lines, W takes its date from QUILLET_NOW, and every line ends in
// CR LF.
const std::string kSaved =
    "N Ann Smith\r\n"
    "Z 2 " + kMark + "\r\n"
    "S530 1800 1850 SMITH\r\n"
    "J520 1801 1851 JONES\r\n"
    "W 05 Jan 1994\r\n";

// The order of the members matters: here needs the path of dir, so dir is built first and, being
// destroyed in reverse order, outlives it.
struct EditScreenSaveTest : ::testing::Test {
  TempDir dir;
  ScopedChdir here{dir.Path()};
};

// F10 saves at once. On leaving, Esc and Y lead to a second question, and only Y there saves: Esc,
// Y, Y writes the file, Esc, Y, N does not. Small letters count like capitals. After Esc, x the
// screen is still running, so that case needs a second Esc to end.
TEST_F(EditScreenSaveTest, F10AndLeavingSaveAsTheUserChose) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;  // to the end of the screen
    bool saved;
  } cases[] = {
      {"F10, then leaving without saving", {KeyF10, KeyEsc, 'Y', 'N'}, true},
      {"Esc and any key but Y stays", {KeyEsc, 'x', KeyEsc, 'Y', 'N'}, false},
      {"Esc, Y, then any key but Y leaves unsaved", {KeyEsc, 'y', 'n'}, false},
      {"Esc, Y, Y saves and leaves", {KeyEsc, 'Y', 'y'}, true},
  };
  for (const Case& c : cases) {
    // Must come before the fixture, whose constructor records the state of SMITH.TT in
    // session.onDisk. A file left by the case before would also make an unsaved case find kSaved.
    std::filesystem::remove("SMITH.TT");
    EditScreenFixture f;
    f.AddSurnames({"S530 1800 1850 SMITH", "J520 1801 1851 JONES"});  // two lines are not sorted
    for (KeyCode key : c.keys) f.m.Press(key);
    RunEditScreen(f.session);
    // A key left over means the screen ended sooner than the case says; too few keys would end the
    // run with ScriptedKeysExhausted instead.
    EXPECT_EQ(f.m.keys.Remaining(), 0u) << c.what;
    // A missing file reads as an empty string, which is what an unsaved case expects.
    EXPECT_EQ(ReadFileBytes("SMITH.TT"), c.saved ? kSaved : "") << c.what;
    // No scripted key answers this message, so it is looked for among the copied screens.
    EXPECT_EQ(f.watched.CountScreensWith("<<<  Saving tiny tafel to disk.  >>>") > 0, c.saved) << c.what;
  }
}

// A refusal leaves the question open: F10, n and then Esc, Y, Y, n ask twice and write nothing.
// One agreed save settles it: after F10, y neither the second F10 nor the save on leaving asks
// again. With both reasons set there are two questions, and N at the second stops the save
// although the first had Y.
TEST_F(EditScreenSaveTest, WhatLoadingLeftOutIsAskedAboutOnceMore) {
  struct Case {
    const char* what;
    bool moreThanOneTafel;
    int leftOut;
    std::vector<KeyCode> keys;
    int questions;
    bool saved;
  } cases[] = {
      {"a collection, not saved", true, 0, {KeyF10, 'n', KeyEsc, 'Y', 'Y', 'n', KeyEsc, 'Y', 'N'}, 2, false},
      {"a collection, saved once, then as any tafel", true, 0, {KeyF10, 'y', KeyF10, KeyEsc, 'Y', 'Y'}, 1, true},
      {"lines left out, saved", false, 5, {KeyF10, 'Y', KeyEsc, 'Y', 'N'}, 1, true},
      {"both, refused at the second", true, 5, {KeyF10, 'Y', 'N', KeyEsc, 'Y', 'N'}, 2, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("SMITH.TT");
    EditScreenFixture f;
    f.AddSurnames({"S530 1800 1850 SMITH", "J520 1801 1851 JONES"});
    // No file is loaded here, so what loading would have noted in the session is set by hand.
    f.session.holdsMoreThanOneTafel = c.moreThanOneTafel;
    f.session.surnamesLeftOut = c.leftOut;
    for (KeyCode key : c.keys) f.m.Press(key);
    RunEditScreen(f.session);
    EXPECT_EQ(f.m.keys.Remaining(), 0u) << c.what;
    const int questions = f.watched.CountScreensWith("Write this tafel over SMITH.TT all the same? (Y/N)");
    EXPECT_EQ(questions, c.questions) << c.what;
    EXPECT_EQ(ReadFileBytes("SMITH.TT"), c.saved ? kSaved : "") << c.what;
    if (c.moreThanOneTafel) {
      // With both reasons set, only one of the two questions carries this text; with this reason
      // alone, each question does.
      EXPECT_EQ(f.watched.CountScreensWith("This file held more than one tafel: saving keeps only this one."),
                c.leftOut > 0 ? 1 : c.questions)
          << c.what;
    }
    if (c.leftOut) {
      EXPECT_EQ(f.watched.CountScreensWith("5 surname lines of the file did not fit in: saving drops them."), 1)
          << c.what;
    }
  }
}

// A long name is shortened from the left, so that the question fits its row.
TEST_F(EditScreenSaveTest, TheQuestionNamesALongFileWithinItsRow) {
  EditScreenFixture f;
  f.doc.fileName = "TAFELS/FAMILY-OF-ANN-SMITH-OF-WICKERBY-FENNMARCH.TT";
  f.session.holdsMoreThanOneTafel = true;
  f.RunUntilWaiting({KeyF10});
  // The name has 51 characters: its last 36 stay, and one mark stands for the 15 cut off. With 22
  // characters before and 20 after, the question takes 79 columns.
  const std::string question = "Write this tafel over \x11" + f.doc.fileName.substr(f.doc.fileName.size() - 36) +
                               " all the same? (Y/N)";
  EXPECT_TRUE(f.Waits(1, 25, question)) << platform::ScreenText(f.waiting);
  // Skipping 8 characters starts at column 9; 63 characters of text and 9 blanks then reach column
  // 80.
  EXPECT_EQ(platform::RowText(f.waiting, 24).substr(8),
            "This file held more than one tafel: saving keeps only this one." + std::string(9, ' '));
}

// A save that fails (here: the folder takes no new file) is reported, and the tafel stays as the
// user left it, to be saved once the cause is put right; leaving with a save that fails stays.
TEST(EditScreenFailedSave, AReadOnlyFolderKeepsTheTafelAndSaysWhy) {
  // The callback returns only a number and dir is closed to writing, so the box and the tafel come
  // out as files in results.
  TempDir dir, results;
  const std::string original = "N Ann Smith\r\nZ 1 " + kMark + "\r\nS530 1800 1850 SMITH\r\nW 01 Jan 1990\r\n";
  dir.Write("SMITH.TT", original);
  quillet::testing::GiveToUnprivileged(dir.Path());
  quillet::testing::GiveToUnprivileged(results.Path());
  // Mode 0555 lets the folder be listed and entered but takes no new entries. Root is not held by
  // these bits, hence the unprivileged run.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  const int status = quillet::testing::RunUnprivileged([&] {
    ScopedChdir here(dir.Path());
    // Built after the change of folder, so that onDisk describes the SMITH.TT written above.
    EditScreenFixture f;
    f.AddSurnames({"S530 1800 1850 SMITH", "J520 1801 1851 JONES"});
    // Delete JONES, F10 (fails), leave saving (fails, stays), leave without saving.
    f.m.Press({KeyEnd, KeyUp, KeyDel, KeyF10, 'x', KeyEsc, 'Y', 'Y', 'x', KeyEsc, 'Y', 'N'});
    RunEditScreen(f.session);
    quillet::testing::WriteFileBytes(results.Path() / "box", f.watched.ScreenWith(" Not Saved "));
    quillet::testing::WriteFileBytes(results.Path() / "tafel", tafel::TafelFileBytes(f.doc));
    // 100 cannot be mistaken for the two boxes expected.
    if (f.m.keys.Remaining() != 0) return 100;
    return f.watched.CountScreensWith(" Not Saved ");
  });
  EXPECT_EQ(status, 2) << "one box for F10, one for the save on leaving";
  const std::string box = ReadFileBytes(results.Path() / "box");
  EXPECT_NE(box.find("The tiny tafel could not be saved to"), std::string::npos) << box;
  EXPECT_NE(box.find("  SMITH.TT "), std::string::npos) << box;
  EXPECT_NE(box.find("because: Permission denied."), std::string::npos) << box;
  EXPECT_NE(box.find("press F10 again, or leave without saving."), std::string::npos) << box;
  // In memory: the deletion kept, the W and Z lines as the save renewed them.
  EXPECT_EQ(ReadFileBytes(results.Path() / "tafel"),
            "N Ann Smith\r\nZ 1 " + kMark + "\r\nS530 1800 1850 SMITH\r\nW 05 Jan 1994\r\n");
  // Neither failed save touched the old file, and the single folder entry shows that no partial
  // file stayed behind.
  EXPECT_EQ(ReadFileBytes(dir.Path() / "SMITH.TT"), original);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// The tafel counts as changed after every command that changed a line, and not after those that
// changed none; a save clears it.
TEST_F(EditScreenSaveTest, EveryChangeMarksTheTafelChangedAndASaveClearsIt) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    bool changed;
  } cases[] = {
      {"moving about", {KeyDown, KeyEnd, KeyPgUp, KeyF1, 'x'}, false},
      {"a form left unchanged", {KeyEnter, KeyEsc}, false},
      {"an insertion left empty", {KeyEnd, KeyIns, KeyEsc}, false},
      {"a refused deletion", {KeyDel, 'x'}, false},
      {"a deletion", {KeyEnd, KeyUp, KeyDel}, true},
      {"an erased header line", {KeyDown, KeyDown, KeyDel}, true},
      {"a sort of unsorted lines", {KeyAltS}, true},
      {"a deletion, then F10", {KeyEnd, KeyUp, KeyDel, KeyF10}, false},
      {"F10, then a deletion", {KeyF10, KeyEnd, KeyUp, KeyDel}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditScreenFixture f;
    // Out of order on purpose, so that AltS has lines to move. Slot 3 gets text below because Del
    // on a bare header line is refused and would change nothing.
    f.AddSurnames({"S530 1800 1850 SMITH", "J520 1801 1851 JONES", "B600 1802 1852 BERRY"});
    f.doc.lines[3] = "A 14 Lantern Row";
    for (KeyCode key : c.keys) f.m.Press(key);
    // Adds Esc, Y, N to the case's keys. Leaving without saving does not reset changed, so it can
    // still be read afterwards.
    f.RunAndLeave({});
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    EXPECT_EQ(f.session.changed, c.changed);
  }
}

}  // namespace
}  // namespace quillet::editor
