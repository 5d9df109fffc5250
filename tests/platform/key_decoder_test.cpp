/*
 * Checks how the key decoder turns terminal bytes into characters or PC scan codes. ScriptedBytes
 * feeds it prepared bytes and time-outs, so no terminal or real waiting is involved. Each Decode
 * call takes the bytes of one key and returns an event, or nothing when the key has no code.
 * Further tests cover the Esc delay, sequences added from terminfo, and broken input, where the
 * next key must survive.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

#include "platform/key_decoder.h"
#include "platform/terminfo_keys.h"

namespace quillet::platform {
namespace {

// The value lies outside 0 to 255, so it cannot be confused with a byte, and it equals what
// ReadByte returns on a time-out.
constexpr int pause = -1;  // the typist stops here: a waiting read times out

// Bytes as a terminal would deliver them, with pauses between keys where a test needs them.
class ScriptedBytes : public ByteSource {
 public:
  explicit ScriptedBytes(std::string_view bytes) { Add(bytes); }
  ScriptedBytes& Add(std::string_view bytes) {
    for (char c : bytes) bytes_.push_back(static_cast<unsigned char>(c));
    return *this;
  }
  ScriptedBytes& Pause() {
    bytes_.push_back(pause);
    return *this;
  }
  // A negative timeout means wait for as long as it takes, so pauses in front are skipped. With a
  // limit, a pause is taken off the queue and returned as -1, so each pause ends one timed read.
  int ReadByte(int timeoutMs) override {
    while (!bytes_.empty() && bytes_.front() == pause && timeoutMs < 0) bytes_.pop_front();
    if (bytes_.empty()) {
      // A real source would block here for ever; throwing turns a decoder that reads too much into
      // a test failure.
      if (timeoutMs < 0) throw std::runtime_error("read past the scripted bytes");
      return -1;
    }
    const int b = bytes_.front();
    bytes_.pop_front();
    return b;
  }
  // A pause still in the queue counts as not empty.
  bool Empty() const { return bytes_.empty(); }

 private:
  std::deque<int> bytes_;
};

// Results are compared as text so that a failure shows the kind and number of the key, with a
// dropped key as a value of its own.
std::string Describe(const std::optional<KeyEvent>& key) {
  if (!key) return "dropped";
  return (key->extended ? "scan " : "char ") + std::to_string(key->code);
}

std::optional<KeyEvent> Char(int c) { return KeyEvent{false, static_cast<std::uint8_t>(c)}; }
std::optional<KeyEvent> Scan(int s) { return KeyEvent{true, static_cast<std::uint8_t>(s)}; }

// In sequences with a modifier, the number after the semicolon is 1 plus shift 1, alt 2 and ctrl
// 4. So "21;3~" is F10 with alt: alt+F1 is scan code 104, which makes alt+F10 113. Esc directly
// before a letter means alt; after "\x1bO" the decoder must time out first, because the same two
// bytes also open "\x1bOP".
TEST(KeyDecoderTest, OneKeyPerSequence) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<KeyEvent> key;
  } cases[] = {
      {"letter", "a", Char('a')},
      {"enter", "\r", Char(13)},
      {"ctrl+t", "\x14", Char(20)},
      {"ctrl+c reaches the program", "\x03", Char(3)},
      {"backspace sends DEL", "\x7f", Char(8)},
      {"ctrl+backspace sends BS", "\x08", Char(127)},
      {"ctrl+space", std::string(1, '\0'), std::nullopt},
      {"xterm F1", "\x1bOP", Scan(59)},
      {"linux F1", "\x1b[[A", Scan(59)},
      {"linux F5", "\x1b[[E", Scan(63)},
      {"putty F2", "\x1b[12~", Scan(60)},
      {"F5", "\x1b[15~", Scan(63)},
      {"F10", "\x1b[21~", Scan(68)},
      {"shift+F1", "\x1b[1;2P", Scan(84)},
      {"ctrl+F1", "\x1b[1;5P", Scan(94)},
      {"alt+F10", "\x1b[21;3~", Scan(113)},
      {"up", "\x1b[A", Scan(72)},
      {"application left", "\x1bOD", Scan(75)},
      {"home", "\x1b[H", Scan(71)},
      {"linux home", "\x1b[1~", Scan(71)},
      {"end", "\x1bOF", Scan(79)},
      {"page down", "\x1b[6~", Scan(81)},
      {"insert", "\x1b[2~", Scan(82)},
      {"delete", "\x1b[3~", Scan(83)},
      {"shift+tab", "\x1b[Z", Scan(15)},
      {"ctrl+left", "\x1b[1;5D", Scan(115)},
      {"ctrl+right", "\x1b[1;5C", Scan(116)},
      {"ctrl+home", "\x1b[1;5H", Scan(119)},
      {"ctrl+end", "\x1b[1;5F", Scan(117)},
      {"rxvt ctrl+left", "\x1bOd", Scan(115)},
      {"alt+m", "\x1bm", Scan(50)},
      {"alt+M", "\x1bM", Scan(50)},
      {"alt+q", "\x1bq", Scan(16)},
      {"alt+9", "\x1b" "9", Scan(128)},
      {"alt+o alone", "\x1bO", Scan(24)},
      {"alt+enter has no code", "\x1b\r", std::nullopt},
      {"unknown control sequence", "\x1b[200~", std::nullopt},
      {"unknown with parameters", "\x1b[1;7Q", std::nullopt},
      {"utf-8 e acute", "é", Char(130)},
      {"utf-8 box corner", "╗", Char(187)},
      {"utf-8 sharp s", "ß", Char(225)},
      {"euro sign has no code", "€", std::nullopt},
      {"smiling face is display only", "☺", std::nullopt},
      {"stray continuation byte", "\x80", std::nullopt},
      // Longer forms than a character needs are malformed: they type nothing.
      {"overlong slash", "\xc0\xaf", std::nullopt},
      {"overlong slash in three bytes", "\xe0\x80\xaf", std::nullopt},
      {"overlong e acute in three bytes", "\xe0\x83\xa9", std::nullopt},
  };
  for (const Case& c : cases) {
    ScriptedBytes bytes(c.bytes);
    KeyDecoder decoder(bytes);
    EXPECT_EQ(Describe(decoder.Decode()), Describe(c.key)) << c.what;
    // A byte left over would be read as the start of the next key.
    EXPECT_TRUE(bytes.Empty()) << c.what << ": every byte of the key is used";
  }
}

TEST(KeyDecoderTest, EscAloneAndEscPairs) {
  ScriptedBytes bytes("");
  bytes.Add("\x1b").Pause().Add("x");  // Esc, then x after the delay
  bytes.Add("\x1b\x1b[A");              // Esc followed at once by Up
  bytes.Add("\x1b").Pause();            // a last Esc
  KeyDecoder decoder(bytes);
  EXPECT_EQ(Describe(decoder.Decode()), "char 27");
  EXPECT_EQ(Describe(decoder.Decode()), "char 120");
  // The first of two Esc bytes stands alone, and the second must be kept, since it opens the
  // sequence for Up.
  EXPECT_EQ(Describe(decoder.Decode()), "char 27");
  EXPECT_EQ(Describe(decoder.Decode()), "scan 72");
  EXPECT_EQ(Describe(decoder.Decode()), "char 27");
}

TEST(KeyDecoderTest, DroppedSequencesDoNotLeakCharacters) {
  // The literal is split before "c" because c is a hex digit and would be taken into the escape.
  ScriptedBytes bytes("\x1b[1;7Qa\x1b[[Zb\xe2\x82\xac" "c");
  KeyDecoder decoder(bytes);
  std::string got;
  while (!bytes.Empty()) got += Describe(decoder.Decode()) + ",";
  EXPECT_EQ(got, "dropped,char 97,dropped,char 98,dropped,char 99,");
}

// 0xC3 announces a second byte, but "a" cannot continue a character. Only the broken start is
// dropped, and "a" is handed to the next Decode.
TEST(KeyDecoderTest, CutUtf8KeepsTheNextKey) {
  ScriptedBytes bytes("\xc3" "a");
  KeyDecoder decoder(bytes);
  EXPECT_EQ(Describe(decoder.Decode()), "dropped");
  EXPECT_EQ(Describe(decoder.Decode()), "char 97");
}

TEST(KeyDecoderTest, TerminfoSequencesComeFirstAndBackspaceFollowsKbs) {
  ScriptedBytes bytes("\x1b\x09\x08\x7f");
  // The false turns the two delete codes round: 0x08 now gives 8 and 0x7F gives 127, the opposite
  // of the default decoder.
  KeyDecoder decoder(bytes, KeyDecoderOptions{25, false});  // kbs is ^H here
  decoder.AddSequence("\x1b\x09", 15);                       // the Linux console's Shift+Tab (kcbt)
  EXPECT_EQ(Describe(decoder.Decode()), "scan 15");
  EXPECT_EQ(Describe(decoder.Decode()), "char 8");
  EXPECT_EQ(Describe(decoder.Decode()), "char 127");
}

// The sequences that the terminals' own entries define arrive as their keys, with the entry's
// strings added the way the terminal back end adds them; xterm's and tmux's also without them
// (for a TERM that names another terminal).
TEST(KeyDecoderTest, TerminfoEntriesOfTheCommonTerminals) {
  struct Case {
    const char* term;
    // True where the decoder must know the terminal's keys without any added sequence.
    bool builtInAlone;
  } cases[] = {{"xterm-256color", true}, {"tmux-256color", true}, {"screen-256color", true}, {"screen", true},
               {"linux", false}};
  for (const Case& c : cases) {
    const auto keys = TerminfoKeysOf(c.term);
    if (!keys) {
      ADD_FAILURE() << "no terminfo entry for " << c.term;
      continue;
    }
    // A nearly empty list would let the loops below pass without testing much.
    EXPECT_GE(keys->size(), 20u) << c.term;
    for (const bool withEntry : {true, false}) {
      if (!withEntry && !c.builtInAlone) continue;
      for (const KeySequence& key : *keys) {
        ScriptedBytes bytes(key.bytes);
        KeyDecoder decoder(bytes);
        if (withEntry) {
          // The whole entry is added, not just the key under test, so that a sequence which hides
          // another one is noticed.
          for (const KeySequence& k : *keys) decoder.AddSequence(k.bytes, k.scanCode);
        }
        EXPECT_EQ(Describe(decoder.Decode()), Describe(Scan(key.scanCode)))
            << c.term << (withEntry ? "" : " (built-in table)") << " scan code " << int(key.scanCode);
        EXPECT_TRUE(bytes.Empty()) << c.term << " scan code " << int(key.scanCode);
      }
    }
  }
}

// Unset, empty, non-numeric and negative settings fall back to 25 ms, while 0 is a valid delay.
TEST(KeyDecoderTest, EscDelayFromTheEnvironment) {
  struct Case {
    const char* value;
    int ms;
  } cases[] = {{nullptr, 25}, {"", 25}, {"100", 100}, {"0", 0}, {"abc", 25}, {"-5", 25}};
  for (const Case& c : cases) {
    if (c.value) {
      setenv("ESCDELAY", c.value, 1);
    } else {
      unsetenv("ESCDELAY");
    }
    EXPECT_EQ(EscDelayFromEnvironment(), c.ms) << (c.value ? c.value : "unset");
  }
  // The environment is shared by the whole process, so the setting is removed for the tests that
  // follow.
  unsetenv("ESCDELAY");
}

}  // namespace
}  // namespace quillet::platform
