#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "platform/terminal.h"
#include "screens_fixture.h"
#include "support/keys_then_signal.h"
#include "screens/shell/edit_tafel.h"
#include "tui/keys.h"
#include "support/program_mark.h"

namespace quillet::shell {
namespace {

struct EditTafelTest : ::testing::Test, ScreensFixture {
  EditTafelTest() { setenv("QUILLET_NOW", "1994-01-05T10:00", 1); }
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

// Two people's tafels in one file, as a collection holds them.
const char* const kCollection =
    "N Ann Smith\r\n"
    "S230 1800 1850 SMITH\\Ashby/Ashby\r\n"
    "J520 1801 1851 JONES\\Ashby/Ashby\r\n"
    "W 01 Jan 1990\r\n"
    "N Bob Berry\r\n"
    "B630 1802 1852 BERRY\\Ashby/Ashby\r\n"
    "W 01 Jan 1990\r\n";

TEST_F(EditTafelTest, ImportProgressAndACollectionAreShownOnTheLoadScreen) {
  dir.Write("SMITH.TT", kCollection);
  flags.tafelGiven = true;
  flags.tafelFileName = "SMITH.TT";
  EXPECT_THROW(EditTafel(session), platform::ScriptedKeysExhausted);  // the box waits for its key
  EXPECT_EQ(At(3, 19, 30), "Importing header lines...");
  EXPECT_EQ(At(33, 19, 40), "(file contains 7 total lines)");
  EXPECT_EQ(At(3, 20, 30), "Importing surname lines...");
  EXPECT_EQ(At(33, 20, 40), "(3 of 3 surname lines imported)");
  EXPECT_EQ(At(3, 21, 30), "Sorting surname lines...");
  EXPECT_EQ(At(33, 21, 40), "");  // not UTF-8
  EXPECT_EQ(Trimmed(m.Row(25)), "");  // the legend rows are blanked during the import
  // The box, as shown while its key is awaited.
  EXPECT_EQ(platform::RowText(m.display.shown, 10).substr(2, 21), " More Than One Tafel ");
  EXPECT_EQ(Trimmed(platform::RowText(m.display.shown, 11).substr(2, 76)),
            "This file holds more than one tiny tafel, as a collection of tafels does.");
  EXPECT_EQ(Trimmed(platform::RowText(m.display.shown, 12).substr(2, 76)),
            "The header lines were gathered from all the tafels in the file, and the");

  // On the edit screen, F10 then asks before it writes.
  ScreensFixture f;
  f.dir.Write("SMITH.TT", kCollection);
  f.flags.tafelGiven = true;
  f.flags.tafelFileName = "SMITH.TT";
  f.m.Press({'x', tui::KeyF10, 'N', tui::KeyEsc, 'Y', 'N'});
  EditTafel(f.session);
  EXPECT_EQ(f.m.keys.Remaining(), 0u);
  EXPECT_EQ(f.dir.Read("SMITH.TT"), kCollection);
}

// The load screen's summary says when the file was read as UTF-8.
TEST_F(EditTafelTest, AFileInUtf8IsSaidToBeSoOnTheLoadScreen) {
  dir.Write("SMITH.TT", std::string("N Ann M\xC3\xBCller\r\n") + kCollection);
  flags.tafelGiven = true;
  flags.tafelFileName = "SMITH.TT";
  EXPECT_THROW(EditTafel(session), platform::ScriptedKeysExhausted);  // the collection's box
  EXPECT_EQ(At(33, 19, 40), "(file contains 8 total lines)");
  EXPECT_EQ(At(33, 21, 40), "(read as UTF-8 and converted to CP437)");
}

TEST_F(EditTafelTest, AFileThatHoldsNoTafelIsSavedOnlyWhenAskedOnceMore) {
  const std::string notes = "S230 1800 1850 SMITH\\Ashby/Ashby\r\nsome notes\r\n";
  for (const char* name : {"NOTES.TXT", "EDITLIST.TXT"}) {
    SCOPED_TRACE(name);
    ScreensFixture f;
    f.dir.Write(name, notes);
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = name;
    // The box's key; the name form, which a tafel without a name starts on, left, and its
    // reminder; F10 declined; leaving with a save declined again, then leaving without one.
    f.m.Press({'x', tui::KeyEsc, ' ', tui::KeyF10, 'N', tui::KeyEsc, 'Y', 'Y', 'N', tui::KeyEsc, 'Y', 'N'});
    EditTafel(f.session);
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    EXPECT_EQ(f.dir.Read(name), notes);
  }
  ScreensFixture f;
  f.dir.Write("NOTES.TXT", notes);
  f.flags.tafelGiven = true;
  f.flags.tafelFileName = "NOTES.TXT";
  EXPECT_THROW(EditTafel(f.session), platform::ScriptedKeysExhausted);
  EXPECT_EQ(platform::RowText(f.m.display.shown, 10).substr(2, 15), " No Tiny Tafel ");

  // Agreed to, the save writes it as a tafel.
  ScreensFixture g;
  g.dir.Write("NOTES.TXT", notes);
  g.flags.tafelGiven = true;
  g.flags.tafelFileName = "NOTES.TXT";
  g.m.Press({'x', tui::KeyEsc, ' ', tui::KeyF10, 'Y', tui::KeyEsc, 'Y', 'N'});
  EditTafel(g.session);
  EXPECT_EQ(g.m.keys.Remaining(), 0u);
  EXPECT_NE(g.dir.Read("NOTES.TXT").find("Z 2 " + kMark), std::string::npos) << g.dir.Read("NOTES.TXT");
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

TEST_F(EditTafelTest, ANewTafelIsWrittenOnlyWhenTheUserSavesIt) {
  for (bool save : {false, true}) {
    ScreensFixture f;
    // The load screen: NEW does not exist, "Y" creates it; the name form, the how-to box; then
    // leaving.
    f.m.Type("NEW\r");
    f.m.Press('Y');
    f.m.Type("Ann Smith\r");
    f.m.Press({'x', tui::KeyEsc, 'Y', static_cast<tui::KeyCode>(save ? 'Y' : 'N')});
    EditTafel(f.session);
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    EXPECT_EQ(f.dir.Exists("NEW.TT"), save);
    if (save) {
      EXPECT_EQ(f.dir.Read("NEW.TT"), "N Ann Smith\r\nZ 0 " + kMark + "\r\nW 05 Jan 1994\r\n");
    }
    EXPECT_FALSE(f.session.tafel.has_value());  // released when the edit screen is left
  }
}

TEST_F(EditTafelTest, AGedcomFileTypedOnTheLoadScreenMakesTheTafel) {
  // FAMILY.GED typed, Y to make FAMILY.TT, N to living people, the box, then leaving with a save.
  dir.Write("FAMILY.GED",
            "0 HEAD\n1 CHAR UTF-8\n0 @S1@ SUBM\n1 NAME Ann Keeper\n"
            "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1850\n1 DEAT Y\n0 TRLR\n");
  m.Type("FAMILY.GED\r");
  m.Press({'Y', 'N', 'x', tui::KeyEsc, 'Y', 'Y'});
  EditTafel(session);
  EXPECT_EQ(m.keys.Remaining(), 0u);
  EXPECT_EQ(dir.Read("FAMILY.TT"),
            "N Ann Keeper\r\nZ 1 " + kMark + "\r\nS530 1850 1850 SMITH\\UNKNOWN/UNKNOWN\r\nW 05 Jan 1994\r\n");
  EXPECT_TRUE(flags.gedcomFileName.empty());
}

TEST_F(EditTafelTest, AHangUpKeepsTheEditsInARescueFileBesideTheTafel) {
  dir.Write("SMITH.TT", kTafel);
  const std::string rescued =
      "N Ann Smith\r\nZ 2 " + kMark + "\r\nB600 1802 1852 BERRY\\Ashby/Ashby\r\n"
      "S530 1800 1850 SMITH\\Ashby/Ashby\r\nW 05 Jan 1994\r\n";  // the codes made afresh
  for (const char* expected : {"SMITH.TT.unsaved", "SMITH.TT.unsaved.2"}) {
    ScreensFixture f;
    quillet::testing::ScopedChdir here(dir.Path());  // every run in the same folder
    quillet::testing::KeysThenSignal hangUp(f.m.keys, SIGHUP);
    f.m.tk.keys = &hangUp;
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = "SMITH.TT";
    f.m.Press({tui::KeyEnd, tui::KeyUp, tui::KeyUp, tui::KeyDel});  // JONES goes
    try {
      EditTafel(f.session);
      ADD_FAILURE() << "the hang-up did not come through";
    } catch (const platform::TerminalSignalled& signalled) {
      EXPECT_EQ(signalled.signal, SIGHUP);
      EXPECT_EQ(signalled.afterword, std::string("The unsaved changes to SMITH.TT are kept in ") + expected +
                                         "\nSMITH.TT itself was not touched; rename the new file to SMITH.TT to "
                                         "go on from there.\n");
    }
    EXPECT_EQ(dir.Read(expected), rescued);
    EXPECT_EQ(std::filesystem::status(expected).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(f.session.tafel.has_value());
  }
  EXPECT_EQ(dir.Read("SMITH.TT"), kTafel);

  // After a save there is nothing to keep.
  ScreensFixture f;
  quillet::testing::ScopedChdir here(dir.Path());
  quillet::testing::KeysThenSignal hangUp(f.m.keys, SIGHUP);
  f.m.tk.keys = &hangUp;
  f.flags.tafelGiven = true;
  f.flags.tafelFileName = "SMITH.TT";
  f.m.Press({tui::KeyDel, 'x', tui::KeyF10});  // Del on the N line only shows its box
  std::string afterword;
  try {
    EditTafel(f.session);
  } catch (const platform::TerminalSignalled& signalled) {
    afterword = signalled.afterword;
  }
  EXPECT_EQ(afterword, "Nothing was changed in SMITH.TT since it was loaded or saved: nothing is lost.\n");
  EXPECT_FALSE(dir.Exists("SMITH.TT.unsaved.3"));
}

}  // namespace
}  // namespace quillet::shell

namespace quillet::shell {
namespace {

// The scripted keys, with another program writing the tafel's file just before the key that
// leaves `before` keys in the script is handed out.
struct KeysWithOtherWriter : platform::KeySource {
  KeysWithOtherWriter(platform::ScriptedKeys& keys, std::size_t before, std::function<void()> write)
      : script(keys), keysLeft(before), otherWriter(std::move(write)) {}
  platform::KeyEvent WaitKey() override {
    if (otherWriter && script.Remaining() == keysLeft) std::exchange(otherWriter, nullptr)();
    return script.WaitKey();
  }
  bool KeyWaiting() override { return script.KeyWaiting(); }

