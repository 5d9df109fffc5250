#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp437.h"

namespace quillet::platform {
namespace {

// Scan codes of the PC keyboard for the keys a terminal sends as sequences.
enum Scan : std::uint8_t {
  scanShiftTab = 15, scanF1 = 59, scanF2 = 60, scanF3 = 61, scanF4 = 62, scanF5 = 63, scanF6 = 64, scanF7 = 65,
  scanF8 = 66, scanF9 = 67, scanF10 = 68, scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanPad5 = 76,
  scanRight = 77, scanEnd = 79, scanDown = 80, scanPgDn = 81, scanIns = 82, scanDel = 83, scanShiftF1 = 84,
  scanCtrlF1 = 94, scanAltF1 = 104, scanCtrlLeft = 115, scanCtrlRight = 116, scanCtrlEnd = 117, scanCtrlPgDn = 118,
  scanCtrlHome = 119, scanAlt1 = 120, scanCtrlPgUp = 132, scanF11 = 133, scanF12 = 134, scanCtrlUp = 141,
  scanCtrlDown = 145, scanCtrlIns = 146, scanCtrlDel = 147,
};

const KeySequence builtInSequences[] = {
    // xterm, tmux and screen in normal and application cursor mode
    {"\x1b[A", scanUp}, {"\x1b[B", scanDown}, {"\x1b[C", scanRight}, {"\x1b[D", scanLeft},
    {"\x1bOA", scanUp}, {"\x1bOB", scanDown}, {"\x1bOC", scanRight}, {"\x1bOD", scanLeft},
    {"\x1b[H", scanHome}, {"\x1b[F", scanEnd}, {"\x1bOH", scanHome}, {"\x1bOF", scanEnd},
    {"\x1b[1~", scanHome}, {"\x1b[4~", scanEnd}, {"\x1b[7~", scanHome}, {"\x1b[8~", scanEnd},
    {"\x1b[2~", scanIns}, {"\x1b[3~", scanDel}, {"\x1b[5~", scanPgUp}, {"\x1b[6~", scanPgDn},
    {"\x1b[E", scanPad5}, {"\x1bOE", scanPad5}, {"\x1b[G", scanPad5}, {"\x1b[Z", scanShiftTab},
    {"\x1bOP", scanF1}, {"\x1bOQ", scanF2}, {"\x1bOR", scanF3}, {"\x1bOS", scanF4},
    {"\x1b[11~", scanF1}, {"\x1b[12~", scanF2}, {"\x1b[13~", scanF3}, {"\x1b[14~", scanF4},
    {"\x1b[15~", scanF5}, {"\x1b[17~", scanF6}, {"\x1b[18~", scanF7}, {"\x1b[19~", scanF8},
    {"\x1b[20~", scanF9}, {"\x1b[21~", scanF10}, {"\x1b[23~", scanF11}, {"\x1b[24~", scanF12},
    // the Linux console
    {"\x1b[[A", scanF1}, {"\x1b[[B", scanF2}, {"\x1b[[C", scanF3}, {"\x1b[[D", scanF4}, {"\x1b[[E", scanF5},
    // Ctrl with cursor keys: xterm and tmux, then rxvt
    {"\x1b[1;5D", scanCtrlLeft}, {"\x1b[1;5C", scanCtrlRight}, {"\x1b[1;5H", scanCtrlHome},
    {"\x1b[1;5F", scanCtrlEnd}, {"\x1b[1;5A", scanCtrlUp}, {"\x1b[1;5B", scanCtrlDown},
    {"\x1b[5;5~", scanCtrlPgUp}, {"\x1b[6;5~", scanCtrlPgDn}, {"\x1b[2;5~", scanCtrlIns}, {"\x1b[3;5~", scanCtrlDel},
    {"\x1bOd", scanCtrlLeft}, {"\x1bOc", scanCtrlRight}, {"\x1b[7^", scanCtrlHome}, {"\x1b[8^", scanCtrlEnd},
    {"\x1b[5^", scanCtrlPgUp}, {"\x1b[6^", scanCtrlPgDn},
};

// xterm's modified function keys: F1-F4 as ESC [ 1 ; m P..S, F5-F10 as ESC [ n ; m ~, with
// m = 2 Shift, 5 Ctrl, 3 Alt.
void AddModifiedFunctionKeys(std::vector<KeySequence>& table) {
  static constexpr const char* numbers[] = {"15", "17", "18", "19", "20", "21"};
  const std::pair<char, std::uint8_t> modifiers[] = {{'2', scanShiftF1}, {'5', scanCtrlF1}, {'3', scanAltF1}};
  for (const auto& [m, first] : modifiers) {
    for (int k = 0; k < 4; ++k) {
      table.push_back({std::string("\x1b[1;") + m + static_cast<char>('P' + k), static_cast<std::uint8_t>(first + k)});
    }
    for (int k = 0; k < 6; ++k) {
      table.push_back({std::string("\x1b[") + numbers[k] + ';' + m + '~', static_cast<std::uint8_t>(first + 4 + k)});
    }
  }
}

// The scan code of Alt with a typed key, or 0 when that combination has none.
std::uint8_t AltScanCode(int c) {
  static constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t rowStart[] = {16, 30, 44};
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  for (int r = 0; r < 3; ++r) {
    const std::string_view row = rows[r];
    const auto pos = row.find(static_cast<char>(c));
    if (pos != std::string_view::npos) return static_cast<std::uint8_t>(rowStart[r] + pos);
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(scanAlt1 + (c - '1'));
  if (c == '0') return scanAlt1 + 9;
  if (c == '-') return scanAlt1 + 10;
  if (c == '=') return scanAlt1 + 11;
  return 0;
}

// Later bytes of one escape sequence arrive together; allow a little more than the ESC delay.
constexpr int sequenceByteTimeoutMs = 50;

}  // namespace

KeyDecoder::KeyDecoder(ByteSource& source, KeyDecoderOptions options) : source_(source), options_(options) {
  table_.assign(std::begin(builtInSequences), std::end(builtInSequences));
  AddModifiedFunctionKeys(table_);
}

void KeyDecoder::AddSequence(std::string_view bytes, std::uint8_t scanCode) {
  if (bytes.empty()) return;
  table_.insert(table_.begin(), KeySequence{std::string(bytes), scanCode});
}

int KeyDecoder::Next(int timeoutMs) {
  if (!pushedBack_.empty()) {
    const int b = pushedBack_.front();
    pushedBack_.pop_front();
    return b;
  }
  return source_.ReadByte(timeoutMs);
}

std::optional<KeyEvent> KeyDecoder::Decode() {
  const int b = Next(-1);
  if (b < 0) return std::nullopt;
  if (b == 0x1B) return DecodeEscape();
  if (b >= 0x80) return DecodeUtf8(b);
  if (b == 0x7F) return KeyEvent{false, static_cast<std::uint8_t>(options_.backspaceSendsDel ? 8 : 127)};
  if (b == 0x08) return KeyEvent{false, static_cast<std::uint8_t>(options_.backspaceSendsDel ? 127 : 8)};
  if (b == 0) return std::nullopt;  // Ctrl+Space: no key of the program
  return KeyEvent{false, static_cast<std::uint8_t>(b)};
}

std::optional<KeyEvent> KeyDecoder::DecodeEscape() {
  std::string sequence = "\x1b";
  for (;;) {
    const int c = Next(sequence.size() == 1 ? options_.escDelayMs : sequenceByteTimeoutMs);
    if (c < 0) {
      if (sequence.size() == 1) return KeyEvent{false, 27};  // Esc alone
      if (sequence.size() == 2) {  // Alt+[ or Alt+O: the start of a sequence that did not go on
        const std::uint8_t alt = AltScanCode(static_cast<unsigned char>(sequence[1]));
        return alt ? std::optional<KeyEvent>(KeyEvent{true, alt}) : std::nullopt;
      }
      for (const KeySequence& known : table_) {
        if (known.bytes == sequence) return KeyEvent{true, known.scanCode};
      }
      return std::nullopt;  // a sequence cut short
    }
    sequence.push_back(static_cast<char>(c));
    const KeySequence* exact = nullptr;
    bool longer = false;
    for (const KeySequence& known : table_) {
      if (known.bytes == sequence) {
        if (!exact) exact = &known;
      } else if (known.bytes.size() > sequence.size() && known.bytes.compare(0, sequence.size(), sequence) == 0) {
        longer = true;
      }
    }
    if (exact && !longer) return KeyEvent{true, exact->scanCode};
    if (longer) continue;

    if (sequence.size() == 2) {
      if (c == 0x1B) {  // Esc, then a new key that begins with ESC
        pushedBack_.push_back(c);
        return KeyEvent{false, 27};
      }
      const std::uint8_t alt = AltScanCode(c);
      if (alt != 0) return KeyEvent{true, alt};
      return std::nullopt;  // Alt with a key that has no code
    }
    // An unknown control sequence: ESC [ parameters... final byte (0x40-0x7E). Read it to its
    // end so that its bytes do not arrive as typed characters.
    if (sequence[1] == '[') {
      int last = c;
      while (!(last >= 0x40 && last <= 0x7E)) {
        last = Next(sequenceByteTimeoutMs);
        if (last < 0) break;
        sequence.push_back(static_cast<char>(last));
      }
    }
    return std::nullopt;
  }
}

std::optional<KeyEvent> KeyDecoder::DecodeUtf8(int lead) {
  int length = 0;
  char32_t c = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07;
  } else {
    return std::nullopt;  // a stray continuation byte
  }
  for (int k = 1; k < length; ++k) {
    const int b = Next(sequenceByteTimeoutMs);
    if (b < 0) return std::nullopt;
    if ((b & 0xC0) != 0x80) {
      pushedBack_.push_back(b);  // the start of the next key
      return std::nullopt;
    }
    c = (c << 6) | static_cast<char32_t>(b & 0x3F);
  }
  // A character in more bytes than it needs (an overlong form, such as C0 AF for "/") is
  // malformed, like a character beyond Unicode or a surrogate half.
  static constexpr char32_t shortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < shortestOfLength[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  const int code = UnicodeToCp437(c);
  if (code < 0) return std::nullopt;
  return KeyEvent{false, static_cast<std::uint8_t>(code)};
}

int EscDelayFromEnvironment() {
  const char* value = std::getenv("ESCDELAY");
  if (value && *value) {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (end && *end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return 25;
}

}  // namespace quillet::platform
