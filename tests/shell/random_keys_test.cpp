#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "match/editlist.h"
#include "names/case_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory_screen.h"
#include "screens/shell/interactive_road.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"
#include "tafel/document.h"
#include "tafel/import.h"
#include "tafel/setup_options.h"
#include "tafel/sort_save.h"
#include "tafel/tafel_progress.h"
#include "tui/toolkit.h"

// Seeded random keys through the whole interactive program on the memory back end: every main
// menu entry, the edit screen with its line forms, the matching and print screens. Whatever the
// keys, nothing may crash, every screen must give the window stack back as it found it, and
// every tafel the program saves must load again unchanged. A failure names its seed; the keys
// of a seed are always the same.
namespace quillet::shell {
namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerSeed = 8000;
constexpr std::uint32_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1994};

// The keys a user could press, typed characters and extended keys (by scan code) mixed. No
// "/", "\" or ":": a typed name stays in the working folder.
std::vector<platform::KeyEvent> KeyAlphabet() {
  std::vector<platform::KeyEvent> keys;
  const auto typed = [&](std::string_view chars, int weight = 1) {
    for (int w = 0; w < weight; ++w) {
      for (char c : chars) keys.push_back({false, static_cast<std::uint8_t>(c)});
    }
  };
  const auto scan = [&](std::initializer_list<int> codes, int weight = 1) {
    for (int w = 0; w < weight; ++w) {
      for (int code : codes) keys.push_back({true, static_cast<std::uint8_t>(code)});
    }
  };
  typed("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,*?=-'");
  typed("YNyn123456", 3);            // answers and menu entries
  typed("\r\x1b", 6);                // Enter and Esc
  typed("\b\t\x14");                 // Backspace, Tab, Ctrl+T
  typed("\x81\x82\x90\xA4\xB3\xC4\xD1\xDB");  // accented and box characters
  scan({59, 60, 61, 62, 63, 64, 65, 66, 67, 68}, 2);   // F1 to F10
  scan({72, 80, 75, 77, 71, 79, 73, 81}, 4);           // cursor keys, Home, End, PgUp, PgDn
  scan({82, 83, 15, 115, 116, 117, 119});              // Ins, Del, Shift+Tab, Ctrl+cursor
  scan({35, 50, 25, 31, 32, 46, 48, 34}, 2);           // AltH, AltM, AltP, AltS, AltD, AltC, AltB, AltG
  return keys;
}

// Keys made up as the program asks for them. Each key looks at the screen first: the file
// directory window is left with Esc as soon as it lists a folder outside the working one, and
// onScreen is told the title of each screen that comes up. Where a screen asks for a file, the
// name of one of the folder's files is typed now and then, so that the edit and matching
// screens are reached as often as the others.
class RandomKeys : public platform::KeySource {
 public:
  RandomKeys(std::uint32_t seed, std::string workFolder, std::function<void(const std::string&)> onScreen)
      : random_(seed), workFolder_(std::move(workFolder)), onScreen_(std::move(onScreen)) {}

  void Watch(const tui::Toolkit& tk) { tk_ = &tk; }
  int Left() const { return left_; }

  platform::KeyEvent WaitKey() override {
    if (left_ <= 0) throw platform::ScriptedKeysExhausted();
    --left_;
    const std::string title = Row(1);
    if (title != lastTitle_) {
      lastTitle_ = title;
      onScreen_(title);
      if (title.find("Load Screen") != std::string::npos) {
        Type(Pick({"SMITH\r", "JONES\r", "NEWTAFEL\rY", "TREE.GED\rY", ""}));
      }
      if (title.find("Matching Report Screen") != std::string::npos) Type(Pick({"COLL.TXT\r\r", "*.TT\r\rY", ""}));
      if (title.find("GEDCOM Screen") != std::string::npos) Type(Pick({"TREE.GED\r", "TREE.GED\ry", ""}));
    }
    if (!pending_.empty()) {
      const platform::KeyEvent key = pending_.front();
      pending_.erase(pending_.begin());
      return key;
    }
    if (title.find("File Directory") != std::string::npos && Row(3).rfind(" " + workFolder_, 0) != 0) {
      return {false, 27};  // Esc
    }
    return alphabet_[random_() % alphabet_.size()];
  }
  // A key always waits, so that no screen pauses for one and an abort check reads one.
  bool KeyWaiting() override { return true; }

 private:
  std::string Pick(std::initializer_list<const char*> choices) { return choices.begin()[random_() % choices.size()]; }
  void Type(const std::string& text) {
    for (char c : text) pending_.push_back({false, static_cast<std::uint8_t>(c)});
  }
  std::string Row(int row) const { return tk_ ? platform::RowText(tk_->screen, row) : std::string(); }

  std::mt19937 random_;
  std::vector<platform::KeyEvent> alphabet_ = KeyAlphabet();
  std::string workFolder_;
  std::function<void(const std::string&)> onScreen_;
  const tui::Toolkit* tk_ = nullptr;
  std::string lastTitle_;
  std::vector<platform::KeyEvent> pending_;
  int left_ = kKeysPerSeed;
};

const char* const kSmith =
    "N Ann Smith\r\nA 1 High Street\r\nT 555-1234\r\nB Tafel BBS 555-9999\r\nC 2400 O ZMODEM\r\nD 5 360K\r\n"
    "F Family Roots\r\nR Remarks here\r\nZ 3\r\n"
    "S530 1800 1850 SMITH\\Ashby/Ashby\r\nJ520 1801*1851 JONES\\Barnwell Co., SC/Bamberg Co., SC\r\n"
    "B600 1802 1852:BERRY, BARRY\\Ashby\r\nW 01 Jan 1990\r\n";
