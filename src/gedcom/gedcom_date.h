#pragma once

// The year of a GEDCOM date value, as a tafel line wants it, and the Gregorian day behind it
// for the living rule.

#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace quillet::gedcom {

// A day of the Gregorian calendar; month and day are 0 when the date does not give them.
struct GregorianDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The first date of a date value: after a calendar escape ("@#DJULIAN@", "@#DHEBREW@",
// "@#DFRENCH R@", or GEDCOM 7's "JULIAN" ...) and the words that qualify it ("ABT", "CAL",
// "EST", "BEF", "AFT", "INT", "BET", "FROM", "TO"), the first day, month and year; in
// "BET d1 AND d2", "FROM d1 TO d2" and "EITHER d1 OR d2" that is d1. A dual year "1743/44" is
// 1744; "12/03/1885" is 1885 (day and month not told apart). Forms outside the format that
// programs write are read too: "1850?", "1850-03-02", "1850-03" and "1850-1860" (1850). Hebrew and French republican
// dates are converted to the Gregorian calendar. Nothing for a date without a year, a date
// before the common era ("B.C.", "BCE"), a phrase in brackets alone, or a calendar with no
// conversion (Roman, unknown).
std::optional<GregorianDate> ReadDateValue(std::string_view value);

// The day by which the event of a date value surely took place, for the living rule: the date
// ReadDateValue reads, but for "BET d1 AND d2" and "EITHER d1 OR d2" d2, and nothing for
// "AFT d", which may be any later day. first is what ReadDateValue gave for the value.
std::optional<GregorianDate> SureDateOfValue(std::string_view value, const std::optional<GregorianDate>& first);

// True when date lies at least years whole years before today; a date without its month or day
// counts as its last possible day.
bool IsAtLeastYearsBefore(const GregorianDate& date, const platform::LocalTime& today, int years);

}  // namespace quillet::gedcom
