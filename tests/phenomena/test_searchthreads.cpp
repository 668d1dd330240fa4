// The searches over threads: the same sorted results, to the last bit,
// whatever the parallel switch and the budget, also nested in a callback; a failure in one chunk or
// kind reaches the caller once, unchanged, after all joins, with the budget
// restored; the pooled zero search, its date index and its stages. The
// bounded extremum search over many blocks of its walk the
// same as on the full grid at every budget.
#include "budgetscope.h"
#include "phenomena/splitrange.h"
#include "searchtestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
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

// The pooled zero search (findPooled) against find with the threads off, to
// the bit, at every budget: crossings refined in brackets, pairs of roots
// hidden inside a step (grazing peaks), both directions; over a year (22
// chunks) and over a span whose chunks end with a step shorter than the
// derivative offset (its derivative dates fall among the previous step's).
TEST(SearchThreads, PooledZeroSearchGivesTheBitsOfFindAtEveryBudget)
{
    struct Case {
        const char* name;
        std::function<double(double)> f;
        std::function<int(double, double)> check;
        double t0, t1;
    };
    const auto sine = [](double t) { return std::sin(kTwoPi * t / 3.7); };
    // Peaks 0.05 day wide, most between two samples of the 0.25-day grid.
    const auto peaks = [](double t) { return std::cos(kTwoPi * t / 3.7) - 0.999; };
    const std::vector<Case> cases{{"sine up, a year", sine, &upwardCheck, 0.5, 365.0},
                                  {"sine down, a year", sine, &downwardCheck, 0.5, 365.0},
                                  {"peaks up, a year", peaks, &upwardCheck, 0.5, 365.0},
                                  {"peaks down, short last steps", peaks, &downwardCheck, 0.5, 32.501},
                                  {"sine up, short last steps", sine, &upwardCheck, 0.5, 32.501}};
    const std::int32_t machine = std::max<std::int32_t>(4, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
    for (const Case& c : cases) {
        const ZeroCallbacks callbacks(c.f, c.check);
        ZeroSearch reference(threadsOff(), days(kTolerance));
        reference.find(0, day(c.t0), day(c.t1), days(0.25), days(0), callbacks.functions());
        reference.sortResult();
        ASSERT_GT(reference.getResult().size(), 5u) << c.name;
        for (const std::int32_t budget : {1, 2, 3, machine}) {
            testing::BudgetScope scope(budget);
            ZeroSearch pooled(threadsOn(), days(kTolerance));
            pooled.findPooled(0, day(c.t0), day(c.t1), days(0.25), callbacks.functions());
            pooled.sortResult();
            const auto& a = pooled.getResult();
            const auto& b = reference.getResult();
            ASSERT_EQ(a.size(), b.size()) << c.name << " budget " << budget;
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(std::get<0>(a[i]).date1(), std::get<0>(b[i]).date1()) << c.name << " " << budget << " " << i;
                EXPECT_EQ(std::get<0>(a[i]).date2(), std::get<0>(b[i]).date2()) << c.name << " " << budget << " " << i;
            }
            EXPECT_EQ(execution::getConcurrency(), budget);
        }
    }
}

// The dates of one chunk's stepping: every grid and derivative date found
// by its bits once completed, the short last step's included; a date one
// bit away is none of them.
TEST(SearchThreads, SteppedDatesFindEachDateByItsBits)
{
    for (const double t1 : {16.5005, 17.0, 16.75}) {
        ZeroSearch::SteppedDates dates(day(0.5), day(t1), days(0.25));
        for (std::size_t j = 0; j < dates.gridSize(); ++j)
            dates.complete(j);
        ASSERT_GT(dates.gridSize(), 60u);
        EXPECT_TRUE(dates[3 * dates.gridSize() - 2] == day(t1)) << t1;
        for (std::size_t i = 0; i < 3 * dates.gridSize(); ++i) {
            EXPECT_EQ(dates.indexOf(dates[i]), i) << t1 << " " << i;
            const Time beside(dates[i].date1(), std::nextafter(dates[i].date2(), 2.0));
            EXPECT_EQ(dates.indexOf(beside), 3 * dates.gridSize()) << t1 << " " << i;
        }
    }
}

