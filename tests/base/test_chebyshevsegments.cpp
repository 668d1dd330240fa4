// The Chebyshev segments of slowly varying date functions: accuracy on a
// function of known values, values that depend on the date alone (not on the
// order of the requests, the thread, or whether the segment was built before),
// and the segments of separate functions kept apart.
#include "base/chebyshevsegments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

// A slow function of the date (days from J2000, in the manner of a precession
// angle and two nutation terms), written in the two-part date.
void slow(double d1, double d2, std::array<double, 2>& v)
{
    const double t = ((d1 - 2451545.0) + d2) / 36525.0;
    v[0] = 2.0e-2 * t + 1.0e-3 * t * t + 8.0e-5 * std::sin(-33.757045934 * t + 2.18) +
           1.0e-6 * std::sin(1739.527 * t + 1.0);
    v[1] = -3.0e-5 * std::cos(4774.8 * t) + 5.0e-9 * t;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

TEST(ChebyshevSegments, CloseToTheFunctionOverTheCentury)
{
    auto segments = std::make_unique<ChebyshevSegments<2>>();
    const std::uint64_t id = nextEvaluationMemoId();
    double worst[2] = {0, 0};
    for (int k = 0; k < 20000; ++k) {
        const double d1 = 2437665.5 + std::floor(k * 1.7777), d2 = std::fmod(k * 0.3719, 1.0);
        std::array<double, 2> exact;
        slow(d1, d2, exact);
        const std::array<double, 2> v = segments->evaluate(id, d1, d2, slow);
        for (int m = 0; m < 2; ++m)
            worst[m] = std::max(worst[m], std::fabs(v[m] - exact[m]));
    }
    // The values reach 1.2e-2 (the first) and 3e-5 (the second); the function
    // itself carries a few 1e-17 of rounding (its arguments reach 1900 rad).
    EXPECT_LT(worst[0], 5e-17);
    EXPECT_LT(worst[1], 5e-17);
}

TEST(ChebyshevSegments, ValuesDependOnTheDateAlone)
{
    // Two tables asked the same dates in opposite orders, and a third asked
    // one date alone, at both ends of a segment and across a boundary.
    std::vector<std::array<double, 2>> dates;
    for (int k = 0; k < 300; ++k)
        dates.push_back({2451545.0 + 8.0 * (k % 7) - 1.0, 0.00731 * k});
    dates.push_back({2451545.0, 0.0});
    dates.push_back({2451553.0, -1e-9});
    auto forward = std::make_unique<ChebyshevSegments<2>>();
    auto backward = std::make_unique<ChebyshevSegments<2>>();
    const std::uint64_t id = nextEvaluationMemoId();
    std::vector<std::array<double, 2>> a(dates.size()), b(dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k)
        a[k] = forward->evaluate(id, dates[k][0], dates[k][1], slow);
    for (std::size_t k = dates.size(); k-- > 0;)
        b[k] = backward->evaluate(id, dates[k][0], dates[k][1], slow);
    for (std::size_t k = 0; k < dates.size(); ++k) {
        auto single = std::make_unique<ChebyshevSegments<2>>();
        const std::array<double, 2> c = single->evaluate(id, dates[k][0], dates[k][1], slow);
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(bitsOf(a[k][m]), bitsOf(b[k][m])) << k;
            EXPECT_EQ(bitsOf(a[k][m]), bitsOf(c[m])) << k;
        }
    }
}

TEST(ChebyshevSegments, ThreadsSharingATableGetTheSameBits)
{
    auto shared = std::make_unique<ChebyshevSegments<2>>();
    const std::uint64_t id = nextEvaluationMemoId();
    const int n = 4000;
    const auto dateOf = [](int k) { return std::array<double, 2>{2455000.5 + (k * 37) % 900, 0.1 * (k % 10)}; };
    std::vector<std::array<double, 2>> alone(n);
    {
        auto own = std::make_unique<ChebyshevSegments<2>>();
        for (int k = 0; k < n; ++k)
            alone[k] = own->evaluate(id, dateOf(k)[0], dateOf(k)[1], slow);
    }
    std::vector<std::vector<std::array<double, 2>>> got(6, std::vector<std::array<double, 2>>(n));
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (int j = 0; j < n; ++j) {
                const int k = (j + 613 * t) % n;
                got[t][k] = shared->evaluate(id, dateOf(k)[0], dateOf(k)[1], slow);
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 6; ++t)
        for (int k = 0; k < n; ++k)
            for (int m = 0; m < 2; ++m)
                EXPECT_EQ(bitsOf(got[t][k][m]), bitsOf(alone[k][m])) << t << " " << k;
}

