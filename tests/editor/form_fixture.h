#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screens/editor/edit_screen.h"
#include "match/editlist.h"
#include "names/soundex.h"
#include "platform/memory_screen.h"
#include "platform/screen_buffer.h"
#include "support/memory_toolkit.h"
#include "tui/document_viewer.h"
#include "tafel/document.h"
#include "tafel/setup_options.h"

namespace quillet::editor {

// A new tafel (bare header letters, no surname lines) in an edit session on the memory toolkit,
// with every setup option off. Tests put lines into slots, script the keys and call a form.
struct FormFixture {
  tui::MemoryToolkit m;
  tafel::TafelDocument tafel{tafel::kMinLineCapacity + 8};
  tafel::SetupOptions options;
  names::NameCoding coding;
  match::Editlist editlist;
  tui::ViewerState viewer;
  EditSession session{m.tk, tafel, options, coding, editlist, viewer};

  FormFixture() { tafel::NewTafel(tafel, platform::LocalTime{}); }

  std::string Slot(int slot) const { return std::string(tafel.lines[slot].str()); }
  // A surname line in slot 21, before the W line.
  void SetSurnameLine(std::string_view line) {
    tafel::InsertEmptyLine(tafel, 21);
    tafel.lines[21] = line;
  }

  // Runs the form, which must use every scripted key and close every window it opened.
  void Run(const std::function<void()>& form) {
    form();
    EXPECT_EQ(m.keys.Remaining(), 0u) << "every scripted key is used";
    EXPECT_TRUE(m.tk.windows.empty()) << "every window is closed";
  }
  // Runs the form until it waits for a key after the script; what it showed then stays in
  // Shown...().
  void RunUntilWaiting(const std::function<void()>& form) {
    EXPECT_THROW(form(), platform::ScriptedKeysExhausted);
  }
  std::string ShownRow(int row) const { return platform::RowText(m.display.shown, row); }
  // Whether the text stood at col, row when the form last waited for a key.
  testing::AssertionResult Shows(int col, int row, std::string_view text) const {
    const std::string shown = ShownAt(col, row, static_cast<int>(text.size()));
    if (shown == text) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "column " << col << " of row " << row << " shows \"" << shown
                                       << "\", not \"" << text << "\"";
  }
  std::string ShownAt(int col, int row, int length) const { return ShownRow(row).substr(col - 1, length); }
  std::uint8_t ShownChar(int col, int row) const { return m.display.shown.At(col, row).ch; }
  std::uint8_t ShownAttr(int col, int row) const { return m.display.shown.At(col, row).attr; }
};

}  // namespace quillet::editor
