// Stepped date sequences by run-time step unit: Julian days, calendar dates in
// TT, and rounded UTC sequences, with their refusals. References: ERFA's
// calendar routines called here, and dates worked out by hand.
#include "timescale/makesequenceroundeddates.h"
#include "timescale/makevectordates.h"

#include "throwtext.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

JulianDay<double, TT> jd(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }

const std::string elapsedList = "HMS, HM, Day, Hour, Minute, Second";

TEST(MakeVectorDates, EndDateIncludedOnlyWhenReachedExactly)
{
    struct Case {
        JulianDay<double, TT> start, end;
        double step;
        Unit::eUnit unit;
        std::size_t count;
    };
    const Case cases[] = {
        {jd(2451545, 0), jd(2451546, 0), 1.0, Unit::eUnit::Hour, 25},
        {jd(2451545, 0), jd(2451545, 0.99999), 1.0, Unit::eUnit::Day, 1},
        {jd(2451545, 0), jd(2451546, 0), 1.0, Unit::eUnit::Day, 2},
        {jd(2451545, 0), jd(2451545, 0), 1.0, Unit::eUnit::Day, 1},
        {jd(2451545, 0), jd(2451545, 0.9), 0.25, Unit::eUnit::Day, 4},
        {jd(2451545, 0), jd(2451545, 0.3), 0.1, Unit::eUnit::Day, 3}, // 0.1 x 3 = 0.30000000000000004 > 0.3
        {jd(2451546, 0), jd(2451545, 0), 1.0, Unit::eUnit::Day, 0},
        {jd(2451545, 0), jd(std::nan(""), std::nan("")), 1.0, Unit::eUnit::Day, 0},
        {jd(2451545, 0.25), jd(2451546, 0.25), 10.0, Unit::eUnit::Minute, 145},
        {jd(2451545, 0), jd(2451545, 0.5), 90.0, Unit::eUnit::Second, 481},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.end));
        const auto dates = makeVectorDates(c.start, c.end, c.step, c.unit);
        EXPECT_EQ(dates.size(), c.count);
        if (!dates.empty())
            EXPECT_EQ(dates.front().data(), c.start.data());
    }
}

TEST(MakeVectorDates, EachDateIsComputedFromTheStartNeverAccumulated)
{
    const auto dates = makeVectorDates(jd(2451545, 0.25), 145, 10.0, Unit::eUnit::Minute);
    ASSERT_EQ(dates.size(), 145u);
    EXPECT_EQ(dates.back().data(), (std::array<double, 2>{2451546, 0.25}));
    const auto hours = makeVectorDates(jd(2451545, 0.5), 25, 1.0, Unit::eUnit::Hour);
    EXPECT_EQ(hours[24].data(), (std::array<double, 2>{2451546, 0.5}));
    // 1.5 hours are 0.0625 day, 90 seconds 90/86400 day.
    const auto half = makeVectorDates(jd(2451545, 0), 3, 1.5, Unit::eUnit::Hour);
    EXPECT_EQ(half[1].data()[1], 0.0625);
    EXPECT_EQ(half[2].data()[1], 0.125);
    for (int i = 0; i < 145; ++i) {
        const double expected = std::fmod(0.25 + (10.0 * i) / 1440.0, 1.0);
        EXPECT_NEAR(dates[static_cast<std::size_t>(i)].data()[1], expected, 1e-15) << i;
    }
}

TEST(MakeVectorDates, CountFormKeepsTheSignOfTheStep)
{
    EXPECT_TRUE(makeVectorDates(jd(2451545, 0), 0, 1.0, Unit::eUnit::Day).empty());
    EXPECT_TRUE(makeVectorDates(jd(2451545, 0), -3, 1.0, Unit::eUnit::Day).empty());
    const auto backwards = makeVectorDates(jd(2451545, 0), 3, -0.5, Unit::eUnit::Day);
    ASSERT_EQ(backwards.size(), 3u);
    EXPECT_EQ(backwards[2].data(), (std::array<double, 2>{2451544, 0.0}));
    EXPECT_EQ(backwards[1].data(), (std::array<double, 2>{2451544, 0.5}));
    const auto same = makeVectorDates(jd(2451545, 0.5), 4, 0.0, Unit::eUnit::Second);
    ASSERT_EQ(same.size(), 4u);
    for (const auto& d : same)
        EXPECT_EQ(d.data(), (std::array<double, 2>{2451545, 0.5}));
}

