#include "gedcom/gedcom_date.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillet::gedcom {

namespace {

enum class Calendar { kGregorian, kJulian, kHebrew, kFrench, kNone };

// ---------------------------------------------------------------------------------------------
// Day numbers (day 1 is 1 January of year 1 in the Gregorian count)

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool GregorianLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::int64_t FixedFromGregorian(std::int64_t y, int m, int d) {
  std::int64_t days = 365 * (y - 1) + FloorDiv(y - 1, 4) - FloorDiv(y - 1, 100) + FloorDiv(y - 1, 400);
  days += (367 * m - 362) / 12;
  if (m > 2) days -= GregorianLeap(y) ? 1 : 2;
  return days + d;
}

GregorianDate GregorianFromFixed(std::int64_t date) {
  const std::int64_t d0 = date - 1;
  const std::int64_t n400 = FloorDiv(d0, 146097);
  const std::int64_t d1 = d0 - n400 * 146097;
  const std::int64_t n100 = d1 / 36524;
  const std::int64_t d2 = d1 % 36524;
  const std::int64_t n4 = d2 / 1461;
  const std::int64_t d3 = d2 % 1461;
  const std::int64_t n1 = d3 / 365;
  std::int64_t year = 400 * n400 + 100 * n100 + 4 * n4 + n1;
  if (n100 != 4 && n1 != 4) ++year;
  const std::int64_t prior = date - FixedFromGregorian(year, 1, 1);
  const int correction = date < FixedFromGregorian(year, 3, 1) ? 0 : (GregorianLeap(year) ? 1 : 2);
  const int month = static_cast<int>((12 * (prior + correction) + 373) / 367);
  const int day = static_cast<int>(date - FixedFromGregorian(year, month, 1) + 1);
  return {static_cast<int>(year), month, day};
}

// The Hebrew calendar (months numbered from Nisan = 1; Tishri, the first month of the year, is 7;
// Adar II of a leap year is 13).
constexpr std::int64_t kHebrewEpoch = -1373427;  // 1 Tishri of year 1

bool HebrewLeap(std::int64_t y) { return ((7 * y + 1) % 19 + 19) % 19 < 7; }

std::int64_t HebrewElapsedDays(std::int64_t y) {
  const std::int64_t monthsElapsed = FloorDiv(235 * y - 234, 19);
  const std::int64_t partsElapsed = 12084 + 13753 * monthsElapsed;
  std::int64_t day = 29 * monthsElapsed + FloorDiv(partsElapsed, 25920);
  if (((3 * (day + 1)) % 7 + 7) % 7 < 3) ++day;
  return day;
}

std::int64_t HebrewYearDelay(std::int64_t y) {
  const std::int64_t ny0 = HebrewElapsedDays(y - 1);
  const std::int64_t ny1 = HebrewElapsedDays(y);
  const std::int64_t ny2 = HebrewElapsedDays(y + 1);
  if (ny2 - ny1 == 356) return 2;
  if (ny1 - ny0 == 382) return 1;
  return 0;
}

std::int64_t HebrewNewYear(std::int64_t y) { return kHebrewEpoch + HebrewElapsedDays(y) + HebrewYearDelay(y); }

int HebrewMonthDays(std::int64_t y, int m) {
  const std::int64_t yearDays = HebrewNewYear(y + 1) - HebrewNewYear(y);
  if (m == 2 || m == 4 || m == 6 || m == 10 || m == 13) return 29;
  if (m == 12 && !HebrewLeap(y)) return 29;
  if (m == 8 && yearDays % 10 != 5) return 29;  // a long Heshvan only in years of 355 or 385 days
  if (m == 9 && yearDays % 10 == 3) return 29;  // a short Kislev in years of 353 or 383 days
  return 30;
}

std::int64_t FixedFromHebrew(std::int64_t y, int m, int d) {
  const int lastMonth = HebrewLeap(y) ? 13 : 12;
  std::int64_t date = HebrewNewYear(y) + d - 1;
  if (m < 7) {
    for (int k = 7; k <= lastMonth; ++k) date += HebrewMonthDays(y, k);
    for (int k = 1; k < m; ++k) date += HebrewMonthDays(y, k);
  } else {
    for (int k = 7; k < m; ++k) date += HebrewMonthDays(y, k);
  }
  return date;
}

// The French republican calendar: twelve months of 30 days from the autumn equinox, then the
// complementary days (month 13). The first day of the years it was used in; later years are
// counted from 22 September.
std::int64_t FrenchNewYear(std::int64_t y) {
  static constexpr int kSeptemberDay[15] = {0, 22, 22, 22, 23, 22, 22, 22, 23, 23, 23, 23, 24, 23, 23};
  const int day = y >= 1 && y <= 14 ? kSeptemberDay[y] : 22;
  return FixedFromGregorian(1791 + y, 9, day);
}

// ---------------------------------------------------------------------------------------------
// Words

// A word of up to eight characters in capitals, packed into a number, for comparisons without
// allocating ("Jan", "JAN" and "jan." all give Packed("JAN")); 0 for longer words.
constexpr std::uint64_t Packed(std::string_view word) {
  while (!word.empty() && word.back() == '.') word.remove_suffix(1);
  if (word.empty() || word.size() > 8) return 0;
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    packed |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(c)) << (8 * i);
  }
  return packed;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The month a word names in a calendar, 0 for none. Gregorian and Julian months also by their
