#include "timescale/interpolation.h"

#include "casename.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

// A method that reports its window instead of interpolating: the first
// abscissa, the number of points and the first ordinate, packed into one
// number (abscissae and ordinates are chosen so that each is recognisable).
class WindowProbe : public Interpolation {
public:
    using Interpolation::Interpolation;

protected:
    double interpolateWindow(DoubleIterator first, DoubleIterator last, DoubleIterator firstOrdinate,
                             double) const override
    {
        return *first * 10000.0 + static_cast<double>(last - first) * 100.0 + *firstOrdinate;
    }
    // Julian-day forms: the whole day of the first abscissa, the count and the
    // first ordinate, packed the same way.
    ScalarQuantity<double, Second> interpolateWindow(TTIterator first, TTIterator last, SecondIterator firstOrdinate,
                                                     const JulianDay<double, TT>&) const override
    {
        return ScalarQuantity<double, Second>(pack(first->date1(), last - first, firstOrdinate->data()), Second());
    }
    ScalarQuantity<double, Second> interpolateWindow(UT1Iterator first, UT1Iterator last,
                                                     SecondIterator firstOrdinate,
                                                     const JulianDay<double, UT1>&) const override
    {
        return ScalarQuantity<double, Second>(pack(first->date1(), last - first, firstOrdinate->data()), Second());
    }
    double interpolateWindow(TTIterator first, TTIterator last, DoubleIterator firstOrdinate,
                             const JulianDay<double, TT>&) const override
    {
        return pack(first->date1(), last - first, *firstOrdinate);
    }
    double interpolateWindow(UT1Iterator first, UT1Iterator last, DoubleIterator firstOrdinate,
                             const JulianDay<double, UT1>&) const override
    {
        return pack(first->date1(), last - first, *firstOrdinate);
    }

private:
    static double pack(double firstDay, std::ptrdiff_t count, double firstOrdinate)
    {
        return (firstDay - 2460000.0) * 10000.0 + static_cast<double>(count) * 100.0 + firstOrdinate;
    }
};

std::vector<double> unitSteps(std::size_t size)
{
    std::vector<double> abscissae(size);
    std::iota(abscissae.begin(), abscissae.end(), 0.0);
    return abscissae;
}

struct WindowCase {
    std::uint64_t n;
    std::size_t size;
    double x;
    std::size_t first; // first index of the window; it holds n points
};

class InterpolationWindow : public ::testing::TestWithParam<WindowCase> {
};

TEST_P(InterpolationWindow, HoldsNConsecutivePointsAroundX)
{
    const WindowCase& c = GetParam();
    const WindowProbe probe(c.n);
    const std::vector<double> abscissae = unitSteps(c.size);
    const auto window = probe.search_indices(abscissae, c.x);
    EXPECT_EQ(window.first, c.first);
    EXPECT_EQ(window.second, c.first + c.n);

    // interpolate hands the method the same window, with the ordinates at the
    // same offset.
    std::vector<double> ordinates(c.size);
    for (std::size_t i = 0; i < c.size; ++i) {
        ordinates[i] = 50.0 + static_cast<double>(i) / 2.0;
    }
    const double reported = probe.interpolate(abscissae, ordinates, c.x);
    EXPECT_EQ(reported, static_cast<double>(c.first) * 10000.0 + static_cast<double>(c.n) * 100.0 +
                            ordinates[c.first]);
}

INSTANTIATE_TEST_SUITE_P(
    UnitSteps, InterpolationWindow,
    ::testing::Values(
        // Even n: n / 2 points below x and n / 2 at or above it.
        WindowCase{4, 10, 4.5, 3}, WindowCase{4, 10, 5.0, 3}, WindowCase{2, 10, 4.5, 4}, WindowCase{2, 10, 4.0, 3},
        // Odd n: one point more below x: four below and three at or above for n = 7.
        WindowCase{7, 10, 4.5, 1}, WindowCase{7, 10, 5.0, 1}, WindowCase{3, 10, 4.5, 3}, WindowCase{1, 10, 4.5, 4},
        // Clamped to the first or the last n points; outside the table too.
        WindowCase{4, 10, -1.0, 0}, WindowCase{4, 10, 0.0, 0}, WindowCase{4, 10, 1.0, 0}, WindowCase{7, 10, 2.5, 0},
        WindowCase{4, 10, 9.0, 6}, WindowCase{4, 10, 8.5, 6}, WindowCase{4, 10, 12.0, 6}, WindowCase{7, 10, 8.5, 3},
        WindowCase{4, 10, 8.0, 6}, WindowCase{4, 10, 7.5, 6}, WindowCase{4, 10, 6.5, 5}, WindowCase{1, 10, 9.5, 9},
        WindowCase{1, 10, 0.0, 0},
        // n equal to the table size: always the whole table.
        WindowCase{10, 10, -5.0, 0}, WindowCase{10, 10, 4.5, 0}, WindowCase{10, 10, 20.0, 0},
        WindowCase{1, 1, 3.0, 0}),
    [](const auto& info) {
        return test::caseName(info.index, info.param.n, "of", info.param.size, "at", info.param.x);
    });

