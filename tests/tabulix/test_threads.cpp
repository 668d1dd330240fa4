// After prefetch a handle serves many threads at once: the same results as one thread,
// each thread's errors reported on that thread. Run under ThreadSanitizer by
// "scripts/test.sh tsan".
#include "errorcapture.h"
#include "fixturehandle.h"
#include "fixturewriter.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace tabulixtest;

// The date is JD0 + time, split in two to keep precision. Nutation and libration ignore target and
// centre, and angular momentum ignores the centre.
struct Query {
    double JD0, time;
    int target, centre, kind;  // kind 0 state, 1 nutation, 2 libration, 3 asteroid, 4 angular momentum
};

// Order 3 asks for the quantity and its first three derivatives, four triples in all, so PV must
// have room for 12 doubles. Kind 3 has no case of its own: an asteroid takes the default road with
// its number as the target.
int run(t_tabulixbin* h, const Query& q, double* PV)
{
    switch (q.kind) {
    case 1:
        return tabulix_orient_order(h, q.JD0, q.time, 399,
                                    TABULIX_USE_NAIFID | TABULIX_ORIENT_NUTATION | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 3, PV);
    case 2:
        return tabulix_orient_order(h, q.JD0, q.time, 301, TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 3, PV);
    case 4:
        return tabulix_rotangmom_order(h, q.JD0, q.time, q.target, TABULIX_UNIT_SEC, 3, PV);
    default:
        return tabulix_compute_order(h, q.JD0, q.time, q.target, q.centre, TABULIX_UNIT_KM | TABULIX_UNIT_SEC, 3, PV);
    }
}

// Runs the queries on 16 threads in different orders and compares with one thread.
void checkParallel(t_tabulixbin* h, const std::vector<Query>& queries)
{
    // The expected values are computed before the prefetch, so the later comparison also shows
    // that answers from memory equal those given before it.
    std::vector<std::array<double, 12>> expected(queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i)
        ASSERT_EQ(run(h, queries[i], expected[i].data()), 1);
    ASSERT_EQ(tabulix_prefetch(h), 1);
    ASSERT_EQ(tabulix_prefetch(h), 1);  // already in memory
    ASSERT_EQ(tabulix_isthreadsafe(h), 1);
    // The threads just count, and the checks are made on the main thread once they have ended. The
    // counters are atomic because all 16 threads may raise them at once.
    std::atomic<int> mismatches{0}, failures{0}, wrongMessages{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            // The messages are kept per thread. Starting from an empty list lets the last step
            // expect exactly one; a message from a failed query would also upset that count.
            tabulixtest::threadMessages().clear();
            // Seeding with the thread number gives the threads different orders that are the same
            // from run to run.
            std::mt19937 random(t);
            std::vector<std::size_t> order(queries.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::shuffle(order.begin(), order.end(), random);
            for (std::size_t i : order) {
                double PV[12];
                if (run(h, queries[i], PV) != 1) {
                    ++failures;
                    continue;
                }
                for (int k = 0; k < 12; ++k)
                    if (PV[k] != expected[i][k])
                        ++mismatches;
            }
            // A failure on this thread is reported on this thread only.
            double PV[3];
            // Date 0.0 must be refused with a result of 0 and a single message. A message from
            // another thread landing here would make the count differ from 1.
            if (tabulix_compute_order(h, 0.0, 0.0, 1, 0, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, PV) != 0 ||
                tabulixtest::threadMessages().size() != 1)
                ++wrongMessages;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(wrongMessages.load(), 0);
}

TEST(Threads, PrefetchedRealFileAnswersManyThreadsAtOnce)
{
    const std::string path = ambrix::test::sharedDataPath("ephemeris/lnxp1999p2001.405");
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    t_tabulixbin* h = tabulix_open(path.c_str());
    ASSERT_NE(h, nullptr) << capture.take();
    EXPECT_EQ(tabulix_isthreadsafe(h), 0);
    std::vector<Query> queries;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> day(2451537.0, 2451920.0), fraction(0.0, 1.0);
    const int pairs[][2] = {{10, 3}, {4, 11}, {3, 12}, {5, 11}, {11, 12}};
    for (int i = 0; i < 300; ++i) {
        const auto& p = pairs[i % 5];
        // Every seventh query is an orientation, alternating by parity: i = 0 gives kind 1, i = 7
        // gives kind 2. The rest are states that cycle through the five pairs.
        queries.push_back(Query{std::floor(day(random)), fraction(random), p[0], p[1], i % 7 == 0 ? 1 + (i % 2) : 0});
    }
    // A failed ASSERT in the helper leaves the helper alone, so the handle is still closed below.
    checkParallel(h, queries);
    tabulix_close(h);
}

TEST(Threads, PrefetchedVeskarBlocksAnswerManyThreadsAtOnce)
{
    FixtureSpec spec;
    spec.veskar = true;
    spec.swapped = true;
    spec.asteroidBlock = true;
    spec.asteroids = {1, 7};
    spec.angularMomentumBlock = true;
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    std::vector<Query> queries;
    for (int i = 0; i < 200; ++i) {
        const double date = spec.start + 0.47 * i;
        const int kind = i % 3 == 0 ? 3 : (i % 3 == 1 ? 4 : 0);
        // The kinds go round as asteroid, angular momentum, state. Number 2000007 is asteroid 7 of
        // the fixture, and the angular momentum targets run from 1 to 11. The dates advance by
        // 0.47 day, ending 93.53 days after the start.
        queries.push_back(Query{date, 0.0, kind == 3 ? 2000007 : (kind == 4 ? 1 + i % 11 : 10), kind == 3 ? 11 : 3, kind});
    }
    checkParallel(handle.get(), queries);
}

} // namespace
