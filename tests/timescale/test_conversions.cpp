// Calendar dates to Julian days and back: against ERFA's Cal2jd, Dtf2d and
// Jd2cal called here, against Meeus's published examples (Astronomical
// Algorithms, 2nd ed., ch. 7) and against a plain day count of the Julian calendar.
#include "timescale/juliandayconversion.h"

#include "../units/throwtext.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace ambrix {
namespace {

using JD = JulianDay<double, TT>;

// The tolerance covers the second only. A result just below a full minute, such as 11:59.99999 for
// 12:00, still fails on the minute. With the default 0 the second must match exactly.
void expectFields(const GregorianCalendarDateRaw& d, int y, int m, int day, int h, int mi, double s, double tol = 0)
{
    EXPECT_EQ(d.year, y);
    EXPECT_EQ(d.month, m);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.hour, h);
    EXPECT_EQ(d.minute, mi);
    EXPECT_NEAR(d.second, s, tol);
}

// The whole message is compared, with its source position and number format, so a change to either
// in the library needs a change here. Exceptions other than OutOfRange pass through and fail the
// calling test.
template <class Code>
void expectOutOfRange(const std::function<void()>& call, Code code, const std::string& text)
{
    try {
        call();
        ADD_FAILURE() << "nothing thrown";
    } catch (const OutOfRange& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_EQ(e.what(), text);
    }
}

TEST(GregorianToJulianDay, RandomDatesAgainstErfa)
{
    // The fixed seed repeats the same dates from run to run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20240229);
    std::uniform_int_distribution<int> years(-4799, 9999), months(1, 12), hours(0, 23), minutes(0, 59);
    std::uniform_real_distribution<double> seconds(0.0, 60.0);
    for (int i = 0; i < 20000; ++i) {
        const int y = years(random), m = months(random);
        // The day is drawn after year and month, within that month's length, so that each date
        // exists and none is refused.
        const int d = std::uniform_int_distribution<int>(1, GregorianDate<TT>::getDaysInMonth(y, m))(random);
        const int h = hours(random), mi = minutes(random);
        const double s = seconds(random);
        SCOPED_TRACE(::testing::Message() << y << "-" << m << "-" << d << " " << h << ":" << mi << ":" << s);
        double djm0 = 0, djm = 0;
        ASSERT_EQ(eraCal2jd(y, m, d, &djm0, &djm), 0);
        double d1 = 0, d2 = 0;
        // ERFA returns negative values for errors and positive ones for warnings, so anything from
        // 0 up is a usable result.
        ASSERT_GE(eraDtf2d("TT", y, m, d, h, mi, s, &d1, &d2), 0);
        JD jd;
        convertGregorianDateToJulianDay(GregorianDate<TT>(y, m, d, h, mi, s), jd);
        ASSERT_NO_THROW(ensureWellFormated(jd.data()));
        // Like parts are subtracted first, so the large day numbers cancel before the small
        // fractions are added. A single double near 2451545 resolves only about 4e-5 s, far too
        // coarse for the 2e-11 s asked here.
        EXPECT_NEAR(((jd.date1() - d1) + (jd.date2() - d2)) * 86400, 0.0, 2e-11);
        // and back, to the same fields
        GregorianDate<TT> back;
        convertJulianDayToGregorianDate(jd, back);
        const auto r = back.data();
        // Seconds since midnight are compared instead of hour, minute and second, because rounding
        // may cross a minute. 10:20:00 could come back as 10:19:59.9999999995: all three fields
        // look different, yet the totals 37200 and 37199.9999999995 agree within the bound.
        const double total = ((r.hour * 60 + r.minute) * 60) + r.second;
        const double expected = ((h * 60 + mi) * 60) + s;
        if (r.day == d) {
            EXPECT_EQ(r.year, y);
            EXPECT_EQ(r.month, m);
            EXPECT_NEAR(total, expected, 2e-9);
        } else {
            // within rounding of the next midnight
            EXPECT_GT(expected, 86400 - 2e-9);
        }
    }
}