  platform::ScriptedKeys& script;
  std::size_t keysLeft;
  std::function<void()> otherWriter;
};

const std::string kOtherWriters = "N Bob Berry\r\nZ 0 " + kMark + "\r\nW 02 Jan 1994\r\n";
const std::string kSavedHere =
    "N Ann Smith\r\nZ 2 " + kMark + "\r\nB600 1802 1852 BERRY\\Ashby/Ashby\r\n"
    "S530 1800 1850 SMITH\\Ashby/Ashby\r\nW 05 Jan 1994\r\n";  // JONES deleted

// Another program writes the file while it is open here: F10 and the save on leaving ask before
// they write over it. No keeps the edits here and the other program's file as it is; Yes writes.
// A file removed meanwhile is simply written again.
TEST_F(EditTafelTest, ASaveAsksBeforeWritingOverAnotherProgramsChanges) {
  const auto deleteJones = {tui::KeyEnd, tui::KeyUp, tui::KeyUp, tui::KeyDel};
  {
    ScreensFixture f;
    f.dir.Write("SMITH.TT", kTafel);
    f.m.Press(deleteJones);
    f.m.Press(tui::KeyF10);
    KeysWithOtherWriter keys(f.m.keys, 1, [&] { f.dir.Write("SMITH.TT", kOtherWriters); });
    f.m.tk.keys = &keys;
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = "SMITH.TT";
    EXPECT_THROW(EditTafel(f.session), platform::ScriptedKeysExhausted);  // at the question
    EXPECT_EQ(Trimmed(platform::RowText(f.m.display.shown, 24)),
              std::string(8, ' ') + "Another program changed SMITH.TT since it was loaded or saved.");
    EXPECT_EQ(Trimmed(platform::RowText(f.m.display.shown, 25)), std::string(24, ' ') + "Write this tafel over it? (Y/N)");
  }
  struct Case {
    const char* name;
    std::vector<tui::KeyCode> answers;  // after the first F10
    bool removed;                       // the other program removed the file instead
    std::string left;
  } cases[] = {
      {"no, then F10 and yes", {'N', tui::KeyF10, 'Y', tui::KeyEsc, 'Y', 'N'}, false, kSavedHere},
      {"no, then leave without saving", {'N', tui::KeyEsc, 'Y', 'N'}, false, kOtherWriters},
      {"no on leaving stays; then leave without saving", {'N', tui::KeyEsc, 'Y', 'Y', 'N', tui::KeyEsc, 'Y', 'N'},
       false, kOtherWriters},
      {"yes on leaving", {'N', tui::KeyEsc, 'Y', 'Y', 'Y'}, false, kSavedHere},
      {"a removed file is written without a question", {tui::KeyEsc, 'Y', 'N'}, true, kSavedHere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensFixture f;
    f.dir.Write("SMITH.TT", kTafel);
    f.m.Press(deleteJones);
    f.m.Press(tui::KeyF10);
    for (tui::KeyCode key : c.answers) f.m.Press(key);
    KeysWithOtherWriter keys(f.m.keys, c.answers.size() + 1, [&] {
      if (c.removed) {
        std::filesystem::remove("SMITH.TT");
      } else {
        f.dir.Write("SMITH.TT", kOtherWriters);
      }
    });
    f.m.tk.keys = &keys;
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = "SMITH.TT";
    EditTafel(f.session);
    EXPECT_EQ(f.m.keys.Remaining(), 0u);
    EXPECT_EQ(f.dir.Read("SMITH.TT"), c.left);
  }
}

// The scripted keys; once they have run out, another program writes the tafel's file (when
// given bytes) and the signal comes.
struct OtherWriterThenSignal : platform::KeySource {
  OtherWriterThenSignal(platform::ScriptedKeys& keys, std::string bytes, int sig)
      : script(keys), written(std::move(bytes)), signal(sig) {}
  platform::KeyEvent WaitKey() override {
    if (script.Remaining() == 0) {
      if (!written.empty()) quillet::testing::WriteFileBytes("SMITH.TT", written);
      throw platform::TerminalSignalled(signal);
    }
    return script.WaitKey();
  }
  bool KeyWaiting() override { return script.KeyWaiting(); }

  platform::ScriptedKeys& script;
  std::string written;
  int signal;
};

// What a sudden end says and keeps: nothing for a tafel without changes; for a collection, a
// file with more surname lines than the editor holds or one another program changed meanwhile,
// a rescue file that is said to hold only part; for a tafel that has no file, no word of an
// original.
TEST_F(EditTafelTest, TheRescueIsMadeOnlyOfChangesAndSaysWhatItHolds) {
  struct Case {
    const char* name;
    std::string file;  // empty: the tafel is new
    int capacity;
    std::vector<tui::KeyCode> keys;
    std::string afterword;
    bool rescued;
    std::string otherWrites{};  // what another program writes over the file before the signal
  } cases[] = {
      {"no change", kTafel, 3521, {tui::KeyDown, tui::KeyAltS},
       "Nothing was changed in SMITH.TT since it was loaded or saved: nothing is lost.\n", false},
      {"a collection unchanged", kCollection, 3521, {'x', tui::KeyDown},
       "Nothing was changed in SMITH.TT since it was loaded or saved: nothing is lost.\n", false},
      {"a collection edited", kCollection, 3521, {'x', tui::KeyEnd, tui::KeyUp, tui::KeyDel},
       "The unsaved changes to SMITH.TT are kept in SMITH.TT.unsaved\nThat file holds only what the editor "
       "had: SMITH.TT holds more than one tafel, and renaming the new file over SMITH.TT would lose the "
       "rest.\nSMITH.TT itself was not touched.\n",
       true},
      {"surname lines left out", kTafel, 23, {'x', tui::KeyEnd, tui::KeyUp, tui::KeyDel},
       "The unsaved changes to SMITH.TT are kept in SMITH.TT.unsaved\nThat file holds only what the editor "
       "had: 1 surname lines of SMITH.TT did not fit in the editor, and renaming the new file over SMITH.TT "
       "would lose the rest.\nSMITH.TT itself was not touched.\n",
       true},
      {"changed by another program", kTafel, 3521, {tui::KeyEnd, tui::KeyUp, tui::KeyUp, tui::KeyDel},
       "The unsaved changes to SMITH.TT are kept in SMITH.TT.unsaved\nThat file holds only what the editor "
       "had: another program changed SMITH.TT since it was loaded or saved, and renaming the new file over "
       "SMITH.TT would lose that program's changes.\nSMITH.TT itself was not touched.\n",
       true, kOtherWriters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensFixture f;
    f.dir.Write("SMITH.TT", c.file);
    f.flags.lineCapacity = c.capacity;
    for (tui::KeyCode key : c.keys) f.m.Press(key);
    OtherWriterThenSignal stop(f.m.keys, c.otherWrites, SIGTERM);
    f.m.tk.keys = &stop;
    f.flags.tafelGiven = true;
    f.flags.tafelFileName = "SMITH.TT";
    try {
      EditTafel(f.session);
      ADD_FAILURE() << "the signal did not come through";
    } catch (const platform::TerminalSignalled& signalled) {
      EXPECT_EQ(signalled.afterword, c.afterword);
    }
    EXPECT_EQ(f.dir.Exists("SMITH.TT.unsaved"), c.rescued);
    EXPECT_EQ(f.dir.Read("SMITH.TT"), c.otherWrites.empty() ? c.file : c.otherWrites);
  }

  // A new tafel, named and never saved.
  ScreensFixture f;
  f.m.Type("NEW\r");
  f.m.Press('Y');
  f.m.Type("Ann Smith\r");
  f.m.Press('x');
  quillet::testing::KeysThenSignal stop(f.m.keys, SIGTERM);
  f.m.tk.keys = &stop;
  try {
    EditTafel(f.session);
  } catch (const platform::TerminalSignalled& signalled) {
    EXPECT_EQ(signalled.afterword,
              "The unsaved tafel NEW.TT is kept in NEW.TT.unsaved\nNEW.TT is not on the disk (never saved, or "
              "removed); rename the new file to NEW.TT to go on from there.\n");
  }
  EXPECT_EQ(f.dir.Read("NEW.TT.unsaved"), "N Ann Smith\r\nZ 0 " + kMark + "\r\nW 05 Jan 1994\r\n");
}

// A signal that comes while a print hangs is acted on at once: the print command is ended and
// the edits are kept in the rescue file, as a save would have written them.
TEST_F(EditTafelTest, ASignalDuringAHangingPrintKeepsTheEdits) {
  dir.Write("stuck", "#!/bin/sh\necho $$ > \"$1\"\nexec sleep 1000\n");
  std::filesystem::permissions("stuck", std::filesystem::perms::owner_all);
  setenv("QUILLET_PRN", ("|" + here + "stuck " + here + "pid").c_str(), 1);
  dir.Write("SMITH.TT", kTafel);
  m.Press({tui::KeyEnd, tui::KeyUp, tui::KeyUp, tui::KeyDel, tui::KeyAltP, tui::KeyEnter, tui::KeyEnter, tui::KeyEnter});
  quillet::testing::KeyWhenShown stop(m.keys, m.tk.screen, "Still busy: PRN (", {}, SIGTERM);
  m.tk.keys = &stop;
  flags.tafelGiven = true;
  flags.tafelFileName = "SMITH.TT";
  try {
    EditTafel(session);
    ADD_FAILURE() << "the signal did not come through";
  } catch (const platform::TerminalSignalled& signalled) {
    EXPECT_EQ(signalled.signal, SIGTERM);
  }
  unsetenv("QUILLET_PRN");
  EXPECT_EQ(dir.Read("SMITH.TT.unsaved"), kSavedHere);
  const pid_t pid = std::stoi(dir.Read("pid"));
  EXPECT_TRUE(::kill(pid, 0) != 0) << "the print command was ended";
}

}  // namespace
}  // namespace quillet::shell