TEST(ChebyshevSegments, FunctionsOfOtherIdentitiesAreKeptApart)
{
    auto segments = std::make_unique<ChebyshevSegments<2>>();
    const std::uint64_t first = nextEvaluationMemoId(), second = nextEvaluationMemoId();
    const auto doubled = [](double d1, double d2, std::array<double, 2>& v) {
        slow(d1, d2, v);
        v[0] *= 2;
        v[1] *= 2;
    };
    const std::array<double, 2> a = segments->evaluate(first, 2451600.5, 0.25, slow);
    const std::array<double, 2> b = segments->evaluate(second, 2451600.5, 0.25, doubled);
    EXPECT_EQ(b[0], 2 * a[0]);
    EXPECT_EQ(b[1], 2 * a[1]);
    EXPECT_EQ(segments->evaluate(first, 2451600.5, 0.25, doubled)[0], a[0]); // the stored segment
}

// A preset of segments 2 to 4 made by coefficientsOf: the dates of those
// segments and of the segments beside them (built at run time) get the bits
// of segments built at run time; the preset is summed, never built over:
// segment 3 preset with zeros gives 0 there and only there.
TEST(ChebyshevSegments, PresetSegmentsAreSummedAsThoseBuiltAtRunTime)
{
    constexpr std::size_t n = 2 * ChebyshevSegments<2>::kNodes;
    std::vector<double> preset;
    for (std::int64_t number = 2; number <= 4; ++number) {
        const auto c = ChebyshevSegments<2>::coefficientsOf(number, slow);
        preset.insert(preset.end(), c.begin(), c.end());
    }
    std::vector<double> zeroed = preset;
    std::fill(zeroed.begin() + n, zeroed.begin() + 2 * n, 0.0);
    auto built = std::make_unique<ChebyshevSegments<2>>();
    auto fromPreset = std::make_unique<ChebyshevSegments<2>>(preset.data(), 2, 3);
    auto fromZeroed = std::make_unique<ChebyshevSegments<2>>(zeroed.data(), 2, 3);
    const std::uint64_t id = nextEvaluationMemoId();
    // Segment k covers [2451545 + 8 k, 2451545 + 8 (k + 1)).
    for (const double days : {15.999, 16.0, 16.5, 23.75, 24.0, 31.99, 32.0, 39.999, 40.0, 41.5, -3.0}) {
        const std::array<double, 2> a = built->evaluate(id, 2451545.0, days, slow);
        const std::array<double, 2> b = fromPreset->evaluate(id, 2451545.0, days, slow);
        const std::array<double, 2> z = fromZeroed->evaluate(id, 2451545.0, days, slow);
        const bool inThird = days >= 24.0 && days < 32.0;
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(bitsOf(a[m]), bitsOf(b[m])) << days;
            EXPECT_EQ(bitsOf(z[m]), inThird ? bitsOf(0.0) : bitsOf(a[m])) << days;
        }
    }
}

TEST(ChebyshevSegments, DatesNotFiniteOrFarAreTheFunctionItself)
{
    auto segments = std::make_unique<ChebyshevSegments<2>>();
    const std::uint64_t id = nextEvaluationMemoId();
    const double nan = std::nan("");
    EXPECT_TRUE(std::isnan(segments->evaluate(id, nan, 0.0, slow)[0]));
    EXPECT_TRUE(std::isnan(segments->evaluate(id, 2451545.0, nan, slow)[1]));
    std::array<double, 2> exact;
    slow(2451545.0, 2e9, exact);
    EXPECT_EQ(segments->evaluate(id, 2451545.0, 2e9, slow), exact);
}

} // namespace
} // namespace ambrix
