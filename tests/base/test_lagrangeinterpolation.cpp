/*
 * Checks Lagrange interpolation both as a bare algorithm over iterators and through a method
 * object that picks its own window of points. Most expected values come from one cubic, which any
 * four or more of its points determine, so no second interpolator is needed. The same algorithm is
 * run on plain numbers, quantities with units and two-part Julian days, and its columns form is
 * held to the results of the single-series form.
 */
#include "base/lagrangeinterpolation.h"
#include "timescale/interpolationspecialization.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace ambrix {
namespace {

using Lagrange = InterpolationSpecialization<LagrangeInterpolationAlgorithm>;

// p(x) = 2 - 3x + 0.5x^2 + 0.25x^3, evaluated directly.
double cubic(double x) { return 2.0 - 3.0 * x + 0.5 * x * x + 0.25 * x * x * x; }

TEST(LagrangeAlgorithm, ReproducesACubicThroughAnyFourOrMorePoints)
{
    // Unevenly spaced abscissae.
    const std::vector<double> xs{-3.0, -1.25, 0.0, 0.5, 2.0, 3.75, 5.0, 8.5};
    std::vector<double> ys;
    for (const double x : xs)
        ys.push_back(cubic(x));
    // Points beyond the fourth add no information about a cubic, so the value must stay the same
    // as the window grows.
    for (std::size_t m = 4; m <= xs.size(); ++m) {
        // The queries include tabulated abscissae and points outside the table. With m = 4 the
        // window ends at 0.5, so everything from 1.7 upwards is extrapolated.
        for (const double x : {-3.5, -2.0, 0.1, 0.5, 1.7, 4.2, 8.5, 9.0}) {
            const double value = LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.begin() + m, ys.begin(), x);
            // The tolerance grows with the value but keeps a floor near zeros of the cubic: at x =
            // 9 the value is 197.75, which allows about 2e-9.
            EXPECT_NEAR(value, cubic(x), 1e-11 * (1.0 + std::fabs(cubic(x)))) << "m = " << m << ", x = " << x;
        }
    }
}

TEST(LagrangeAlgorithm, TabulatedAbscissaGivesItsValue)
{
    const std::vector<double> xs{0.0, 1.0, 2.0, 3.0, 4.0};
    const std::vector<double> ys{1.0, 7.0, -2.0, 3.5, 0.25};
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_DOUBLE_EQ(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), ys.begin(), xs[i]), ys[i]);
}

TEST(LagrangeAlgorithm, OnePointAndLinearCases)
{
    const std::vector<double> xs{2.0, 4.0};
    const std::vector<double> ys{10.0, 20.0};
    // A single point gives a constant, however far away x lies.
    EXPECT_EQ(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.begin() + 1, ys.begin(), 100.0), 10.0);
    // Halfway between the two points (a tie of distances: the first point starts the scheme).
    EXPECT_DOUBLE_EQ(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), ys.begin(), 3.0), 15.0);
    // Outside the table the line is simply extended: 10 + 5 * (5 - 2) = 25.
    EXPECT_DOUBLE_EQ(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), ys.begin(), 5.0), 25.0);
}

TEST(LagrangeAlgorithm, EqualAbscissaeGiveANonFiniteValue)
{
    // The first two abscissae differ by zero, which ends up as a divisor. No exception reports
    // this, so callers must supply distinct abscissae or test the result.
    const std::vector<double> xs{1.0, 1.0, 2.0};
    const std::vector<double> ys{1.0, 2.0, 3.0};
    EXPECT_FALSE(std::isfinite(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), ys.begin(), 1.5)));
}

TEST(LagrangeAlgorithm, EmptyWindowIsNaN)
{
    // With no points nothing is read from the ordinates, so the same empty vector can serve for
    // both.
    const std::vector<double> xs;
    EXPECT_TRUE(std::isnan(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), xs.begin(), 1.0)));
}

