// Geodetic conversions checked against ERFA (eraGc2gde, eraGd2gce: Fukushima's
// method, an independent algorithm), and the exact cases of the closed form.
#include "base/geodesy.h"
#include "base/sphericalconversion.h"

#include "longdoublenear.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace ambrix {
namespace {

constexpr double earthA = 6378.137;                 // km, WGS84
constexpr double earthF = 0.0033528106647474805;    // 1/298.257223563
constexpr double earthB = 6356.752314245179;        // a - f a in double
constexpr double pi = 3.141592653589793;

struct Ellipsoid {
    const char* name;
    double a; // km
    double f;
    double latTolerance;    // rad, closed form in double against ERFA
    double heightTolerance; // km
};

// The Earth, Mars (IAU 2015 radii 3396.19 / 3376.20 km), a sphere (the Moon)
// and a strongly flattened body (Saturn, 60268 / 54364 km).
// In double the closed form loses a few digits within a fraction of a degree of
// the equator and of the poles, and for large flattenings. Largest differences
// from ERFA measured once over latitudes every 0.01 degree and heights from
// -10 to 100 km: WGS84 1.2e-12 rad (7.5 micrometres; 1.8e-14 rad away from the
// equator and the poles) and 2.6e-12 km; Mars 7.1e-13 rad, 1.4e-12 km; Moon
// 1.1e-12 rad, 7.4e-13 km; Saturn 1.2e-12 rad, 2.7e-11 km.
const Ellipsoid ellipsoids[] = {
    {"WGS84", earthA, earthF, 2e-12, 4e-12},
    {"Mars", 3396.19, (3396.19 - 3376.20) / 3396.19, 1e-12, 2e-12},
    {"Moon", 1737.4, 0.0, 2e-12, 1e-12},
    {"Saturn", 60268.0, (60268.0 - 54364.0) / 60268.0, 2e-12, 4e-11},
};

template <class T>
std::tuple<T, T, T> toGeodetic(double x, double y, double z, double a, double f)
{
    std::tuple<T, T, T> out;
    convertCartesianToCelestiodetic<T>(PosCartesian<T, Km>(x, y, z), T(a), T(f), out);
    return out;
}

// A grid of latitudes (poles and equator included), longitudes and heights from
// -10 km to +100 km: the point is built by ERFA, converted back by the closed
// form and by ERFA; the two must agree, and the closed form must return the
// grid's own coordinates.
TEST(Geodesy, CartesianToCelestiodeticMatchesErfaOnAGrid)
{
    const double heights[] = {-10.0, -1.0, 0.0, 0.001, 1.0, 10.0, 35.786, 100.0};
    const double longitudes[] = {-180.0, -135.0, -1e-9, 0.0, 30.0, 90.0, 179.5};
    int count = 0;
    for (const Ellipsoid& e : ellipsoids) {
        double maxLat = 0, maxHeight = 0;
        std::vector<double> latitudes = {-89.99, -89.5, -0.5, -0.01, 0.01, 0.5, 89.5, 89.99};
        for (double latDeg = -90.0; latDeg <= 90.0; latDeg += 2.5)
            latitudes.push_back(latDeg);
        for (const double latDeg : latitudes) {
            for (const double lonDeg : longitudes) {
                for (const double h : heights) {
                    const double lat = latDeg * pi / 180, lon = lonDeg * pi / 180;
                    double xyz[3];
                    ASSERT_EQ(eraGd2gce(e.a, e.f, lon, lat, h, xyz), 0);
                    double erfaLon, erfaLat, erfaH;
                    ASSERT_EQ(eraGc2gde(e.a, e.f, xyz, &erfaLon, &erfaLat, &erfaH), 0);
                    const auto [lonD, latD, hD] = toGeodetic<double>(xyz[0], xyz[1], xyz[2], e.a, e.f);
                    const auto [lonL, latL, hL] = toGeodetic<long double>(xyz[0], xyz[1], xyz[2], e.a, e.f);
                    SCOPED_TRACE(testing::Message() << e.name << " lat " << latDeg << " lon " << lonDeg << " h " << h);
                    if (std::fabs(latDeg) < 90) { // the longitude is undefined on the axis
                        EXPECT_NEAR(lonD, erfaLon, 1e-15);
                    }
                    EXPECT_NEAR(latD, erfaLat, e.latTolerance);
                    EXPECT_NEAR(hD, erfaH, e.heightTolerance);
                    EXPECT_NEAR(latD, lat, e.latTolerance);
                    EXPECT_NEAR(hD, h, e.heightTolerance);
                    // long double: only the rounding of the Cartesian input remains
                    // (ERFA's own double results are off by up to about 2e-15 rad).
                    EXPECT_NEAR_LD(latL, lat, 1e-15);
                    EXPECT_NEAR_LD(hL, h, e.a * 1e-15);
                    EXPECT_NEAR_LD(lonL, lonD, 1e-15);
                    maxLat = std::fmax(maxLat, std::fabs(latD - erfaLat));
                    maxHeight = std::fmax(maxHeight, std::fabs(hD - erfaH));
                    ++count;
                }
            }
        }
        RecordProperty(std::string(e.name) + "_maxLatDiffRad", testing::PrintToString(maxLat));
        RecordProperty(std::string(e.name) + "_maxHeightDiffKm", testing::PrintToString(maxHeight));
    }
    EXPECT_EQ(count, 4 * 81 * 7 * 8);
}

TEST(Geodesy, CelestiodeticToCartesianMatchesErfa)
{
    for (const Ellipsoid& e : ellipsoids) {
        for (double latDeg = -90.0; latDeg <= 90.0; latDeg += 7.5) {
            for (const double lonDeg : {-170.0, -45.0, 0.0, 60.0, 120.0}) {
                for (const double h : {-10.0, 0.0, 2.5, 100.0}) {
                    const double lat = latDeg * pi / 180, lon = lonDeg * pi / 180;
                    double xyz[3];
                    ASSERT_EQ(eraGd2gce(e.a, e.f, lon, lat, h, xyz), 0);
                    const CelestiodeticFrameProperty<double> ellipsoid(e.a, e.f, e.name, NaifIdBody(0));
                    PosCartesian<double, Km> out;
                    convertCelestiodeticToCartesian(
                        PosCelestiodetic<double, Radian, Radian, Km>({lon, lat, h}, ellipsoid), out);
                    SCOPED_TRACE(testing::Message() << e.name << " " << latDeg << " " << lonDeg << " " << h);
                    const double scale = e.a * 1e-15 * 4;
                    EXPECT_NEAR(out.x(), xyz[0], scale);
                    EXPECT_NEAR(out.y(), xyz[1], scale);
                    EXPECT_NEAR(out.z(), xyz[2], scale);

                    const CelestiodeticFrameProperty<long double> ellipsoidL(e.a, e.f, e.name, NaifIdBody(0));
                    PosCartesian<long double, Km> outL;
                    convertCelestiodeticToCartesian(
                        PosCelestiodetic<long double, Radian, Radian, Km>({lon, lat, h}, ellipsoidL), outL);
                    EXPECT_NEAR_LD(outL.z(), xyz[2], scale);
                }
            }
        }
    }
}

// The exact branches and the points deep inside the body where the closed form has no result.
TEST(Geodesy, CartesianToCelestiodeticExactAndOutOfDomainCases)
{
    struct Case {
        double x, y, z;
        double lon, lat, h;
    };
    const Case cases[] = {
        {0, 0, 6400, 0, pi / 2, 6400 - earthB},
        {0, 0, -6400, 0, -pi / 2, 6400 - earthB},
        {0, 0, 0, 0, pi / 2, -earthB},           // the centre
        {0, 0, -0.0, 0, pi / 2, -earthB},        // -0 is not below 0
        {earthA, 0, 0, 0, 0, 0},                 // on the equator, height exactly 0
        {3000, 4000, 0, std::atan2(4000.0, 3000.0), 0, 5000 - earthA},
        {-earthA, 0, 0, pi, 0, 0},
        {0, -7000, 0, -pi / 2, 0, 7000 - earthA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        const auto [lon, lat, h] = toGeodetic<double>(c.x, c.y, c.z, earthA, earthF);
        EXPECT_EQ(lon, c.lon);
        EXPECT_EQ(lat, c.lat);
        EXPECT_EQ(h, c.h);
        const auto [lonL, latL, hL] = toGeodetic<long double>(c.x, c.y, c.z, earthA, earthF);
        EXPECT_EQ(latL, c.lat == 0 ? 0.0L : (c.lat > 0 ? 1 : -1) * 3.14159265358979323846264338327950288L / 2);
        EXPECT_NEAR_LD(hL, c.h, 1e-12);
        (void)lonL;
    }
    for (const double k : {1.0, 10.0}) { // a few km from the centre, off the axis
        const auto [lon, lat, h] = toGeodetic<double>(k, 0, k, earthA, earthF);
        EXPECT_EQ(lon, 0.0);
        EXPECT_TRUE(std::isnan(lat)) << k;
        EXPECT_TRUE(std::isnan(h)) << k;
        const auto [lonL, latL, hL] = toGeodetic<long double>(k, 0, -k, earthA, earthF);
        EXPECT_TRUE(std::isnan(latL) && std::isnan(hL)) << k;
        (void)lonL;
    }
    const double nan = std::nan("");
    const auto [lonN, latN, hN] = toGeodetic<double>(1000, 0, nan, earthA, earthF);
    EXPECT_TRUE(std::isnan(latN) && std::isnan(hN));
    EXPECT_EQ(lonN, 0.0);
}

TEST(Geodesy, RoundTripOnTheSurfaceBothTypes)
{
    for (const Ellipsoid& e : ellipsoids) {
        for (double latDeg = -89.75; latDeg < 90; latDeg += 3.25) {
            for (const double h : {-10.0, -0.5, 0.0, 0.3, 100.0}) {
                const double lat = latDeg * pi / 180, lon = 1.234;
                const CelestiodeticFrameProperty<long double> ellipsoid(e.a, e.f, e.name, NaifIdBody(0));
                PosCartesian<long double, Km> xyz;
                convertCelestiodeticToCartesian(
                    PosCelestiodetic<long double, Radian, Radian, Km>({lon, lat, h}, ellipsoid), xyz);
                std::tuple<long double, long double, long double> back;
                convertCartesianToCelestiodetic<long double>(xyz, e.a, e.f, back);
                EXPECT_NEAR_LD(std::get<1>(back), lat, 1e-16) << e.name << " " << latDeg;
                EXPECT_NEAR_LD(std::get<2>(back), h, e.a * 1e-16) << e.name << " " << latDeg;
                EXPECT_NEAR_LD(std::get<0>(back), lon, 1e-18);

                PosCartesian<double, Km> xyzD;
                convertCelestiodeticToCartesian(
                    PosCelestiodetic<double, Radian, Radian, Km>(
                        {lon, lat, h}, CelestiodeticFrameProperty<double>(e.a, e.f, e.name, NaifIdBody(0))),
                    xyzD);
                std::tuple<double, double, double> backD;
                convertCartesianToCelestiodetic<double>(xyzD, e.a, e.f, backD);
                EXPECT_NEAR(std::get<1>(backD), lat, e.latTolerance) << e.name << " " << latDeg;
                EXPECT_NEAR(std::get<2>(backD), h, e.heightTolerance) << e.name << " " << latDeg;
            }
        }
    }
}

// Independent check of the ray intersection: the point lies on the ellipsoid,
// along the direction, at the distance 1 / sqrt(cos²(c)/a² + sin²(c)/b²) for
// the planetocentric latitude c.
TEST(Geodesy, IntersectDirectionWithEllipsoid)
{
    struct Exact {
        double x, y, z;
        double lon, lat, dist;
    };
    // (0, 0, +-1) would divide by x = y = 0 in the near-equatorial branch, which
    // the polar-axis guard avoids.
    const Exact exact[] = {
        {1, 0, 0, 0, 0, earthA},     {0, 0, 1, 0, pi / 2, earthB},    {0, 0, -1, 0, -pi / 2, earthB},
        {0, 1, 0, pi / 2, 0, earthA}, {-3, 0, 0, pi, 0, earthA},     {0, -2, 0, -pi / 2, 0, earthA},
    };
    for (const Exact& c : exact) {
        std::tuple<double, double, double> out;
        intersectDirectionWithEllipsoid(PosCartesian<double, Km>(c.x, c.y, c.z), earthA, earthF, out);
        EXPECT_EQ(std::get<0>(out), c.lon) << c.x << c.y << c.z;
        EXPECT_EQ(std::get<1>(out), c.lat) << c.x << c.y << c.z;
        EXPECT_NEAR(std::get<2>(out), c.dist, 1e-12) << c.x << c.y << c.z;
    }
    // Directions through all three branches: near the equator plane with |x| > |y|
    // or |x| <= |y|, and away from it; lengths from 1e-3 to 1e9 km.
    const double dirs[][3] = {{1, 0.5, 1e-4},   {-2, 1, -3e-3},   {0.3, -1, 1e-5},   {1, 1, 1e-4},
                              {0.2, 0.1, 5},    {-1, -1, -1},     {1e-3, 2e-3, 1e-3}, {4e8, -3e8, 1e9},
                              {1, 0, -1e-12},   {0, 1e-20, 1}};
    for (const Ellipsoid& e : ellipsoids) {
        const double b = e.a - e.f * e.a;
        for (const auto& d : dirs) {
            std::tuple<double, double, double> out;
            intersectDirectionWithEllipsoid(PosCartesian<double, Km>(d[0], d[1], d[2]), e.a, e.f, out);
            const auto [lon, lat, dist] = out;
            const double c = std::atan2(d[2], std::hypot(d[0], d[1]));
            const double expected = 1 / std::sqrt(std::cos(c) * std::cos(c) / (e.a * e.a) +
                                                  std::sin(c) * std::sin(c) / (b * b));
            SCOPED_TRACE(testing::Message() << e.name << " " << d[0] << " " << d[1] << " " << d[2]);
            EXPECT_NEAR(dist, expected, e.a * 1e-14);
            EXPECT_NEAR(lat, c, 1e-15);
            EXPECT_NEAR(lon, std::atan2(d[1], d[0]), 1e-15);
            const double X = dist * std::cos(lat) * std::cos(lon), Y = dist * std::cos(lat) * std::sin(lon),
                         Z = dist * std::sin(lat);
            EXPECT_NEAR((X * X + Y * Y) / (e.a * e.a) + Z * Z / (b * b), 1.0, 1e-14);

            std::tuple<long double, long double, long double> outL;
            intersectDirectionWithEllipsoid(PosCartesian<long double, Km>(d[0], d[1], d[2]), (long double)e.a,
                                            (long double)e.f, outL);
            EXPECT_NEAR_LD(std::get<2>(outL), expected, e.a * 1e-14);
        }
    }
    std::tuple<double, double, double> zero;
    intersectDirectionWithEllipsoid(PosCartesian<double, Km>(0, 0, 0), earthA, earthF, zero);
    EXPECT_TRUE(std::isnan(std::get<0>(zero)));
    EXPECT_TRUE(std::isnan(std::get<1>(zero)));
    EXPECT_TRUE(std::isnan(std::get<2>(zero)));
}

TEST(SphericalConversion, LonLatDistToCartesianAndBack)
{
    const PosLonLatDist<double, DegreeRaw<7>, DegreeRaw<7>, Km> p(30.0, 60.0, 2.0);
    PosCartesian<double, Km> c;
    convertLonLatDistToCartesian(p, c);
    const double lon = 30.0 * 0.017453292519943295, lat = 60.0 * 0.017453292519943295;
    EXPECT_EQ(c.x(), 2.0 * std::cos(lat) * std::cos(lon));
    EXPECT_EQ(c.y(), 2.0 * std::cos(lat) * std::sin(lon));
    EXPECT_EQ(c.z(), 2.0 * std::sin(lat));
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> dir;
    convertCartesianToDirLonLat(c, dir);
    EXPECT_NEAR(dir.cvalue<0>(), lon, 1e-15);
    EXPECT_NEAR(dir.cvalue<1>(), lat, 1e-15);
}

} // namespace
} // namespace ambrix
