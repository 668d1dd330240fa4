// Julian-day arithmetic and the calendar conversions allocate nothing: every
// allocation of this test program is counted while they run.
#include "timescale/juliandayconversion.h"
#include "timescale/rounddate.h"
#include "timescale/taimutcmodels.h"

#include "countingallocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace ambrix {
namespace {

// The counter is read once before the loop and compared after it, so the test macros, which may
// allocate themselves, stay outside the counted span.
TEST(NoAllocation, JulianDayArithmetic)
{
    // Each result is added to this sum, which the finite check then reads, so the calculations
    // have a visible use.
    double sum = 0;
    const long before = test::allocations.load();
    for (int i = 0; i < 100; ++i) {
        const JulianDay<double, TT> jd(2451545.0 + i, 0.125 * (i % 8));
        const auto later = jd + ScalarQuantity<double, Second>(3600.5, Second());
        const auto earlier = later - ScalarQuantity<double, Minute>(90.0, Minute());
        const auto dayBack = earlier - ScalarQuantity<double, Day>(1.75, Day());
        // The comparison is false, since earlier lies 90 minutes before later, and so adds 0.
        sum += (later - dayBack).data() + static_cast<double>(dayBack) + (later < earlier);
        const JulianDay<long double, TDB> wide(2451545.0L + i, 0.3L);
        sum += static_cast<double>((wide - ScalarQuantity<long double, Day>(0.5L, Day())).date2());
        const auto pair = jd.data() + ScalarQuantity<double, Second>(1.0, Second());
        ensureWellFormated(pair);
        sum += pair[1];
    }
    EXPECT_EQ(test::allocations.load() - before, 0);
    EXPECT_TRUE(std::isfinite(sum));
}

TEST(NoAllocation, CalendarConversions)
{
    // Built before the counter is read, so the cost of constructing the model is not part of the
    // check.
    const TAImUTC_SOFA leapSeconds;
    long sum = 0;
    const long before = test::allocations.load();
    for (int i = 0; i < 100; ++i) {
        JulianDay<double, TT> jd;
        // The years run from 1600 to 1996 in steps of four, and the day stays within 1 to 28, so
        // each combination is a valid date in whatever month it falls.
        convertGregorianDateToJulianDay(GregorianDate<TT>(1600 + 4 * i, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 12.5), jd);
        GregorianDate<TT> back;
        convertJulianDayToGregorianDate(jd, back);
        const auto julian = JulianCalendarDate<TT>::fromGregorianDate(back);
        const auto gregorian = julian.toGregorianDate();
        sum += gregorian.data().day + julian.getNextDay().data().day + back.getPreviousDay().data().day;
        sum += back.getDayOfWeek() + back.getDayOfYear() + GregorianDate<TT>::getDaysInYear(1600 + i);
        sum += round(back, 'Y', 's', 3).data().minute + round(julian, 'Y', 'h', 0).data().hour;
        sum += round(back.data(), TT(), 'Y', 'D', 0).day;
        // A second of 60.5 is valid here because the last minute of 2016 has 61 seconds in UTC.
        const GregorianDate<UTC> utc(2016, 12, 31, 23, 59, 60.5);
        JulianDay<double, TAI> tai;
        leapSeconds.computeModel(utc, tai);
        GregorianDate<UTC> again;
        leapSeconds.computeModel(tai, again);
        sum += again.data().minute + static_cast<long>(leapSeconds.getSecondLimitModel<double>(2016, 12, 31, 23, 59));
        // The offset moves 23:59:60.5 UTC to 05:29:60.5 on the next day, so the leap second is
        // carried through both conversions.
        const auto civil = convertTimeScale(utc, UTCOffset(5, 30));
        sum += convertTimeScale(civil, UTC()).data().hour + (civil == civil);
    }
    EXPECT_EQ(test::allocations.load() - before, 0);
    EXPECT_GT(sum, 0);
    // the counter sees allocations of this program
    std::vector<long> probe(100, sum);
    // This is the control for the zero above: a counter that was not hooked into the program's
    // allocations would also report no change, and would fail here.
    EXPECT_GT(test::allocations.load(), before);
    EXPECT_EQ(probe[99], sum);
}

} // namespace
} // namespace ambrix