TEST(LagrangeAlgorithm, QuantitiesKeepTheirUnit)
{
    const std::vector<double> xs{0.0, 1.0, 2.0};
    const std::vector<ScalarQuantity<double, Second>> ys{{1.0, Second()}, {2.0, Second()}, {5.0, Second()}};
    // The result has the type of the ordinates, while the abscissae and x remain plain numbers.
    const ScalarQuantity<double, Second> value =
        LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), ys.begin(), 1.5);
    EXPECT_DOUBLE_EQ(value.data(), 3.25); // 1 + x^2
    EXPECT_EQ(value.cunit<0>().getId(), Second().getId());
}

TEST(LagrangeAlgorithm, LongWindowsBeyondTheFixedStorage)
{
    std::vector<double> xs;
    std::vector<double> ys;
    for (int i = 0; i < 40; ++i) {
        xs.push_back(0.1 * i);
        ys.push_back(cubic(0.1 * i));
    }
    // A polynomial of degree 39 on even spacing amplifies rounding, hence a looser bound than for
    // the short windows.
    EXPECT_NEAR(LagrangeInterpolationAlgorithm::interpolate(xs.begin(), xs.end(), ys.begin(), 1.234), cubic(1.234),
                1e-9);
}

TEST(LagrangeAlgorithm, JulianDaysDifferencedPartByPart)
{
    // The same abscissae as day offsets and as TT Julian days near J2000: the
    // whole parts cancel exactly, so both give the same value to the last bits.
    const std::vector<double> offsets{-1.0, 0.0, 1.0, 2.0, 3.0};
    std::vector<JulianDay<double, TT>> days;
    std::vector<double> ys;
    for (const double offset : offsets) {
        days.emplace_back(2451545.0 + offset, 0.125);
        ys.push_back(cubic(offset));
    }
    for (const double fraction : {0.0, 0.3, 0.7, 0.999}) {
        const JulianDay<double, TT> x(2451546.0, fraction);
        // The table's days all carry the fraction 0.125, so x sits at offset 1 + (fraction -
        // 0.125); a fraction of 0.3 gives 1.175.
        const double expected = cubic(1.0 + (fraction - 0.125));
        EXPECT_NEAR(LagrangeInterpolationAlgorithm::interpolate(days.begin(), days.end(), ys.begin(), x), expected,
                    1e-12);
    }
    // One microsecond resolution at a modern Julian day is kept.
    const JulianDay<double, TT> x(2451546.0, 0.125 + 1e-6 / 86400.0);
    // The ordinates count seconds from the first abscissa, and x lies one microsecond after the
    // third, at 172800 s. That is about 1.2e-11 day, while doubles near 2451546 are about 4.7e-10
    // apart, so adding the two parts of x before differencing would lose it.
    const std::vector<double> linear{0.0, 86400.0, 2 * 86400.0, 3 * 86400.0, 4 * 86400.0}; // seconds
    EXPECT_NEAR(LagrangeInterpolationAlgorithm::interpolate(days.begin(), days.end(), linear.begin(), x),
                2 * 86400.0 + 1e-6, 1e-9);
}

