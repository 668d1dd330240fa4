// Gregorian and Julian-calendar dates: month and year lengths, day stepping,
// weekday and day of year, comparisons and their refusals.
#include "timescale/juliandayconversion.h"

#include "../units/throwtext.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace ambrix {
namespace {

using G = GregorianDate<TT>;
using J = JulianCalendarDate<TT>;

// Compares field by field and exactly, the second included. An unset date cannot be checked with
// it, since its second is NaN and NaN equals nothing.
void expectDate(const GregorianCalendarDateRaw& d, int y, int m, int day, int h, int mi, double s)
{
    EXPECT_EQ(d.year, y);
    EXPECT_EQ(d.month, m);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.hour, h);
    EXPECT_EQ(d.minute, mi);
    EXPECT_EQ(d.second, s);
}

// The fields are copied into the Gregorian struct only to reuse the comparison above; no calendar
// conversion takes place.
void expectDate(const JulianCalendarDateRaw& d, int y, int m, int day, int h, int mi, double s)
{
    expectDate(GregorianCalendarDateRaw{d.year, d.month, d.day, d.hour, d.minute, d.second}, y, m, day, h, mi, s);
}

TEST(GregorianCalendar, MonthAndYearLengths)
{
    // Years are counted with a year 0, so 0 and -400 are leap years by the 400-year rule, just as
    // 2000 is.
    for (int year : {2024, 2000, 0, -400})
        EXPECT_EQ(G::getDaysInMonth(year, 2), 29) << year;
    // 1900, 2100 and -100 divide by 100 but not by 400. -4799 is the first year whose February has
    // a length; -4800 is refused in the next test.
    for (int year : {1900, -100, -4799, 2023, 2100})
        EXPECT_EQ(G::getDaysInMonth(year, 2), 28) << year;
    const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(GregorianDate<UTC>::getDaysInMonth(2023, month), lengths[month - 1]);
    // Only February needs the leap-year rule, so March of -4800 still has a length although that
    // year's February is refused.
    EXPECT_EQ(G::getDaysInMonth(-4800, 3), 31);
    EXPECT_EQ(G::getDaysInYear(2000), 366);
    EXPECT_EQ(G::getDaysInYear(1900), 365);
    EXPECT_EQ(G::getDaysInYear(2024), 366);
    EXPECT_EQ(G::getDaysInYear(2100), 365);
    EXPECT_EQ(G::getDaysInYear(2400), 366);
    EXPECT_EQ(GregorianDate<LocalTime>::getDaysInYear(2000), 366);
    EXPECT_EQ(GregorianDate<LocalTime>::getDaysInYear(1900), 365);
}

TEST(GregorianCalendar, MonthLengthRefusals)
{
    EXPECT_TRUE(test::throwsWithText<std::out_of_range>([] { G::getDaysInMonth(2024, 13); },
                                                        "src/timescale/gregoriandate (49): bad month (getDaysInMonth) :13"));
    EXPECT_TRUE(test::throwsWithText<std::out_of_range>([] { G::getDaysInMonth(2024, 0); },
                                                        "src/timescale/gregoriandate (49): bad month (getDaysInMonth) :0"));
    EXPECT_TRUE(test::throwsWithText<std::logic_error>([] { G::getDaysInMonth(-4800, 2); },
                                                       "src/timescale/gregoriandate (65): bad year (Cal2jd): -4800"));
    // The length of a year depends on the leap-year rule too, so it refuses -4800 with the same
    // text as February does.
    EXPECT_TRUE(test::throwsWithText<std::logic_error>([] { G::getDaysInYear(-4800); },
                                                       "src/timescale/gregoriandate (65): bad year (Cal2jd): -4800"));
}

