// The zero-crossing search on functions of time written here: plain and
// wrapped crossings, grazing pairs and touches, the call counts of the
// stepping, and the refusals and stops of unusable settings.
#include "searchtestsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kTolerance = 1e-7; // days

// Runs a sequential zero search of f over [a, b] days and returns the sorted dates.
std::vector<double> zeros(const ZeroCallbacks& callbacks, double a, double b, double step = 1.0, double skip = 0.0,
                          double tolerance = kTolerance)
{
    ZeroSearch search(threadsOff(), days(tolerance));
    search.find(0, day(a), day(b), days(step), days(skip), callbacks.functions());
    search.sortResult();
    return datesOf(search.getResult());
}

void expectDates(const std::vector<double>& found, const std::vector<double>& expected, double tolerance)
{
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i], expected[i], tolerance) << "event " << i;
}

TEST(SearchEventLocalZero, SineCrossingsOncePerDirection)
{
    constexpr double period = 7.3;
    const auto sine = [](double t) { return std::sin(kTwoPi * t / period); };
    std::vector<double> rising, falling;
    for (int k = 1; k <= 9; ++k)
        rising.push_back(k * period);
    for (int k = 1; k <= 10; ++k)
        falling.push_back((k - 0.5) * period);
    expectDates(zeros(ZeroCallbacks(sine, &upwardCheck), 0.5, 70.0), rising, kTolerance);
    expectDates(zeros(ZeroCallbacks(sine, &downwardCheck), 0.5, 70.0), falling, kTolerance);
    // A skip shorter than the period keeps every event.
    expectDates(zeros(ZeroCallbacks(sine, &upwardCheck), 0.5, 70.0, 1.0, 5.0), rising, kTolerance);
}

// A phase angle rising 0.21 rad a day, wrapped as the moon-phase values are:
// into (-pi, pi] for the target 0, into [-theta, 2 pi - theta) otherwise.
double wrappedPhase(double t, double theta)
{
    double d = std::fmod(0.21 * t + 0.3, kTwoPi);
    if (d < 0)
        d += kTwoPi;
    if (theta == 0 && d > M_PI)
        d -= kTwoPi;
    return d - theta;
}

TEST(SearchEventLocalZero, WrappedSawtoothWithTheMoonPhaseCheck)
{
    for (const double theta : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2}) {
        std::vector<double> expected;
        for (int k = 0; k < 20; ++k) {
            const double t = (theta + kTwoPi * k - 0.3) / 0.21;
            if (t > 0 && t < 365)
                expected.push_back(t);
        }
        const ZeroCallbacks callbacks([theta](double t) { return wrappedPhase(t, theta); });
        expectDates(zeros(callbacks, 0.0, 365.0, 1.0, 25.0), expected, kTolerance);
    }
}

TEST(SearchEventLocalZero, EventAtTheStartIsReportedAtTheEndIsNot)
{
    const auto line = [](double t) { return t - 3.0; };
    EXPECT_EQ(zeros(ZeroCallbacks(line), 3.0, 6.0), (std::vector<double>{3.0}));
    EXPECT_TRUE(zeros(ZeroCallbacks(line), 0.0, 3.0).empty());
    // A span that is not a whole number of steps still ends exactly at t1.
    expectDates(zeros(ZeroCallbacks(line), 0.25, 3.0001, 1.0), {3.0}, kTolerance);
}

TEST(SearchEventLocalZero, GrazingPairInsideOneStepFoundInTheChecksDirection)
{
    // Roots at 10.15 and 10.55, both inside the step [10, 11].
    const auto pair = [](double t) { return (t - 10.35) * (t - 10.35) - 0.04; };
    expectDates(zeros(ZeroCallbacks(pair, &upwardCheck), 0.0, 20.0), {10.55}, kTolerance);
    expectDates(zeros(ZeroCallbacks(pair, &downwardCheck), 0.0, 20.0), {10.15}, kTolerance);
}

TEST(SearchEventLocalZero, TouchOfZeroFoundOnce)
{
    // Touches zero at 20.5, the midpoint of a step, and never crosses.
    const auto touch = [](double t) { return (t - 20.5) * (t - 20.5); };
    EXPECT_EQ(zeros(ZeroCallbacks(touch, &upwardCheck), 0.0, 40.0), (std::vector<double>{20.5}));
    EXPECT_EQ(zeros(ZeroCallbacks(touch, &downwardCheck), 0.0, 40.0), (std::vector<double>{20.5}));
}

