// The reader keeps what one query leaves for the next (the words read ahead along a walk
// through a segment, the chains of links of a pair): a handle that has answered many
// queries gives, bit for bit, the states of a reader opened for the one date. Dates
// walk forwards and backwards across record and read-ahead boundaries, jump at
// random, lie on record boundaries (to the nearest representable date on both sides)
// and at the ends of the file; several pairs, orders and units; the handle read from
// its file, prefetched, and prefetched and shared by many threads.
#include "errorcapture.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using tabulixtest::ErrorCapture;

struct Query {
    double jd0, time;
    int order, unit;
};

constexpr int kPairs[][2] = {{301, 399}, {399, 301}, {301, 3}, {399, 3}, {4, 10}, {10, 0}, {3, 0}, {5, 399}};
// (An SPK kernel without a text kernel has no astronomical unit.)
constexpr int kUnits[] = {TABULIX_UNIT_KM | TABULIX_UNIT_DAY, TABULIX_UNIT_KM | TABULIX_UNIT_SEC,
                          TABULIX_UNIT_KM | TABULIX_UNIT_DAY | TABULIX_UNIT_RAD};

using States = std::array<double, 12 * std::size(kPairs)>;

// The dates of the table, inside [first, last] (Julian dates of the file's span).
std::vector<Query> dateTable(double first, double last)
{
    std::vector<Query> q;
    int k = 0;
    const auto add = [&](double jd0, double time) {
        // (Days from J2000 as the reader forms them: the sum rounded to the date alone
        // could fall inside where the date does not.)
        const double days = (jd0 - 2451545.0) + time;
        if (days >= first - 2451545.0 && days <= last - 2451545.0)
            q.push_back({jd0, time, k % 4, kUnits[(k / 4) % std::size(kUnits)]});
        ++k;
    };
    // The ends of the file.
    add(first, 0.0);
    add(first, 1e-9);
    add(last, 0.0);
    add(last, -1e-9);
    add(last - 0.5, 0.5);
    // Record boundaries of the 4-day lunar records (and of every record length that
    // divides 32 days), the next representable dates on both sides.
    const double start = first;
    for (int i = 0; i < 40; ++i) {
        const double b = start + 4.0 * (i * 37 % static_cast<int>((last - first) / 4.0));
        add(b, 0.0);
        add(std::nextafter(b, 0.0), 0.0);
        add(std::nextafter(b, 1e300), 0.0);
        add(b - 1.0, 1.0);
        add(b, -1e-10);
        add(b, 1e-10);
    }
    // A walk forwards across several read-ahead windows, then backwards.
    const double middle = first + std::floor((last - first) / 3.0);
    for (int i = 0; i < 900; ++i)
        add(middle, 0.5 * i);
    for (int i = 900; i > -300; --i)
        add(middle, 0.37 * i);
    // The walk up to the last date of the file and back.
    for (int i = 200; i >= 0; --i)
        add(last - 0.25 * i, 0.0);
    for (int i = 0; i < 200; ++i)
        add(last - 0.3 * i, 0.0);
    // Jumps at random.
    std::mt19937 generator(2060);
    std::uniform_real_distribution<double> date(first, last);
    for (int i = 0; i < 300; ++i) {
        const double d = date(generator);
        add(std::floor(d), d - std::floor(d));
    }
    return q;
}

// The states of every pair at the query, in pair order; false after a failure.
bool statesAt(t_tabulixbin* h, const Query& q, States& out)
{
    out.fill(0.0);
    for (std::size_t p = 0; p < std::size(kPairs); ++p)
        if (tabulix_compute_order(h, q.jd0, q.time, kPairs[p][0], kPairs[p][1], q.unit | TABULIX_USE_NAIFID, q.order,
                                  out.data() + 12 * p) != 1)
            return false;
    return true;
}

bool sameBits(const States& a, const States& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

class SpkWalks : public ::testing::TestWithParam<const char*> {};

TEST_P(SpkWalks, AHandleInUseGivesTheStatesOfAFreshReader)
{
    const std::string path = ambrix::test::sharedDataPath(GetParam());
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    t_tabulixbin* file = tabulix_open(path.c_str());
    t_tabulixbin* memory = tabulix_open(path.c_str());
    ASSERT_NE(file, nullptr) << capture.take();
    ASSERT_NE(memory, nullptr) << capture.take();
    ASSERT_EQ(tabulix_prefetch(memory), 1);
    // The span that every segment covers.
    double first = -1e300, last = 1e300;
    const int records = tabulix_getpositionrecordcount(file);
    ASSERT_GT(records, 0);
    for (int r = 1; r <= records; ++r) {
        int target = 0, centre = 0, frame = 0;
        double begin = 0.0, end = 0.0;
        ASSERT_EQ(tabulix_getpositionrecordindex(file, r, &target, &centre, &begin, &end, &frame), 1);
        first = std::max(first, begin);
        last = std::min(last, end);
    }
    ASSERT_LT(first, last);
    const std::vector<Query> table = dateTable(first, last);
    ASSERT_GT(table.size(), 2000u);

    // The fresh reader's states of every query, one handle per query.
    std::vector<States> expected(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        t_tabulixbin* fresh = tabulix_open(path.c_str());
        ASSERT_NE(fresh, nullptr) << capture.take();
        ASSERT_TRUE(statesAt(fresh, table[i], expected[i]))
            << table[i].jd0 << " + " << table[i].time << ": " << capture.take();
        tabulix_close(fresh);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        States fromFile, fromMemory;
        ASSERT_TRUE(statesAt(file, table[i], fromFile)) << capture.take();
        ASSERT_TRUE(statesAt(memory, table[i], fromMemory)) << capture.take();
        EXPECT_TRUE(sameBits(fromFile, expected[i])) << "read from the file, " << table[i].jd0 << " + " << table[i].time;
        EXPECT_TRUE(sameBits(fromMemory, expected[i])) << "prefetched, " << table[i].jd0 << " + " << table[i].time;
    }

    // Many threads on the prefetched handle (whose chains the queries above built in
    // the fresh reader's order), each through the table from its own place and in its
    // own direction.
    std::atomic<int> mismatches{0}, failures{0};
    std::vector<std::thread> threads;
    const std::size_t n = table.size();
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            ErrorCapture own;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t shift = static_cast<std::size_t>(t) * n / 8;
                const std::size_t i = t % 2 == 0 ? (k + shift) % n : (n - 1 - k + shift) % n;
                States s;
                if (!statesAt(memory, table[i], s))
                    ++failures;
                else if (!sameBits(s, expected[i]))
                    ++mismatches;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(capture.count(), 0u);
    tabulix_close(file);
    tabulix_close(memory);
}

INSTANTIATE_TEST_SUITE_P(DE, SpkWalks,
                         ::testing::Values("ephemeris/de405_1999_2001.bsp", "ephemeris/de405_1959_2060.bsp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("de405_1999_2001") : std::string("de405_1959_2060");
                         });

// The same of the binary ephemeris, whose reader at a jump reads a record's dates and
// then only the coefficients a query uses, and along a walk the record whole.
INSTANTIATE_TEST_SUITE_P(DEBinary, SpkWalks,
                         ::testing::Values("ephemeris/lnxp1999p2001.405", "ephemeris/lnxp1959p2060.405"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("lnxp1999p2001") : std::string("lnxp1959p2060");
                         });

} // namespace
