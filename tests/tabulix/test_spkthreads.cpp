// A prefetched SPK kernel set serves many threads at once, the chains of links being
// built by whichever thread asks first: the results of one thread on a fresh handle.
// A chain built in another order of requests may sum the same segments in another
// order, so results agree to the rounding of that sum. Run under ThreadSanitizer by
// "scripts/test.sh tsan".
#include "errorcapture.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(SpkThreads, APrefetchedKernelSetBuildsItsChainsOnceForAllThreads)
{
    const std::string path = ambrix::test::sharedDataPath("ephemeris/de405_1999_2001.bsp");
    ASSERT_SHARED_DATA(path);
    const int pairs[][2] = {{301, 399}, {399, 301}, {4, 10}, {10, 4}, {5, 399}, {301, 3}, {199, 299}, {9, 10}};
    constexpr int kDates = 200;
    const auto date = [](int i) { return 2451540.5 + 370.0 * i / kDates; };
    const int flags = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC;
    // One thread, on its own handle.
    std::vector<std::array<double, 12>> expected;
    {
        tabulixtest::ErrorCapture capture;
        t_tabulixbin* h = tabulix_open(path.c_str());
        ASSERT_NE(h, nullptr) << capture.take();
        for (int i = 0; i < kDates; ++i)
            for (const auto& p : pairs) {
                std::array<double, 12> PV{};
                ASSERT_EQ(tabulix_compute_order(h, date(i), 0.25, p[0], p[1], flags, 3, PV.data()), 1)
                    << capture.take();
                expected.push_back(PV);
            }
        tabulix_close(h);
    }
    t_tabulixbin* h = tabulix_open(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(tabulix_isthreadsafe(h), 0);
    ASSERT_EQ(tabulix_prefetch(h), 1);
    ASSERT_EQ(tabulix_isthreadsafe(h), 1);
    std::atomic<int> mismatches{0}, failures{0};
    std::atomic<long long> largest{0};  // in units of 1e-18 relative
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t)
        threads.emplace_back([&, t] {
            tabulixtest::ErrorCapture capture;
            for (int k = 0; k < kDates; ++k) {
                const int i = (k * 7 + t * 13) % kDates;
                for (std::size_t p = 0; p < std::size(pairs); ++p) {
                    const std::size_t q = (p + static_cast<std::size_t>(t)) % std::size(pairs);
                    std::array<double, 12> PV{};
                    if (tabulix_compute_order(h, date(i), 0.25, pairs[q][0], pairs[q][1], flags, 3, PV.data()) != 1) {
                        ++failures;
                        continue;
                    }
                    const auto& e = expected[static_cast<std::size_t>(i) * std::size(pairs) + q];
                    for (int d = 0; d < 4; ++d) {
                        const double scale = std::max({std::fabs(e[3 * d]), std::fabs(e[3 * d + 1]),
                                                       std::fabs(e[3 * d + 2])});
                        for (int c = 0; c < 3; ++c) {
                            const double relative = std::fabs(PV[3 * d + c] - e[3 * d + c]) / scale;
                            if (!(relative <= 1e-14))
                                ++mismatches;
                            const long long units = static_cast<long long>(relative * 1e18);
                            long long seen = largest.load();
                            while (units > seen && !largest.compare_exchange_weak(seen, units)) {
                            }
                        }
                    }
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
    std::printf("largest difference from one thread: %.3g relative\n", largest.load() * 1e-18);
    tabulix_close(h);
}

} // namespace
