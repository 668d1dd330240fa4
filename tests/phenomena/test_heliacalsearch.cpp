// The span search of "HeliacalRiseSet-Gadre2008" with a fake conjunction list
// and fake interval phenomena: the intervals, the threads, the sort and the
// clip, and the widening until a conjunction lies on each side of the span.
#include "phenomena/heliacalsearch.h"

#include "budgetscope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace ambrix {
namespace {

using Time = JulianDay<double, TT>;
using Kind = HeliacalPhenomena;

// Whole values of d keep the first part of the two-part date a whole number and the second at
// zero. Conjunctions and expected bounds built this way can therefore be compared with == instead
// of a tolerance.
Time day(double d) { return Time({2451545.0 + d, 0.0}, TT()); }
ScalarQuantity<double, Day> days(double d) { return ScalarQuantity<double, Day>(d, Day()); }
ScalarQuantity<double, Minute> minutes(double m) { return ScalarQuantity<double, Minute>(m, Minute()); }

// Dates ascend from day 0, and n of them bound n - 1 intervals: period 100 with n = 3 gives 0, 100
// and 200, hence two intervals.
std::vector<Time> conjunctionsEvery(double period, int n)
{
    std::vector<Time> list;
    for (int k = 0; k < n; ++k)
        list.push_back(day(period * k));
    return list;
}

// Two events per interval, a quarter and three quarters into it, in
// descending order (the search sorts); records the threads that ran.
struct FakeIntervals {
    std::mutex mutex;
    // A set, so a thread that runs several intervals counts once; its size is the number of
    // distinct threads used.
    std::set<std::thread::id> threads;
    std::atomic<int> calls{0};

    // The returned callable holds a pointer to this object, so the fake must outlive the search it
    // is passed to. It may be called from several threads at once: the counter is atomic and the
    // set is guarded by the mutex.
    heliacal::IntervalPhenomena function()
    {
        return [this](const Time& a, const Time& b) {
            ++calls;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            const double span = (b - a).data();
            // For the interval from 100 to 200 this gives a setting at 175 and then a rising at
            // 125, so unsorted output would show up in the order check of the threaded test.
            return HeliacalEvents{{a + days(0.75 * span), Kind::EveningSetting}, {a + days(0.25 * span), Kind::MorningRising}};
        };
    }
};

const execution::parallel_policy kPolicy{};

// An interval needs a conjunction at each end, so with none or one the interval function must not
// be called at all, however wide the requested span is.
TEST(HeliacalSearch, FewerThanTwoConjunctionsGiveNothing)
{
    for (int n : {0, 1}) {
        FakeIntervals fake;
        EXPECT_TRUE(heliacal::collectHeliacalEvents(kPolicy, day(-1000), day(1000), conjunctionsEvery(100, n),
                                                    fake.function())
                        .empty());
        EXPECT_EQ(fake.calls, 0);
    }
}

TEST(HeliacalSearch, OneOrTwoIntervalsRunOnTheCallingThread)
{
    // A budget of 16 leaves plenty of threads to take, so staying on the calling thread must come
    // from the small number of intervals.
    const testing::BudgetScope budget(16);
    for (int n : {2, 3}) {
        FakeIntervals fake;
        const HeliacalEvents found =
            heliacal::collectHeliacalEvents(kPolicy, day(-1000), day(1000), conjunctionsEvery(100, n), fake.function());
        EXPECT_EQ(found.size(), 2u * (n - 1));
        EXPECT_EQ(fake.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
}

TEST(HeliacalSearch, ThreadedIntervalsGiveTheSequentialResult)
{
    // Twelve conjunctions bound 11 intervals with two events each, hence 22. The last event falls
    // on day 1075, well inside the requested span, so clipping removes nothing here.
    const std::vector<Time> conjunctions = conjunctionsEvery(100, 12);
    FakeIntervals sequential;
    // Passing std::nullopt in place of a policy gives the reference run that the threaded runs are
    // measured against.
    const HeliacalEvents reference =
        heliacal::collectHeliacalEvents(std::nullopt, day(-1000), day(2000), conjunctions, sequential.function());
    ASSERT_EQ(reference.size(), 22u);
    for (std::size_t i = 1; i < reference.size(); ++i)
        EXPECT_TRUE(std::get<0>(reference[i - 1]) < std::get<0>(reference[i]));
    for (int budget : {1, 4, 16}) {
        const testing::BudgetScope scope(budget);
        FakeIntervals threaded;
        const HeliacalEvents found =
            heliacal::collectHeliacalEvents(kPolicy, day(-1000), day(2000), conjunctions, threaded.function());
        ASSERT_EQ(found.size(), reference.size()) << budget;
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Exact equality is intended: splitting the intervals among threads must not change
            // even the last bit of a date.
            EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(reference[i])) << budget << " " << i;
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(reference[i])) << budget << " " << i;
        }
        // With a budget of 1 the caller does all the work. With 4 or 16 several threads run and
        // the caller's id must be absent, since it evaluates no interval itself.
        EXPECT_EQ(threaded.threads.size() > 1, budget > 1) << budget;
        EXPECT_EQ(threaded.threads.count(std::this_thread::get_id()), budget > 1 ? 0u : 1u) << budget;
    }
}

