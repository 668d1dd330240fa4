// Stepped date sequences by run-time step unit: Julian days, calendar dates in
// TT, and rounded UTC sequences, with their refusals. References: ERFA's
// calendar routines called here, and dates worked out by hand.
#include "timescale/makevectordates.h"

#include "../units/throwtext.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// Stores the pair as given, with no carry and no check, so callers must pass an integral day and a
// fraction in [0, 1). The NaN end below relies on this too.
JulianDay<double, TT> jd(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }

const std::string elapsedList = "HMS, HM, Day, Hour, Minute, Second";

TEST(MakeVectorDates, EndDateIncludedWhenADateEqualsItToTheNanosecond)
{
    // A sequence given by its two ends, with the number of dates it must hold, start included.
    struct Case {
        JulianDay<double, TT> start, end;
        double step;
        Unit::eUnit unit;
        std::size_t count;
    };
    // An end is reached when a date falls less than half a nanosecond after it; the two cases
    // ending just before 0.5 lie on either side of that limit. Half a day in steps of 90 s is 480
    // steps, so 481 dates. A NaN end gives an empty sequence rather than a refusal.
    const Case cases[] = {
        {jd(2451545, 0), jd(2451546, 0), 1.0, Unit::eUnit::Hour, 25},
        {jd(2451545, 0), jd(2451545, 0.99999), 1.0, Unit::eUnit::Day, 1},
        {jd(2451545, 0), jd(2451546, 0), 1.0, Unit::eUnit::Day, 2},
        {jd(2451545, 0), jd(2451545, 0), 1.0, Unit::eUnit::Day, 1},
        {jd(2451545, 0), jd(2451545, 0.9), 0.25, Unit::eUnit::Day, 4},
        {jd(2451545, 0), jd(2451545, 0.3), 0.1, Unit::eUnit::Day, 4}, // 0.1 x 3 = 0.30000000000000004, 0.3 to 5e-12 s
        {jd(2451545, 0), jd(2451545, 0.5 - 1e-14), 0.25, Unit::eUnit::Day, 2}, // 0.86 ns after the end
        {jd(2451545, 0), jd(2451545, 0.5 - 1e-16), 0.25, Unit::eUnit::Day, 3}, // 0.0086 ns after the end
        {jd(2451546, 0), jd(2451545, 0), 1.0, Unit::eUnit::Day, 0},
        {jd(2451545, 0), jd(std::nan(""), std::nan("")), 1.0, Unit::eUnit::Day, 0},
        {jd(2451545, 0.25), jd(2451546, 0.25), 10.0, Unit::eUnit::Minute, 145},
        {jd(2451545, 0), jd(2451545, 0.5), 90.0, Unit::eUnit::Second, 481},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.end));
        const auto dates = makeVectorDates(c.start, c.end, c.step, c.unit);
        EXPECT_EQ(dates.size(), c.count);
        // The start must come back bit for bit. The guard is needed because front() on an empty
        // vector is undefined.
        if (!dates.empty()) {
            EXPECT_EQ(dates.front().data(), c.start.data());
        }
    }
}

// The end's printed precision: a date less than half a unit of its last decimal
// after the end is the end; one at half a unit or more is not.
TEST(MakeVectorDates, EndReachedAtTheGivenDecimalsOfASecond)
{
    // Julian days begin at noon, hence the subtraction of 0.5: 17:00 is 5/24 of a day after the
    // start of this one.
    const auto start = jd(2461404, 17.0 / 24.0 - 0.5); // 2026-12-29 17:00
    // Builds an end a little before the sixth date, which falls five hourly steps after the start.
    const auto near = [&](double secondsBefore) {
        return start + ScalarQuantity<double, Day>((5.0 * 3600.0 - secondsBefore) / 86400.0, Day());
    };
    struct Case {
        double secondsBefore; // the end, before the sixth date
        int decimals;
        std::size_t count;
    };
    // Half a unit is 0.5 s with no decimals and 0.05 s with one. So an end 0.4 s early still takes
    // in the sixth date with 0 decimals but not with 1, where 0.04 s is needed.
    const Case cases[] = {
        {0.4, 0, 6}, {0.6, 0, 5}, {0.4, 1, 5}, {0.04, 1, 6}, {0.0004, 3, 6}, {0.0006, 3, 5}, {1e-6, 9, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.secondsBefore) + " s, " + std::to_string(c.decimals) + " decimals");
        const auto dates = makeVectorDates(start, near(c.secondsBefore), 1.0, Unit::eUnit::Hour, c.decimals);
        ASSERT_EQ(dates.size(), c.count);
        // The dates must equal those of the count form exactly: an end reached by rounding does
        // not replace the stepped date.
        const auto counted = makeVectorDates(start, static_cast<int>(c.count), 1.0, Unit::eUnit::Hour);
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(dates[i].data(), counted[i].data()) << i;
    }
}

TEST(MakeVectorDates, EachDateIsComputedFromTheStartNeverAccumulated)
{
    // 144 steps of 10 minutes are exactly one day, so the last date must have the exact fraction
    // of the first. Adding 10/1440 day 144 times would pile up rounding errors, as that step has
    // no exact binary form.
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
        // The fraction starts again at each new day: i = 108 gives 0.25 + 0.75 = 1, which fmod
        // turns into 0. The tolerance allows a few units in the last place.
        const double expected = std::fmod(0.25 + (10.0 * i) / 1440.0, 1.0);
        EXPECT_NEAR(dates[static_cast<std::size_t>(i)].data()[1], expected, 1e-15) << i;
    }
}

