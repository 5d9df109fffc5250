/*
 * Asks the terminfo entry that ncurses has current for the byte sequence of each listed capability
 * and pairs it with a PC scan code. For a named terminal type, that type's entry is made current
 * for the same query and the earlier one is then put back.
 */
#include "platform/terminfo_keys.h"

#include <curses.h>
#include <term.h>

#include <utility>

namespace quillet::platform {
namespace {

const std::pair<const char*, std::uint8_t> keyCapabilities[] = {
    {"kf1", 59},    {"kf2", 60},    {"kf3", 61},    {"kf4", 62},    {"kf5", 63},   {"kf6", 64},   {"kf7", 65},
    {"kf8", 66},    {"kf9", 67},    {"kf10", 68},   {"kf11", 133},  {"kf12", 134}, {"kcuu1", 72}, {"kcud1", 80},
    {"kcub1", 75},  {"kcuf1", 77},  {"khome", 71},  {"kend", 79},   {"kpp", 73},   {"knp", 81},   {"kich1", 82},
    {"kdch1", 83},  {"kcbt", 15},   {"kLFT5", 115}, {"kRIT5", 116}, {"kHOM5", 119}, {"kEND5", 117},
};

}  // namespace

std::vector<KeySequence> TerminfoKeys() {
  std::vector<KeySequence> keys;
  if (cur_term == nullptr) return keys;
  for (const auto& [name, scanCode] : keyCapabilities) {
    char* value = tigetstr(const_cast<char*>(name));
    // tigetstr gives -1 for a name that is not a string capability and null for one the entry
    // lacks.
    if (value != nullptr && value != reinterpret_cast<char*>(-1) && *value) keys.push_back({value, scanCode});
  }
  return keys;
}

std::optional<std::vector<KeySequence>> TerminfoKeysOf(const std::string& term) {
  TERMINAL* previous = cur_term;
  int error = 0;
  if (setupterm(term.c_str(), -1, &error) != OK) {
    if (cur_term != previous) set_curterm(previous);
    return std::nullopt;
  }
  std::vector<KeySequence> keys = TerminfoKeys();
  // set_curterm returns the entry it replaces, so the temporary one is freed only once previous is
  // current again.
  del_curterm(set_curterm(previous));
  return keys;
}

}  // namespace quillet::platform