TEST(HeliacalSearch, ClipsInclusivelyToTheRequestedSpan)
{
    // Events at 25, 75, 125, 175 days.
    const std::vector<Time> conjunctions = conjunctionsEvery(100, 3);
    struct Case {
        const char* what;
        Time t0, t1;
        std::size_t count;
    };
    // The minute offsets probe both bounds. Moving them inward drops the events at 25 and 175 and
    // leaves 75 and 125, while bounds lying exactly on those two events keep all four.
    const std::vector<Case> cases{
        {"exactly at both ends", day(25), day(175), 4},
        {"a minute inside both ends", day(25) + minutes(1), day(175) - minutes(1), 2},
        {"a minute outside both ends", day(25) - minutes(1), day(175) + minutes(1), 4},
        {"t1 before t0", day(175), day(25), 0},
    };
    for (const Case& c : cases) {
        FakeIntervals fake;
        EXPECT_EQ(heliacal::collectHeliacalEvents(std::nullopt, c.t0, c.t1, conjunctions, fake.function()).size(),
                  c.count)
            << c.what;
    }
}

TEST(HeliacalSearch, AFailingIntervalIsRethrownAfterAllJoinsWithTheBudgetBack)
{
    const testing::BudgetScope scope(8);
    // Taken inside the scope, so it is the budget of 8 that the search starts from and has to give
    // back even when it ends in an exception.
    const std::int32_t before = execution::getConcurrency();
    std::atomic<int> calls{0};
    const auto failing = [&](const Time& a, const Time&) -> HeliacalEvents {
        ++calls;
        // Day 200 starts the third interval, which is the first of the second block, so the
        // failure leaves one interval of that block unevaluated.
        if (a == day(200))
            throw std::runtime_error("interval failed");
        return {{a, Kind::MorningRising}};
    };
    // 15 intervals in blocks of 2: the block of the failing interval stops
    // after it, the others run to their end.
    try {
        heliacal::collectHeliacalEvents(kPolicy, day(-1000), day(3000), conjunctionsEvery(100, 16), failing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "interval failed");
    }
    // 15 intervals less the one skipped after the failure makes 14. The exact count also relies on
    // every thread being joined before the exception reaches the caller; otherwise some calls
    // could still be pending.
    EXPECT_EQ(calls, 14);
    EXPECT_EQ(execution::getConcurrency(), before);
}

TEST(HeliacalSearch, AMalformedDateFailsWithTheDateCheck)
{
    int searches = 0;
    const auto search = [&](const Time&, const Time&) {
        ++searches;
        return std::vector<Time>{};
    };
    const auto covered = [](const Time&) { return true; };
    // The first part carries half a day, which belongs in the second part. The other bad date
    // below has a second part of 1.5, more than a whole day. Each is tried at a different end of
    // the span.
    const Time malformed({2451545.5, 0.0}, TT());
    EXPECT_THROW(heliacal::widenedConjunctions(malformed, day(10), search, covered), std::logic_error);
    EXPECT_THROW(heliacal::widenedConjunctions(day(0), Time({2451545.0, 1.5}, TT()), search, covered),
                 std::logic_error);
    // Zero searches shows that both ends are checked before the conjunction search is first
    // called.
    EXPECT_EQ(searches, 0);
}

