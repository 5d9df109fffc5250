#pragma once

#include <cstdint>
#include <optional>

namespace quillet::tui {

struct Toolkit;

// One key as the screens see it, either a typed character or a command key, never one value for
// both. A typed character keeps its CP437 code, 0 to 255 (Ctrl+A = 1 ... Ctrl+Z = 26, Backspace 8,
// Tab 9, Enter 13, Esc 27, the box character 196). A key that types no character (function,
// cursor and Alt keys) is a command key: 256 + its extended code, the scan code + 128 for scan
// codes 15, 16-25, 30-38, 44-50, 59-68, 71-73, 75, 77 and 79-127 and the scan code + 6 for
// 128-140. So F10 (256 + 196) and the typed box character 196 are two keys.
using KeyCode = std::uint16_t;

inline constexpr KeyCode kFirstCommandKey = 256;
// The command key of an extended code (128 to 255).
constexpr KeyCode CommandKey(std::uint8_t extendedCode) { return static_cast<KeyCode>(kFirstCommandKey + extendedCode); }
// True for a typed character (control characters included), false for a command key.
constexpr bool IsTyped(KeyCode key) { return key < kFirstCommandKey; }
// A typed character that shows as text: codes 32 to 126 and 128 to 255.
constexpr bool IsTypedText(KeyCode key) { return IsTyped(key) && key >= 32 && key != 127; }

inline constexpr KeyCode KeyCtrlEnter = 10;
inline constexpr KeyCode KeyBackspace = 8;
inline constexpr KeyCode KeyTab = 9;
inline constexpr KeyCode KeyEnter = 13;
inline constexpr KeyCode KeyCtrlT = 20;
inline constexpr KeyCode KeyEsc = 27;
inline constexpr KeyCode KeySpace = 32;
inline constexpr KeyCode KeyCtrlBackspace = 127;

inline constexpr KeyCode KeyShiftTab = CommandKey(143);
inline constexpr KeyCode KeyAltQ = CommandKey(144);
inline constexpr KeyCode KeyAltW = CommandKey(145);
inline constexpr KeyCode KeyAltE = CommandKey(146);
inline constexpr KeyCode KeyAltR = CommandKey(147);
inline constexpr KeyCode KeyAltT = CommandKey(148);
inline constexpr KeyCode KeyAltY = CommandKey(149);
inline constexpr KeyCode KeyAltU = CommandKey(150);
inline constexpr KeyCode KeyAltI = CommandKey(151);
inline constexpr KeyCode KeyAltO = CommandKey(152);
inline constexpr KeyCode KeyAltP = CommandKey(153);
inline constexpr KeyCode KeyAltA = CommandKey(158);
inline constexpr KeyCode KeyAltS = CommandKey(159);
inline constexpr KeyCode KeyAltD = CommandKey(160);
inline constexpr KeyCode KeyAltF = CommandKey(161);
inline constexpr KeyCode KeyAltG = CommandKey(162);
inline constexpr KeyCode KeyAltH = CommandKey(163);
inline constexpr KeyCode KeyAltJ = CommandKey(164);
inline constexpr KeyCode KeyAltK = CommandKey(165);
inline constexpr KeyCode KeyAltL = CommandKey(166);
inline constexpr KeyCode KeyAltZ = CommandKey(172);
inline constexpr KeyCode KeyAltX = CommandKey(173);
inline constexpr KeyCode KeyAltC = CommandKey(174);
inline constexpr KeyCode KeyAltV = CommandKey(175);
inline constexpr KeyCode KeyAltB = CommandKey(176);
inline constexpr KeyCode KeyAltN = CommandKey(177);
inline constexpr KeyCode KeyAltM = CommandKey(178);
inline constexpr KeyCode KeyF1 = CommandKey(187);
inline constexpr KeyCode KeyF2 = CommandKey(188);
inline constexpr KeyCode KeyF3 = CommandKey(189);
inline constexpr KeyCode KeyF4 = CommandKey(190);
inline constexpr KeyCode KeyF5 = CommandKey(191);
inline constexpr KeyCode KeyF6 = CommandKey(192);
inline constexpr KeyCode KeyF7 = CommandKey(193);
inline constexpr KeyCode KeyF8 = CommandKey(194);
inline constexpr KeyCode KeyF9 = CommandKey(195);
inline constexpr KeyCode KeyF10 = CommandKey(196);
inline constexpr KeyCode KeyHome = CommandKey(199);
inline constexpr KeyCode KeyUp = CommandKey(200);
inline constexpr KeyCode KeyPgUp = CommandKey(201);
inline constexpr KeyCode KeyLeft = CommandKey(203);
inline constexpr KeyCode KeyRight = CommandKey(205);
inline constexpr KeyCode KeyEnd = CommandKey(207);
inline constexpr KeyCode KeyDown = CommandKey(208);
inline constexpr KeyCode KeyPgDn = CommandKey(209);
inline constexpr KeyCode KeyIns = CommandKey(210);
inline constexpr KeyCode KeyDel = CommandKey(211);
inline constexpr KeyCode KeyCtrlLeft = CommandKey(243);
inline constexpr KeyCode KeyCtrlRight = CommandKey(244);
inline constexpr KeyCode KeyCtrlEnd = CommandKey(245);
inline constexpr KeyCode KeyCtrlPgDn = CommandKey(246);
inline constexpr KeyCode KeyCtrlHome = CommandKey(247);
inline constexpr KeyCode KeyCtrlPgUp = CommandKey(138);

// The command key of an extended key's scan code; nothing for scan codes without one (such keys
// are dropped).
std::optional<KeyCode> KeyCodeOfScanCode(std::uint8_t scanCode);
// The scan code that gives a command key (the lowest one when two give the same key); nothing
// for typed characters and for the command keys no extended key yields.
std::optional<std::uint8_t> ScanCodeOfKeyCode(KeyCode key);

// Shows what was drawn, waits for one key and returns it. Extended keys without a code are
// skipped.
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