TEST(JulianCalendar, LeapYearsAndMonthLengths)
{
    // Each fourth year is a leap year with no exception for centuries, so 1900 counts here but not
    // in the Gregorian test. For negative years the remainder by 4 is zero or negative, and only
    // zero means a leap year: -4 is one, -1 and -3 are not.
    for (int year : {1900, 0, -4, -4712, 2024})
        EXPECT_TRUE(J::isLeapYear(year)) << year;
    for (int year : {2023, -1, -3, 1901})
        EXPECT_FALSE(J::isLeapYear(year)) << year;
    EXPECT_EQ(J::getDaysInYear(1900), 366);
    EXPECT_EQ(J::getDaysInYear(1901), 365);
    EXPECT_EQ(J::getDaysInMonth(1900, 2), 29);
    EXPECT_EQ(J::getDaysInMonth(1901, 2), 28);
    // -4712 is the first year accepted; -4713 is refused below.
    EXPECT_EQ(J::getDaysInMonth(-4712, 1), 31);
    EXPECT_EQ(J::getDaysInMonth(-4712, 2), 29);
}

TEST(JulianCalendar, MonthLengthRefusals)
{
    struct Case {
        int year, month;
        OutOfRange::Code code;
        const char* text;
    };
    const Case cases[] = {
        {-4713, 1, OutOfRange::Code::JulianCalendarYear, "src/timescale/juliandate (51): bad  year (getDaysInMonth): -4713"},
        {2000, 13, OutOfRange::Code::JulianCalendarMonth, "src/timescale/juliandate (48): bad  month (getDaysInMonth): 13"},
        // the month is checked before the year
        {-5000, 0, OutOfRange::Code::JulianCalendarMonth, "src/timescale/juliandate (48): bad  month (getDaysInMonth): 0"},
    };
    for (const auto& c : cases) {
        // Both the code and the text are needed from the same exception, hence the explicit catch.
        // An exception of another type leaves the loop and fails the whole test.
        try {
            J::getDaysInMonth(c.year, c.month);
            ADD_FAILURE() << "nothing thrown";
        } catch (const OutOfRange& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(CalendarDays, NextAndPreviousDay)
{
    // Stepping a day drops the time of day: 18:30:15.5 becomes 0h of the new date, here across the
    // year's end.
    expectDate(G(2023, 12, 31, 18, 30, 15.5).getNextDay().data(), 2024, 1, 1, 0, 0, 0.0);
    expectDate(G(2024, 2, 28, 0, 0, 0.0).getNextDay().data(), 2024, 2, 29, 0, 0, 0.0);
    expectDate(G(2023, 2, 28, 0, 0, 0.0).getNextDay().data(), 2023, 3, 1, 0, 0, 0.0);
    expectDate(G(2100, 2, 28, 0, 0, 0.0).getNextDay().data(), 2100, 3, 1, 0, 0, 0.0);
    expectDate(G(2000, 2, 28, 0, 0, 0.0).getNextDay().data(), 2000, 2, 29, 0, 0, 0.0);
    // A day beyond the end of its month is not refused: 35 is past January's 31 days, so the next
    // day is 1 February, not 36 January.
    expectDate(G(2024, 1, 35, 0, 0, 0.0).getNextDay().data(), 2024, 2, 1, 0, 0, 0.0);
    // From day 1 the step back takes the length of the month before, 29 for February 2024.
    expectDate(G(2024, 3, 1, 12, 0, 0.0).getPreviousDay().data(), 2024, 2, 29, 0, 0, 0.0);
    expectDate(G(2024, 1, 1, 0, 0, 0.0).getPreviousDay().data(), 2023, 12, 31, 0, 0, 0.0);
    expectDate(G(2024, 1, 15, 23, 59, 59.0).getPreviousDay().data(), 2024, 1, 14, 0, 0, 0.0);
    // The same step in the Gregorian calendar would give 1 March, as 1900 is a leap year only in
    // the Julian calendar.
    expectDate(J(1900, 2, 28, 0, 0, 0.0).getNextDay().data(), 1900, 2, 29, 0, 0, 0.0);
    expectDate(J(-4, 2, 28, 0, 0, 0.0).getNextDay().data(), -4, 2, 29, 0, 0, 0.0);
    expectDate(J(1900, 3, 1, 0, 0, 0.0).getPreviousDay().data(), 1900, 2, 29, 0, 0, 0.0);
    // month 13: the next day asks for its length, the previous day from day 5 does not
    EXPECT_THROW(G(2024, 13, 5, 0, 0, 0.0).getNextDay(), std::out_of_range);
    expectDate(G(2024, 13, 5, 0, 0, 0.0).getPreviousDay().data(), 2024, 13, 4, 0, 0, 0.0);
    // the tag, an offset included, is kept
    const GregorianDate<UTCOffset> civil(2024, 2, 29, 10, 0, 0.0, UTCOffset(5, 30));
    // The offset is held in seconds: 5 h 30 min is 5 * 3600 + 30 * 60 = 19800.
    EXPECT_EQ(civil.getNextDay().cunit<0>().getOffset(), 19800);
    EXPECT_EQ(JulianCalendarDate<UTCOffset>(2024, 2, 29, 10, 0, 0.0, UTCOffset(-1, 0)).getPreviousDay().cunit<0>().getOffset(),
              -3600);
    // A local date carries its UTC offset and zone name beside the fields, and a step must hand on
    // both. The offset is carried over as it is: 3600 s before and after.
    const GregorianDate<LocalTime> local({2023, 12, 31, 14, 30, 0.0}, LocalTime(), UTCOffset(1, 0), "Europe/Paris");
    const auto next = local.getNextDay();
    expectDate(next.data(), 2024, 1, 1, 0, 0, 0.0);
    EXPECT_EQ(next.getUTCOffset().getOffset(), 3600);
    EXPECT_EQ(next.getTimeZoneName(), "Europe/Paris");
    expectDate(GregorianDate<LocalTime>({2024, 3, 1, 0, 0, 0.0}, LocalTime(), UTCOffset(1, 0), "X").getPreviousDay().data(),
               2024, 2, 29, 0, 0, 0.0);
    const GregorianDate<LocalTime> bare(nullptr, {2024, 3, 1, 0, 0, 0.0}, LocalTime());
    EXPECT_FALSE(bare.getUTCOffset().isSet());
    EXPECT_TRUE(bare.getTimeZoneName().empty());
}

TEST(CalendarDays, HelperWithoutFunction)
{
    using H = internal::CalendarDateHelper<GregorianCalendarDateRaw>;
    // Calling an empty std::function throws std::bad_function_call. The exception shows that the
    // next day asks for the month length even from day 1.
    EXPECT_THROW(H::getNextDay(GregorianCalendarDateRaw{2024, 1, 1, 0, 0, 0.0}, H::DaysInMonth()), std::bad_function_call);
}

TEST(CalendarDays, WeekdayAndDayOfYear)
{
    // Weekdays count from Monday as 0, so Saturday 1 January 2000 is 5.
    EXPECT_EQ(G(2000, 1, 1, 0, 0, 0.0).getDayOfWeek(), 5);
    // The hour must not matter: Julian days change at noon, yet 23h still belongs to the Monday on
    // which the civil day began.
    EXPECT_EQ(G(1999, 12, 27, 23, 0, 0.0).getDayOfWeek(), 0);
    EXPECT_EQ(G(1970, 1, 1, 0, 0, 0.0).getDayOfWeek(), 3);
    EXPECT_EQ(G(-4713, 11, 24, 0, 0, 0.0).getDayOfWeek(), 0); // Julian day number 0 was a Monday
    EXPECT_EQ(G(1582, 10, 15, 0, 0, 0.0).getDayOfWeek(), 4);  // a Friday
    EXPECT_EQ(G(2024, 12, 31, 0, 0, 0.0).getDayOfYear(), 366);
    EXPECT_EQ(G(2023, 12, 31, 0, 0, 0.0).getDayOfYear(), 365);
    // 31 days of January and 29 of February come before it, so 1 March is day 31 + 29 + 1 = 61.
    EXPECT_EQ(G(2024, 3, 1, 0, 0, 0.0).getDayOfYear(), 61);
    EXPECT_EQ(G(2024, 1, 1, 0, 0, 0.0).getDayOfYear(), 1);
    // The whole number returned is the Julian day at noon of the date. 1 March 2000 is 60 days
    // later, hence 2451605.
    EXPECT_EQ(makeJulianDayTTFromGregorianDate(2000, 1, 1), 2451545);
    EXPECT_EQ(makeJulianDayTTFromGregorianDate(2000, 3, 1), 2451605);
    try {
        makeJulianDayTTFromGregorianDate(2000, 2, 30);
        ADD_FAILURE() << "nothing thrown";
    } catch (const OutOfRange& e) {
        EXPECT_EQ(e.code(), OutOfRange::Code::GregorianDay);
    }
    // The constructor takes 29 February 2023 as it is; the refusal comes only when the weekday has
    // to be worked out.
    EXPECT_THROW(G(2023, 2, 29, 0, 0, 0.0).getDayOfWeek(), OutOfRange);
}

TEST(CalendarDays, Comparisons)
{
    const G unset;
    // An unset date has a NaN second, so it is not equal even to itself. Code that sorts or
    // searches dates cannot rely on equality for unset ones.
    EXPECT_FALSE(unset == unset);
    EXPECT_FALSE(unset < unset);
    // Larger fields decide first: minute 0 is before minute 1, whatever the seconds say.
    EXPECT_TRUE(G(2024, 1, 1, 0, 0, 59.5) < G(2024, 1, 1, 0, 1, 0.0));
    EXPECT_TRUE(G(2024, 1, 1, 0, 0, 59.5) <= G(2024, 1, 1, 0, 0, 59.5));
    EXPECT_TRUE(G(2024, 1, 1, 0, 0, 59.5) == G(2024, 1, 1, 0, 0, 59.5));
    // nextafter gives the closest double above 59.5, so this shows that equality has no tolerance.
    EXPECT_TRUE(G(2024, 1, 1, 0, 0, 59.5) != G(2024, 1, 1, 0, 0, std::nextafter(59.5, 60.0)));
    const G withNaN(2024, 1, 1, 0, 0, std::numeric_limits<double>::quiet_NaN());
    const G other(2024, 1, 1, 0, 0, 1.0);
    // With all the other fields equal the second decides, and a NaN there makes each of these
    // comparisons false, in both orders.
    EXPECT_FALSE(withNaN == other);
    EXPECT_FALSE(withNaN < other);
    EXPECT_FALSE(other < withNaN);
    EXPECT_TRUE(G(2023, 12, 31, 23, 59, 59.0) < G(2024, 1, 1, 0, 0, 0.0));
    EXPECT_TRUE(J(1900, 2, 29, 0, 0, 0.0) < J(1900, 3, 1, 0, 0, 0.0));
    EXPECT_FALSE(J(1900, 3, 1, 0, 0, 0.0) <= J(1900, 2, 29, 0, 0, 0.0));
}

TEST(CalendarDays, StoredUncheckedAndTextForm)
{
    // Construction checks no ranges: minute 75 and second 61 are stored as given. Range checks
    // belong to the conversions, so a stored date may still be refused there.
    const G odd(2024, 1, 1, 10, 75, 61.0);
    expectDate(odd.data(), 2024, 1, 1, 10, 75, 61.0);
    const G unset;
    EXPECT_EQ(unset.data().year, INT_MAX);
    EXPECT_TRUE(std::isnan(unset.data().second));
    std::ostringstream text;
    // The second is printed in the stream's default format, so 30.0 appears as 30 without a
    // decimal point.
    text << GregorianCalendarDateRaw{2024, 1, 2, 3, 4, 30.5} << " " << GregorianCalendarDateRaw{2024, 1, 2, 3, 4, 30.0};
    EXPECT_EQ(text.str(), "Gregorian calendar [ 2024, 1, 2, 3, 4, 30.5 ] Gregorian calendar [ 2024, 1, 2, 3, 4, 30 ]");
    std::ostringstream julian;
    julian << JulianCalendarDateRaw{-4712, 1, 1, 12, 0, 0.0};
    EXPECT_EQ(julian.str(), "Julian calendar [ -4712, 1, 1, 12, 0, 0 ]");
}

} // namespace
} // namespace ambrix