TEST(JulianDayToGregorian, RandomJulianDaysAgainstErfa)
{
    std::mt19937_64 random(1957);
    // from -4799-01-01 to 9999-12-31
    std::uniform_real_distribution<double> days(-31738.0, 5373484.0), fractions(0.0, 1.0);
    for (int i = 0; i < 20000; ++i) {
        // The first part is made whole and the fraction goes into the second. Items in braces are
        // evaluated from left to right, so the day is always drawn before the fraction and the
        // sequence stays the same.
        const JD jd({std::floor(days(random)), fractions(random)}, TT());
        SCOPED_TRACE(::testing::PrintToString(jd.date1()) + " + " + ::testing::PrintToString(jd.date2()));
        int y = 0, m = 0, d = 0;
        double fd = 0;
        ASSERT_EQ(eraJd2cal(jd.date1(), jd.date2(), &y, &m, &d, &fd), 0);
        GregorianDate<TT> date;
        convertJulianDayToGregorianDate(jd, date);
        const auto r = date.data();
        EXPECT_EQ(r.year, y);
        EXPECT_EQ(r.month, m);
        EXPECT_EQ(r.day, d);
        // Rounding must never show up as hour 24 or second 60.0, since such fields would be
        // refused when the date is converted back to a Julian day.
        EXPECT_GE(r.hour, 0);
        EXPECT_LE(r.hour, 23);
        EXPECT_GE(r.minute, 0);
        EXPECT_LE(r.minute, 59);
        EXPECT_GE(r.second, 0.0);
        EXPECT_LT(r.second, 60.0);
        const double seconds = ((r.hour * 60 + r.minute) * 60) + r.second;
        EXPECT_NEAR(seconds, fd * 86400, 2e-5); // fd is one double: ~1e-5 s at these epochs
        // the instant itself is kept to the resolution of the two parts
        double djm0 = 0, djm = 0;
        ASSERT_EQ(eraCal2jd(r.year, r.month, r.day, &djm0, &djm), 0);
        EXPECT_NEAR(((djm0 - 0.5 - jd.date1()) + (djm + seconds / 86400 - jd.date2()) + 0.5) * 86400, 0.0, 2e-9);
    }
}

TEST(CalendarConversions, MeeusExamples)
{
    struct Case {
        bool julianCalendar;
        int y, m, d, h, mi;
        double s, jd;
    };
    const Case cases[] = {
        {true, -4712, 1, 1, 12, 0, 0.0, 0.0},        {true, -1000, 2, 29, 0, 0, 0.0, 1355866.5},
        {true, 333, 1, 27, 12, 0, 0.0, 1842713.0},   {true, 837, 4, 10, 7, 12, 0.0, 2026871.8},
        {false, 1957, 10, 4, 19, 26, 24.0, 2436116.31}, {false, 2000, 1, 1, 12, 0, 0.0, 2451545.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d);
        // Only Gregorian dates convert to Julian days here, so a Julian-calendar case goes through
        // its Gregorian date first. Noon of -4712-01-01 becomes noon of -4713-11-24, which is
        // Julian day 0.
        const GregorianDate<TT> gregorian =
            c.julianCalendar ? JulianCalendarDate<TT>(c.y, c.m, c.d, c.h, c.mi, c.s).toGregorianDate()
                             : GregorianDate<TT>(c.y, c.m, c.d, c.h, c.mi, c.s);
        JD jd;
        convertGregorianDateToJulianDay(gregorian, jd);
        EXPECT_NEAR(static_cast<double>(jd), c.jd, 1e-8);
        // and back
        const JD given(0.0, c.jd);
        if (c.julianCalendar) {
            const auto dates = toJulianCalendarDate(std::vector<JD>{given});
            ASSERT_EQ(dates.size(), 1u);
            const auto r = dates[0].data();
            expectFields({r.year, r.month, r.day, r.hour, r.minute, r.second}, c.y, c.m, c.d, c.h, c.mi, c.s, 1e-4);
        } else {
            GregorianDate<TT> back;
            convertJulianDayToGregorianDate(given, back);
            expectFields(back.data(), c.y, c.m, c.d, c.h, c.mi, c.s, 1e-4);
        }
    }
}

// Days from -4712-01-01 by counting year and month lengths of the Julian calendar.
long julianCalendarDayCount(int year, int month, int day)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long count = 0;
    // The remainder test holds for negative years as well, and -4712 itself is a leap year:
    // -4711-01-01 gives 366. Years before -4712 would not be counted at all, so callers must start
    // there.
    for (int y = -4712; y < year; ++y)
        count += ((y % 4) == 0) ? 366 : 365;
    // Only full months before the given one are added, so the leap day counts from March on:
    // -4712-03-01 gives 31 + 29 = 60.
    for (int mo = 1; mo < month; ++mo)
        count += lengths[mo - 1] + ((mo == 2 && year % 4 == 0) ? 1 : 0);
    return count + day - 1;
}

