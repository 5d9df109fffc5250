#pragma once

#include "platform/memory_screen.h"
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

}  // namespace quillet::testing