// English names, whole or cut short ("June", "Sept.").
int MonthOf(std::string_view word, Calendar calendar, Calendar& named) {
  static constexpr std::uint64_t kGregorian[12] = {Packed("JAN"), Packed("FEB"), Packed("MAR"), Packed("APR"),
                                                   Packed("MAY"), Packed("JUN"), Packed("JUL"), Packed("AUG"),
                                                   Packed("SEP"), Packed("OCT"), Packed("NOV"), Packed("DEC")};
  static constexpr std::uint64_t kHebrew[13] = {
      Packed("NSN"), Packed("IYR"), Packed("SVN"), Packed("TMZ"), Packed("AAV"), Packed("ELL"), Packed("TSH"),
      Packed("CSH"), Packed("KSL"), Packed("TVT"), Packed("SHV"), Packed("ADR"), Packed("ADS")};
  static constexpr std::uint64_t kFrench[13] = {
      Packed("VEND"), Packed("BRUM"), Packed("FRIM"), Packed("NIVO"), Packed("PLUV"), Packed("VENT"), Packed("GERM"),
      Packed("FLOR"), Packed("PRAI"), Packed("MESS"), Packed("THER"), Packed("FRUC"), Packed("COMP")};
  if (word.empty() || word[0] < 'A' || (word[0] > 'Z' && word[0] < 'a') || word[0] > 'z') return 0;
  const std::uint64_t w = Packed(word);
  if (w == 0) {
    // Longer than eight letters: only a full month name ("September").
    if (Upper(word).rfind("SEPTEMBER", 0) == 0 && word.size() <= 10) {
      named = Calendar::kGregorian;
      return 9;
    }
    return 0;
  }
  for (int k = 0; k < 12; ++k) {
    if (w == kGregorian[k]) {
      named = Calendar::kGregorian;
      return k + 1;
    }
  }
  if (calendar != Calendar::kFrench) {
    for (int k = 0; k < 13; ++k) {
      if (w == kHebrew[k]) {
        named = Calendar::kHebrew;
        return k + 1;
      }
    }
  }
  for (int k = 0; k < 13; ++k) {
    if (w == kFrench[k]) {
      named = Calendar::kFrench;
      return k + 1;
    }
  }
  // Whole or cut English names: "June", "Sept".
  static constexpr std::string_view kNames[12] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                  "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                  "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  std::string_view bare = word;
  while (!bare.empty() && bare.back() == '.') bare.remove_suffix(1);
  if (bare.size() > 3) {
    const std::string upper = Upper(bare);
    for (int k = 0; k < 12; ++k) {
      if (upper.size() <= kNames[k].size() && kNames[k].substr(0, upper.size()) == upper) {
        named = Calendar::kGregorian;
        return k + 1;
      }
    }
  }
  return 0;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool IsBeforeCommonEra(std::string_view word) {
  const std::string w = Upper(word);
  return w == "B.C." || w == "BC" || w == "BCE" || w == "B.C.E." || w == "(B.C.)";
}

// The words of a date value; a value of more words than a date has is read up to here.
constexpr std::size_t kMaxWords = 24;
struct DateWords {
  std::string_view word[kMaxWords];
  std::size_t count = 0;
  std::size_t size() const { return count; }
  std::string_view operator[](std::size_t k) const { return word[k]; }
};

// The words of a date value, calendar escapes kept whole ("@#DFRENCH R@" holds a blank).
DateWords Words(std::string_view value) {
  DateWords words;
  std::size_t i = 0;
  while (i < value.size() && words.count < kMaxWords) {
    const char c = value[i];
    if (c == ' ' || c == '\t' || c == ',' || c == '\n') {
      ++i;
      continue;
    }
    std::size_t end = i;
    if (value.substr(i, 3) == "@#D") {
      end = value.find('@', i + 3);
      end = end == std::string_view::npos ? value.size() : end + 1;
    } else if (c == '(') {
      end = value.size();  // a phrase: nothing after it is a date
    } else {
      while (end < value.size() && value[end] != ' ' && value[end] != '\t' && value[end] != ',' && value[end] != '\n')
        ++end;
    }
    words.word[words.count++] = value.substr(i, end - i);
    i = end;
  }
  return words;
}

bool CalendarOfWord(std::string_view word, Calendar& calendar) {
  // Most words are numbers, months or qualifiers: only words of these first letters can be one.
  if (word.size() < 6 || (word[0] != '@' && word[0] != 'G' && word[0] != 'J' && word[0] != 'H' && word[0] != 'F' &&
                          word[0] != 'g' && word[0] != 'j' && word[0] != 'h' && word[0] != 'f')) {
    return false;
  }
  const std::string w = Upper(word);
  if (w == "@#DGREGORIAN@" || w == "GREGORIAN") {
    calendar = Calendar::kGregorian;
  } else if (w == "@#DJULIAN@" || w == "JULIAN") {
    calendar = Calendar::kJulian;
  } else if (w == "@#DHEBREW@" || w == "HEBREW") {
    calendar = Calendar::kHebrew;
  } else if (w == "@#DFRENCH R@" || w == "FRENCH_R") {
    calendar = Calendar::kFrench;
  } else if (w.size() >= 3 && w.substr(0, 3) == "@#D") {
    calendar = Calendar::kNone;  // Roman, unknown
  } else {
    return false;
  }
  return true;
}

bool EndsDate(std::string_view word) {
  if (word.size() > 3) return false;
  const std::uint64_t w = Packed(word);
  return w == Packed("AND") || w == Packed("TO") || w == Packed("OR") || word == "-";
}

// One date: the words between two range words.
std::optional<GregorianDate> ReadOneDate(const DateWords& words, std::size_t from, std::size_t to, Calendar calendar) {
  int day = 0;
  int month = 0;
  int year = 0;
  bool hasYear = false;
  for (std::size_t k = from; k < to; ++k) {
    std::string_view w = words[k];
    if (w.empty() || w[0] == '(') break;
    Calendar named = calendar;
    if (CalendarOfWord(w, calendar)) continue;
    if (const int m = MonthOf(w, calendar, named); m != 0) {
      if (calendar == Calendar::kGregorian && named != Calendar::kGregorian) calendar = named;
      month = m;
      continue;
    }
    // A year written with doubt ("1850?") is still its year.
    while (w.size() > 1 && w.back() == '?') w.remove_suffix(1);
    // Written by programs that do not keep to the format: "1850-03-02" or "1850-03" (day and
    // month as ISO 8601 gives them), and "1850-1860" (from the first year).
    if (w.size() > 5 && w[4] == '-' && IsDigits(w.substr(0, 4))) {
      const std::string_view rest = w.substr(5);
      const std::string_view monthText = rest.substr(0, rest.find('-'));
      const std::string_view dayText = monthText.size() < rest.size() ? rest.substr(monthText.size() + 1) : "";
      const bool isoDay = monthText.size() == 2 && IsDigits(monthText) &&
                          (dayText.empty() || (dayText.size() == 2 && IsDigits(dayText)));
      if (!isoDay && !(rest.size() == 4 && IsDigits(rest))) continue;
      year = Number(w.substr(0, 4));
      if (isoDay && Number(monthText) >= 1 && Number(monthText) <= 12) {
        month = Number(monthText);
        if (!dayText.empty()) day = Number(dayText);
      }
      hasYear = true;
      break;
    }
    // A number: a day when a month follows it, else the year ("2 OCT 1864", "1864").
    std::string_view yearText = w;
    std::string_view dual;
    if (const std::size_t slash = w.find('/'); slash != std::string_view::npos) {
      yearText = w.substr(0, slash);
      dual = w.substr(slash + 1);
      if (const std::size_t second = dual.find('/'); second != std::string_view::npos) {
        // 12/03/1885: day and month either way round; only the year is sure.
        yearText = dual.substr(second + 1);
        dual = {};
      }
    }
    if (!IsDigits(yearText) || yearText.size() > 4 || (!dual.empty() && (!IsDigits(dual) || dual.size() > 2))) continue;
    Calendar next = calendar;
    if (dual.empty() && k + 1 < to && MonthOf(words[k + 1], calendar, next) != 0 && yearText.size() <= 2) {
      day = Number(yearText);
      continue;
    }
    year = Number(yearText);
    if (!dual.empty()) {
      int scale = dual.size() == 1 ? 10 : 100;
      int second = year - year % scale + Number(dual);
      if (second < year) second += scale;
      year = second;
    }
    hasYear = true;
    if (k + 1 < to && IsBeforeCommonEra(words[k + 1])) return std::nullopt;
    break;
  }
  if (!hasYear || year == 0) return std::nullopt;
  if (day < 1 || day > 31) day = 0;
  switch (calendar) {
    case Calendar::kNone: return std::nullopt;
    case Calendar::kGregorian:
    case Calendar::kJulian: return GregorianDate{year, month, month == 0 ? 0 : day};
    case Calendar::kHebrew: {
      if (month == 0) {
        // A year alone: the Gregorian year that holds most of it (from January to September).
        return GregorianDate{year - 3760, 0, 0};
      }
      if (month == 13 && !HebrewLeap(year)) month = 12;
      const int dayOrFirst = day == 0 ? 1 : day;
      GregorianDate g = GregorianFromFixed(FixedFromHebrew(year, month, dayOrFirst));
      if (day == 0) g.day = 0;
      return g;
    }
    case Calendar::kFrench: {
      if (month == 0) return GregorianDate{1792 + year, 0, 0};
      const int dayOrFirst = day == 0 ? 1 : day;
      GregorianDate g = GregorianFromFixed(FrenchNewYear(year) + (month - 1) * 30 + dayOrFirst - 1);
      if (day == 0) g.day = 0;
      return g;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<GregorianDate> ReadDateValue(std::string_view value) {
  const DateWords words = Words(value);
  Calendar calendar = Calendar::kGregorian;  // an escape holds on until the next one
  std::size_t from = 0;
  while (from < words.size()) {
    std::size_t to = from;
    while (to < words.size() && !EndsDate(words[to])) ++to;
    if (std::optional<GregorianDate> date = ReadOneDate(words, from, to, calendar)) return date;
    for (std::size_t k = from; k < to; ++k) CalendarOfWord(words[k], calendar);
    from = to + 1;
  }
  return std::nullopt;
}

std::optional<GregorianDate> SureDateOfValue(std::string_view value, const std::optional<GregorianDate>& first) {
  if (!first) return first;
  const std::size_t start = value.find_first_not_of(" \t");
  if (start == std::string_view::npos || (value[start] >= '0' && value[start] <= '9')) return first;  // most dates
  const DateWords words = Words(value);
  Calendar calendar = Calendar::kGregorian;
  std::size_t k = 0;
  while (k < words.size() && CalendarOfWord(words[k], calendar)) ++k;
  if (k == words.size()) return first;
  const std::uint64_t qualifier = Packed(words[k]);
  if (qualifier == Packed("AFT") || qualifier == Packed("AFTER")) return std::nullopt;
  if (qualifier != Packed("BET") && qualifier != Packed("BETWEEN") && qualifier != Packed("EITHER")) return first;
  // The second date, in the calendar its words or those before it name.
  std::size_t end = k + 1;
  while (end < words.size() && !EndsDate(words[end])) CalendarOfWord(words[end++], calendar);
  std::size_t to = end + 1;
  while (to < words.size() && !EndsDate(words[to])) ++to;
  if (end >= words.size()) return std::nullopt;  // "BET 1850" alone: no day it surely came by
  return ReadOneDate(words, end + 1, to, calendar);
}

bool IsAtLeastYearsBefore(const GregorianDate& date, const platform::LocalTime& today, int years) {
  const int month = date.month == 0 ? 12 : date.month;
  const int day = date.day == 0 ? 31 : date.day;
  const int y = date.year + years;
  if (y != today.year) return y < today.year;
  if (month != today.month) return month < today.month;
  return day <= today.day;
}

}  // namespace quillet::gedcom
