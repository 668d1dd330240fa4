// The whole-array IAU 2000A and 2006A nutation series against ERFA's
// eraNut00a and eraNut06a at dates spread over 1800-2200, on the scalar path
// and (where the processor has AVX2 and FMA) on the vector path.
#include "frames/nutation2000aseries.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ambrix::internal {
namespace {

// Largest differences from ERFA over the dates, in radians.
struct Worst {
    double psi = 0, eps = 0;
};

template <class Series, class Erfa>
Worst worstAgainstErfa(Series series, Erfa erfa, SeriesPath path)
{
    Worst worst;
    // 5,000 dates 1800-2200 with fractional parts from a fixed LCG, split as
    // the engine splits them (a day part and a fraction).
    std::uint64_t state = 12345;
    for (int i = 0; i < 5000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double u = static_cast<double>(state >> 11) * 0x1.0p-53;
        const double days = -73000.0 + 146000.0 * u;
        const double d1 = 2451545.0 + std::floor(days), d2 = days - std::floor(days);
        double psi, eps, psiErfa, epsErfa;
        series(d1, d2, psi, eps, path);
        erfa(d1, d2, &psiErfa, &epsErfa);
        worst.psi = std::max(worst.psi, std::fabs(psi - psiErfa));
        worst.eps = std::max(worst.eps, std::fabs(eps - epsErfa));
    }
    return worst;
}

// Measured over 20,000 dates: the scalar path 0 (ERFA bit for bit), the vector
// path 4.1e-20 rad in longitude and 2.7e-20 in obliquity, 2000A and 2006A; the
// angles reach 1e-4 rad, where one unit in the last place is 1.4e-20.
constexpr double kBound = 1e-19;

struct PathCase {
    const char* name;
    SeriesPath path;
};

class NutationSeries : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override
    {
        if (GetParam().path == SeriesPath::Vector && !hasVectorSeriesPath())
            GTEST_SKIP() << "no AVX2 and FMA on this processor";
    }
};

TEST_P(NutationSeries, IAU2000AAsErfa)
{
    const Worst w = worstAgainstErfa(nutation2000A, eraNut00a, GetParam().path);
    EXPECT_LE(w.psi, kBound);
    EXPECT_LE(w.eps, kBound);
    std::printf("2000A %s: dpsi %.2g, deps %.2g rad\n", GetParam().name, w.psi, w.eps);
}

TEST_P(NutationSeries, IAU2006AAsErfa)
{
    const Worst w = worstAgainstErfa(nutation2006A, eraNut06a, GetParam().path);
    EXPECT_LE(w.psi, kBound);
    EXPECT_LE(w.eps, kBound);
    std::printf("2006A %s: dpsi %.2g, deps %.2g rad\n", GetParam().name, w.psi, w.eps);
}

// A date far from J2000 (arguments of many turns) and the epoch itself.
TEST_P(NutationSeries, FarDatesAndTheEpochAsErfa)
{
    for (const double d1 : {2451545.0, 2086308.0, 2816788.0, 1721424.5}) {
        double psi, eps, psiErfa, epsErfa;
        nutation2000A(d1, 0.25, psi, eps, GetParam().path);
        eraNut00a(d1, 0.25, &psiErfa, &epsErfa);
        EXPECT_NEAR(psi, psiErfa, kBound) << d1;
        EXPECT_NEAR(eps, epsErfa, kBound) << d1;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, NutationSeries,
                         ::testing::Values(PathCase{"Scalar", SeriesPath::Scalar},
                                           PathCase{"Vector", SeriesPath::Vector},
                                           PathCase{"Automatic", SeriesPath::Automatic}),
                         [](const auto& info) { return std::string(info.param.name); });

// Automatic takes the vector path exactly where it is available.
TEST(NutationSeriesPath, AutomaticIsTheVectorPathWhereAvailable)
{
    double a1, a2, b1, b2;
    nutation2000A(2460000.5, 0.375, a1, a2, SeriesPath::Automatic);
    nutation2000A(2460000.5, 0.375, b1, b2, hasVectorSeriesPath() ? SeriesPath::Vector : SeriesPath::Scalar);
    EXPECT_EQ(a1, b1);
    EXPECT_EQ(a2, b2);
}

} // namespace
} // namespace ambrix::internal