TEST(SearchEventLocalZero, OneCallPerPlainStepThreePerGrazingStep)
{
    std::atomic<int> calls{0};
    const auto counted = [&calls](double t) {
        ++calls;
        return 1.0 + t;
    };
    // A check of another code passes every step over without the grazing test.
    zeros(ZeroCallbacks(counted, [](double, double) { return 3; }), 0.0, 10.0);
    EXPECT_EQ(calls.load(), 11);
    // A positive rising function: every step reaches the grazing test; the
    // derivative at a step's end serves the next step.
    calls = 0;
    zeros(ZeroCallbacks(counted, &upwardCheck), 0.0, 10.0);
    EXPECT_EQ(calls.load(), 3 * 10 + 3);
}

TEST(SearchEventLocalZero, EmptySpanEvaluatesOnceAndFindsNothing)
{
    std::atomic<int> calls{0};
    const ZeroCallbacks callbacks([&calls](double t) {
        ++calls;
        return t;
    });
    EXPECT_TRUE(zeros(callbacks, 5.0, 5.0).empty());
    EXPECT_TRUE(zeros(callbacks, 5.0, 1.0).empty());
    EXPECT_EQ(calls.load(), 2);
}

struct BadSetting {
    double step, tolerance;
    const char* named;
};

TEST(SearchEventLocalZero, RefusesUnusableStepOrTolerance)
{
    const BadSetting cases[] = {{1.0, 0.0, "tolerance"},  {1.0, -1e-6, "tolerance"}, {1.0, NAN, "tolerance"},
                                {1.0, INFINITY, "tolerance"}, {0.0, 1e-6, "step"},    {-1.0, 1e-6, "step"},
                                {NAN, 1e-6, "step"}};
    for (const BadSetting& c : cases) {
        std::atomic<int> calls{0};
        const ZeroCallbacks callbacks([&calls](double t) {
            ++calls;
            return t - 3;
        });
        for (const bool parallel : {false, true}) {
            ZeroSearch search(parallel ? threadsOn() : threadsOff(), days(c.tolerance));
            try {
                search.find(0, day(0), day(10), days(c.step), days(0), callbacks.functions());
                ADD_FAILURE() << "accepted step " << c.step << " tolerance " << c.tolerance;
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(std::string("The ") + c.named + " of an event search"),
                          std::string::npos)
                    << e.what();
            }
        }
        EXPECT_EQ(calls.load(), 0);
    }
}

TEST(SearchEventLocalZero, ToleranceBelowTheDateResolutionStillEnds)
{
    const auto sine = [](double t) { return std::sin(kTwoPi * t / 7.3); };
    expectDates(zeros(ZeroCallbacks(sine), 0.5, 20.0, 1.0, 0.0, 1e-300), {7.3, 14.6}, 1e-9);
    const auto pair = [](double t) { return (t - 10.35) * (t - 10.35) - 0.04; };
    expectDates(zeros(ZeroCallbacks(pair), 0.0, 20.0, 1.0, 0.0, 1e-300), {10.55}, 1e-9);
}

TEST(SearchEventLocalZero, RestartAfterTheEndIsNotEvaluated)
{
    // The function is defined up to t1 only, like an ephemeris ending there;
    // the last event lies less than one skip before t1.
    constexpr double end = 100.0;
    const ZeroCallbacks callbacks([](double t) {
        if (t > end)
            throw std::out_of_range("beyond the end of the data");
        return std::sin(kTwoPi * t / 30.0);
    });
    ZeroSearch search(threadsOff(), days(kTolerance));
    ASSERT_NO_THROW(search.find(0, day(1), day(end), days(1), days(25), callbacks.functions()));
    search.sortResult();
    expectDates(datesOf(search.getResult()), {30.0, 60.0, 90.0}, kTolerance);
}