// The columns form against interpolate on each series alone, to the bit: series of
// unlike sizes and signs, a NaN, Julian-day abscissae, windows of 1 to 40 points (beyond
// the fixed storage), x on and between the abscissae; an empty window is NaN throughout.
TEST(LagrangeAlgorithm, ColumnsAreEachSeriesAloneToTheBit)
{
    constexpr std::size_t kSeries = 4;
    std::vector<JulianDay<double, TT>> days;
    std::vector<std::array<double, kSeries>> rows;
    std::array<std::vector<double>, kSeries> series;
    for (int i = 0; i < 40; ++i) {
        // The sine makes the steps uneven but changes by less than 1 from one i to the next, so it
        // shifts a step of 0.01 by less than 0.003 and the abscissae keep increasing.
        days.emplace_back(2460408.0, 0.01 * i + 0.003 * std::sin(i));
        const double u = 0.37 * i;
        // The NaN is in row 7 of the last series, so only the windows of 33 and 40 points contain
        // it, and it must not spread to the other three columns.
        const std::array<double, kSeries> row{std::sin(u) * 1e-3, 6.2 + 0.05 * u * u, -1e5 * std::cos(u),
                                              i == 7 ? std::numeric_limits<double>::quiet_NaN() : std::exp(-u)};
        rows.push_back(row);
        for (std::size_t j = 0; j < kSeries; ++j)
            series[j].push_back(row[j]);
    }
    for (const std::size_t m : {1u, 2u, 5u, 7u, 33u, 40u}) {
        // 0.0 is exactly the first abscissa, and 0.45 lies beyond the last one, so it is
        // extrapolated for every window.
        for (const double fraction : {0.0, 0.0123, 0.05, 0.2071, 0.3, 0.45}) {
            const JulianDay<double, TT> x(2460408.0, fraction);
            // Takes whole rows, one per abscissa, and returns one value per column. Equality to
            // the bit means both forms must round alike, so a reordered sum in one of them needs
            // the same change in the other.
            const auto got = LagrangeInterpolationAlgorithm::interpolateColumns(days.begin(), days.begin() + m, rows.data(), x);
            for (std::size_t j = 0; j < kSeries; ++j) {
                const double alone =
                    LagrangeInterpolationAlgorithm::interpolate(days.begin(), days.begin() + m, series[j].begin(), x);
                // NaN compares unequal to itself, so EXPECT_EQ could not confirm a matching NaN.
                if (std::isnan(alone))
                    EXPECT_TRUE(std::isnan(got[j])) << "m = " << m << ", x = " << fraction << ", series " << j;
                else
                    EXPECT_EQ(got[j], alone) << "m = " << m << ", x = " << fraction << ", series " << j;
            }
        }
    }
    // Even without points the result has one entry per series.
    for (const double value : LagrangeInterpolationAlgorithm::interpolateColumns(days.begin(), days.begin(), rows.data(),
                                                                                 JulianDay<double, TT>(2460408.0, 0.0)))
        EXPECT_TRUE(std::isnan(value));
}

TEST(LagrangeMethod, WindowOperationsOverJulianDays)
{
    const Lagrange method(4);
    std::vector<JulianDay<double, UT1>> days;
    std::vector<ScalarQuantity<double, Second>> seconds;
    for (int i = 0; i < 8; ++i) {
        // The day is a linear function of i, so the values remain a cubic in the day and any
        // window of four reproduces it.
        days.emplace_back(2400000.0 + 10.0 * i, 0.5);
        seconds.emplace_back(cubic(i), Second());
    }
    const JulianDay<double, UT1> x(2400035.0, 0.5); // 3.5 steps
    EXPECT_NEAR(method.interpolate(days, seconds, x).data(), cubic(3.5), 1e-12);
}

TEST(LagrangeMethod, InterpolatesThroughItsWindow)
{
    const Lagrange method(4);
    std::vector<double> xs;
    std::vector<double> ys;
    // The table jumps from cubic(4) = 14 to 1005 at i = 5. A window one step higher, 2..5, would
    // give that point a weight of 0.0625 at x = 2.5 and miss by about 61.
    for (int i = 0; i < 10; ++i) {
        xs.push_back(i);
        // A cubic inside each window is not the table's polynomial: use a
        // function whose windows differ, so that the window choice shows.
        ys.push_back(i < 5 ? cubic(i) : 1000.0 + i);
    }
    // x = 2.5: window 1..4, all on the cubic.
    EXPECT_NEAR(method.interpolate(xs, ys, 2.5), cubic(2.5), 1e-12);
    EXPECT_EQ(method.getNumberOfPoints(), 4u);
}

} // namespace
} // namespace ambrix
