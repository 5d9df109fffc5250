#pragma once

// The clock: today's date and the time of day, for the W line and the matching report.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillet::platform {

// Whole milliseconds gone by since start, on the clock that never jumps.
inline int MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

struct LocalTime {
  int year = 1994;
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;
  int weekday = 6;  // 0 Sunday to 6 Saturday
};

// The local time now. When the environment variable QUILLET_NOW holds a time of the form
// YYYY-MM-DDTHH:MM, that time is used instead (seconds 0), so runs can be repeated byte for
// byte. Start-up refuses a QUILLET_NOW of any other form (ClockSettingIsMalformed) before
// anything is read or written, so a run meant to be repeatable never takes the real clock.
LocalTime CurrentLocalTime();

// The environment variable that fixes the clock.
inline constexpr const char* kClockSettingName = "QUILLET_NOW";
// True when QUILLET_NOW is set, not empty, and not a time ParseLocalTime accepts; text then
// holds what it is set to.
bool ClockSettingIsMalformed(std::string& text);

// A time of the form YYYY-MM-DDTHH:MM, with its weekday worked out; nothing for any other text
// or an impossible date.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

}  // namespace quillet::platform