const char* const kCollection =
    "N Bob Brown\r\nZ 2\r\nS530 1790 1840 SMITH\\Ashby/Ashby\r\nJ520 1700 1900 JONES\\SC/SC\r\nW 02 Feb 1992\r\n"
    "N Cy Cole\r\nZ 1\r\nB600 1800 1860 BERRY\\Ashby/Hull\r\nW 03 Mar 1993\r\n";

// A small family tree, for the GEDCOM screen (AltG) and the load screen's offer.
const char* const kTree =
    "0 HEAD\n1 CHAR UTF-8\n1 SUBM @U1@\n0 @U1@ SUBM\n1 NAME Ann Tree\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1820\n2 PLAC Ashby, Kent\n1 DEAT\n2 DATE 1880\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 BIRT\n2 DATE ABT 1825\n2 PLAC Hull\n1 BURI\n"
    "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 CHR\n2 DATE 14 FEB 1850\n2 PLAC Saint Wenna's Chapel, Wickerby, Lower Fennmarch\n1 DEAT\n"
    "0 TRLR\n";

const char* const kPrinted = "printed.prn";  // every print job, appended

// The bytes of a file the tafel saver wrote: a Z line with the program's mark (a matching
// report shows the user's Z line too, under its own heading).
bool SavedAsTafel(const std::string& bytes) {
  return bytes.find(tafel::kCounterLineMark + "\r\n") != std::string::npos &&
         bytes.find("Generated by") == std::string::npos;
}

// A surname line of more than 80 characters is saved cut at 80 (the surname form warns that the
// rest is lost), and what is left of it may load as another line: such a tafel is not compared.
bool HoldsACutLine(const std::string& bytes) {
  std::size_t start = 0;
  for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    if (end - start == tafel::kSurnameLineWidth) return true;
    start = end + 2;
  }
  return false;
}

// Every tafel saved in the folder since the last look (checked holds what each file held then)
// loads again, with the settings in force, into the same bytes.
void ExpectSavedTafelsLoadUnchanged(const fs::path& folder, const RunState& state, std::uint32_t seed,
                                    std::map<std::string, std::string>& checked) {
  for (const auto& [name, bytes] : quillet::testing::FilesBelow(folder)) {
    if (name == kPrinted || !SavedAsTafel(bytes) || HoldsACutLine(bytes) || checked[name] == bytes) continue;
    checked[name] = bytes;
    tafel::TafelDocument document;
    platform::TextFileReader file;
    ASSERT_EQ(file.Open((folder / name).string()), 0) << name;
    tafel::TafelProgress quiet;
    tafel::ImportTafel(document, file, state.options, state.coding, platform::CurrentLocalTime(), quiet);
    EXPECT_EQ(tafel::RenewedFileBytes(document, platform::CurrentLocalTime()), bytes)
        << name << " does not load again as it was saved; seed " << seed;
  }
}

TEST(RandomKeys, NoCrashNoWindowLeftAndSavedTafelsLoadAgain) {
  setenv("QUILLET_NOW", "1994-01-05T10:00", 1);
  // Matching and GEDCOM reading on two threads: the threaded road, without starting a thread for
  // every processor at each of the many runs.
  setenv("QUILLET_THREADS", "2", 1);
  const char* data = std::getenv("QUILLET_TEST_DATA");
  for (const std::uint32_t seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    quillet::testing::TempDir dir;
    quillet::testing::ScopedChdir inDir(dir.Path());
    dir.Write("SMITH.TT", kSmith);
    dir.Write("JONES.TT", "N Jo Jones\r\nJ520 1850 1900 JONES\r\n");
    dir.Write("COLL.TXT", kCollection);
    dir.Write("TREE.GED", kTree);
    // Whatever port a print goes to, it goes into a file of this folder.
    for (int port = 0; port <= 9; ++port) {
      const std::string name = port == 0 ? "QUILLET_PRN" : "QUILLET_LPT" + std::to_string(port);
      setenv(name.c_str(), (dir.Path() / kPrinted).c_str(), 1);
    }

    RunState state;
    state.options = tafel::ReadConfiguration();
    state.editlist = match::LoadEditlist();
    state.editlist.entries[0] = "CO=COUNTY";
    state.editlist.entries[1] = "SC";
    // The settings change only on the setup screen: the tafels saved so far are checked with the
    // settings they were saved with as it comes up.
    std::map<std::string, std::string> checked;
    RandomKeys keys(seed, fs::current_path().string() + "/", [&](const std::string& title) {
      if (title.find("Program Setup") != std::string::npos) {
        ExpectSavedTafelsLoadUnchanged(dir.Path(), state, seed, checked);
      }
    });
    platform::MemoryScreen display;
    tui::Toolkit tk(display, keys);
    tui::StartToolkit(tk, false);
    tk.caseTable = &state.coding.caseTable;
    keys.Watch(tk);
    while (keys.Left() > 0) {
      try {
        RunInteractiveScreens(tk, state, data ? data : "");
      } catch (const platform::ScriptedKeysExhausted&) {
      } catch (const std::exception& failure) {
        ADD_FAILURE() << "the run ended with: " << failure.what() << "; seed " << seed << ", "
                      << kKeysPerSeed - keys.Left() << " keys in";
        break;
      }
      ASSERT_TRUE(tk.windows.empty()) << "a screen left " << tk.windows.size() << " windows open; seed " << seed;
    }
    ExpectSavedTafelsLoadUnchanged(dir.Path(), state, seed, checked);
  }
  unsetenv("QUILLET_THREADS");
  for (int port = 0; port <= 9; ++port) unsetenv(port == 0 ? "QUILLET_PRN" : ("QUILLET_LPT" + std::to_string(port)).c_str());
}

}  // namespace
}  // namespace quillet::shell
