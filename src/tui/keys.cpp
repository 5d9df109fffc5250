/*
 * Turns raw key events into the one KeyCode the screens work with, and waits or polls for them.
 * ReadKey and PauseUnlessKey show the screen first, so that what was drawn is visible while they
 * wait; KeyPressed asks for that only through ShowScreenSoon.
 */
#include "tui/keys.h"

#include <chrono>
#include <thread>

#include "tui/toolkit.h"

namespace quillet::tui {

std::optional<KeyCode> KeyCodeOfScanCode(std::uint8_t s) {
  const bool plus128 = s == 15 || (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
                       (s >= 59 && s <= 68) || (s >= 71 && s <= 73) || s == 75 || s == 77 || (s >= 79 && s <= 127);
  if (plus128) return CommandKey(static_cast<std::uint8_t>(s + 128));
  // Both ranges can give the same key: scan code 16 gives 16 + 128 = 144 and 138 gives 138 + 6 =
  // 144.
  if (s >= 128 && s <= 140) return CommandKey(static_cast<std::uint8_t>(s + 6));
  return std::nullopt;
}

std::optional<std::uint8_t> ScanCodeOfKeyCode(KeyCode key) {
  if (IsTyped(key)) return std::nullopt;
  for (int s = 0; s < 256; ++s) {
    if (KeyCodeOfScanCode(static_cast<std::uint8_t>(s)) == key) return static_cast<std::uint8_t>(s);
  }
  return std::nullopt;
}

KeyCode ReadKey(Toolkit& tk) {
  ShowScreen(tk);
  for (;;) {
    const platform::KeyEvent key = tk.keys->WaitKey();
    if (!key.extended) {
      if (key.code == 0) continue;  // a typed NUL carries nothing
      return key.code;
    }
    if (auto code = KeyCodeOfScanCode(key.code)) return *code;
  }
}

bool KeyPressed(Toolkit& tk) {
  ShowScreenSoon(tk);
  return tk.keys->KeyWaiting();
}

void PauseUnlessKey(Toolkit& tk, int milliseconds) {
  ShowScreen(tk);
  // The steady clock keeps a change of the system time from stretching or cutting the pause.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!tk.keys->KeyWaiting() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

KeyCode UpperKey(KeyCode key) { return key >= 'a' && key <= 'z' ? static_cast<KeyCode>(key - 32) : key; }

}  // namespace quillet::tui
