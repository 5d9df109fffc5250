#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_device.h"

namespace quillet::platform {

// Bytes typed at the terminal. ReadByte waits at most timeoutMs milliseconds (a negative
// timeout waits for ever) and returns the byte, or -1 when none came in time.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int ReadByte(int timeoutMs) = 0;
};

// A key sequence a terminal sends, and the PC scan code it stands for.
struct KeySequence {
  std::string bytes;
  std::uint8_t scanCode;
};

struct KeyDecoderOptions {
  // How long an ESC waits for a following byte before it counts as the Esc key; a byte within
  // the delay makes the pair Alt+key. The ESCDELAY environment variable sets it.
  int escDelayMs = 25;
  // Whether the terminal's Backspace key sends DEL (127), as most do (terminfo "kbs"). Backspace
  // then gives 8 and the other code (Ctrl+Backspace on most terminals) gives 127.
  bool backspaceSendsDel = true;
};

// Turns terminal bytes into keys: escape sequences into scan codes by a table (xterm, tmux and
// screen, the Linux console and rxvt forms built in; the terminal's own terminfo strings added
// in front), ESC + key into Alt+key, UTF-8 characters into CP437 codes. A sequence with no scan
// code, a character with no CP437 code and a malformed sequence are dropped.
class KeyDecoder {
 public:
  explicit KeyDecoder(ByteSource& source, KeyDecoderOptions options = {});

  // A sequence that takes precedence over the built-in ones (from the terminal's terminfo entry).
  void AddSequence(std::string_view bytes, std::uint8_t scanCode);

  // Reads one key; nothing when what was read is dropped (the caller reads again).
  std::optional<KeyEvent> Decode();

  const std::vector<KeySequence>& Table() const { return table_; }

 private:
  int Next(int timeoutMs);
  std::optional<KeyEvent> DecodeEscape();
  std::optional<KeyEvent> DecodeUtf8(int lead);

  ByteSource& source_;
  KeyDecoderOptions options_;
  std::vector<KeySequence> table_;
  std::deque<int> pushedBack_;
};

// The ESC delay from the ESCDELAY environment variable (milliseconds), or 25.
int EscDelayFromEnvironment();

}  // namespace quillet::platform
