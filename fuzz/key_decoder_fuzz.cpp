// The key decoder fed raw terminal bytes.
//
// Input: a byte of switches (bit 0: Backspace sends BS instead of DEL; bit 1: the typist pauses,
// at places the next byte chooses, so that waiting reads time out; bit 2: sequences from a
// terminfo entry are added, given next as a count, then each as a length byte, its bytes and
// its scan code), then the bytes the terminal sends.
//
// What must hold: decoding ends (every key read takes bytes, every byte is taken, and the
// decoder waits at most once per key beyond the pauses), every key is a typed character of code
// 1 to 255 or an extended key with a scan code the decoder knows; and bytes without escape
// sequences and pauses decode as a terminal's keyboard sends them: each ASCII byte one key, each
// well-formed UTF-8 character one key (its CP437 code; dropped when it has none), each malformed
// UTF-8 sequence dropped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace {

using namespace quillet;
using fuzz::Check;

// The bytes, with pauses: a read that would wait at a pause times out (and the pause is over);
// a read that waits for ever passes it. After the last byte every read times out.
class FuzzedBytes : public platform::ByteSource {
 public:
  FuzzedBytes(std::string_view bytes, std::vector<bool> pauses) : bytes_(bytes), pauses_(std::move(pauses)) {}

  int ReadByte(int timeoutMs) override {
    if (timeoutMs < 0) {
      if (at_ >= bytes_.size()) waitedAtEnd = true;
    } else if (at_ < pauses_.size() && pauses_[at_] && !paused_) {
      paused_ = true;
      ++timeouts;
      return -1;
    }
    if (at_ >= bytes_.size()) {
      ++timeouts;
      return -1;
    }
    paused_ = false;
    return static_cast<unsigned char>(bytes_[at_++]);
  }

  std::size_t Taken() const { return at_; }

  std::size_t timeouts = 0;
  bool waitedAtEnd = false;  // the decoder waited for a key after the last byte

 private:
  std::string_view bytes_;
  std::vector<bool> pauses_;
  std::size_t at_ = 0;
  bool paused_ = false;
};

// The scan codes an extended key may carry: those of the decoder's table and those of Alt with
// a letter or a digit row key.
std::set<std::uint8_t> KnownScanCodes(const platform::KeyDecoder& decoder) {
  std::set<std::uint8_t> codes;
  for (const auto& sequence : decoder.Table()) codes.insert(sequence.scanCode);
  for (int s = 16; s <= 25; ++s) codes.insert(static_cast<std::uint8_t>(s));   // Q to P
  for (int s = 30; s <= 38; ++s) codes.insert(static_cast<std::uint8_t>(s));   // A to L
  for (int s = 44; s <= 50; ++s) codes.insert(static_cast<std::uint8_t>(s));   // Z to M
  for (int s = 120; s <= 131; ++s) codes.insert(static_cast<std::uint8_t>(s)); // 1 to 0, - and =
  return codes;
}

// The keys bytes without ESC give, as a keyboard sends them: ASCII bytes one key each (DEL and
// BS exchanged as the terminal's Backspace says, NUL no key), UTF-8 characters in their
// shortest form one key each, any other byte the end of what was dropped.
std::vector<platform::KeyEvent> ExpectedKeys(std::string_view bytes, bool backspaceSendsDel) {
  std::vector<platform::KeyEvent> keys;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    if (lead < 0x80) {
      if (lead == 0) continue;
      std::uint8_t code = lead;
      if (lead == 0x7F) code = backspaceSendsDel ? 8 : 127;
      if (lead == 0x08) code = backspaceSendsDel ? 127 : 8;
      keys.push_back({false, code});
      continue;
    }
    int length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07;
    } else {
      continue;  // a stray continuation byte or an impossible lead byte
    }
    bool whole = true;
    for (int k = 1; k < length; ++k) {
      if (i >= bytes.size() || (static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
        whole = false;  // the byte that broke it off starts the next key
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
    }
    if (!whole) continue;
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;  // malformed
    const int code = platform::UnicodeToCp437(c);
    if (code > 0) keys.push_back({false, static_cast<std::uint8_t>(code)});
  }
  return keys;
}

std::string Described(const std::vector<platform::KeyEvent>& keys) {
  std::string text;
  for (const auto& key : keys) text += (key.extended ? " scan " : " char ") + std::to_string(key.code);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputBytes input(data, size);
  const std::uint8_t flags = input.Byte();
  platform::KeyDecoderOptions options;
  options.backspaceSendsDel = !input.Bit(flags, 0);
  const bool pausing = input.Bit(flags, 1);
  const std::uint8_t pausePattern = pausing ? input.Byte() : 0;
  std::vector<platform::KeySequence> added;
  if (input.Bit(flags, 2)) {
    for (int n = input.Byte() % 4; n > 0; --n) {
      const std::string bytes(input.Text());
      added.push_back({bytes, input.Byte()});
    }
  }
  const std::string_view bytes = input.Rest();
  std::vector<bool> pauses(bytes.size());
  for (std::size_t i = 0; pausing && i < bytes.size(); ++i) {
    pauses[i] = ((i * 2654435761u + pausePattern * 40503u) >> 7) % 3 == 0;
  }

  FuzzedBytes source(bytes, pauses);
  platform::KeyDecoder decoder(source, options);
  for (const auto& sequence : added) decoder.AddSequence(sequence.bytes, sequence.scanCode);
  const std::set<std::uint8_t> scanCodes = KnownScanCodes(decoder);

  std::vector<platform::KeyEvent> keys;
  std::size_t calls = 0;
  while (!source.waitedAtEnd) {
    Check(++calls <= 2 * bytes.size() + 2, "the decoder reads keys without taking bytes");
    const std::optional<platform::KeyEvent> key = decoder.Decode();
    if (!key) continue;
    if (key->extended) {
      Check(scanCodes.count(key->code) == 1, "an extended key with a scan code of no key", std::to_string(key->code));
    } else {
      Check(key->code != 0, "a typed character of code 0");
    }
    keys.push_back(*key);
  }
  Check(source.Taken() == bytes.size(), "the decoder stopped before the last byte");
  std::size_t pauseCount = 0;
  for (const bool pause : pauses) pauseCount += pause ? 1 : 0;
  Check(source.timeouts <= pauseCount + calls + 1, "the decoder waits again and again for bytes that do not come");

  if (!pausing && bytes.find('\x1b') == std::string_view::npos && added.empty()) {
    const std::vector<platform::KeyEvent> expected = ExpectedKeys(bytes, options.backspaceSendsDel);
    Check(keys == expected, "plain bytes decode to other keys", Described(keys) + " | expected:" + Described(expected));
  }
  return 0;
}
