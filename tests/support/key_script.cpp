/*
 * Translates a written script into key codes in one pass from left to right. ParseKeyScript types
 * plain characters as their byte values and resolves bracketed names, first the special forms for
 * '<' and numbered characters, then the table from KeyNames. A malformed or unknown name ends the
 * parse with an exception, so no partial key list is returned.
 */
#include "support/key_script.h"

#include <map>
#include <stdexcept>

namespace quillet::testing {
namespace {

const std::map<std::string, tui::KeyCode, std::less<>>& KeyNames() {
  using namespace quillet::tui;
  // Built once, on the first call. The transparent std::less<> lets find take a string_view
  // without making a string. Names match by exact case, so "<enter>" is unknown.
  static const std::map<std::string, KeyCode, std::less<>> names = {
      {"Enter", KeyEnter},   {"Esc", KeyEsc},         {"Tab", KeyTab},         {"Backspace", KeyBackspace},
      {"Space", KeySpace},   {"CtrlT", KeyCtrlT},     {"CtrlEnter", KeyCtrlEnter}, {"ShiftTab", KeyShiftTab},
      {"F1", KeyF1},         {"F2", KeyF2},           {"F3", KeyF3},           {"F4", KeyF4},
      {"F5", KeyF5},         {"F6", KeyF6},           {"F7", KeyF7},           {"F8", KeyF8},
      {"F9", KeyF9},         {"F10", KeyF10},         {"Home", KeyHome},       {"End", KeyEnd},
      {"Up", KeyUp},         {"Down", KeyDown},       {"Left", KeyLeft},       {"Right", KeyRight},
      {"PgUp", KeyPgUp},     {"PgDn", KeyPgDn},       {"Ins", KeyIns},         {"Del", KeyDel},
      {"CtrlLeft", KeyCtrlLeft}, {"CtrlRight", KeyCtrlRight}, {"CtrlHome", KeyCtrlHome}, {"CtrlEnd", KeyCtrlEnd},
      {"CtrlPgUp", KeyCtrlPgUp}, {"CtrlPgDn", KeyCtrlPgDn},
      {"AltA", KeyAltA},     {"AltB", KeyAltB},       {"AltC", KeyAltC},       {"AltD", KeyAltD},
      {"AltE", KeyAltE},     {"AltF", KeyAltF},       {"AltG", KeyAltG},       {"AltH", KeyAltH},
      {"AltI", KeyAltI},     {"AltJ", KeyAltJ},       {"AltK", KeyAltK},       {"AltL", KeyAltL},
      {"AltM", KeyAltM},     {"AltN", KeyAltN},       {"AltO", KeyAltO},       {"AltP", KeyAltP},
      {"AltQ", KeyAltQ},     {"AltR", KeyAltR},       {"AltS", KeyAltS},       {"AltT", KeyAltT},
      {"AltU", KeyAltU},     {"AltV", KeyAltV},       {"AltW", KeyAltW},       {"AltX", KeyAltX},
      {"AltY", KeyAltY},     {"AltZ", KeyAltZ},
  };
  return names;
}

}  // namespace

std::vector<tui::KeyCode> ParseKeyScript(std::string_view script) {
  std::vector<tui::KeyCode> keys;
  for (std::size_t at = 0; at < script.size(); ++at) {
    const char c = script[at];
    if (c == '\r' || c == '\n') continue;
    if (c != '<') {
      // Through unsigned char, bytes of 128 and above stay positive where char is signed: byte D1
      // becomes 209, not -47.
      keys.push_back(static_cast<unsigned char>(c));
      continue;
    }
    const std::size_t end = script.find('>', at);
    if (end == std::string_view::npos) throw std::invalid_argument("a key name without its '>'");
    const std::string_view name = script.substr(at + 1, end - at - 1);
    // Leaves at on the '>', which the loop's increment then steps over. For "<#209>" at the start
    // of a script, end is 5 and name is "#209".
    at = end;
    if (name == "lt") {
      keys.push_back('<');
    } else if (!name.empty() && name[0] == '#') {
      // stoi itself throws std::invalid_argument when no number follows the '#', and
      // std::out_of_range when the number does not fit an int.
      const int code = std::stoi(std::string(name.substr(1)));
      if (code < 1 || code > 255) throw std::invalid_argument("no CP437 character " + std::string(name));
      keys.push_back(static_cast<tui::KeyCode>(code));
    } else if (const auto found = KeyNames().find(name); found != KeyNames().end()) {
      keys.push_back(found->second);
    } else {
      throw std::invalid_argument("no key named <" + std::string(name) + ">");
    }
  }
  return keys;
}

}  // namespace quillet::testing
