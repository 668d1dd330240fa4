// The local extremum search on functions of time written here: alternating
// extrema, equal neighbouring samples, the overhang and trimming of the grid
// and the refusals and stops of unusable settings.
#include "searchtestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kTolerance = 1e-6; // days

std::vector<MinMaxSearch::Result> extrema(const MinMaxCallbacks& callbacks, double a, double b,
                                          const std::vector<MinMaxSearch::KindEntry>& kinds = kMinAndMax,
                                          double step = 1.0, double tolerance = kTolerance)
{
    MinMaxSearch search(threadsOff(), days(tolerance));
    search.find(kinds, day(a), day(b), days(step), callbacks.functions());
    return search.getResult();
}

TEST(SearchEventLocalMinMax, BothKindsAlternateOnAPeriodicFunction)
{
    constexpr double period = 9.7;
    const MinMaxCallbacks callbacks([](double t) { return std::cos(kTwoPi * t / period); });
    const auto found = extrema(callbacks, 1.0, 100.0);
    // Maxima at k P, minima at (k + 1/2) P, inside [1, 100].
    std::vector<std::pair<double, int>> expected;
    for (int k = 0; k <= 20; ++k)
        for (const auto& [t, kind] : {std::pair{k * period, 1}, std::pair{(k + 0.5) * period, 0}})
            if (t >= 1.0 && t <= 100.0)
                expected.emplace_back(t, kind);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(since(std::get<0>(found[i])), expected[i].first, 2 * kTolerance) << i;
        EXPECT_EQ(std::get<1>(found[i]), expected[i].second) << i;
        EXPECT_NEAR(std::get<2>(found[i]), expected[i].second == 1 ? 1.0 : -1.0, 1e-12);
    }
}

TEST(SearchEventLocalMinMax, EqualPairIsAnExtremumOfOneKindOnly)
{
    // The minimum lies midway between the samples 5 and 6, which are equal.
    const MinMaxCallbacks parabola([](double t) { return (t - 5.5) * (t - 5.5); });
    const auto found = extrema(parabola, 0.0, 11.0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(std::get<1>(found[0]), 0);
    EXPECT_NEAR(since(std::get<0>(found[0])), 5.5, kTolerance);

    // A constant stretch has no extremum of either kind.
    const MinMaxCallbacks flat([](double) { return 2.0; });
    EXPECT_TRUE(extrema(flat, 0.0, 30.0).empty());
}

TEST(SearchEventLocalMinMax, OverhangFindsAndTrimmingDrops)
{
    // Minima at 2 + 10 k: the one at 2 lies before the span, the one at 12
    // inside, 22 after; the grid overhangs by three steps each side.
    const MinMaxCallbacks callbacks([](double t) { return -std::cos(kTwoPi * (t - 2.0) / 10.0); });
    const std::vector<MinMaxSearch::KindEntry> minimum{kMinAndMax[0]};
    const auto found = extrema(callbacks, 3.0, 21.0, minimum);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(since(std::get<0>(found[0])), 12.0, kTolerance);
}

TEST(SearchEventLocalMinMax, HopelessCandidatesAreDroppedAndTheOthersRefinedAsWithout)
{
    // Maxima of 1.5 at 0, 20, 40, ... and of 0.5 at 10, 30, ...; the rate
    // stays under 1 per day, so a bracket whose best sample plus its reach
    // stays under 1 holds none of the high maxima.
    std::atomic<int> calls{0};
    const MinMaxCallbacks callbacks([&calls](double t) {
        ++calls;
        return std::cos(kTwoPi * t / 10.0) + 0.5 * std::cos(kTwoPi * t / 20.0);
    });
    const std::vector<MinMaxSearch::KindEntry> maximum{kMinAndMax[1]};
    const auto all = extrema(callbacks, 1.0, 99.0, maximum, 3.0);
    const int allCalls = calls.exchange(0);

    MinMaxSearch search(threadsOff(), days(kTolerance));
    search.setHopeless([](const MinMaxSearch::Sample& l, const MinMaxSearch::Sample& m, const MinMaxSearch::Sample& r) {
        const double reach = std::max((std::get<0>(m) - std::get<0>(l)).data(), (std::get<0>(r) - std::get<0>(m)).data());
        return std::get<1>(m) + reach < 1.0;
    });
    search.find(maximum, day(1.0), day(99.0), days(3.0), callbacks.functions());
    const auto kept = search.getResult();
    EXPECT_LT(calls.load(), allCalls);

    std::vector<MinMaxSearch::Result> high;
    for (const auto& found : all)
        if (std::get<2>(found) > 1.0)
            high.push_back(found);
    ASSERT_EQ(high.size(), 4u);
    ASSERT_EQ(kept.size(), high.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(std::get<0>(kept[i]).date1(), std::get<0>(high[i]).date1()) << i;
        EXPECT_EQ(std::get<0>(kept[i]).date2(), std::get<0>(high[i]).date2()) << i;
        EXPECT_EQ(std::get<2>(kept[i]), std::get<2>(high[i])) << i;
    }
}

TEST(SearchEventLocalMinMax, SampleGrid)
{
    std::atomic<int> calls{0};
    const MinMaxCallbacks callbacks([&calls](double t) {
        ++calls;
        return t;
    });
    MinMaxSearch search(threadsOff(), days(kTolerance));
    const auto samples = search.computeInitialValues(day(0.0), day(10.5), days(2.0), callbacks.functions());
    ASSERT_EQ(samples.size(), 5u + 7u);
    EXPECT_DOUBLE_EQ(since(std::get<0>(samples.front())), -6.0);
    EXPECT_DOUBLE_EQ(since(std::get<0>(samples.back())), 16.0);
    EXPECT_TRUE(search.computeInitialValues(day(3.0), day(3.0), days(2.0), callbacks.functions()).empty());
    calls = 0;
    search.find(kMinAndMax, day(3.0), day(1.0), days(1.0), callbacks.functions());
    EXPECT_EQ(calls.load(), 0);
    EXPECT_TRUE(search.getResult().empty());
}

TEST(SearchEventLocalMinMax, RefusesUnusableStepOrTolerance)
{
    const MinMaxCallbacks callbacks([](double t) { return std::sin(t); });
    const std::pair<double, double> bad[] = {{1.0, 0.0}, {1.0, -1.0}, {1.0, NAN}, {0.0, 1e-6}, {-2.0, 1e-6}};
    for (const auto& [step, tolerance] : bad) {
        MinMaxSearch search(threadsOn(), days(tolerance));
        EXPECT_THROW(search.find(kMinAndMax, day(0), day(30), days(step), callbacks.functions()), std::runtime_error)
            << step << " " << tolerance;
    }
}

TEST(SearchEventLocalMinMax, ToleranceBelowTheDateResolutionStillEnds)
{
    const MinMaxCallbacks callbacks([](double t) { return std::cos(kTwoPi * t / 9.7); });
    const auto found = extrema(callbacks, 1.0, 12.0, kMinAndMax, 1.0, 1e-300);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(since(std::get<0>(found[0])), 4.85, 1e-4);
    EXPECT_NEAR(since(std::get<0>(found[1])), 9.7, 1e-4);
}

} // namespace
} // namespace ambrix::test