TEST(Interpolation, TooFewPointsFailsBeforeAnySearch)
{
    const WindowProbe probe(7);
    const std::vector<double> abscissae = unitSteps(6);
    try {
        probe.search_indices(abscissae, 2.0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Data has less points than required for interpolation data > n_points: 6 > 7");
    }
    EXPECT_THROW(probe.interpolate(abscissae, abscissae, 2.0), std::runtime_error);
    EXPECT_THROW(probe.checkDataSize(std::vector<double>{}), std::runtime_error);
    EXPECT_NO_THROW(probe.checkDataSize(unitSteps(7)));
}

TEST(Interpolation, ZeroPointsIsRejected)
{
    EXPECT_THROW(WindowProbe(0), std::runtime_error);
}

TEST(Interpolation, OrdinatesMustCoverEveryAbscissa)
{
    const WindowProbe probe(2);
    const std::vector<double> abscissae = unitSteps(10);
    const std::vector<double> ordinates(9, 1.0);
    EXPECT_THROW(probe.interpolate(abscissae, ordinates, 8.5), std::runtime_error);
}

// A two-part day count ordered by whole day, then fraction.
struct TwoPartDay {
    double day;
    double fraction;
    friend bool operator<(const TwoPartDay& a, const TwoPartDay& b)
    {
        return a.day < b.day || (a.day == b.day && a.fraction < b.fraction);
    }
};

TEST(Interpolation, TwoPartAbscissaeCompareByWholeDayThenFraction)
{
    const WindowProbe probe(4);
    std::vector<TwoPartDay> days;
    for (int i = 0; i < 10; ++i) {
        days.push_back({2451545.0 + i / 2, (i % 2) * 0.5});
    }
    // Between 2451547.0 (index 4) and 2451547.5 (index 5).
    const auto window = probe.search_indices(days, TwoPartDay{2451547.0, 0.25});
    EXPECT_EQ(window.first, 3U);
    EXPECT_EQ(window.second, 7U);
    // Exactly on index 6: it is the first point at or above x.
    const auto onPoint = probe.search_indices(days, TwoPartDay{2451548.0, 0.0});
    EXPECT_EQ(onPoint.first, 4U);
}

// The index of the window search, remembered from the last search of the
// same table on the thread, is std::lower_bound's at every step: walks up
// and down, dates on, between and beyond the abscissae, repeated abscissae,
// NaN, more tables in turn than are remembered (two of the same length), a
// table changed in place and one made again at another address.
TEST(Interpolation, RememberedIndexIsLowerBoundsOnEveryWalk)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::vector<double>> tables{unitSteps(40), unitSteps(40), {0, 1, 1, 1, 2, 3, 3, 7},
                                            {-5, -2.5, 0, 2.5}, unitSteps(3)};
    for (double& a : tables[1])
        a = a * 0.5 + 3;
    std::vector<double> xs;
    for (double x = -2; x < 42; x += 0.25)
        xs.push_back(x);
    for (double x = 42; x > -2; x -= 0.75)
        xs.push_back(x);
    for (const double x : {1.0, 1.0, 3.0, 0.0, nan, 2.0, -1e300, 1e300, nan, 7.0, 6.999, 7.001})
        xs.push_back(x);
    const auto check = [](const std::vector<double>& table, double x, const std::string& what) {
        const auto expected = static_cast<std::size_t>(std::lower_bound(table.begin(), table.end(), x) - table.begin());
        EXPECT_EQ(Interpolation::firstNotBelow(table, x), expected) << what << " x " << x;
    };
    // Each table alone, then all in turn at every date.
    for (std::size_t t = 0; t < tables.size(); ++t)
        for (const double x : xs)
            check(tables[t], x, "table " + std::to_string(t));
    for (const double x : xs)
        for (std::size_t t = 0; t < tables.size(); ++t)
            check(tables[t], x, "in turn, table " + std::to_string(t));
    // The same address and length with other values, then another address.
    for (const double x : {10.25, 10.5, 10.75})
        check(tables[0], x, "before the change");
    for (double& a : tables[0])
        a += 100;
    for (const double x : {10.75, 110.75, 111.0, 111.25})
        check(tables[0], x, "changed in place");
    tables[0] = unitSteps(40);
    for (const double x : {110.75, 10.75, 11.0})
        check(tables[0], x, "made again");
}

