#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "platform/screen_device.h"

namespace quillet::platform {

// A screen that only remembers what it was last asked to show: for tests and headless runs.
class MemoryScreen : public ScreenDevice {
 public:
  explicit MemoryScreen(bool hasColour = true) : hasColour_(hasColour) {}
  void Show(const ScreenBuffer& screen) override {
    shown = screen;
    ++showCount;
  }
  bool HasColour() const override { return hasColour_; }

  ScreenBuffer shown;  // the last frame shown
  int showCount = 0;

 private:
  bool hasColour_;
};

// Thrown when a screen under test asks for a key after the script has run out, so that a
// test with too few keys fails with a clear message instead of waiting for ever.
class ScriptedKeysExhausted : public std::runtime_error {
 public:
  ScriptedKeysExhausted() : std::runtime_error("the screen asked for a key after the scripted keys ran out") {}
};

// Keys pushed by a test, handed out in order.
class ScriptedKeys : public KeySource {
 public:
  void PushChar(std::uint8_t code) { keys_.push_back({false, code}); }
  void PushText(std::string_view cp437) {
    for (char c : cp437) PushChar(static_cast<std::uint8_t>(c));
  }
  void PushScanCode(std::uint8_t scanCode) { keys_.push_back({true, scanCode}); }
  void Push(KeyEvent key) { keys_.push_back(key); }

  KeyEvent WaitKey() override {
    if (keys_.empty()) throw ScriptedKeysExhausted();
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override { return !keys_.empty(); }
  std::size_t Remaining() const { return keys_.size(); }

 private:
  std::deque<KeyEvent> keys_;
};

}  // namespace quillet::platform
