#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "screens/editor/edit_screen.h"
#include "match/editlist.h"
#include "platform/memory_screen.h"
#include "platform/screen_buffer.h"
#include "support/memory_toolkit.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"
#include "tui/document_viewer.h"
#include "tui/keys.h"

namespace quillet::editor {

// The script's keys, with the screen as it stood each time one was asked for or looked for
// (the box or question a key answers, a message shown for a moment).
struct WatchedKeys : platform::KeySource {
  WatchedKeys(platform::ScriptedKeys& scriptedKeys, const platform::ScreenBuffer& drawn)
      : script(scriptedKeys), screen(drawn) {}
  platform::KeyEvent WaitKey() override {
    screens.push_back(screen);
    return script.WaitKey();
  }
  bool KeyWaiting() override {
    screens.push_back(screen);
    return script.KeyWaiting();
  }
  // The first of those screens that shows text, as UTF-8 lines; empty when none did.
  std::string ScreenWith(const std::string& text) const {
    for (const platform::ScreenBuffer& shown : screens) {
      std::string lines = platform::ScreenText(shown);
      if (lines.find(text) != std::string::npos) return lines;
    }
    return {};
  }
  int CountScreensWith(const std::string& text) const {
    int count = 0;
    for (const platform::ScreenBuffer& shown : screens) count += platform::ScreenText(shown).find(text) != std::string::npos;
    return count;
  }

  platform::ScriptedKeys& script;
  const platform::ScreenBuffer& screen;
  std::vector<platform::ScreenBuffer> screens;
};

inline platform::LocalTime Today() { return {1994, 1, 5, 10, 0, 0, 3}; }

// The edit screen on a small tafel of Ann Smith's in a memory toolkit. Saves take their date
// from QUILLET_NOW, the 5th of January 1994.
struct EditScreenFixture {
  tui::MemoryToolkit m;
  WatchedKeys watched{m.keys, m.tk.screen};
  tafel::TafelDocument doc;
  tafel::SetupOptions options = tafel::DefaultSetupOptions();
  names::NameCoding coding;
  match::Editlist editlist;
  tui::ViewerState viewer;
  EditSession session{m.tk, doc, options, coding, editlist, viewer};

  explicit EditScreenFixture(int capacity = tafel::kMaxLineCapacity) : doc(capacity) {
    setenv("QUILLET_NOW", "1994-01-05T10:00", 1);
    m.tk.keys = &watched;
    tafel::NewTafel(doc, Today());
    doc.fileName = "SMITH.TT";
    doc.lines[1] = "N Ann Smith";
    session.onDisk = platform::ReadFileState(doc.fileName);  // as loading takes it
  }

  // Adds surname lines before the W line, as they are given.
  void AddSurnames(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) {
      tafel::InsertEmptyLine(doc, doc.lineCount);
      doc.lines[doc.lineCount - 1] = line;
    }
    tafel::UpdateCounterLine(doc);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int slot = 1; slot <= doc.lineCount; ++slot) lines.emplace_back(doc.lines[slot].str());
    return lines;
  }

  // Runs the screen on the keys, then leaves it without saving (Esc, Y, N).
  void RunAndLeave(std::initializer_list<tui::KeyCode> keys) {
    m.Press(keys);
    m.Press({tui::KeyEsc, 'Y', 'N'});
    RunEditScreen(session);
  }
  // Runs the screen on the keys until it asks for one more; waiting is the screen as the user
  // then sees it (a box, a question).
  void RunUntilWaiting(std::initializer_list<tui::KeyCode> keys) {
    m.Press(keys);
    try {
      RunEditScreen(session);
    } catch (const platform::ScriptedKeysExhausted&) {
    }
    if (!watched.screens.empty()) waiting = watched.screens.back();
  }
  platform::ScreenBuffer waiting;
  // Whether the waiting screen shows text from (col, row).
  bool Waits(int col, int row, const std::string& text) const {
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (waiting.At(col + static_cast<int>(k), row).ch != static_cast<std::uint8_t>(text[k])) return false;
    }
    return true;
  }
  std::uint8_t WaitingAttr(int col, int row) const { return waiting.At(col, row).attr; }
  // Whether the screen shows text from (col, row).
  bool Shows(int col, int row, const std::string& text) const {
    return m.TextAt(col, row, static_cast<int>(text.size())) == text;
  }
  std::string Trimmed(int row) const {
    std::string text = m.Row(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

}  // namespace quillet::editor