TEST(JulianCalendarConversions, RandomDatesAgainstADayCount)
{
    std::mt19937_64 random(1582);
    std::uniform_int_distribution<int> years(-4712, 9999), months(1, 12);
    for (int i = 0; i < 3000; ++i) {
        const int y = years(random), m = months(random);
        const int d = std::uniform_int_distribution<int>(1, JulianCalendarDate<TT>::getDaysInMonth(y, m))(random);
        SCOPED_TRACE(::testing::Message() << y << "-" << m << "-" << d);
        const long expected = julianCalendarDayCount(y, m, d); // Julian day number of its noon
        // The count belongs to noon. Midnight is half a day earlier, stored as the day before plus
        // 0.5 so that the fraction does not become negative: count 0 gives (-1, 0.5).
        const auto midnight = JulianCalendarDate<TT>::convertJulianYMDToJulianDay({y, m, d});
        EXPECT_EQ(midnight[0], static_cast<double>(expected - 1));
        EXPECT_EQ(midnight[1], 0.5);
        JD noon;
        // A second way to the same number, through the Gregorian date. Noon has no fraction, so
        // both parts can be compared exactly.
        convertGregorianDateToJulianDay(JulianCalendarDate<TT>(y, m, d, 12, 0, 0.0).toGregorianDate(), noon);
        EXPECT_EQ(noon.date1(), static_cast<double>(expected));
        EXPECT_EQ(noon.date2(), 0.0);
        const auto ymd = JulianCalendarDate<TT>::convertJulianDayToJulianYMD(midnight);
        EXPECT_EQ(ymd[0], y);
        EXPECT_EQ(ymd[1], m);
        EXPECT_EQ(ymd[2], d);
    }
}

TEST(GregorianToJulianDay, EdgeCases)
{
    JD jd;
    convertGregorianDateToJulianDay(GregorianDate<TT>(2000, 1, 1, 12, 0, 0.0), jd);
    EXPECT_EQ(jd.date1(), 2451545);
    EXPECT_EQ(jd.date2(), 0.0);
    convertGregorianDateToJulianDay(GregorianDate<TT>(2000, 1, 1, 0, 0, 0.0), jd);
    // A Julian day starts at noon, so midnight of 1 January still belongs to the day that began at
    // noon on 31 December: 2451544 + 0.5.
    EXPECT_EQ(jd.date1(), 2451544);
    EXPECT_EQ(jd.date2(), 0.5);
    convertGregorianDateToJulianDay(GregorianDate<TT>(2000, 1, 1, 18, 0, 0.0), jd);
    EXPECT_EQ(jd.date1(), 2451545);
    // 18h is six hours after noon, 6 / 24 = 0.25.
    EXPECT_EQ(jd.date2(), 0.25);
    convertGregorianDateToJulianDay(GregorianDate<TT>(2000, 1, 1, 23, 59, 59.5), jd);
    EXPECT_EQ(jd.date1(), 2451545);
    // Half a second before the next midnight is 43199.5 s after noon, and 43199.5 / 86400 is just
    // below 0.5.
    EXPECT_EQ(jd.date2(), 0.49999421296296287);
    JulianDay<double, TAI> tai;
    // A NaN second is not refused like a second out of range; it passes through and makes the
    // Julian day not finite.
    convertGregorianDateToJulianDay(GregorianDate<TAI>(2000, 1, 1, 0, 0, std::nan("")), tai);
    EXPECT_FALSE(tai.isFinite());
    JulianDay<long double, TDB> wide;
    convertGregorianDateToJulianDay(GregorianDate<TDB>(2000, 1, 1, 6, 0, 0.0), wide);
    // 6h is eighteen hours after the noon before, so the day is 2451544 and the fraction 18 / 24 =
    // 0.75, which long double holds exactly.
    EXPECT_EQ(wide.date1(), 2451544.0L);
    EXPECT_EQ(wide.date2(), 0.75L);
}

