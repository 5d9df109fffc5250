#pragma once

#include <cstdint>
#include <optional>

namespace quillet::tui {

struct Toolkit;

// One key as the program sees it: a character keeps its CP437 code (Ctrl+A = 1 ... Ctrl+Z = 26,
// Backspace 8, Tab 9, Enter 13, Esc 27); a key without a character (function, cursor and Alt
// keys) is folded into the upper half: scan code + 128 for scan codes 15, 16-25, 30-38, 44-50,
// 59-68, 71-73, 75, 77 and 79-127, scan code + 6 for 128-140. A typed character of 128 or above
// and an extended key can share a code; KeyRead::highCharTyped tells them apart.
using KeyCode = std::uint8_t;

inline constexpr KeyCode KeyCtrlEnter = 10;
inline constexpr KeyCode KeyBackspace = 8;
inline constexpr KeyCode KeyTab = 9;
inline constexpr KeyCode KeyEnter = 13;
inline constexpr KeyCode KeyCtrlT = 20;
inline constexpr KeyCode KeyEsc = 27;
inline constexpr KeyCode KeySpace = 32;
inline constexpr KeyCode KeyCtrlBackspace = 127;

inline constexpr KeyCode KeyShiftTab = 143;
inline constexpr KeyCode KeyAltQ = 144;
inline constexpr KeyCode KeyAltW = 145;
inline constexpr KeyCode KeyAltE = 146;
inline constexpr KeyCode KeyAltR = 147;
inline constexpr KeyCode KeyAltT = 148;
inline constexpr KeyCode KeyAltY = 149;
inline constexpr KeyCode KeyAltU = 150;
inline constexpr KeyCode KeyAltI = 151;
inline constexpr KeyCode KeyAltO = 152;
inline constexpr KeyCode KeyAltP = 153;
inline constexpr KeyCode KeyAltA = 158;
inline constexpr KeyCode KeyAltS = 159;
inline constexpr KeyCode KeyAltD = 160;
inline constexpr KeyCode KeyAltF = 161;
inline constexpr KeyCode KeyAltG = 162;
inline constexpr KeyCode KeyAltH = 163;
inline constexpr KeyCode KeyAltJ = 164;
inline constexpr KeyCode KeyAltK = 165;
inline constexpr KeyCode KeyAltL = 166;
inline constexpr KeyCode KeyAltZ = 172;
inline constexpr KeyCode KeyAltX = 173;
inline constexpr KeyCode KeyAltC = 174;
inline constexpr KeyCode KeyAltV = 175;
inline constexpr KeyCode KeyAltB = 176;
inline constexpr KeyCode KeyAltN = 177;
inline constexpr KeyCode KeyAltM = 178;
inline constexpr KeyCode KeyF1 = 187;
inline constexpr KeyCode KeyF2 = 188;
inline constexpr KeyCode KeyF3 = 189;
inline constexpr KeyCode KeyF4 = 190;
inline constexpr KeyCode KeyF5 = 191;
inline constexpr KeyCode KeyF6 = 192;
inline constexpr KeyCode KeyF7 = 193;
inline constexpr KeyCode KeyF8 = 194;
inline constexpr KeyCode KeyF9 = 195;
inline constexpr KeyCode KeyF10 = 196;
inline constexpr KeyCode KeyHome = 199;
inline constexpr KeyCode KeyUp = 200;
inline constexpr KeyCode KeyPgUp = 201;
inline constexpr KeyCode KeyLeft = 203;
inline constexpr KeyCode KeyRight = 205;
inline constexpr KeyCode KeyEnd = 207;
inline constexpr KeyCode KeyDown = 208;
inline constexpr KeyCode KeyPgDn = 209;
inline constexpr KeyCode KeyIns = 210;
inline constexpr KeyCode KeyDel = 211;
inline constexpr KeyCode KeyCtrlLeft = 243;
inline constexpr KeyCode KeyCtrlRight = 244;
inline constexpr KeyCode KeyCtrlEnd = 245;
inline constexpr KeyCode KeyCtrlPgDn = 246;
inline constexpr KeyCode KeyCtrlHome = 247;
inline constexpr KeyCode KeyCtrlPgUp = 138;

// The KeyCode of an extended key's scan code; nothing for scan codes without one (such keys
// are dropped).
std::optional<KeyCode> KeyCodeOfScanCode(std::uint8_t scanCode);
// The scan code that gives an extended KeyCode (the lowest one when two give the same code);
// nothing for codes below 128 and for 128-133, which no extended key yields.
std::optional<std::uint8_t> ScanCodeOfKeyCode(KeyCode key);

// One key read: its code, and whether a code of 128 or above was typed as a character (a
// box-drawing or accented character) rather than produced by an extended key that shares the
// code (F1 and the character 187 are both 187).
struct KeyRead {
  KeyCode code = 0;
  bool highCharTyped = false;
  // A typed character of 128 or above: text, never a command.
  bool TypedHigh() const { return highCharTyped && code >= 128; }
};

// Shows what was drawn, waits for one key and returns it. Extended keys without a code are
// skipped.
KeyRead ReadKeyRead(Toolkit& tk);
// The same when only the code matters (an answer, "press any key").
KeyCode ReadKey(Toolkit& tk);

// True when a key is waiting; never waits (the abort check of long runs). Shows the screen at
// most a few times a second, so progress drawn between checks reaches the display.
bool KeyPressed(Toolkit& tk);

// Shows the screen and lets it stand for a moment (a message that needs no key): up to
// milliseconds, less when a key is waiting, which stays to be read.
void PauseUnlessKey(Toolkit& tk, int milliseconds);

// Upper-cases a key code the way answers and menu letters are compared: a-z only.
KeyCode UpperKey(KeyCode key);

}  // namespace quillet::tui