// The conjunctions of a fixed list inside the span asked; records the spans.
struct FakeConjunctions {
    // The tests fill this member by aggregate initialization, so it has to stay first; spans has
    // its own initializer and can be left out.
    std::vector<Time> all;
    std::vector<std::tuple<Time, Time>> spans{};

    heliacal::ConjunctionSearch function()
    {
        // Spans are appended in call order without a lock, so this fake suits only a search that
        // calls it from one thread at a time.
        return [this](const Time& a, const Time& b) {
            spans.emplace_back(a, b);
            std::vector<Time> inside;
            for (const Time& t : all)
                if (a <= t && t <= b)
                    inside.push_back(t);
            return inside;
        };
    }
};

TEST(HeliacalWidening, ACoveredSpanIsSearchedOnceOver367DaysEachSide)
{
    FakeConjunctions fake{conjunctionsEvery(300, 10)};
    const auto found =
        heliacal::widenedConjunctions(day(1000), day(1100), fake.function(), [](const Time&) { return true; });
    ASSERT_EQ(fake.spans.size(), 1u);
    // 1000 - 367 = 633 and 1100 + 367 = 1467. The conjunctions at 900 and 1200 lie inside, one on
    // each side of the requested span, so no second search is needed.
    EXPECT_TRUE(std::get<0>(fake.spans[0]) == day(633));
    EXPECT_TRUE(std::get<1>(fake.spans[0]) == day(1467));
    EXPECT_EQ(found.size(), 2u);
}

TEST(HeliacalWidening, WidensEachSideUntilItHoldsAConjunction)
{
    // Conjunctions 780 days apart (Mars): the span [800, 850] widened by 367
    // days holds the one at 780 only; the right side needs one more step.
    FakeConjunctions fake{conjunctionsEvery(780, 4)};
    const auto found =
        heliacal::widenedConjunctions(day(800), day(850), fake.function(), [](const Time&) { return true; });
    // The first search covers 433 to 1217 and finds only 780. Stepping the right end to 1584
    // brings in 1560, while the left end stays at 433 because its side is already served.
    ASSERT_EQ(fake.spans.size(), 2u);
    EXPECT_TRUE(std::get<0>(fake.spans[1]) == day(433));
    EXPECT_TRUE(std::get<1>(fake.spans[1]) == day(850 + 2 * 367));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0] == day(780));
    EXPECT_TRUE(found[1] == day(1560));
    // Conjunctions at 0 and 2900 around [1500, 1510]: after three further
    // widenings the right side holds one, the left side still none.
    FakeConjunctions sparse{{day(0), day(2900)}};
    const auto far =
        heliacal::widenedConjunctions(day(1500), day(1510), sparse.function(), [](const Time&) { return true; });
    // One initial search and three widenings. The last span runs from 32 to 2978, which takes in
    // 2900 but just misses 0, so the search ends with the left side still empty.
    EXPECT_EQ(sparse.spans.size(), 4u);
    EXPECT_TRUE(std::get<0>(sparse.spans.back()) == day(1500 - 4 * 367));
    EXPECT_TRUE(std::get<1>(sparse.spans.back()) == day(1510 + 4 * 367));
    EXPECT_EQ(far.size(), 1u) << "at most three further widenings";
}

TEST(HeliacalWidening, StopsWhereTheEphemerisEnds)
{
    FakeConjunctions fake{conjunctionsEvery(780, 4)};
    // Nothing beyond day 1000 is covered: the right side stays as it is.
    const auto found = heliacal::widenedConjunctions(day(800), day(850), fake.function(),
                                                     [](const Time& t) { return t < day(1000); });
    // No conjunction lies after day 850 in the result, yet there is no second search because the
    // next step to the right would leave the covered range. The one at 780 is returned alone.
    EXPECT_EQ(fake.spans.size(), 1u);
    EXPECT_EQ(found.size(), 1u);
    // A reversed span is searched as the widening gives it, never further.
    FakeConjunctions reversed{conjunctionsEvery(780, 4)};
    // The widening turns 850 and 800 into 483 and 1167, which holds only 780. A span in the right
    // order would be widened again for want of a later conjunction.
    heliacal::widenedConjunctions(day(850), day(800), reversed.function(), [](const Time&) { return true; });
    EXPECT_EQ(reversed.spans.size(), 1u);
}

} // namespace
} // namespace ambrix