TEST(MakeVectorDates, RefusedUnitsAndSteps)
{
    const auto start = jd(2451545, 0);
    const auto end = jd(2451546, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double step;
        short unit;
        bool withEnd;
        std::string message;
    };
    const Case cases[] = {
        {1.0, 16, true, "makeVectorDates supports only a floating-point step"},
        {1.0, 19, false, "makeVectorDates supports only a floating-point step"},
        {1.0, 7, true, "Unit Deg is not in the list " + elapsedList},
        {1.0, 0, true, "Invalid unit identifier  0"},
        {1.0, 43, false, "Invalid unit identifier  43"},
        {0.0, 23, true,
         "The step of a sequence with an end date should be finite and strictly positive (step: 0 Day)"},
        {-1.0, 24, true,
         "The step of a sequence with an end date should be finite and strictly positive (step: -1 Hour)"},
        {nan, 25, true,
         "The step of a sequence with an end date should be finite and strictly positive (step: nan Minute)"},
        {inf, 26, true,
         "The step of a sequence with an end date should be finite and strictly positive (step: inf Second)"},
        {nan, 23, false, "The step of a sequence should be finite (step: nan Day)"},
        {-inf, 26, false, "The step of a sequence should be finite (step: -inf Second)"},
        {0.001, 26, true, "A sequence of dates is limited to 10000000 dates (86400001 requested)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto unit = static_cast<Unit::eUnit>(c.unit);
        if (c.withEnd)
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { makeVectorDates(start, end, c.step, unit); },
                                                           c.message));
        else
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { makeVectorDates(start, 3, c.step, unit); },
                                                           c.message));
    }
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeVectorDates(start, maxSequenceDates + 1, 1.0, Unit::eUnit::Second); },
        "A sequence of dates is limited to 10000000 dates (10000001 requested)"));
    // HMS is refused even for an empty count.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { makeVectorDates(start, 0, 1.0, Unit::eUnit::HMS); },
                                                   "makeVectorDates supports only a floating-point step"));
    // An end before the start with a good step: no date, no failure.
    EXPECT_TRUE(makeVectorDates(end, start, 1.0, Unit::eUnit::Day).empty());
}

TEST(MakeVectorDatesCalendar, GregorianTTDatesAgreeWithErfa)
{
    const GregorianDate<TT> start(2023, 12, 31, 22, 0, 0.0, TT());
    const GregorianDate<TT> end(2024, 3, 1, 3, 0, 0.0, TT());
    const auto dates = makeVectorDates(start, end, 7.0, Unit::eUnit::Hour);
    // 60 days and 5 hours, every 7 hours: 206 dates.
    ASSERT_EQ(dates.size(), 206u);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto f = dates[i].data();
        double d1, d2;
        ASSERT_EQ(eraCal2jd(f.year, f.month, f.day, &d1, &d2), 0);
        const double expected = (d1 - 2451545.0) + d2 + (f.hour * 3600 + f.minute * 60 + f.second) / 86400.0;
        const double startDays = (2460310.5 - 2451545.0) + 22.0 / 24.0; // 2023-12-31 22:00
        EXPECT_NEAR(expected, startDays + 7.0 * static_cast<double>(i) / 24.0, 1e-9) << i;
    }
    EXPECT_EQ(dates.back().data().month, 2);
    EXPECT_EQ(dates.back().data().day, 29);
}

TEST(MakeVectorDatesCalendar, JulianCalendarDatesHaveNoGap)
{
    const JulianCalendarDate<TT> start(1582, 10, 4, 12, 0, 0.0, TT());
    const auto dates = makeVectorDates(start, 3, 1.0, Unit::eUnit::Day);
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates[1].data().day, 5);
    EXPECT_EQ(dates[2].data().day, 6);
    const JulianCalendarDate<TT> feb(1900, 2, 28, 0, 0, 0.0, TT());
    const auto leap = makeVectorDates(feb, JulianCalendarDate<TT>(1900, 3, 1, 0, 0, 0.0, TT()), 1.0,
                                      Unit::eUnit::Day);
    ASSERT_EQ(leap.size(), 3u);
    EXPECT_EQ(leap[1].data().month, 2);
    EXPECT_EQ(leap[1].data().day, 29);
}

// UTC as a TT Julian day through ERFA: Dtf2d, Utctai, + 32.184 s.
double utcToTTDays(const GregorianDate<UTC>& date)
{
    const auto f = date.data();
    double u1, u2, a1, a2;
    EXPECT_GE(eraDtf2d("UTC", f.year, f.month, f.day, f.hour, f.minute, f.second, &u1, &u2), 0);
    EXPECT_GE(eraUtctai(u1, u2, &a1, &a2), 0);
    return (a1 - 2451545.0) + a2 + 32.184 / 86400.0;
}

