#pragma once

#include <string>

#include "platform/memory_screen.h"
#include "platform/screen_buffer.h"
#include "platform/terminal.h"

namespace quillet::testing {

// The scripted keys, then the end of a terminal run: once they have run out, the next key wait
// throws platform::TerminalSignalled, as the terminal's does after SIGHUP or SIGTERM. Put in
// place of a memory toolkit's keys: m.tk.keys = &signalled.
struct KeysThenSignal : platform::KeySource {
  KeysThenSignal(platform::ScriptedKeys& keys, int sig) : script(keys), signal(sig) {}
  platform::KeyEvent WaitKey() override {
    if (script.Remaining() == 0) throw platform::TerminalSignalled(signal);
    return script.WaitKey();
  }
  bool KeyWaiting() override { return script.KeyWaiting(); }

  platform::ScriptedKeys& script;
  int signal;
};

// The scripted keys, and one more key (or a signal) that comes only once the screen shows a text:
// a key pressed at a box that a wait put up without asking for a key (the printer's busy box).
// Until then no key is waiting, so a job that looks for keys meanwhile finds none; the scripted
// keys are handed out only when the program waits for one.
struct KeyWhenShown : platform::KeySource {
  // signal 0: the key comes; else the signal (platform::TerminalSignalled).
  KeyWhenShown(platform::ScriptedKeys& keys, const platform::ScreenBuffer& screen, std::string text,
               platform::KeyEvent key, int signal = 0)
      : script(keys), drawn(screen), awaited(std::move(text)), late(key), lateSignal(signal) {}
  bool Shown() const { return !given && platform::ScreenText(drawn).find(awaited) != std::string::npos; }
  platform::KeyEvent WaitKey() override {
    if (Shown()) return Give();
    return script.WaitKey();
  }
  bool KeyWaiting() override {
    if (Shown()) {
      if (lateSignal != 0) Give();
      return true;
    }
    return given && script.KeyWaiting();
  }

  platform::ScriptedKeys& script;
  const platform::ScreenBuffer& drawn;
  std::string awaited;
  platform::KeyEvent late;
  int lateSignal;
  bool given = false;

 private:
  platform::KeyEvent Give() {
    given = true;
    if (lateSignal != 0) throw platform::TerminalSignalled(lateSignal);
    return late;
  }
};

}  // namespace quillet::testing
