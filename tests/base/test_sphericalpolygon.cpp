#include "base/sphericalpolygon.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace ambrix {
namespace {

constexpr double deg = std::numbers::pi / 180.0;

// A surface point: only the longitude is read.
struct SurfacePoint {
    double longitude; // radians
    double latitude;  // radians
};

std::vector<SurfacePoint> ring(const std::vector<double>& longitudesDeg, double latitudeDeg)
{
    std::vector<SurfacePoint> points;
    for (const double longitude : longitudesDeg) {
        points.push_back({longitude * deg, latitudeDeg * deg});
    }
    return points;
}

struct PolygonCase {
    const char* name;
    std::vector<double> longitudesDeg;
    int type;
};

class SpherePolygonType : public ::testing::TestWithParam<PolygonCase> {
};

TEST_P(SpherePolygonType, TellsWhetherAndHowTheRingRunsAroundTheAxis)
{
    const PolygonCase& c = GetParam();
    EXPECT_EQ(findSpherePolygonType(ring(c.longitudesDeg, 60.0), &SurfacePoint::longitude), c.type);
    // A plain ring of longitudes gives the same answer.
    std::vector<double> longitudes;
    for (const double longitude : c.longitudesDeg) {
        longitudes.push_back(longitude * deg);
    }
    EXPECT_EQ(findSpherePolygonType(longitudes), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Rings, SpherePolygonType,
    ::testing::Values(PolygonCase{"eastward", {0.0, 90.0, 180.0, 270.0}, 1},
                      PolygonCase{"westward", {270.0, 180.0, 90.0, 0.0}, 2},
                      PolygonCase{"eastwardAcrossTheAntimeridian", {150.0, -170.0, -60.0, 30.0, 100.0}, 1},
                      PolygonCase{"westwardInMinusPiPi", {-10.0, -100.0, -170.0, 160.0, 80.0}, 2},
                      PolygonCase{"smallRing", {10.0, 20.0, 20.0, 10.0}, 0},
                      PolygonCase{"smallRingOverTheAntimeridian", {175.0, -175.0, -170.0, 170.0}, 0},
                      PolygonCase{"onePoint", {42.0}, 0}, PolygonCase{"empty", {}, 0},
                      PolygonCase{"twiceAround", {0.0, 120.0, 240.0, 0.0, 120.0, 240.0}, 1},
                      PolygonCase{"backAndForth", {0.0, 120.0, 240.0, 120.0}, 0}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ambrix