// The four pools of the searches (shared indices, index blocks, date chunks,
// chunk stages) on at most min(budget, hardware threads) threads, none the
// caller's, even on twice the hardware's budget (the process's): each item
// once, seeing no budget left, so that a loop inside it stays on its thread,
// and the budget whole again after the run.
TEST(SearchThreads, PoolsRunOnNoMoreThreadsThanCoresHoldingTheBudget)
{
    const auto hardware = static_cast<std::int32_t>(std::max(1U, std::thread::hardware_concurrency()));
    struct Item {
        std::atomic<int> runs{0};
        std::thread::id by;
        std::int32_t seen = 0;
    };
    using Pool = std::function<void(std::vector<Item>&)>;
    const auto record = [](Item& item) {
        ++item.runs;
        item.by = std::this_thread::get_id();
        item.seen = execution::getConcurrency();
    };
    const std::vector<std::size_t> counts(32, 10);
    const auto chunks = searchChunks(day(0), day(365), 1.0);
    const struct {
        const char* name;
        std::size_t items;
        Pool run;
    } pools[] = {
        {"forIndexShared", 500, [&](std::vector<Item>& items) {
             forIndexShared(threadsOn(), items.size(), [&](std::size_t i) { record(items[i]); });
         }},
        {"forIndexBlocks", 500, [&](std::vector<Item>& items) {
             forIndexBlocks(threadsOn(), items.size(), [&](std::size_t i) { record(items[i]); });
         }},
        // A year in its chunks, each an item by its start.
        {"forDateChunks", chunks.size(), [&](std::vector<Item>& items) {
             forDateChunks(threadsOn(), day(0), day(365), 1.0, [&](const Time& a, const Time&) {
                 const auto same = [&a](const auto& chunk) { return std::get<0>(chunk) == a; };
                 record(items[static_cast<std::size_t>(std::find_if(chunks.begin(), chunks.end(), same) -
                                                       chunks.begin())]);
             });
         }},
        {"forChunkStages", 320, [&](std::vector<Item>& items) {
             forChunkStages<std::size_t>(
                 threadsOn(), counts, [&](std::size_t c, std::size_t k) { record(items[c * 10 + k]); },
                 [](std::size_t, std::vector<std::size_t>&) {}, [](std::size_t) {});
         }},
    };
    for (const std::int32_t budget : {2, 3, hardware, 2 * hardware}) {
        const testing::BudgetScope scope(budget);
        const auto threads = static_cast<std::size_t>(std::min(budget, hardware));
        for (const auto& pool : pools) {
            const std::string label = std::string(pool.name) + ", budget " + std::to_string(budget);
            std::vector<Item> items(pool.items);
            pool.run(items);
            std::set<std::thread::id> distinct;
            for (std::size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(items[i].runs.load(), 1) << label << " item " << i;
                distinct.insert(items[i].by);
                if (threads >= 2) {
                    EXPECT_NE(items[i].by, std::this_thread::get_id()) << label << " item " << i;
                    EXPECT_EQ(items[i].seen, 1) << label << " item " << i;
                }
            }
            EXPECT_LE(distinct.size(), threads) << label;
            EXPECT_EQ(execution::getConcurrency(), budget) << label;
        }
    }
}

