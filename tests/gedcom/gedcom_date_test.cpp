/*
 * Checks ReadDateValue, which turns the text of a GEDCOM date into an optional Gregorian date, and
 * IsAtLeastYearsBefore, which measures such a date against a given day. Of the two tables fed to
 * the reader, one compares the year alone and the other the full day of Hebrew and French
 * Republican dates. The last two tests carry dates on into the hundred-year rule, with a fixed day
 * as today so that the clock has no say.
 */
#include "gedcom/gedcom_date.h"

#include <gtest/gtest.h>

namespace quillet::gedcom {
namespace {

struct DateCase {
  const char* value;
  int year;  // 0: no year
};

// Of a range or a choice the first year counts, so BET 1800 AND 1850 gives 1800. A double year
// gives its second, carried into the next century where needed: 1699/00 is 1700. A Hebrew or
// French year without a month gives the Gregorian year in which it ends: Hebrew 5785, begun in
// October 2024, gives 2025.
TEST(GedcomDate, TheYearOfEveryForm) {
  const DateCase cases[] = {
      {"2 OCT 1864", 1864},
      {"OCT 1864", 1864},
      {"1864", 1864},
      {"ABT 1850", 1850},
      {"CAL 1850", 1850},
      {"EST 1850", 1850},
      {"BEF 1850", 1850},
      {"AFT 1850", 1850},
      {"INT 1850 (about the time of the war)", 1850},
      {"(after the flood)", 0},
      {"BET 1800 AND 1850", 1800},
      {"FROM 1800 TO 1850", 1800},
      {"FROM 3 MAR 1800", 1800},
      {"TO 1850", 1850},
      {"EITHER 1850 OR 1851", 1850},
      {"@#DJULIAN@ 1743/44", 1744},
      {"@#DJULIAN@ 11 FEB 1699/00", 1700},
      {"1743/4", 1744},
      {"@#DGREGORIAN@ 1 JAN 1900", 1900},
      {"JULIAN 1 MAR 1700", 1700},
      {"BET @#DJULIAN@ 1700 AND @#DGREGORIAN@ 1710", 1700},
      {"2 OCT", 0},
      {"OCT", 0},
      {"", 0},
      {"44 B.C.", 0},
      {"100 BCE", 0},
      {"Abt. 1885", 1885},
      {"abt 1850", 1850},
      {"27 June 1885", 1885},
      {"12/03/1885", 1885},
      // Forms outside the format that programs write.
      {"1850?", 1850},
      {"ABT 1850?", 1850},
      {"1850-03-02", 1850},
      {"1850-03", 1850},
      {"1850-1860", 1850},
      {"1850-3-2", 0},
      {"?", 0},
      {"0800", 800},
      {"@#DROMAN@ 2000", 0},
      {"@#DUNKNOWN@ 1850", 0},
      // Other calendars in Gregorian years.
      {"@#DHEBREW@ 1 TSH 5785", 2024},
      {"@#DHEBREW@ 1 SHV 5785", 2025},
      {"@#DHEBREW@ 15 NSN 5784", 2024},
      {"@#DHEBREW@ 5785", 2025},
      {"@#DFRENCH R@ 1 VEND 1", 1792},
      {"@#DFRENCH R@ 18 BRUM 8", 1799},
      {"@#DFRENCH R@ 15 NIVO 5", 1797},
      {"@#DFRENCH R@ 5 COMP 11", 1803},
      {"@#DFRENCH R@ 5", 1797},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<GregorianDate> date = ReadDateValue(c.value);
    // No date and a date whose year is 0 pass alike here, as both come out as 0.
    EXPECT_EQ(date ? date->year : 0, c.year);
  }
}

TEST(GedcomDate, OtherCalendarsGiveTheGregorianDay) {
  struct DayCase {
    const char* value;
    GregorianDate day;
  };
  const DayCase cases[] = {
      {"@#DHEBREW@ 1 TSH 5785", {2024, 10, 3}}, {"@#DHEBREW@ 15 NSN 5784", {2024, 4, 23}},
      {"@#DHEBREW@ 1 ADS 5784", {2024, 3, 11}}, {"@#DFRENCH R@ 18 BRUM 8", {1799, 11, 9}},
      {"@#DFRENCH R@ 15 NIVO 5", {1797, 1, 4}}, {"@#DFRENCH R@ 1 VEND 1", {1792, 9, 22}},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<GregorianDate> date = ReadDateValue(c.value);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, c.day.year);
    EXPECT_EQ(date->month, c.day.month);
    EXPECT_EQ(date->day, c.day.day);
  }
}

TEST(GedcomDate, AnIsoDateGivesItsDayForTheLivingRule) {
  const platform::LocalTime today{2027, 1, 2, 5, 0, 0, 6};
  const std::optional<GregorianDate> day = ReadDateValue("1927-01-03");
  ASSERT_TRUE(day);
  EXPECT_EQ(day->month, 1);
  EXPECT_EQ(day->day, 3);
  EXPECT_FALSE(IsAtLeastYearsBefore(*day, today, 100));
  // Exactly 100 years is enough. This holds only if the day was read too, since 1927 alone would
  // count as 31 December.
  EXPECT_TRUE(IsAtLeastYearsBefore(*ReadDateValue("1927-01-02"), today, 100));
}

TEST(GedcomDate, AHundredYearsBackCountsFromToday) {
  const platform::LocalTime today{2027, 1, 2, 5, 0, 0, 6};
  EXPECT_TRUE(IsAtLeastYearsBefore({1927, 1, 2}, today, 100));
  EXPECT_FALSE(IsAtLeastYearsBefore({1927, 1, 3}, today, 100));
  EXPECT_TRUE(IsAtLeastYearsBefore({1926, 0, 0}, today, 100));
  // A year alone counts as its last day.
  EXPECT_FALSE(IsAtLeastYearsBefore({1927, 0, 0}, today, 100));
  // A month without a day counts as its last, here 31 January 1927, which is less than 100 years
  // back.
  EXPECT_FALSE(IsAtLeastYearsBefore({1927, 1, 0}, today, 100));
}

}  // namespace
}  // namespace quillet::gedcom
