#pragma once

#include <cstdint>

#include "platform/screen_buffer.h"

namespace quillet::platform {

// Where the 80x25 screen is shown: the terminal while the program runs, memory in tests.
class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;
  // Shows the buffer (cells and cursor). A back end sends only what changed since the last call.
  virtual void Show(const ScreenBuffer& screen) = 0;
  // Whether the display shows colour at all (false on a terminal with fewer than 8 colours,
  // or when the user set NO_COLOR).
  virtual bool HasColour() const = 0;
};

// One key as the keyboard delivers it: a typed character (a CP437 code, 1-255), or an
// extended key given by its PC scan code (function keys, cursor keys, Alt combinations...).
struct KeyEvent {
  bool extended = false;
  std::uint8_t code = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Where keys come from: the terminal's keyboard, or a script in tests.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key.
  virtual KeyEvent WaitKey() = 0;
  // True when a key is waiting (WaitKey would not block); never waits itself.
  virtual bool KeyWaiting() = 0;
};

}  // namespace quillet::platform