TEST(MakeSequenceRoundedDates, StaysOnTheCivilGridAcrossALeapSecond)
{
    const GregorianDate<UTC> start(2016, 12, 31, 22, 0, 0.0, UTC());
    const GregorianDate<UTC> end(2017, 1, 1, 2, 0, 0.0, UTC());
    const auto dates = makeSequenceRoundedDates(start, end, 1.0, Unit::eUnit::Hour, 's', 0);
    ASSERT_EQ(dates.size(), 5u);
    const int hours[] = {22, 23, 0, 1, 2};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dates[i].data().hour, hours[i]);
        EXPECT_EQ(dates[i].data().minute, 0);
        EXPECT_EQ(dates[i].data().second, 0.0);
    }
    // The hour holding the leap second lasts 3601 s in TT.
    EXPECT_NEAR((utcToTTDays(dates[2]) - utcToTTDays(dates[1])) * 86400.0, 3601.0, 1e-5);
    EXPECT_NEAR((utcToTTDays(dates[3]) - utcToTTDays(dates[2])) * 86400.0, 3600.0, 1e-5);

    const auto seconds = makeSequenceRoundedDates(GregorianDate<UTC>(2016, 12, 31, 23, 59, 58.0, UTC()), 4, 1.0,
                                                  Unit::eUnit::Second, 's', 0);
    ASSERT_EQ(seconds.size(), 4u);
    EXPECT_EQ(seconds[1].data().second, 59.0);
    EXPECT_EQ(seconds[2].data().year, 2017);
    EXPECT_EQ(seconds[2].data().second, 0.0);
    EXPECT_EQ(seconds[3].data().second, 1.0);
}

TEST(MakeSequenceRoundedDates, RoundedSecondsAndBounds)
{
    const auto tenths = makeSequenceRoundedDates(GregorianDate<UTC>(2020, 5, 1, 0, 0, 0.0, UTC()), 8, 0.1,
                                                 Unit::eUnit::Second, 's', 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tenths[static_cast<std::size_t>(i)].data().second, i / 10.0) << i; // never 0.30000000000000004
    const GregorianDate<UTC> a(2023, 12, 31, 0, 0, 0.0, UTC());
    const GregorianDate<UTC> b(2024, 1, 1, 0, 0, 0.0, UTC());
    EXPECT_EQ(makeSequenceRoundedDates(a, b, 12.0, Unit::eUnit::Hour, 's', 0).size(), 3u);
    EXPECT_EQ(makeSequenceRoundedDates(a, a, 12.0, Unit::eUnit::Hour, 's', 0).size(), 1u);
    EXPECT_TRUE(makeSequenceRoundedDates(b, a, 12.0, Unit::eUnit::Hour, 's', 0).empty());
    EXPECT_TRUE(makeSequenceRoundedDates(a, 0, 12.0, Unit::eUnit::Hour, 's', 0).empty());
    const JulianCalendarDate<UTC> j(1900, 2, 28, 0, 0, 0.0, UTC());
    const auto julian = makeSequenceRoundedDates(j, 2, 1.0, Unit::eUnit::Day, 's', 0);
    ASSERT_EQ(julian.size(), 2u);
    EXPECT_EQ(julian[1].data().day, 29);
}

TEST(MakeSequenceRoundedDates, Refusals)
{
    const GregorianDate<UTC> leap(2016, 12, 31, 23, 59, 60.2, UTC());
    const GregorianDate<UTC> good(2017, 1, 1, 0, 0, 0.0, UTC());
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(leap, 3, 1.0, Unit::eUnit::Hour, 's', 0); },
        "The starting date of a sequence should not be at a leap second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(leap, good, 1.0, Unit::eUnit::Hour, 's', 0); },
        "The starting or ending date of a sequence should not be at a leap second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(GregorianDate<UTC>(2016, 12, 31, 0, 0, 0.0, UTC()), leap, 1.0,
                                       Unit::eUnit::Hour, 's', 0); },
        "The starting or ending date of a sequence should not be at a leap second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, 3, 1.0, Unit::eUnit::HM, 's', 0); },
        "makeSequenceRoundedDates supports only a floating-point step"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, good, 1.0, Unit::eUnit::HMS, 's', 0); },
        "makeSequenceRoundedDates supports only a floating-point step"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, 3, 1.0, Unit::eUnit::Deg, 's', 0); },
        "Unit Deg is not in the list " + elapsedList));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, good, -1.0, Unit::eUnit::Day, 's', 0); },
        "The step of a sequence with an end date should be finite and strictly positive (step: -1 Day)"));
}

} // namespace
} // namespace ambrix
