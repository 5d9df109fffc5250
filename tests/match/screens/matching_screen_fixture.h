#pragma once

// A matching report screen on a memory toolkit, in a fresh working folder, with the user's
// tafel imported as the edit screen holds it.

#include <array>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "screens/match/matching_screen.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen_buffer.h"
#include "support/memory_toolkit.h"
#include "support/temp_dir.h"
#include "tafel/import.h"
#include "tafel/tafel_progress.h"

namespace quillet::match {

inline constexpr const char* kNow = "1993-12-15T09:05";

using quillet::testing::CrLf;

// A tafel file of the working folder imported as the load screen imports it.
inline void ImportTafelFile(tafel::TafelDocument& tafel, const std::string& name, const tafel::SetupOptions& options,
                            const names::NameCoding& coding) {
  platform::TextFileReader file;
  file.OpenOrThrow(name);
  tafel::TafelProgress quiet;
  tafel = tafel::TafelDocument{};
  tafel.fileName = name;
  tafel::ImportTafel(tafel, file, options, coding, platform::CurrentLocalTime(), quiet);
}

// The scripted keys, some of them typed only once the run is over: while a run polls the
// keyboard they are not there yet, as a user types them when the result is shown.
struct KeysAfterTheRun : platform::KeySource {
  explicit KeysAfterTheRun(platform::ScriptedKeys& keys) : script(keys) {}
  platform::KeyEvent WaitKey() override {
    if (script.Remaining() <= held) held = 0;
    return script.WaitKey();
  }
  bool KeyWaiting() override { return script.Remaining() > held; }

  platform::ScriptedKeys& script;
  std::size_t held = 0;  // the last keys of the script
};

struct MatchingScreenFixture {
  testing::TempDir dir;
  testing::ScopedChdir inDir{dir.Path()};
  tui::MemoryToolkit m;
  KeysAfterTheRun keys{m.keys};
  tafel::TafelDocument tafel;
  tafel::SetupOptions options = tafel::DefaultSetupOptions();
  names::NameCoding coding;
  Editlist editlist;
  tui::ViewerState viewer;
  MatchingSession session{m.tk, tafel, options, coding, editlist, viewer};
  // Port 0 prints into a file of the folder.
  platform::SystemPrinters printers{std::array<std::string, 10>{dir / "printer.prn"}};

  MatchingScreenFixture() {
    setenv("QUILLET_NOW", kNow, 1);
    m.tk.keys = &keys;
    session.printers = &printers;
  }
  ~MatchingScreenFixture() { unsetenv("QUILLET_NOW"); }

  // Writes the user's tafel as USER.TT and imports it, as the load screen does.
  void LoadUserTafel(const std::vector<std::string>& surnameLines, const std::string& header = "N Mary Smith\r\nA 1 Oak Lane\r\n") {
    dir.Write("USER.TT", header + "Z 1\r\n" + CrLf(surnameLines) + "W 05 Jan 1994\r\n");
    ImportTafelFile(tafel, "USER.TT", options, coding);
  }

  void AfterRun(std::initializer_list<tui::KeyCode> codes) {
    m.Press(codes);
    keys.held += codes.size();
  }

  std::optional<std::string> RunScreen() { return MatchingScreen{session}.Run(); }

  // A row as drawn, without its trailing blanks.
  std::string Trimmed(int row) const { return TrimRight(m.Row(row)); }
  // What the screen showed when it last waited for a key: where a test that ran out of keys
  // stopped (the windows open then have been closed since).
  std::string Shown(int row) const { return TrimRight(platform::RowText(m.display.shown, row)); }
  // A text line of a message box that was shown: columns 3 to 79.
  std::string BoxLine(int row) const { return TrimRight(platform::RowText(m.display.shown, row).substr(2, 77)); }
  std::uint8_t ShownAttr(int col, int row) const { return m.display.shown.At(col, row).attr; }
  static std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // A value of the progress panel, from column 18.
  std::string PanelValue(int row) const { return Trimmed(row).substr(17); }
};

}  // namespace quillet::match
