// The searches over threads: the same sorted results, to the last bit,
// whatever the parallel switch and the budget, also nested in a callback; a failure in one chunk or
// kind reaches the caller once, unchanged, after all joins, with the budget
// restored. The bounded extremum search over many blocks of its walk the
// same as on the full grid at every budget.
#include "budgetscope.h"
#include "phenomena/splitrange.h"
#include "searchtestsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kTolerance = 1e-8;

// Rising crossings of a sine of period 3.7 days over a year, sorted.
std::vector<ZeroResult> yearOfCrossings(std::optional<execution::parallel_policy> policy, bool nested = false)
{
    const auto policyCopy = policy;
    const ZeroCallbacks callbacks([nested, policyCopy](double t) {
        if (nested) {
            // A search inside the callback: it sees what the outer one left of the budget.
            const ZeroCallbacks inner([](double u) { return u - 1.5; });
            ZeroSearch search(policyCopy, days(1e-6));
            search.find(0, day(0), day(3), days(1), days(0), inner.functions());
            if (search.getResult().size() != 1)
                throw std::logic_error("nested search lost its event");
        }
        return std::sin(kTwoPi * t / 3.7);
    });
    ZeroSearch search(policy, days(kTolerance));
    search.find(0, day(0.5), day(365.0), days(1), days(2), callbacks.functions());
    search.sortResult();
    return search.getResult();
}

std::vector<MinMaxSearch::Result> yearOfExtrema(std::optional<execution::parallel_policy> policy)
{
    const MinMaxCallbacks callbacks([](double t) { return std::sin(kTwoPi * t / 3.7) + 0.1 * std::sin(t); });
    MinMaxSearch search(policy, days(kTolerance));
    search.find(kMinAndMax, day(0.5), day(365.0), days(0.25), callbacks.functions());
    return search.getResult();
}

// The extrema of the same function sampled every 0.01 day, walked by the
// bounded search (|f''| <= (2 pi / 3.7)^2 + 0.1 < 3): 18 blocks of its walk.
std::vector<MinMaxSearch::Result> yearOfBoundedExtrema(std::optional<execution::parallel_policy> policy,
                                                       bool bounded = true)
{
    const MinMaxCallbacks callbacks([](double t) { return std::sin(kTwoPi * t / 3.7) + 0.1 * std::sin(t); });
    MinMaxSearch search(policy, days(kTolerance));
    search.findBounded(kMinAndMax, day(0.5), day(365.0), days(0.01), callbacks.functions(), bounded ? 3.0 : 0.0,
                       1e-15);
    return search.getResult();
}

template <class Results>
void expectSameDates(const Results& a, const Results& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The span is cut into the same chunks whatever the threads: the
        // same dates to the last bit.
        EXPECT_EQ(since(std::get<0>(a[i])), since(std::get<0>(b[i]))) << i;
        EXPECT_EQ(std::get<1>(a[i]), std::get<1>(b[i])) << i;
    }
}

TEST(SearchThreads, ZeroSearchSameResultsForEverySwitchAndBudget)
{
    const auto reference = yearOfCrossings(threadsOff());
    ASSERT_EQ(reference.size(), 98u);
    for (const std::int32_t budget : {1, 2, 16}) {
        testing::BudgetScope scope(budget);
        expectSameDates(yearOfCrossings(threadsOn()), reference);
        expectSameDates(yearOfCrossings(threadsOn(), true), reference);
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

TEST(SearchThreads, ExtremumSearchSameResultsForEverySwitchAndBudget)
{
    const auto reference = yearOfExtrema(threadsOff());
    ASSERT_GT(reference.size(), 190u);
    for (const std::int32_t budget : {1, 2, 16}) {
        testing::BudgetScope scope(budget);
        const auto found = yearOfExtrema(threadsOn());
        ASSERT_EQ(found.size(), reference.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            // The sampling and the refinements are the same on every thread.
            EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(reference[i])) << i;
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(reference[i])) << i;
        }
    }
}