TEST(MakeVectorDates, CountFormKeepsTheSignOfTheStep)
{
    // A zero or negative count asks for no dates and is not an error.
    EXPECT_TRUE(makeVectorDates(jd(2451545, 0), 0, 1.0, Unit::eUnit::Day).empty());
    EXPECT_TRUE(makeVectorDates(jd(2451545, 0), -3, 1.0, Unit::eUnit::Day).empty());
    // A negative step is allowed when no end has to be reached. Half a day back from {2451545, 0}
    // is {2451544, 0.5}, and a second half gives {2451544, 0}: fractions stay in [0, 1) going
    // backwards.
    const auto backwards = makeVectorDates(jd(2451545, 0), 3, -0.5, Unit::eUnit::Day);
    ASSERT_EQ(backwards.size(), 3u);
    EXPECT_EQ(backwards[2].data(), (std::array<double, 2>{2451544, 0.0}));
    EXPECT_EQ(backwards[1].data(), (std::array<double, 2>{2451544, 0.5}));
    // A zero step repeats the start as often as asked. Only the form with an end refuses it, since
    // that end would never be reached.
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
    // The unit is kept as a number so that the table can hold 0 and 43, which are refused as
    // identifiers. withEnd selects the overload, as the two differ in what they refuse and in
    // their messages.
    struct Case {
        double step;
        short unit;
        bool withEnd;
        std::string message;
    };
    // With an end the step must be finite and positive; with a count it need only be finite. The
    // last row is a valid step that asks for too much: a day in steps of 0.001 s is 86400000 steps
    // and one more date, above the limit.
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
        // The count form asks for only 3 dates, so its refusals come from the unit or the step and
        // not from the size limit.
        if (c.withEnd)
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { makeVectorDates(start, end, c.step, unit); },
                                                           c.message));
        else
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { makeVectorDates(start, 3, c.step, unit); },
                                                           c.message));
    }
    // One date above the limit is already refused, and the message gives the number requested.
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
    // The span is 2 hours to the new year, 60 days for January and a leap February, and 3 hours
    // more: 1445 hours. The 206th step ends at 1442 hours, three short of the end, so here the end
    // is not itself a date.
    const auto dates = makeVectorDates(start, end, 7.0, Unit::eUnit::Hour);
    // 1445 hours, every 7 hours: 207 dates, the last at 2024-03-01 00:00.
    ASSERT_EQ(dates.size(), 207u);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const auto f = dates[i].data();
        double d1, d2;
        // The calendar fields are turned back into days by ERFA, so an error in the library's own
        // calendar conversion cannot cancel out.
        ASSERT_EQ(eraCal2jd(f.year, f.month, f.day, &d1, &d2), 0);
        const double expected = (d1 - 2451545.0) + d2 + (f.hour * 3600 + f.minute * 60 + f.second) / 86400.0;
        double s1, s2;
        eraCal2jd(2023, 12, 31, &s1, &s2);
        const double startDays = (s1 - 2451545.0) + s2 + 22.0 / 24.0;
        // Each date is compared with the start plus i steps, not with the date before it, so a
        // drift along the sequence would show. 1e-9 day is about 0.09 ms.
        EXPECT_NEAR(expected, startDays + 7.0 * static_cast<double>(i) / 24.0, 1e-9) << i;
    }
    EXPECT_EQ(dates.back().data().month, 3);
    EXPECT_EQ(dates.back().data().day, 1);
    EXPECT_EQ(dates.back().data().hour, 0);
    // One step before the last date, at 1435 hours; it would fall on another day if 2024 were not
    // treated as a leap year.
    EXPECT_EQ(dates[205].data().day, 29); // 2024-02-29 17:00
}

TEST(MakeVectorDatesCalendar, JulianCalendarDatesHaveNoGap)
{
    // The Gregorian reform went from 4 to 15 October 1582. The Julian calendar has no such jump,
    // so the next days are the 5th and the 6th.
    const JulianCalendarDate<TT> start(1582, 10, 4, 12, 0, 0.0, TT());
    const auto dates = makeVectorDates(start, 3, 1.0, Unit::eUnit::Day);
    ASSERT_EQ(dates.size(), 3u);
    EXPECT_EQ(dates[1].data().day, 5);
    EXPECT_EQ(dates[2].data().day, 6);
    // February 29, 1900 exists only in the Julian calendar; with it there are three dates up to
    // March 1, the end included, instead of two.
    const JulianCalendarDate<TT> feb(1900, 2, 28, 0, 0, 0.0, TT());
    const auto leap = makeVectorDates(feb, JulianCalendarDate<TT>(1900, 3, 1, 0, 0, 0.0, TT()), 1.0,
                                      Unit::eUnit::Day);
    ASSERT_EQ(leap.size(), 3u);
    EXPECT_EQ(leap[1].data().month, 2);
    EXPECT_EQ(leap[1].data().day, 29);
}

} // namespace
} // namespace ambrix