// Two-part Julian days on the same walk: ordered by whole day, then fraction
// (a date split otherwise than the abscissae compares by its parts).
TEST(Interpolation, RememberedIndexIsLowerBoundsOnTwoPartDates)
{
    const std::vector<JulianDay<double, TT>> days = [] {
        std::vector<JulianDay<double, TT>> made;
        for (int k = 0; k < 30; ++k)
            made.push_back(JulianDay<double, TT>({2460000.0 + k, 0.5}, TT()));
        return made;
    }();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<JulianDay<double, TT>> dates;
    for (double d = -1; d < 31; d += 0.25)
        dates.push_back(JulianDay<double, TT>({2460000.0 + std::floor(d), d - std::floor(d)}, TT()));
    for (double d = 31; d > -1; d -= 0.5)
        dates.push_back(JulianDay<double, TT>({2460000.5 + d, 0.0}, TT()));
    dates.push_back(JulianDay<double, TT>({nan, 0.0}, TT()));
    dates.push_back(JulianDay<double, TT>({2460004.0, 0.5}, TT()));
    dates.push_back(JulianDay<double, TT>({2460004.5, 0.0}, TT()));
    for (const JulianDay<double, TT>& x : dates) {
        const auto expected = static_cast<std::size_t>(std::lower_bound(days.begin(), days.end(), x) - days.begin());
        EXPECT_EQ(Interpolation::firstNotBelow(days, x), expected) << x;
    }
}

// Window search over Julian-day samples: D1 ... D10 on consecutive days
// (D1 = 2460001), dates compared by whole day, then fraction.
template <class TS>
std::vector<JulianDay<double, TS>> consecutiveDays(std::size_t count)
{
    std::vector<JulianDay<double, TS>> days;
    for (std::size_t k = 1; k <= count; ++k)
        days.push_back(JulianDay<double, TS>({2460000.0 + static_cast<double>(k), 0.0}, TS()));
    return days;
}

template <class TS>
class JulianDayWindow : public ::testing::Test {};
using JulianDayScales = ::testing::Types<TT, UT1>;
TYPED_TEST_SUITE(JulianDayWindow, JulianDayScales);

TYPED_TEST(JulianDayWindow, TenConsecutiveDays)
{
    using TS = TypeParam;
    const std::vector<JulianDay<double, TS>> days = consecutiveDays<TS>(10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::uint64_t n;
        JulianDay<double, TS> date;
        std::size_t firstDay; // k of the window's first sample Dk
    } cases[] = {
        {4, JulianDay<double, TS>({2460005.0, 0.5}, TS()), 4},   // between D5 and D6: D4 to D7
        {5, JulianDay<double, TS>({2460005.0, 0.5}, TS()), 3},   // D3 to D7
        {4, JulianDay<double, TS>({2460001.0, 0.5}, TS()), 1},   // before D2: D1 to D4
        {4, JulianDay<double, TS>({2460009.0, 0.5}, TS()), 7},   // after D9: D7 to D10
        {4, JulianDay<double, TS>({2460020.0, 0.0}, TS()), 7},   // after the last sample
        {4, JulianDay<double, TS>({2460006.0, 0.0}, TS()), 4},   // on D6: L is D6
        {4, JulianDay<double, TS>({2460005.0, 0.999}, TS()), 4}, // same day, later fraction
        {4, JulianDay<double, TS>({nan, nan}, TS()), 1},         // NaN: the first n samples
    };
    for (const auto& c : cases) {
        const WindowProbe probe(c.n);
        const auto window = probe.search_indices(days, c.date);
        EXPECT_EQ(window.first, c.firstDay - 1) << c.n << " " << c.date;
        EXPECT_EQ(window.second, c.firstDay - 1 + c.n) << c.n << " " << c.date;

        // interpolate gives the method that window, with the ordinates at the same offset.
        std::vector<ScalarQuantity<double, Second>> seconds;
        std::vector<double> numbers;
        for (std::size_t i = 0; i < days.size(); ++i) {
            seconds.emplace_back(50.0 + static_cast<double>(i), Second());
            numbers.push_back(70.0 + static_cast<double>(i));
        }
        const double expected = static_cast<double>(c.firstDay) * 10000.0 + static_cast<double>(c.n) * 100.0;
        EXPECT_EQ(probe.interpolate(days, seconds, c.date).data(),
                  expected + 50.0 + static_cast<double>(c.firstDay - 1));
        EXPECT_EQ(probe.interpolate(days, numbers, c.date), expected + 70.0 + static_cast<double>(c.firstDay - 1));
    }
}

TYPED_TEST(JulianDayWindow, TooFewSamplesNameTheSizeAndTheCount)
{
    using TS = TypeParam;
    const WindowProbe probe(5);
    const std::vector<JulianDay<double, TS>> days = consecutiveDays<TS>(3);
    try {
        probe.search_indices(days, days[1]);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Data has less points than required for interpolation data > n_points: 3 > 5");
    }
}

} // namespace
} // namespace ambrix
