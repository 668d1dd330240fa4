// Earth base functions of the three IAU variants against ERFA: frame biases,
// ecliptics, bias-precession-nutation, CIP and CIO, the terrestrial matrix with
// real C04 pole coordinates and offsets, ERA, GMST, GAST, equation of the
// equinoxes and nutation, in double and long double. The dated ones run on the
// exact road (bit for bit ERFA) and on the Chebyshev segments (within bounds).
#include "frames/referenceframebasefunctions.h"
#include "base/chebyshevsegments.h"
#include "frames/cipsegmentstable.h"
#include "frames/nutationsegmentstable.h"
#include "frames/referenceframebasefunctions_iau.h"

#include "framesupport.h"
#include "seriesroad.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix {
namespace {

using test::c04Row;
using test::DateCase;

using M3 = MatrixMN<double, 3, 3>;
using M3L = MatrixMN<long double, 3, 3>;

constexpr double arcsec = 4.84813681109536e-6;
// long double against double: the SOFA results are the same widened values;
// products and rotations evaluated in both precisions differ by the rounding of
// the double ones, up to two double units in the last place near 1.
constexpr double longTol = 2.3e-16;

struct Variant {
    const char* name;
    const ReferenceFrameBaseFunctions& functions;
    void (*pnm)(double, double, double[3][3]);
    void (*nut)(double, double, double*, double*);
    double (*ee)(double, double);
    double (*gmst)(double, double, double, double);
    double (*gst)(double, double, double, double);
    bool is2006;
};

const ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000A> iau2000a;
const ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2000B> iau2000b;
const ReferenceFrameBaseFunctions_IAUxx<ReferenceFrameBaseFunctions_IAU2006A> iau2006a;

double gst00b(double u1, double u2, double, double) { return eraGst00b(u1, u2); }

const Variant variants[] = {
    {"IAU2000A", iau2000a, eraPnm00a, eraNut00a, eraEe00a, eraGmst00, eraGst00a, false},
    {"IAU2000B", iau2000b, eraPnm00b, eraNut00b, eraEe00b, eraGmst00, gst00b, false},
    {"IAU2006A", iau2006a, eraPnm06a, eraNut06a, eraEe06a, eraGmst06, eraGst06a, true},
};

std::vector<DateCase> dateCases()
{
    return {
        {"J2000", 2451545.0, 0.0, 2451545.0, -7.4e-9, 0, 0, 0, 0},
        {"1900", 2415020.0, 0.0, 2415020.0, 0.0, 0, 0, 0, 0},
        {"2050", 2469808.0, 0.0, 2469807.0, 0.9991, 0, 0, 0, 0},
        {"2020 afternoon", 2459000.0, 0.3125, 2459000.0, 0.3120, 0, 0, 0, 0},
        c04Row("C04 1989-05-19", 1989, 5, 19, -0.3283945, 0.154695, 0.456220, 0.000053, -0.000543),
        c04Row("C04 2003-01-26", 2003, 1, 26, -0.3045163, -0.136860, 0.247191, -0.000056, 0.000082),
        c04Row("C04 2016-10-04", 2016, 10, 4, -0.2827870, 0.229599, 0.326157, 0.000148, 0.000071),
    };
}

JulianDay<double, TT> tt(const DateCase& c) { return JulianDay<double, TT>({c.tt1, c.tt2}, TT()); }
JulianDay<double, UT1> ut1(const DateCase& c) { return JulianDay<double, UT1>({c.ut1, c.ut2}, UT1()); }
JulianDay<long double, TT> ttL(const DateCase& c) { return JulianDay<long double, TT>({c.tt1, c.tt2}, TT()); }
JulianDay<long double, UT1> ut1L(const DateCase& c) { return JulianDay<long double, UT1>({c.ut1, c.ut2}, UT1()); }

ScalarQuantity<double, Radian> rad(double v) { return ScalarQuantity<double, Radian>(v, Radian()); }
ScalarQuantity<long double, Radian> radL(long double v) { return ScalarQuantity<long double, Radian>(v, Radian()); }

void expectNear(const M3& a, const double (&b)[3][3], double tol, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(a(i, j), b[i][j], tol) << what << " (" << i << "," << j << ")";
}

// Bounds of the segments' road: the CIP X, Y and BPN elements (radians, or
// dimensionless), the CIO locator s and the nutation angles (radians). The
// series carry about 1e-16 of rounding of their own (arguments of thousands
// of radians), which the segments smooth out.
constexpr double segmentXY = 5e-16;
constexpr double segmentS = 1e-17;
constexpr double segmentNutation = 5e-16;
// The IAU 2000A and 2006A GAST on the segments (ERFA's composition of it from
// the segments' nutation and CIO series) against gst00a / gst06a, radians
// modulo 2 pi: the nutation in longitude's 5e-16 and the rounding of the
// angles near 2 pi (an ulp of 8.9e-16).
constexpr double segmentGast = 2e-15;

// a - b reduced to (-pi, pi].
double angleDifference(double a, double b) { return std::remainder(a - b, 2 * std::numbers::pi); }

void expectSeriesEqual(const M3& a, const double (&b)[3][3], const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_SERIES_EQ(a(i, j), b[i][j], segmentXY) << what << " (" << i << "," << j << ")";
}

class EarthBaseFunctionsRoad : public testing::SeriesRoadTest {};
AMBRIX_SERIES_ROAD_SUITE(EarthBaseFunctionsRoad);

void expectLongNear(const M3L& a, const M3& b, double tol, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(static_cast<double>(a(i, j) - static_cast<long double>(b(i, j))), 0.0, tol)
                << what << " (" << i << "," << j << ")";
}

void copy(const double (&from)[3][3], double (&to)[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            to[i][j] = from[i][j];
}

// ---- constant matrices ----

TEST(EarthBaseFunctions, FrameBiasesAgainstErfa)
{
    double rb[3][3], rp[3][3], rbp[3][3];
    eraBp00(2451545.0, 0.0, rb, rp, rbp);
    double rb6[3][3], rp6[3][3], rbp6[3][3];
    eraBp06(2451545.0, 0.0, rb6, rp6, rbp6);
    for (const Variant& v : variants) {
        M3 b;
        v.functions.computeMatrixBCRFMeanJ2000(b);
        expectNear(b, v.is2006 ? rb6 : rb, 2.3e-16, v.name);
        M3L bl;
        v.functions.computeMatrixBCRFMeanJ2000(bl);
        expectLongNear(bl, b, longTol, v.name);
    }
}

// The published elements are the exact products (40-digit evaluation). The
// double forms lose up to 8e-17 where the large obliquity angles cancel (as
// ERFA's bp06 does); the long double forms keep them to 1e-19.
TEST(EarthBaseFunctions, FrameBiasElementValues)
{
    struct Element {
        const ReferenceFrameBaseFunctions& functions;
        int i, j; // from 0
        double value;
    };
    const Element elements[] = {
        {iau2000a, 0, 1, -7.0782797441991966e-8}, {iau2000a, 0, 2, 8.0562171469761342e-8},
        {iau2000a, 1, 0, 7.0782794778573372e-8},  {iau2000a, 2, 0, -8.0562173809869722e-8},
        {iau2006a, 0, 1, -7.0783689609715571e-8}, {iau2006a, 1, 2, 3.3059437429891341e-8},
        {iau2006a, 2, 0, -8.0562142116200568e-8},
    };
    for (const Element& e : elements) {
        M3 b;
        M3L bl;
        e.functions.computeMatrixBCRFMeanJ2000(b);
        e.functions.computeMatrixBCRFMeanJ2000(bl);
        EXPECT_NEAR(b(e.i, e.j), e.value, 1e-16) << e.i << e.j;
        EXPECT_NEAR(static_cast<double>(bl(e.i, e.j) - static_cast<long double>(e.value)), 0.0, 1e-19)
            << e.i << e.j;
    }
    M3 b2000;
    iau2000a.computeMatrixBCRFMeanJ2000(b2000);

    M3 b2000b;
    iau2000b.computeMatrixBCRFMeanJ2000(b2000b);
    EXPECT_EQ(b2000b, b2000);
}

TEST(EarthBaseFunctions, J2000EclipticsAgainstErfa)
{
    double rb[3][3], rp[3][3], rbp[3][3];
    eraBp00(2451545.0, 0.0, rb, rp, rbp);
    double ecm[3][3];
    eraEcm06(2451545.0, 0.0, ecm);
    for (const Variant& v : variants) {
        // MeanJ2000 to EclipticJ2000 is SOFA's rx of the J2000 obliquity.
        double q[3][3];
        eraIr(q);
        eraRx(v.is2006 ? eraObl06(2451545.0, 0.0) : eraObl80(2451545.0, 0.0), q);
        M3 mq;
        v.functions.computeMatrixMeanJ2000EclipticJ2000(mq);
        expectNear(mq, q, 1.2e-16, v.name);

        double r[3][3];
        if (v.is2006) {
            copy(ecm, r);
        } else {
            copy(rb, r);
            eraRx(eraObl80(2451545.0, 0.0), r);
        }
        M3 mr, mb;
        v.functions.computeMatrixBCRFEclipticJ2000(mr);
        expectNear(mr, r, 2.3e-16, v.name);
        // R equals Q B.
        v.functions.computeMatrixBCRFMeanJ2000(mb);
        const M3 qb = mq * mb;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(mr(i, j), qb(i, j), 2.3e-16) << v.name;

        M3L lq, lr;
        v.functions.computeMatrixMeanJ2000EclipticJ2000(lq);
        v.functions.computeMatrixBCRFEclipticJ2000(lr);
        expectLongNear(lq, mq, longTol, v.name);
        expectLongNear(lr, mr, longTol, v.name);
    }
    M3 e2006, e2000;
    iau2006a.computeMatrixBCRFEclipticJ2000(e2006);
    iau2000a.computeMatrixBCRFEclipticJ2000(e2000);
    EXPECT_NEAR(e2006(1, 1), 0.91748212991495849, 1.2e-16);
    EXPECT_NEAR(e2006(1, 2), 0.39777699944404799, 1.2e-16);
    EXPECT_NEAR(e2006(2, 0), -1.0207044725484355e-7, 1e-22);
    EXPECT_NEAR(e2000(1, 1), 0.91748204891850362, 1.2e-16);
    EXPECT_NEAR(e2000(1, 2), 0.39777718626424950, 1.2e-16);
    M3L l2006, l2000;
    iau2006a.computeMatrixBCRFEclipticJ2000(l2006);
    iau2000a.computeMatrixBCRFEclipticJ2000(l2000);
    EXPECT_NEAR(static_cast<double>(l2006(1, 1) - 0.9174821299149584886L), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(l2006(1, 2) - 0.3977769994440479861L), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(l2000(1, 1) - 0.9174820489185036237L), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(l2000(1, 2) - 0.3977771862642495004L), 0.0, 1e-18);
    // The two J2000 obliquities differ by 0.042".
    M3 q2000, q2006;
    iau2000a.computeMatrixMeanJ2000EclipticJ2000(q2000);
    iau2006a.computeMatrixMeanJ2000EclipticJ2000(q2006);
    EXPECT_NEAR(q2006(1, 2) - q2000(1, 2), -0.042 * arcsec * q2000(1, 1), 1e-12);
}

// ---- dated matrices and angles ----

TEST_P(EarthBaseFunctionsRoad, DatedMatricesAgainstErfa)
{
    for (const Variant& v : variants)
        for (const DateCase& c : dateCases()) {
            const std::string what = std::string(v.name) + " " + c.name;
            const double t1 = c.tt1, t2 = c.tt2;

            double pnm[3][3];
            v.pnm(t1, t2, pnm);
            expectSeriesEqual(v.functions.computeMatrixBPN(tt(c)), pnm, what + " BPN");

            double x, y;
            if (v.is2006)
                eraXy06(t1, t2, &x, &y);
            else
                eraBpn2xy(pnm, &x, &y);
            double cx, cy;
            v.functions.computeCIP(tt(c), cx, cy);
            EXPECT_SERIES_EQ(cx, x, segmentXY) << what;
            EXPECT_SERIES_EQ(cy, y, segmentXY) << what;
            EXPECT_SERIES_EQ(v.functions.computeCIO(tt(c), x, y),
                             v.is2006 ? eraS06(t1, t2, x, y) : eraS00(t1, t2, x, y), segmentS)
                << what;

            // Mean ecliptic of date.
            double e[3][3];
            if (v.is2006) {
                eraEcm06(t1, t2, e);
            } else {
                eraPmat00(t1, t2, e);
                const double T = ((t1 - 2451545.0) + t2) / 36525.0;
                eraRx(eraObl80(t1, t2) - 0.02524 * arcsec * T, e);
            }
            M3 sm;
            v.functions.computeMatrixBCRFEclipticMeanOfDate(tt(c), sm);
            expectNear(sm, e, 3.4e-16, what + " mean ecliptic");

            // True ecliptic of date: the equinox moved by the nutation in longitude.
            double dpsi, deps;
            v.nut(t1, t2, &dpsi, &deps);
            double et[3][3];
            copy(e, et);
            eraRz(-dpsi, et);
            M3 st;
            v.functions.computeMatrixBCRFEclipticTrueOfDate(tt(c), st);
            expectNear(st, et, 3.4e-16, what + " true ecliptic");
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(st(2, j), sm(2, j)) << what;

            // Long double: the same SOFA results widened.
            expectLongNear(v.functions.computeMatrixBPN(ttL(c)), v.functions.computeMatrixBPN(tt(c)), 1e-16, what);
            M3L sml, stl;
            v.functions.computeMatrixBCRFEclipticMeanOfDate(ttL(c), sml);
            v.functions.computeMatrixBCRFEclipticTrueOfDate(ttL(c), stl);
            expectLongNear(sml, sm, longTol, what);
            expectLongNear(stl, st, longTol, what);
            long double lx, ly;
            v.functions.computeCIP(ttL(c), lx, ly);
            EXPECT_EQ(lx, static_cast<long double>(cx));
            EXPECT_EQ(ly, static_cast<long double>(cy));
            EXPECT_SERIES_EQ(lx, static_cast<long double>(x), segmentXY);
            EXPECT_SERIES_EQ(ly, static_cast<long double>(y), segmentXY);
        }
}

TEST_P(EarthBaseFunctionsRoad, AnglesAgainstErfa)
{
    for (const Variant& v : variants)
        for (const DateCase& c : dateCases()) {
            const std::string what = std::string(v.name) + " " + c.name;
            EXPECT_EQ(v.functions.computeEarthRotationAngle(ut1(c)), eraEra00(c.ut1, c.ut2)) << what;
            EXPECT_EQ(v.functions.computeGreenwichMeanSiderealTime(ut1(c), tt(c)),
                      v.gmst(c.ut1, c.ut2, c.tt1, c.tt2))
                << what;
            EXPECT_SERIES_EQ(v.functions.computeGreenwichApparentSiderealTime(ut1(c), tt(c)),
                             v.gst(c.ut1, c.ut2, c.tt1, c.tt2), segmentGast)
                << what;
            EXPECT_EQ(v.functions.computeEquationOfTheEquinoxes(tt(c)), v.ee(c.tt1, c.tt2)) << what;
            double dpsi, deps;
            v.nut(c.tt1, c.tt2, &dpsi, &deps);
            const auto [p, e] = v.functions.computeNutationAngle(tt(c));
            EXPECT_SERIES_EQ(p, dpsi, segmentNutation) << what;
            EXPECT_SERIES_EQ(e, deps, segmentNutation) << what;

            EXPECT_NEAR(static_cast<double>(v.functions.computeEarthRotationAngle(ut1L(c)) -
                                            v.functions.computeEarthRotationAngle(ut1(c))),
                        0.0, 1e-16);
            EXPECT_NEAR(static_cast<double>(v.functions.computeGreenwichApparentSiderealTime(ut1L(c), ttL(c)) -
                                            v.functions.computeGreenwichApparentSiderealTime(ut1(c), tt(c))),
                        0.0, 1e-16);
            EXPECT_NEAR(static_cast<double>(v.functions.computeGreenwichMeanSiderealTime(ut1L(c), ttL(c)) -
                                            v.functions.computeGreenwichMeanSiderealTime(ut1(c), tt(c))),
                        0.0, 1e-16);
            EXPECT_NEAR(static_cast<double>(v.functions.computeEquationOfTheEquinoxes(ttL(c)) -
                                            v.functions.computeEquationOfTheEquinoxes(tt(c))),
                        0.0, 1e-16);
            const auto [pl, el] = v.functions.computeNutationAngle(ttL(c));
            EXPECT_EQ(pl, static_cast<long double>(p));
            EXPECT_EQ(el, static_cast<long double>(e));
        }
}

// The segments against the series at 2,000 random TT dates from 1962 to 2059:
// X, Y, s, the nutation angles and GAST of the three theories (the IAU 2000B
// GAST never takes the segments: ERFA's gst00b bit for bit).
TEST(EarthBaseFunctions, SegmentsAgainstTheSeriesAtRandomDates)
{
    const testing::SeriesRoadScope segments(true);
    testing::UniformDeviates uniform(0x9e3779b97f4a7c15u);
    double worstXY = 0, worstS = 0, worstNutation = 0, worstGast = 0;
    for (int k = 0; k < 2000; ++k) {
        const double t1 = std::floor(2437665.5 + uniform() * 34339.0), t2 = uniform();
        const JulianDay<double, TT> date({t1, t2}, TT());
        for (const Variant& v : variants) {
            double x, y, cx, cy;
            if (v.is2006) {
                eraXy06(t1, t2, &x, &y);
            } else {
                double pnm[3][3];
                v.pnm(t1, t2, pnm);
                eraBpn2xy(pnm, &x, &y);
            }
            v.functions.computeCIP(date, cx, cy);
            worstXY = std::max({worstXY, std::fabs(cx - x), std::fabs(cy - y)});
            const double s = v.is2006 ? eraS06(t1, t2, x, y) : eraS00(t1, t2, x, y);
            worstS = std::max(worstS, std::fabs(v.functions.computeCIO(date, x, y) - s));
            double dpsi, deps;
            v.nut(t1, t2, &dpsi, &deps);
            const auto [p, e] = v.functions.computeNutationAngle(date);
            worstNutation = std::max({worstNutation, std::fabs(p - dpsi), std::fabs(e - deps)});
            // UT1 about a minute behind TT, its fraction of day unrelated.
            const double u1 = t1, u2 = std::fmod(t2 + 0.3 * uniform(), 1.0);
            const double gast =
                v.functions.computeGreenwichApparentSiderealTime(JulianDay<double, UT1>({u1, u2}, UT1()), date);
            const double exact = v.gst(u1, u2, t1, t2);
            if (&v.functions == &iau2000b) {
                EXPECT_EQ(gast, exact);
            }
            worstGast = std::max(worstGast, std::fabs(angleDifference(gast, exact)));
            EXPECT_GE(gast, 0.0);
            EXPECT_LT(gast, 2 * std::numbers::pi);
        }
    }
    EXPECT_LT(worstXY, segmentXY);
    EXPECT_LT(worstS, segmentS);
    EXPECT_LT(worstNutation, segmentNutation);
    EXPECT_LT(worstGast, segmentGast);
    std::printf("segments against the series: X, Y %.3g, s %.3g, nutation %.3g, GAST %.3g rad\n", worstXY, worstS,
                worstNutation, worstGast);
}

// The IAU 2006/2000A CIP segments of 1900-2100 come with the program: each is,
// bit for bit, the segment the run-time build makes from the series (a program
// built against another ERFA or C library than it runs with fails here).
TEST(EarthBaseFunctions, PresetCipSegmentsAreThoseBuiltAtRunTime)
{
    constexpr std::size_t n = 3 * ChebyshevSegments<3>::kNodes;
    std::int64_t differing = 0;
    for (std::int64_t i = 0; i < internal::kCip2006APresetCount; ++i) {
        const auto built =
            ChebyshevSegments<3>::coefficientsOf(internal::kCip2006APresetFirst + i, internal::cip2006ASeries);
        if (std::memcmp(built.data(), &internal::kCip2006APresetCoefficients[i * n], sizeof built) != 0)
            ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// The IAU 2006A nutation segments of 1900-2100 come with the program: each is,
// bit for bit, the segment built from the series on the path the build took,
// and, where this processor takes that path too, the one the run-time build
// makes (so the preset changes no result of the segments).
TEST(EarthBaseFunctions, PresetNutationSegmentsAreThoseBuiltAtRunTime)
{
    constexpr std::size_t n = 2 * ChebyshevSegments<2>::kNodes;
    const internal::SeriesPath path = internal::kNutation2006APresetPath;
    ASSERT_TRUE(path == internal::SeriesPath::Vector || path == internal::SeriesPath::Scalar);
    const auto onPresetPath = [path](double e1, double e2, std::array<double, 2>& v) {
        internal::nutation2006A(e1, e2, v[0], v[1], path);
    };
    const bool samePath = internal::hasVectorSeriesPath() == (path == internal::SeriesPath::Vector);
    std::int64_t differing = 0, differingFromRunTime = 0;
    for (std::int64_t i = 0; i < internal::kNutation2006APresetCount; ++i) {
        const double* preset = &internal::kNutation2006APresetCoefficients[i * n];
        const std::int64_t number = internal::kNutation2006APresetFirst + i;
        const auto built = ChebyshevSegments<2>::coefficientsOf(number, onPresetPath);
        if (std::memcmp(built.data(), preset, sizeof built) != 0)
            ++differing;
        // The run-time road on every 16th segment: the same values when the
        // paths agree.
        if (samePath && i % 16 == 0) {
            const auto runTime = ChebyshevSegments<2>::coefficientsOf(number, internal::nutation2006ASeries);
            if (std::memcmp(runTime.data(), preset, sizeof runTime) != 0)
                ++differingFromRunTime;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(differingFromRunTime, 0);
}

// The IAU 2006A nutation angles with the segments, against ERFA's nut06a, on
// both sides of each end of the nutation preset, at the joins of two preset
// segments and far outside: within the bounds of the segments.
TEST(EarthBaseFunctions, NutationSegmentsAcrossThePresetWithinBounds)
{
    const testing::SeriesRoadScope segments(true);
    for (const double t1 : {2415018.5, 2415019.0, 2415019.5, 2451545.0, 2451553.0, 2488074.5, 2488075.0, 2488075.5,
                            2378496.5, 2524593.5}) {
        for (const double t2 : {-1e-9, 0.0, 0.25, 0.999}) {
            const JulianDay<double, TT> date({t1, t2}, TT());
            double dpsi, deps;
            eraNut06a(t1, t2, &dpsi, &deps);
            const auto [p, e] = iau2006a.computeNutationAngle(date);
            EXPECT_LT(std::max(std::fabs(p - dpsi), std::fabs(e - deps)), segmentNutation) << t1 << " " << t2;
        }
    }
}

// Dates on both sides of each end of the preset (JD 2415019 and 2488075, in
// segments built at run time outside) and far outside it: the IAU 2006A CIP
// and CIO series within the bounds of the segments.
TEST(EarthBaseFunctions, CipSegmentsBeyondThePresetWithinBounds)
{
    const testing::SeriesRoadScope segments(true);
    for (const double t1 : {2415018.5, 2415019.0, 2415019.5, 2488074.5, 2488075.0, 2488075.5, 2378496.5, 2524593.5}) {
        for (const double t2 : {0.0, 0.25, 0.999}) {
            const JulianDay<double, TT> date({t1, t2}, TT());
            double x, y, cx, cy;
            eraXy06(t1, t2, &x, &y);
            iau2006a.computeCIP(date, cx, cy);
            EXPECT_LT(std::max(std::fabs(cx - x), std::fabs(cy - y)), segmentXY) << t1 << " " << t2;
            EXPECT_LT(std::fabs(iau2006a.computeCIO(date, x, y) - eraS06(t1, t2, x, y)), segmentS) << t1 << " " << t2;
        }
    }
}

// The exact road: GAST is ERFA's gst00a, gst00b and gst06a bit for bit at
// random dates, and the two roads differ only where the segments enter.
TEST(EarthBaseFunctions, GastOnTheExactRoadIsErfaBitForBit)
{
    testing::UniformDeviates uniform(0x2545f4914f6cdd1du);
    for (int k = 0; k < 300; ++k) {
        const double t1 = std::floor(2437665.5 + uniform() * 34339.0), t2 = uniform();
        const double u1 = t1, u2 = uniform();
        const JulianDay<double, TT> date({t1, t2}, TT());
        const JulianDay<double, UT1> ut({u1, u2}, UT1());
        for (const Variant& v : variants) {
            double exactRoad, segmentRoad;
            {
                const testing::SeriesRoadScope road(false);
                exactRoad = v.functions.computeGreenwichApparentSiderealTime(ut, date);
            }
            {
                const testing::SeriesRoadScope road(true);
                segmentRoad = v.functions.computeGreenwichApparentSiderealTime(ut, date);
            }
            ASSERT_EQ(exactRoad, v.gst(u1, u2, t1, t2)) << v.name << " " << t1 << " " << t2;
            EXPECT_LT(std::fabs(angleDifference(segmentRoad, exactRoad)), segmentGast) << v.name;
        }
    }
}

TEST(EarthBaseFunctions, Gast2000BIgnoresTheTTDate)
{
    const JulianDay<double, UT1> u({2455197.0, 0.25}, UT1());
    const double a = iau2000b.computeGreenwichApparentSiderealTime(u, JulianDay<double, TT>({2455197.0, 0.25}, TT()));
    const double b = iau2000b.computeGreenwichApparentSiderealTime(u, JulianDay<double, TT>({2400000.0, 0.0}, TT()));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, eraGst00b(2455197.0, 0.25));
    // The 2000A one does depend on it.
    EXPECT_NE(iau2000a.computeGreenwichApparentSiderealTime(u, JulianDay<double, TT>({2455197.0, 0.25}, TT())),
              iau2000a.computeGreenwichApparentSiderealTime(u, JulianDay<double, TT>({2400000.0, 0.0}, TT())));
}

// ---- terrestrial matrix ----

TEST_P(EarthBaseFunctionsRoad, TerrestrialMatrixAgainstErfaWithC04Pole)
{
    for (const Variant& v : variants)
        for (const DateCase& c : dateCases()) {
            const std::string what = std::string(v.name) + " " + c.name;
            const double xp = c.x * arcsec, yp = c.y * arcsec, dX = c.dX * arcsec, dY = c.dY * arcsec;
            double x, y;
            if (v.is2006) {
                eraXy06(c.tt1, c.tt2, &x, &y);
            } else {
                double pnm[3][3];
                v.pnm(c.tt1, c.tt2, pnm);
                eraBpn2xy(pnm, &x, &y);
            }
            x += dX;
            y += dY;
            const double s = v.is2006 ? eraS06(c.tt1, c.tt2, x, y) : eraS00(c.tt1, c.tt2, x, y);
            double rc2i[3][3], rpom[3][3], rc2t[3][3];
            eraC2ixys(x, y, s, rc2i);
            eraPom00(xp, yp, eraSp00(c.tt1, c.tt2), rpom);
            eraC2tcio(rc2i, eraEra00(c.ut1, c.ut2), rpom, rc2t);

            M3 m, mt;
            v.functions.computeMatrixBCRFGTRF(tt(c), ut1(c), rad(xp), rad(yp), rad(dX), rad(dY), m);
            expectNear(m, rc2t, 1e-14, what);
            v.functions.computeMatrixGTRFBCRF(tt(c), ut1(c), rad(xp), rad(yp), rad(dX), rad(dY), mt);
            EXPECT_EQ(mt, transpose(m)) << what;
            const M3 id = mt * m;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(id(i, j), i == j ? 1.0 : 0.0, 6.7e-16) << what;

            M3L ml;
            v.functions.computeMatrixBCRFGTRF(ttL(c), ut1L(c), radL(xp), radL(yp), radL(dX), radL(dY), ml);
            // The double angle (s - sp) - ERA near 2 pi carries up to 4.4e-16 of rounding.
            expectLongNear(ml, m, 6e-16, what);
        }
}

// An independent route: c2t06a takes X, Y from the pnm06a matrix, not from
// the xy06 series, which differ by a few microarcseconds (up to 1e-11 rad).
TEST_P(EarthBaseFunctionsRoad, TerrestrialMatrix2006AMatchesErfaC2t06a)
{
    for (const DateCase& c : dateCases()) {
        double rc2t[3][3];
        eraC2t06a(c.tt1, c.tt2, c.ut1, c.ut2, c.x * arcsec, c.y * arcsec, rc2t);
        M3 m;
        iau2006a.computeMatrixBCRFGTRF(tt(c), ut1(c), rad(c.x * arcsec), rad(c.y * arcsec), rad(0), rad(0), m);
        expectNear(m, rc2t, 1e-11, c.name);
    }
}

TEST_P(EarthBaseFunctionsRoad, TransformWithoutPoleIsARotationAboutZ)
{
    const double era = 1.234;
    const M3 m = transformBCRFGTRF(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, era);
    const double expected[3][3] = {
        {std::cos(era), std::sin(era), 0}, {-std::sin(era), std::cos(era), 0}, {0, 0, 1}};
    expectNear(m, expected, 1e-16, "Rz(-era)");

    // Zero pole and offsets: R3(ERA + sp) C, C from SOFA's c2ixys.
    const DateCase c = dateCases()[3];
    double x, y, rc2i[3][3];
    eraXy06(c.tt1, c.tt2, &x, &y);
    eraC2ixys(x, y, eraS06(c.tt1, c.tt2, x, y), rc2i);
    eraRz(eraEra00(c.ut1, c.ut2) + eraSp00(c.tt1, c.tt2), rc2i);
    M3 g;
    iau2006a.computeMatrixBCRFGTRF(tt(c), ut1(c), rad(0), rad(0), rad(0), rad(0), g);
    expectNear(g, rc2i, 1e-15, "plain model");
}

TEST(EarthBaseFunctions, MeanEclipticAtJ2000IsTheJ2000Ecliptic)
{
    for (const Variant& v : variants) {
        M3 sm, r;
        v.functions.computeMatrixBCRFEclipticMeanOfDate(JulianDay<double, TT>({2451545.0, 0.0}, TT()), sm);
        v.functions.computeMatrixBCRFEclipticJ2000(r);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(sm(i, j), r(i, j), 5e-16) << v.name;
    }
}

} // namespace
} // namespace ambrix