TEST(SearchThreads, BoundedExtremumSearchSameResultsAsTheFullGridForEveryBudget)
{
    const auto reference = yearOfBoundedExtrema(threadsOff(), false);
    ASSERT_GT(reference.size(), 190u);
    expectSameDates(yearOfBoundedExtrema(threadsOff()), reference);
    for (const std::int32_t budget : {1, 2, 3, 16}) {
        testing::BudgetScope scope(budget);
        for (int run = 0; run < 3; ++run) {
            const auto found = yearOfBoundedExtrema(threadsOn());
            expectSameDates(found, reference);
            for (std::size_t i = 0; i < found.size() && i < reference.size(); ++i)
                EXPECT_EQ(std::get<2>(found[i]), std::get<2>(reference[i])) << i;
        }
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

TEST(SearchThreads, SharedIndexLoopRunsEveryIndexOnce)
{
    for (const std::int32_t budget : {1, 2, 16}) {
        testing::BudgetScope scope(budget);
        for (const std::size_t count : {0u, 1u, 2u, 15u, 1000u}) {
            for (const bool parallel : {true, false}) {
                std::vector<std::atomic<int>> runs(count);
                forIndexShared(parallel ? threadsOn() : threadsOff(), count, [&](std::size_t i) { ++runs[i]; });
                for (std::size_t i = 0; i < count; ++i)
                    EXPECT_EQ(runs[i].load(), 1) << "budget " << budget << " count " << count << " index " << i;
            }
        }
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

struct ChunkFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs run(search) on a budget of 16, whose values fail at one date: the
// failure is rethrown once, the budget restored, and the other parts of the
// span ran to their end (events on both sides of the failure).
template <class Search, class Run>
void expectFailureRethrownOnceAfterAllJoins(Search& search, Run run)
{
    int caught = 0;
    try {
        run(search);
    } catch (const ChunkFailure& e) {
        ++caught;
        EXPECT_STREQ(e.what(), "value failed at one date");
    }
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(execution::getConcurrency(), 16);
    const std::vector<double> dates = datesOf(search.getResult());
    EXPECT_TRUE(std::any_of(dates.begin(), dates.end(), [](double t) { return t < 150; }));
    EXPECT_TRUE(std::any_of(dates.begin(), dates.end(), [](double t) { return t > 300; }));
}

// A sine of period 3.7 days that fails between days 200 and 201.
double failingSine(double t)
{
    if (t > 200.0 && t < 201.0)
        throw ChunkFailure("value failed at one date");
    return std::sin(kTwoPi * t / 3.7);
}

TEST(SearchThreads, FailureOfOneChunkRethrownOnceAfterAllJoins)
{
    testing::BudgetScope scope(16);
    const ZeroCallbacks callbacks(failingSine);
    ZeroSearch search(threadsOn(), days(kTolerance));
    expectFailureRethrownOnceAfterAllJoins(search, [&](ZeroSearch& s) {
        s.find(0, day(0.5), day(365.0), days(1), days(2), callbacks.functions());
    });
}

TEST(SearchThreads, FailureOfOneBoundedWalkBlockRethrownOnceAfterAllJoins)
{
    testing::BudgetScope scope(16);
    const MinMaxCallbacks callbacks(failingSine);
    MinMaxSearch search(threadsOn(), days(kTolerance));
    expectFailureRethrownOnceAfterAllJoins(search, [&](MinMaxSearch& s) {
        s.findBounded(kMinAndMax, day(0.5), day(365.0), days(0.01), callbacks.functions(), 3.0, 1e-15);
    });
}

TEST(SearchThreads, FailureOfOneKindRethrownOnceAfterAllJoins)
{
    testing::BudgetScope scope(16);
    const MinMaxCallbacks callbacks([](double t) { return std::sin(kTwoPi * t / 3.7); });
    const std::vector<MinMaxSearch::KindEntry> kinds{
        kMinAndMax[0], {1, [](double, double) -> bool { throw ChunkFailure("comparator failed"); }}};
    for (const bool parallel : {true, false}) {
        MinMaxSearch search(parallel ? threadsOn() : threadsOff(), days(kTolerance));
        int caught = 0;
        try {
            search.find(kinds, day(0.5), day(365.0), days(0.25), callbacks.functions());
        } catch (const ChunkFailure& e) {
            ++caught;
            EXPECT_STREQ(e.what(), "comparator failed");
        }
        EXPECT_EQ(caught, 1);
        EXPECT_EQ(execution::getConcurrency(), 16);
    }
}

} // namespace
} // namespace ambrix::test