TEST(GregorianToJulianDay, Refusals)
{
    using C = OutOfRange::Code;
    struct Case {
        GregorianDate<UT1> date;
        C code;
        const char* text;
    };
    // The first case has every field but the year out of range and reports the hour, so the time
    // of day is checked before the date. An unset date fails on the hour as well, with INT_MAX in
    // the text. Second 60.0 is already out of range, so this conversion takes no leap second.
    const Case cases[] = {
        {{2000, 13, 40, 24, 99, 99.0}, C::GregorianHour, "include/timescale/julianday (141): bad hour: 24"},
        {{}, C::GregorianHour, "include/timescale/julianday (141): bad hour: 2147483647"},
        {{2000, 1, 1, -1, 0, 0.0}, C::GregorianHour, "include/timescale/julianday (141): bad hour: -1"},
        {{2000, 1, 1, 0, 60, 0.0}, C::GregorianMinute, "include/timescale/julianday (144): bad minute: 60"},
        {{2000, 1, 1, 0, 0, 60.0}, C::GregorianSecond, "include/timescale/julianday (147): bad second: 60.000000"},
        {{2000, 1, 1, 0, 0, -0.5}, C::GregorianSecond, "include/timescale/julianday (147): bad second: -0.500000"},
        {{2023, 2, 29, 0, 0, 0.0}, C::GregorianDay, "include/timescale/julianday (166): bad day (Cal2jd): 29"},
        {{2023, 13, 1, 0, 0, 0.0}, C::GregorianMonth, "include/timescale/julianday (162): bad month (Cal2jd): 13"},
        {{-4800, 1, 1, 0, 0, 0.0}, C::GregorianYear, "include/timescale/julianday (158): bad year (Cal2jd): -4800"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JulianDay<double, UT1> out;
        expectOutOfRange([&] { convertGregorianDateToJulianDay(c.date, out); }, c.code, c.text);
        // The output starts unset in each round and must still be so after the refusal.
        EXPECT_FALSE(out.isFinite());
    }
}

TEST(JulianDayToGregorian, EdgeCases)
{
    GregorianDate<TT> date;
    convertJulianDayToGregorianDate(JD({2451545, 0.25}, TT()), date);
    expectFields(date.data(), 2000, 1, 1, 18, 0, 0.0);
    convertJulianDayToGregorianDate(JD({2451544, 0.75}, TT()), date);
    expectFields(date.data(), 2000, 1, 1, 6, 0, 0.0);
    convertJulianDayToGregorianDate(JD({2451545, 0}, TT()), date);
    expectFields(date.data(), 2000, 1, 1, 12, 0, 0.0);
    convertJulianDayToGregorianDate(JD(), date);
    // An unset Julian day gives an unset date and no exception, so callers have to look for it
    // themselves.
    EXPECT_EQ(date.data().year, INT_MAX);
    EXPECT_TRUE(std::isnan(date.data().second));
    // just before a midnight, where Jd2cal already gives the next date: 00:00:00 of that date
    convertJulianDayToGregorianDate(JD({2451544, 0.49999999999999994}, TT()), date);
    expectFields(date.data(), 2000, 1, 1, 0, 0, 0.0);
    // no Julian day near a midnight gives an hour outside 0 to 23
    for (double f = 0.5 - 64 * 0x1p-53; f < 0.5 + 64 * 0x1p-53; f = std::nextafter(f, 1.0)) {
        // f steps through each double in a narrow band around 0.5, where midnight lies. The day
        // numbers differ in size and sign because the rounding of the sum depends on them.
        for (double whole : {2451544.0, -31000.0, 5373000.0, 0.0}) {
            convertJulianDayToGregorianDate(JD({whole, f}, TT()), date);
            const auto r = date.data();
            EXPECT_GE(r.hour, 0);
            EXPECT_LE(r.hour, 23);
            EXPECT_GE(r.second, 0.0);
            EXPECT_LT(r.second, 60.0);
        }
    }
    JulianDay<long double, UT1> wide({2451545.0L, 0.25L}, UT1());
    GregorianDate<UT1> ut1;
    convertJulianDayToGregorianDate(wide, ut1);
    expectFields(ut1.data(), 2000, 1, 1, 18, 0, 0.0);
}

TEST(JulianDayToGregorian, Refusals)
{
    using C = OutOfRange::Code;
    // A known date is put in first, so that the last check can show that refused conversions leave
    // the output alone.
    GregorianDate<TT> date(2000, 1, 1, 0, 0, 0.0);
    // The two parts are printed one after the other with no separator: -68570.000000 and then
    // 0.250000. Their sum, -68569.75, is too early for Jd2cal, while -68569.0 below still gets
    // past it.
    expectOutOfRange([&] { convertJulianDayToGregorianDate(JD({-68570, 0.25}, TT()), date); }, C::UnacceptableDate,
                     "include/timescale/julianday (212): unacceptable date (Jd2cal): -68570.0000000.250000");
    expectOutOfRange([&] { convertJulianDayToGregorianDate(JD({1e9, 0.5}, TT()), date); }, C::UnacceptableDate,
                     "include/timescale/julianday (212): unacceptable date (Jd2cal): 1000000000.0000000.500000");
    // accepted by Jd2cal, but before -4799-01-01: the midnight's conversion refuses the year
    expectOutOfRange([&] { convertJulianDayToGregorianDate(JD({-68569, 0.0}, TT()), date); }, C::GregorianYear,
                     "include/timescale/julianday (158): bad year (Cal2jd): -4900");
    expectFields(date.data(), 2000, 1, 1, 0, 0, 0.0);
}

TEST(JulianDayToGregorian, VectorForms)
{
    std::vector<GregorianDate<TT>> dates;
    const std::vector<JD> jds{JD(2451545, 0.25), JD(-70000, 0), JD(2451545, 0)};
    // The output gets the size of the input before the second Julian day is refused. The first
    // date is therefore already converted, and the ones from the failure on are unset. A caller
    // that catches the exception finds a partly filled vector.
    EXPECT_THROW(convertJulianDayToGregorianDate(jds, dates), OutOfRange);
    ASSERT_EQ(dates.size(), 3u);
    expectFields(dates[0].data(), 2000, 1, 1, 18, 0, 0.0);
    EXPECT_EQ(dates[1].data().year, INT_MAX);
    EXPECT_EQ(dates[2].data().year, INT_MAX);
    std::vector<GregorianDate<TT>> longer(5, GregorianDate<TT>(1, 1, 1, 0, 0, 0.0));
    // A vector that is too long is cut to the input's size, and its old content is replaced.
    convertJulianDayToGregorianDate(std::vector<JD>{JD(2451545, 0)}, longer);
    ASSERT_EQ(longer.size(), 1u);
    expectFields(longer[0].data(), 2000, 1, 1, 12, 0, 0.0);
    // the unset Julian day makes the Julian-calendar step fail with the Gregorian bad month
    expectOutOfRange([] { toJulianCalendarDate(std::vector<JD>{JD(2451545, 0), JD()}); }, OutOfRange::Code::GregorianMonth,
                     "include/timescale/julianday (162): bad month (Cal2jd): 2147483647");
}

TEST(JulianCalendarConversions, ToAndFromGregorian)
{
    struct Case {
        int jy, jm, jd, gy, gm, gd;
    };
    // The distance between the calendars changes with time: 13 days in January 2000, 10 in October
    // 1582. At -4712-01-01 it has the other sign, with the Gregorian date 38 days earlier.
    const Case cases[] = {
        {2000, 1, 1, 2000, 1, 14}, {1582, 10, 5, 1582, 10, 15}, {1900, 2, 29, 1900, 3, 13},
        {-4712, 1, 1, -4713, 11, 24}, {2000, 2, 29, 2000, 3, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.jy << "-" << c.jm << "-" << c.jd);
        // Only the date is converted; the time of day is carried over unchanged, which is why the
        // fields are compared without a tolerance.
        const auto g = JulianCalendarDate<UTC>(c.jy, c.jm, c.jd, 10, 30, 0.0).toGregorianDate();
        expectFields(g.data(), c.gy, c.gm, c.gd, 10, 30, 0.0);
        const auto j = JulianCalendarDate<UT1>::fromGregorianDate(GregorianDate<UT1>(c.gy, c.gm, c.gd, 10, 20, 30.5)).data();
        expectFields({j.year, j.month, j.day, j.hour, j.minute, j.second}, c.jy, c.jm, c.jd, 10, 20, 30.5);
    }
    // Converting between the calendars lets a second of 60.5 through, since the time is only
    // copied. The Julian day conversion below refuses the same second, so a date that survives
    // this step may still fail in the next one.
    const auto civil = JulianCalendarDate<UTCOffset>(2000, 1, 1, 23, 59, 60.5, UTCOffset(5, 30)).toGregorianDate();
    expectFields(civil.data(), 2000, 1, 14, 23, 59, 60.5);
    EXPECT_EQ(civil.cunit<0>().getOffset(), 19800);
    EXPECT_TRUE(test::throwsWithText<OutOfRange>(
        [] {
            JD jd;
            convertGregorianDateToJulianDay(GregorianDate<TT>(2000, 1, 1, 23, 59, 60.5), jd);
        },
        "include/timescale/julianday (147): bad second: 60.500000"));
    // 0h of 1 January 2000 in the Gregorian calendar falls 13 days earlier in the Julian one, on
    // 19 December 1999.
    const auto ymd = JulianCalendarDate<TT>::convertJulianDayToJulianYMD({2451544, 0.5});
    EXPECT_EQ(ymd, (std::array<int, 3>{1999, 12, 19}));
    EXPECT_EQ(JulianCalendarDate<TT>::convertJulianDayToJulianYMD({0, 0}), (std::array<int, 3>{-4712, 1, 1}));
    EXPECT_EQ(JulianCalendarDate<TT>::convertJulianYMDToJulianDay({2024, 2, 29}), (std::array<double, 2>{2460382, 0.5}));
    EXPECT_EQ(JulianCalendarDate<TT>::convertJulianYMDToJulianDay({2000, 1, 1}), (std::array<double, 2>{2451557, 0.5}));
    EXPECT_EQ(JulianCalendarDate<TT>::convertJulianYMDToJulianDay({-4712, 1, 1}), (std::array<double, 2>{-1, 0.5}));
    // This conversion does not check the day against its month. -1 is a common year, so 29
    // February runs on into 1 March and gives the same Julian day. toGregorianDate does refuse
    // such a day, as the next test shows.
    EXPECT_EQ(JulianCalendarDate<TT>::convertJulianYMDToJulianDay({-1, 2, 29}),
              JulianCalendarDate<TT>::convertJulianYMDToJulianDay({-1, 3, 1}));
}

TEST(JulianCalendarConversions, Refusals)
{
    using C = OutOfRange::Code;
    struct Case {
        JulianCalendarDate<TT> date;
        C code;
        const char* text;
    };
    // Seconds are accepted up to but not including 61. The day is held against the Julian month
    // length, so 29 February fails in 1901 though it is valid in 1900. A bad month or year is
    // reported by the month-length lookup, with its own text.
    const Case cases[] = {
        {{2000, 1, 1, 24, 0, 0.0}, C::JulianCalendarHour, "src/timescale/juliandate (209): bad hour: 24"},
        {{2000, 1, 1, 0, -1, 0.0}, C::JulianCalendarMinute, "src/timescale/juliandate (212): bad minute: -1"},
        {{2000, 1, 1, 0, 0, 61.0}, C::JulianCalendarSecond, "src/timescale/juliandate (215): bad second: 61.000000"},
        {{2000, 3, 0, 0, 0, 0.0}, C::JulianCalendarDay, "src/timescale/juliandate (218): bad day: 0"},
        {{1901, 2, 29, 0, 0, 0.0}, C::JulianCalendarDay, "src/timescale/juliandate (218): bad day: 29"},
        {{2000, 13, 1, 0, 0, 0.0}, C::JulianCalendarMonth, "src/timescale/juliandate (48): bad  month (getDaysInMonth): 13"},
        {{-4713, 12, 31, 0, 0, 0.0}, C::JulianCalendarYear, "src/timescale/juliandate (51): bad  year (getDaysInMonth): -4713"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectOutOfRange([&] { (void)c.date.toGregorianDate(); }, c.code, c.text);
    }
    expectOutOfRange([] { JulianCalendarDate<TT>::convertJulianDayToJulianYMD({-1, 0.75}); }, C::UnacceptableDate,
                     "src/timescale/juliandate (149): unacceptable date (julian day to julian YMD): -1.000000,0.750000");
    // NaN makes ordinary range comparisons false, so a limit check can easily let it through; here
    // it has to be refused like a day out of range.
    expectOutOfRange([] { JulianCalendarDate<TT>::convertJulianDayToJulianYMD({std::nan(""), 0.5}); }, C::UnacceptableDate,
                     "src/timescale/juliandate (149): unacceptable date (julian day to julian YMD): nan,0.500000");
    // The text shows the day number -1 with fraction 0, which is noon of the given date and not
    // its midnight. One day later, -4713-11-24, is day 0 and converts to -4712-01-01.
    expectOutOfRange([] { JulianCalendarDate<TT>::fromGregorianDate(GregorianDate<TT>(-4713, 11, 23, 0, 0, 0.0)); },
                     C::UnacceptableDate,
                     "src/timescale/juliandate (149): unacceptable date (julian day to julian YMD): -1.000000,0.000000");
    // The date first has to become a Julian day, so an impossible Gregorian date is refused there,
    // with the Gregorian code and text.
    expectOutOfRange([] { JulianCalendarDate<TT>::fromGregorianDate(GregorianDate<TT>(2023, 2, 29, 0, 0, 0.0)); },
                     C::GregorianDay, "include/timescale/julianday (166): bad day (Cal2jd): 29");
}

} // namespace
} // namespace ambrix
