// The thread's memo of segment states: a state answered through the memo is, bit for
// bit, the one an evaluation without the memo gives, whatever was asked before on
// the thread (the same segments through other chains, at the same date in other orders
// or date parts, at nearby dates), and a kernel set closed or open beside another one
// never answers for it.
#include "errorcapture.h"
#include "segmentmemo.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tabulix_impl::tabulix_segmentmemo_clear;
using tabulix_impl::tabulix_segmentmemo_setenabled;
using tabulixtest::ErrorCapture;

struct Query {
    int target, centre, order;
    double jd0, time;
};

using State = std::array<double, 12>;

State stateOf(t_tabulixbin* h, const Query& q, ErrorCapture& capture)
{
    State s{};
    EXPECT_EQ(tabulix_compute_order(h, q.jd0, q.time, q.target, q.centre,
                                    TABULIX_UNIT_KM | TABULIX_UNIT_SEC | TABULIX_USE_NAIFID, q.order, s.data()),
              1)
        << q.target << "/" << q.centre << ": " << capture.take();
    return s;
}

// The state evaluated in full, without the memo.
State freshStateOf(t_tabulixbin* h, const Query& q, ErrorCapture& capture)
{
    tabulix_segmentmemo_setenabled(false);
    const State s = stateOf(h, q, capture);
    tabulix_segmentmemo_setenabled(true);
    return s;
}

