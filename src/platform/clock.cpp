/*
 * Supplies the local date and time, either fixed by an environment setting or taken from the
 * system clock. ClockSettingIsMalformed and CurrentLocalTime both judge the setting with
 * ParseLocalTime, so they agree on what is valid. CurrentLocalTime passes over a malformed setting
 * without a word, which is why the check has to come first.
 */
#include "platform/clock.h"

#include <cstdlib>
#include <ctime>

namespace quillet::platform {

namespace {

// The caller must make sure that at + count lies within the text; ParseLocalTime does so by
// testing the length first.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Sakamoto's rule: 0 for Sunday.
int Weekday(int year, int month, int day) {
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the year before, which puts the leap day last. For
  // 1994-01-01 the year becomes 1993: 1993 + 498 - 19 + 4 + 0 + 1 = 2477, and 2477 % 7 = 6, a
  // Saturday.
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

}  // namespace

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') {
    return std::nullopt;
  }
  LocalTime time;
  if (!ReadDigits(text, 0, 4, time.year) || !ReadDigits(text, 5, 2, time.month) ||
      !ReadDigits(text, 8, 2, time.day) || !ReadDigits(text, 11, 2, time.hour) ||
      !ReadDigits(text, 14, 2, time.minute)) {
    return std::nullopt;
  }
  // The month is tested before the day because DaysInMonth uses it as an index into its table.
  if (time.year < 1 || time.month < 1 || time.month > 12 || time.day < 1 ||
      time.day > DaysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59) {
    return std::nullopt;
  }
  time.second = 0;
  time.weekday = Weekday(time.year, time.month, time.day);
  return time;
}

bool ClockSettingIsMalformed(std::string& text) {
  const char* setting = std::getenv(kClockSettingName);
  if (setting == nullptr || *setting == '\0' || ParseLocalTime(setting)) return false;
  text = setting;
  return true;
}

LocalTime CurrentLocalTime() {
  if (const char* setting = std::getenv(kClockSettingName)) {
    if (auto fixed = ParseLocalTime(setting)) return *fixed;
  }
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  LocalTime time;
  // The C library counts years from 1900 and months from 0.
  time.year = parts.tm_year + 1900;
  time.month = parts.tm_mon + 1;
  time.day = parts.tm_mday;
  time.hour = parts.tm_hour;
  time.minute = parts.tm_min;
  time.second = parts.tm_sec;
  time.weekday = parts.tm_wday;
  return time;
}

}  // namespace quillet::platform