// The bounded dichotomy: sin t - c peaks near zero once per 2 pi, inside a
// step whose ends lie below zero; |f'| <= 1 and an event value lies |f| away.
// Bounding the dichotomy too finds the same events, bit for bit, and on a
// peak that stays below zero it stops bisecting once the halves are proven
// empty instead of narrowing to the tolerance.
TEST(SearchEventLocalZero, BoundedDichotomyFindsTheSameEventsWithFewerCalls)
{
    struct Case {
        double offset;
        std::size_t events; // rising events over [0, 60]
        bool fewer;         // whether the bound must save calls (not on a peak
                            // closer to zero than the tolerance lets it prove)
    };
    const Case cases[] = {{0.999, 10, false}, {1 - 1e-9, 10, false}, {1.0001, 0, true}, {1 + 1e-10, 0, false}};
    const auto distance = [](double x) { return std::abs(x); };
    for (const Case& row : cases) {
        std::atomic<int> calls{0};
        const ZeroCallbacks callbacks([&calls, &row](double t) {
            ++calls;
            return std::sin(t) - row.offset;
        });
        const auto run = [&](bool shortcuts) {
            calls = 0;
            ZeroSearch search(threadsOff(), days(1e-9));
            search.setGrazingShortcuts(shortcuts);
            search.findSequentialBounded(0, day(0), day(60), days(1), days(0), callbacks.functions(), 1.0, distance,
                                         ZeroSearch::noClearance);
            return std::make_pair(datesOf(search.getResult()), calls.load());
        };
        const auto [plainDates, plainCalls] = run(false);
        const auto [boundedDates, boundedCalls] = run(true);
        EXPECT_EQ(plainDates.size(), row.events) << row.offset;
        ASSERT_EQ(boundedDates.size(), plainDates.size()) << row.offset;
        for (std::size_t i = 0; i < plainDates.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(boundedDates[i]), std::bit_cast<std::uint64_t>(plainDates[i]))
                << row.offset << " event " << i;
        EXPECT_LE(boundedCalls, plainCalls) << row.offset;
        if (row.fewer) {
            EXPECT_LT(boundedCalls, plainCalls) << row.offset;
        }
    }
}

// The midpoint clearance of the grazing test against the bounded search
// without it: a * (sin(t) - c) with a clearance |f| + shift (a lower bound
// for shift <= 0), over grazing pairs of roots inside one step, a touch, a
// peak just below zero, flat ends far from zero and steep ones. The events
// are the same bit for bit, with no more calls, and fewer where the ends stay
// far from zero.
TEST(SearchEventLocalZero, MidpointClearanceSkipsTheGrazingTestBitForBit)
{
    struct Case {
        const char* name;
        double amplitude, offset, rate;
        std::size_t events; // rising events over [0, 60]
        bool fewer;
    };
    const Case cases[] = {
        {"grazing pairs", 1.0, 0.999, 1.0, 10, false},
        {"touching", 1.0, 1 - 1e-9, 1.0, 10, false},
        {"just below", 1.0, 1.0001, 1.0, 0, false},
        {"flat far ends", 1.0, 1.3, 1.0, 0, true},
        {"steep grazing pairs", 10.0, 0.99, 10.0, 10, false},
        {"steep far ends", 10.0, 1.3, 10.0, 0, true},
    };
    const auto distance = [](double x) { return std::abs(x); };
    for (const Case& row : cases) {
        for (const double shift : {0.0, -0.02 * row.amplitude}) {
            std::atomic<int> calls{0};
            const auto f = [&row](double t) { return row.amplitude * (std::sin(t) - row.offset); };
            const ZeroCallbacks callbacks([&calls, &f](double t) {
                ++calls;
                return f(t);
            });
            const auto clearance = [&f, shift](const Time& t) { return std::abs(f(since(t))) + shift; };
            const auto run = [&](bool midpoint) {
                calls = 0;
                ZeroSearch search(threadsOff(), days(1e-9));
                search.setGrazingShortcuts(true);
                search.setGrazingClearance(midpoint);
                search.findSequentialBounded(0, day(0), day(60), days(1), days(0), callbacks.functions(), row.rate,
                                             distance, clearance);
                std::vector<std::uint64_t> bits;
                for (const auto& r : search.getResult())
                    bits.insert(bits.end(), {std::bit_cast<std::uint64_t>(std::get<0>(r).date1()),
                                             std::bit_cast<std::uint64_t>(std::get<0>(r).date2())});
                return std::make_pair(bits, calls.load());
            };
            const auto [roadBits, roadCalls] = run(false);
            const auto [midBits, midCalls] = run(true);
            EXPECT_EQ(roadBits.size(), 2 * row.events) << row.name << " " << shift;
            EXPECT_EQ(midBits, roadBits) << row.name << " " << shift;
            EXPECT_LE(midCalls, roadCalls) << row.name << " " << shift;
            if (row.fewer) {
                EXPECT_LT(midCalls, roadCalls) << row.name << " " << shift;
            }
        }
    }
}

} // namespace
} // namespace ambrix::test