bool sameBits(const State& a, const State& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

// One observed position's questions and their neighbours at one date: the Earth from
// the barycentre (two segments), the Sun from the Earth and the Earth from the Sun
// (three, two of them the Earth's), the Moon from the Earth, in every order, the same
// date split otherwise, dates a hair apart.
std::vector<Query> sequenceAt(double jd0, double time)
{
    std::vector<Query> q;
    const int pairs[][2] = {{399, 0}, {399, 10}, {10, 399}, {3, 0}, {301, 399}, {399, 3}, {10, 0}, {0, 399}};
    for (int order : {0, 1, 2, 3, 1, 0})
        for (const auto& p : pairs)
            q.push_back({p[0], p[1], order, jd0, time});
    // The same instant in other date parts (not the same bits of the time argument).
    for (int order : {0, 1})
        for (const auto& p : pairs) {
            q.push_back({p[0], p[1], order, jd0 + 0.5, time - 0.5});
            q.push_back({p[0], p[1], order, jd0 + time, 0.0});
        }
    // The next representable dates, and back.
    for (const double t : {std::nextafter(time, 1.0), std::nextafter(time, -1.0), time})
        for (const auto& p : pairs)
            q.push_back({p[0], p[1], 1, jd0, t});
    return q;
}

class SegmentMemo : public ::testing::Test {
protected:
    void SetUp() override { tabulix_segmentmemo_clear(); }
    void TearDown() override
    {
        tabulix_segmentmemo_setenabled(true);
        tabulix_segmentmemo_clear();
    }
};

TEST_F(SegmentMemo, ASequenceOfQuestionsGivesTheStatesOfAFullEvaluation)
{
    const std::string path = ambrix::test::sharedDataPath("ephemeris/de405_1999_2001.bsp");
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    for (const bool prefetch : {false, true}) {
        t_tabulixbin* h = tabulix_open(path.c_str());
        ASSERT_NE(h, nullptr) << capture.take();
        if (prefetch) {
            ASSERT_EQ(tabulix_prefetch(h), 1);
        }
        // A date with a fraction, a whole day, and one whose fraction is not exact.
        for (const auto& [jd0, time] : {std::array<double, 2>{2451545.0, 0.625},
                                        std::array<double, 2>{2451549.0, 0.0},
                                        std::array<double, 2>{2451700.5, 0.3333333333333333}}) {
            const std::vector<Query> queries = sequenceAt(jd0, time);
            std::vector<State> expected;
            for (const Query& q : queries)
                expected.push_back(freshStateOf(h, q, capture));
            tabulix_segmentmemo_clear();
            for (std::size_t i = 0; i < queries.size(); ++i) {
                const Query& q = queries[i];
                EXPECT_TRUE(sameBits(stateOf(h, q, capture), expected[i]))
                    << (prefetch ? "prefetched, " : "from the file, ") << q.target << "/" << q.centre << " order "
                    << q.order << " at " << q.jd0 << " + " << q.time << " (question " << i << ")";
            }
        }
        tabulix_close(h);
    }
    EXPECT_EQ(capture.count(), 0u);
}

TEST_F(SegmentMemo, AnotherKernelSetNeverAnswersForOne)
{
    const std::string de405 = ambrix::test::sharedDataPath("ephemeris/de405_1959_2060.bsp");
    const std::string de200 = ambrix::test::sharedDataPath("ephemeris/de200_1959_2060.bsp");
    ASSERT_SHARED_DATA(de405);
    ASSERT_SHARED_DATA(de200);
    ErrorCapture capture;
    const Query queries[] = {{399, 3, 1, 2451545.0, 0.25}, {3, 0, 1, 2451545.0, 0.25}, {399, 10, 0, 2451545.0, 0.25}};

    // The states of each set without the memo (the two ephemerides differ).
    std::vector<State> of405, of200;
    {
        t_tabulixbin* a = tabulix_open(de405.c_str());
        t_tabulixbin* b = tabulix_open(de200.c_str());
        ASSERT_NE(a, nullptr) << capture.take();
        ASSERT_NE(b, nullptr) << capture.take();
        for (const Query& q : queries) {
            of405.push_back(freshStateOf(a, q, capture));
            of200.push_back(freshStateOf(b, q, capture));
            EXPECT_FALSE(sameBits(of405.back(), of200.back()));
        }
        // Both open, asked in turn at the same dates.
        tabulix_segmentmemo_clear();
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < std::size(queries); ++i) {
                EXPECT_TRUE(sameBits(stateOf(a, queries[i], capture), of405[i])) << "DE405, question " << i;
                EXPECT_TRUE(sameBits(stateOf(b, queries[i], capture), of200[i])) << "DE200, question " << i;
            }
        tabulix_close(a);
        tabulix_close(b);
    }
    // A set closed and another opened in its place (its segments may take the
    // addresses of the closed one's), without clearing the memo between.
    tabulix_segmentmemo_clear();
    for (int round = 0; round < 4; ++round) {
        const bool old = round % 2 == 0;
        t_tabulixbin* h = tabulix_open((old ? de405 : de200).c_str());
        ASSERT_NE(h, nullptr) << capture.take();
        for (std::size_t i = 0; i < std::size(queries); ++i)
            EXPECT_TRUE(sameBits(stateOf(h, queries[i], capture), old ? of405[i] : of200[i]))
                << (old ? "DE405" : "DE200") << ", round " << round << ", question " << i;
        tabulix_close(h);
    }
    EXPECT_EQ(capture.count(), 0u);
}

