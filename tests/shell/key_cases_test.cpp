#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "match/editlist.h"
#include "names/case_table.h"
#include "platform/memory_screen.h"
#include "shell/command_line.h"
#include "screens/shell/interactive_road.h"
#include "support/case_folders.h"
#include "support/golden_screen.h"
#include "support/key_script.h"
#include "support/memory_toolkit.h"
#include "support/program_mark.h"
#include "support/temp_dir.h"
#include "tafel/setup_options.h"

// The key-script cases: one folder each under fixtures/keys, holding
//   in/         the files the run starts with (the working folder)
//   command     the command line, words separated by blanks (optional)
//   keys        the keys pressed, as support/key_script.h writes them
//   expected/   every file of the working folder afterwards (QUILLET.CFG and EDITLIST.TXT
//               only when they are listed there)
//   screen.txt  the last screen shown, as a golden screen
// The whole interactive program runs on the memory back end, from the title screen on; a script
// that ends inside a screen leaves it there (its windows closed on the way out). With
// QUILLET_RENEW_GOLDEN=1 the run writes screen.txt and expected/ anew.
namespace quillet::shell {
namespace {

namespace fs = std::filesystem;
namespace cases = quillet::testing;  // the folder cases' support

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool Renewing() {
  const char* renew = std::getenv("QUILLET_RENEW_GOLDEN");
  return renew != nullptr && std::string_view(renew) == "1";
}

TEST(KeyScriptCases, FinalScreensAndFiles) {
  setenv("QUILLET_NOW", "1994-01-05T10:00", 1);
  const fs::path root = fs::path(__FILE__).parent_path() / "fixtures" / "keys";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    ++seen;
    const fs::path& folder = entry.path();
    SCOPED_TRACE(folder.filename().string());
    quillet::testing::TempDir dir;
    if (fs::exists(folder / "in")) fs::copy(folder / "in", dir.Path(), fs::copy_options::recursive);
    quillet::testing::ScopedChdir inDir(dir.Path());

    tui::MemoryToolkit m;
    RunState state;
    if (fs::exists(folder / "command")) {
      ASSERT_EQ(ParseCommandLine(Words(cases::ReadFileBytes(folder / "command")), state.flags), CommandLineRequest::kRun);
    }
    // As start-up does.
    state.coding.caseTable = names::LoadCaseTable();
    m.tk.caseTable = &state.coding.caseTable;
    state.options = tafel::ReadConfiguration();
    state.editlist = match::LoadEditlist();
    for (tui::KeyCode key : quillet::testing::ParseKeyScript(cases::ReadFileBytes(folder / "keys"))) m.Press(key);
    try {
      RunInteractiveScreens(m.tk, state, "");
    } catch (const platform::ScriptedKeysExhausted&) {
      // The script ends inside a screen.
    }
    EXPECT_EQ(m.keys.Remaining(), 0u);
    EXPECT_TRUE(m.tk.windows.empty()) << "every window closed on the way out";

    std::map<std::string, std::string> actual = cases::FilesBelow(dir.Path());
    std::map<std::string, std::string> expected = cases::ExpectedFilesBelow(folder / "expected");
    if (Renewing()) {
      fs::remove_all(folder / "expected");
      for (const auto& [name, bytes] : actual) {
        if (name == "QUILLET.CFG" || name == "EDITLIST.TXT") continue;
        fs::create_directories((folder / "expected" / name).parent_path());
        quillet::testing::WriteFileBytes((folder / "expected" / name).string(), cases::WithVersionMark(bytes));
      }
      expected = cases::ExpectedFilesBelow(folder / "expected");
    }
    for (const char* own : {"QUILLET.CFG", "EDITLIST.TXT"}) {
      if (!expected.count(own)) actual.erase(own);
    }
    EXPECT_EQ(actual, expected);
    EXPECT_SCREEN_FILE(m.display.shown, (folder / "screen.txt").string());
  }
  EXPECT_GT(seen, 0) << "no cases found in " << root;
}

}  // namespace
}  // namespace quillet::shell
