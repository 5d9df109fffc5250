#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/memory_screen.h"
#include "tui/keys.h"
#include "tui/toolkit.h"

namespace quillet::tui {

// A toolkit on a memory screen and scripted keys, for running any screen headless:
//
//   MemoryToolkit m;                 // started in colour; MemoryToolkit m(false) for monochrome
//   m.Press({KeyDown, KeyEnter});    // KeyCodes: typed characters and command keys
//   m.Type("SMITH");                 // typed characters
//   RunSomeScreen(m.tk);
//   EXPECT_EQ(m.Row(3).substr(1, 5), "Title");
//
// Asking for a key after the script has run out throws platform::ScriptedKeysExhausted.
struct MemoryToolkit {
  explicit MemoryToolkit(bool colour = true, bool forceMono = false);

  platform::MemoryScreen display;
  platform::ScriptedKeys keys;
  Toolkit tk;

  void Press(std::initializer_list<KeyCode> codes);
  void Press(KeyCode code) { Press({code}); }
  void Type(std::string_view cp437);   // each byte a typed character
  void TypeHigh(std::uint8_t code) { keys.PushChar(code); }  // a typed character of 128 or above

  std::string Row(int row) const;      // 80 CP437 bytes of what was drawn
  std::string RowUtf8(int row) const;  // the same as UTF-8
  std::string Text() const;            // the whole screen, 25 UTF-8 lines
  std::uint8_t CharAt(int col, int row) const { return tk.screen.At(col, row).ch; }
  std::uint8_t AttrAt(int col, int row) const { return tk.screen.At(col, row).attr; }
  // The CP437 text of `length` cells from (col, row).
  std::string TextAt(int col, int row, int length) const;
};

}  // namespace quillet::tui