// A body from the barycentre through two segments of records of other spans (the
// Earth and the Moon from the Earth-Moon barycentre, the barycentre from the solar
// system barycentre): the state of the chain is, bit for bit, the sum of the states of
// its two segments asked alone without the memo, at dates on and beside the record
// boundaries, in every order, with the memo and without.
TEST_F(SegmentMemo, ATwoSegmentChainSumsTheStatesOfItsSegmentsAskedAlone)
{
    const std::string path = ambrix::test::sharedDataPath("ephemeris/de405_1999_2001.bsp");
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    struct Chain {
        int target, centre, inner;
    };
    const Chain chains[] = {{399, 0, 3}, {301, 0, 3}};
    for (const bool prefetch : {false, true}) {
        t_tabulixbin* h = tabulix_open(path.c_str());
        ASSERT_NE(h, nullptr) << capture.take();
        if (prefetch) {
            ASSERT_EQ(tabulix_prefetch(h), 1);
        }
        std::vector<double> times;
        for (int i = 0; i <= 80; ++i) {
            const double t = 0.25 * i;
            times.insert(times.end(), {t, std::nextafter(t, -1.0), std::nextafter(t, 1.0)});
        }
        times.push_back(0.3333333333333333);
        for (const bool memo : {true, false})
            for (const Chain& c : chains)
                for (const double time : times)
                    for (int order : {0, 1, 2, 3, 1, 0}) {
                        // The velocity right after the position (from the memo's
                        // positions), then the other orders.
                        tabulix_segmentmemo_setenabled(memo);
                        const Query whole{c.target, c.centre, order, 2451600.5, time};
                        const Query outer{c.inner, c.centre, order, 2451600.5, time};
                        const Query inner{c.target, c.inner, order, 2451600.5, time};
                        const State s = stateOf(h, whole, capture);
                        const State a = freshStateOf(h, outer, capture);
                        const State b = freshStateOf(h, inner, capture);
                        State sum{};
                        for (int i = 0; i < 3 * (order + 1); ++i)
                            sum[i] = (0.0 + a[i] * 1.0) + b[i] * 1.0;
                        EXPECT_TRUE(sameBits(s, sum))
                            << (prefetch ? "prefetched, " : "from the file, ") << (memo ? "memo, " : "no memo, ")
                            << c.target << "/" << c.centre << " order " << order << " at 2451600.5 + " << time;
                    }
        tabulix_segmentmemo_setenabled(true);
        tabulix_close(h);
    }
    EXPECT_EQ(capture.count(), 0u);
}

// Positions of several bodies at several dates read before their velocities, in other
// orders and interleaved with the positions and velocities of other bodies and dates
// (some pushed out of the memo by the others): every state is, bit for bit, the one
// evaluated without the memo.
TEST_F(SegmentMemo, VelocitiesAfterInterleavedPositionsGiveTheStatesOfAFullEvaluation)
{
    const std::string path = ambrix::test::sharedDataPath("ephemeris/de405_1999_2001.bsp");
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    const int pairs[][2] = {{399, 0}, {301, 0}, {3, 0}, {399, 10}, {301, 399}, {10, 399}};
    // Dates on a record boundary, a hair either side, and inside records.
    const double times[] = {0.0, std::nextafter(0.0, 1.0), std::nextafter(0.0, -1.0), 0.375, 2.0, 4.0, 8.0,
                            16.0, 0.3333333333333333};
    for (const bool prefetch : {false, true}) {
        t_tabulixbin* h = tabulix_open(path.c_str());
        ASSERT_NE(h, nullptr) << capture.take();
        if (prefetch) {
            ASSERT_EQ(tabulix_prefetch(h), 1);
        }
        std::vector<Query> queries;
        // All positions first, then all velocities in the reverse order.
        for (const double t : times)
            for (const auto& p : pairs)
                queries.push_back({p[0], p[1], 0, 2451600.5, t});
        for (std::size_t i = queries.size(); i-- > 0;)
            queries.push_back({queries[i].target, queries[i].centre, 1, queries[i].jd0, queries[i].time});
        // Position then velocity of one body, a position of another between.
        for (const double t : times)
            for (std::size_t k = 0; k < std::size(pairs); ++k) {
                const auto& p = pairs[k];
                const auto& q = pairs[(k + 1) % std::size(pairs)];
                queries.push_back({p[0], p[1], 0, 2451600.5, t});
                queries.push_back({q[0], q[1], 0, 2451600.5, t + 1.0});
                queries.push_back({p[0], p[1], 1, 2451600.5, t});
                queries.push_back({q[0], q[1], 1, 2451600.5, t});
            }
        std::vector<State> expected;
        for (const Query& q : queries)
            expected.push_back(freshStateOf(h, q, capture));
        tabulix_segmentmemo_clear();
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const Query& q = queries[i];
            EXPECT_TRUE(sameBits(stateOf(h, q, capture), expected[i]))
                << (prefetch ? "prefetched, " : "from the file, ") << q.target << "/" << q.centre << " order "
                << q.order << " at " << q.jd0 << " + " << q.time << " (question " << i << ")";
        }
        tabulix_close(h);
    }
    EXPECT_EQ(capture.count(), 0u);
}

} // namespace
