// Real SPK files: the DE405 and DE200 SPK files against the DE binaries that hold the
// same records, read by the same library (a different container and a different
// evaluation path), from the file and after prefetch.
#include "errorcapture.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using ambrix::test::sharedDataPath;
using tabulixtest::ErrorCapture;

struct Handle {
    t_tabulixbin* h;
    explicit Handle(const std::string& path) : h(tabulix_open(path.c_str())) {}
    ~Handle() { tabulix_close(h); }
};

constexpr int kKmSec = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC;

struct PairCase {
    const char* spk;
    const char* binary;
    bool prefetch;
    double first, last;  // Julian dates covered by both
};

class SpkAgainstBinary : public ::testing::TestWithParam<PairCase> {};

// Every body the DE files hold, directly and through chains (Earth and Moon from their
// barycentre, the Sun-centred planets), at orders 0 to 3, to 1e-6 km (1e-6 km plus a
// few units in the last place for the outer planets, whose distances reach 7e9 km).
TEST_P(SpkAgainstBinary, StatesAgreeAtAnyDate)
{
    const PairCase& c = GetParam();
    const std::string spkPath = sharedDataPath(c.spk), binaryPath = sharedDataPath(c.binary);
    ASSERT_SHARED_DATA(spkPath);
    ASSERT_SHARED_DATA(binaryPath);
    ErrorCapture capture;
    Handle spk(spkPath), binary(binaryPath);
    ASSERT_NE(spk.h, nullptr) << capture.take();
    ASSERT_NE(binary.h, nullptr) << capture.take();
    if (c.prefetch) {
        ASSERT_EQ(tabulix_prefetch(spk.h), 1);
        EXPECT_EQ(tabulix_isthreadsafe(spk.h), 1);
    } else {
        EXPECT_EQ(tabulix_isthreadsafe(spk.h), 0);
    }
    const int pairs[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0},
                            {301, 3}, {399, 3}, {301, 399}, {399, 301}, {4, 10}, {399, 10}, {0, 5}};
    double worst[4] = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < 1500; ++k) {
        const double jd0 = c.first + std::floor(std::fmod(k * 24.37, c.last - c.first - 1.0));
        const double fraction = std::fmod(k * 0.618033988749895, 1.0);
        for (const auto& p : pairs) {
            const int order = k % 4;
            double a[12], b[12];
            ASSERT_EQ(tabulix_compute_order(spk.h, jd0, fraction, p[0], p[1], kKmSec, order, a), 1) << capture.take();
            ASSERT_EQ(tabulix_compute_order(binary.h, jd0, fraction, p[0], p[1], kKmSec, order, b), 1)
                << capture.take();
            for (int i = 0; i < 3 * (order + 1); ++i) {
                const int derivative = i / 3;
                const double scale = std::max(std::fabs(b[i]), 1.0);
                const double tolerance = (derivative == 0 ? 1e-6 : 1e-12 * std::pow(1e-4, derivative - 1)) +
                                         8.0 * scale * 2.220446049250313e-16;
                EXPECT_LE(std::fabs(a[i] - b[i]), tolerance)
                    << "pair " << p[0] << "/" << p[1] << " at " << jd0 << " + " << fraction << " value " << i;
                worst[derivative] = std::max(worst[derivative], std::fabs(a[i] - b[i]));
            }
        }
    }
    EXPECT_EQ(capture.count(), 0u);
    std::printf("%s: largest differences %.3g km, %.3g km/s, %.3g km/s^2, %.3g km/s^3\n", c.spk, worst[0], worst[1],
                worst[2], worst[3]);
}

// A chain of two Chebyshev segments (evaluated in one pass where their records share
// the time argument: the geocentric Moon) gives bit for bit the difference of its two
// segments evaluated on their own, at every order, within and across records.
TEST_P(SpkAgainstBinary, ChainOfTwoIsTheDifferenceOfItsSegments)
{
    const PairCase& c = GetParam();
    const std::string spkPath = sharedDataPath(c.spk);
    ASSERT_SHARED_DATA(spkPath);
    ErrorCapture capture;
    Handle spk(spkPath);
    ASSERT_NE(spk.h, nullptr) << capture.take();
    if (c.prefetch) {
        ASSERT_EQ(tabulix_prefetch(spk.h), 1);
    }
    constexpr int kNative = kKmSec | TABULIX_UNIT_RAD;
    // target, centre, and the two one-segment links whose difference the chain is.
    const int chains[][6] = {{301, 399, 301, 3, 399, 3}, {399, 301, 399, 3, 301, 3},
                             {4, 10, 4, 0, 10, 0},       {3, 10, 3, 0, 10, 0}};
    for (int k = 0; k < 4000; ++k) {
        // Dates at the record boundaries of the 4-day lunar records as well as inside.
        const double jd0 = c.first + 4.0 * std::floor(std::fmod(k * 7.37, (c.last - c.first - 8.0) / 4.0));
        const double fraction = k % 5 == 0 ? 0.0 : std::fmod(k * 0.618033988749895, 1.0);
        const int order = k % 4;
        for (const auto& chain : chains) {
            double whole[12], a[12], b[12];
            ASSERT_EQ(tabulix_compute_order(spk.h, jd0, fraction, chain[0], chain[1], kNative, order, whole), 1)
                << capture.take();
            ASSERT_EQ(tabulix_compute_order(spk.h, jd0, fraction, chain[2], chain[3], kNative, order, a), 1)
                << capture.take();
            ASSERT_EQ(tabulix_compute_order(spk.h, jd0, fraction, chain[4], chain[5], kNative, order, b), 1)
                << capture.take();
            for (int i = 0; i < 3 * (order + 1); ++i)
                ASSERT_EQ(whole[i], a[i] - b[i])
                    << chain[0] << "/" << chain[1] << " at " << jd0 << " + " << fraction << " value " << i;
        }
    }
    EXPECT_EQ(capture.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    DE, SpkAgainstBinary,
    ::testing::Values(PairCase{"ephemeris/de405_1959_2060.bsp", "ephemeris/lnxp1959p2060.405", false, 2436913.5, 2473488.5},
                      PairCase{"ephemeris/de405_1959_2060.bsp", "ephemeris/lnxp1959p2060.405", true, 2436913.5, 2473488.5},
                      PairCase{"ephemeris/de200_1959_2060.bsp", "ephemeris/lnxp1959p2060.200", false, 2436913.5, 2473488.5},
                      PairCase{"ephemeris/de405_1999_2001.bsp", "ephemeris/lnxp1999p2001.405", true, 2451536.5, 2451920.5}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
        std::string name = std::string(info.param.spk).substr(10);
        name = name.substr(0, name.size() - 4) + (info.param.prefetch ? "_prefetched" : "_file");
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

} // namespace