// The pooled stages: every sample once, each chunk scanned once after all
// its samples, every refinement its scan gave run once, chunks without
// samples included, on every budget and with the threads off.
TEST(SearchThreads, ChunkStagesRunEachItemOnceInItsOrder)
{
    const std::vector<std::size_t> counts{0, 1, 5, 100, 0, 37, 2};
    for (const std::int32_t budget : {1, 2, 3, 16}) {
        testing::BudgetScope scope(budget);
        for (const bool parallel : {true, false}) {
            std::vector<std::vector<std::atomic<int>>> samples;
            for (std::size_t n : counts)
                samples.emplace_back(n);
            std::vector<std::atomic<int>> scans(counts.size()), complete(counts.size()), refined(counts.size());
            forChunkStages<std::size_t>(
                parallel ? threadsOn() : threadsOff(), counts,
                [&](std::size_t c, std::size_t k) { ++samples[c][k]; },
                [&](std::size_t c, std::vector<std::size_t>& out) {
                    ++scans[c];
                    complete[c] = std::all_of(samples[c].begin(), samples[c].end(),
                                              [](const std::atomic<int>& n) { return n.load() == 1; });
                    out.assign(c + 1, c);
                },
                [&](std::size_t c) { ++refined[c]; });
            for (std::size_t c = 0; c < counts.size(); ++c) {
                const std::string label = "budget " + std::to_string(budget) + " chunk " + std::to_string(c);
                for (const std::atomic<int>& n : samples[c])
                    EXPECT_EQ(n.load(), 1) << label;
                EXPECT_EQ(scans[c].load(), 1) << label;
                EXPECT_EQ(complete[c].load(), 1) << label;
                EXPECT_EQ(refined[c].load(), static_cast<int>(c + 1)) << label;
            }
        }
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

struct ChunkFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Several searches' stages in one pool (runChunkStages): each search's
// samples once, each of its chunks scanned once after all that chunk's
// samples, every refinement its scan kept run once by that search, on every
// budget and with the threads off; on threads a scan that fails still has the
// refinements it kept run, and the failure comes back once all are done (on
// the calling thread a failure ends the run at once, as forChunkStages's).
TEST(SearchThreads, JointChunkStagesRunEachSearchsItemsOnceInItsOrder)
{
    // The chunks of each search; on threads the scan of chunk 1 of search 2
    // fails after keeping its refinements.
    const std::vector<std::vector<std::size_t>> searches{{3, 0, 40}, {1}, {0, 17, 5, 2}, {}};
    struct Counts {
        std::vector<std::vector<std::atomic<int>>> samples;
        std::vector<std::atomic<int>> scans, complete, refined;
    };
    for (const std::int32_t budget : {1, 2, 3, 16}) {
        testing::BudgetScope scope(budget);
        for (const bool parallel : {true, false}) {
            const bool fails = parallel && budget >= 2;
            std::vector<Counts> counts(searches.size());
            std::vector<std::function<void(std::size_t, std::size_t)>> samples;
            std::vector<std::unique_ptr<ChunkStages>> stages;
            std::vector<ChunkStages*> pool;
            for (std::size_t s = 0; s < searches.size(); ++s) {
                Counts& n = counts[s];
                for (std::size_t k : searches[s])
                    n.samples.emplace_back(k);
                n.scans = std::vector<std::atomic<int>>(searches[s].size());
                n.complete = std::vector<std::atomic<int>>(searches[s].size());
                n.refined = std::vector<std::atomic<int>>(searches[s].size());
                const auto sample = [&n](std::size_t c, std::size_t k) { ++n.samples[c][k]; };
                const auto scan = [&n, s, fails](std::size_t c, std::vector<std::size_t>& out) {
                    ++n.scans[c];
                    n.complete[c] = std::all_of(n.samples[c].begin(), n.samples[c].end(),
                                                [](const std::atomic<int>& k) { return k.load() == 1; });
                    // Search s's refinements of chunk c tell both apart.
                    out.assign(c + s + 1, 100 * s + c);
                    if (fails && s == 2 && c == 1)
                        throw ChunkFailure("scan failed");
                };
                const auto refine = [&n, s](std::size_t r) {
                    if (r / 100 == s)
                        ++n.refined[r % 100];
                };
                using Stages = ChunkStagesOf<std::size_t, decltype(sample), decltype(scan), decltype(refine)>;
                stages.push_back(std::make_unique<Stages>(searches[s], sample, scan, refine));
                pool.push_back(stages.back().get());
            }
            int caught = 0;
            try {
                runChunkStages(parallel ? threadsOn() : threadsOff(), pool);
            } catch (const ChunkFailure&) {
                ++caught;
            }
            EXPECT_EQ(caught, fails ? 1 : 0);
            for (std::size_t s = 0; s < searches.size(); ++s)
                for (std::size_t c = 0; c < searches[s].size(); ++c) {
                    const std::string label = "budget " + std::to_string(budget) + " search " +
                                              std::to_string(s) + " chunk " + std::to_string(c);
                    for (const std::atomic<int>& k : counts[s].samples[c])
                        EXPECT_EQ(k.load(), 1) << label;
                    EXPECT_EQ(counts[s].scans[c].load(), 1) << label;
                    EXPECT_EQ(counts[s].complete[c].load(), 1) << label;
                    EXPECT_EQ(counts[s].refined[c].load(), static_cast<int>(c + s + 1)) << label;
                }
        }
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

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

TEST(SearchThreads, FailureInThePooledSearchRethrownOnceAfterAllJoins)
{
    testing::BudgetScope scope(16);
    const ZeroCallbacks callbacks(failingSine);
    ZeroSearch search(threadsOn(), days(kTolerance));
    expectFailureRethrownOnceAfterAllJoins(search, [&](ZeroSearch& s) {
        s.findPooled(0, day(0.5), day(365.0), days(0.25), callbacks.functions());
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
