/*
 * Checks how a ring of points is classified by its course around the polar axis: 1 for a ring that
 * runs around it eastward, 2 for westward and 0 for one that does not enclose it. Each row of
 * longitudes is turned into surface points at a single latitude and classified at two latitudes,
 * which must agree.
 */
#include "base/sphericalpolygon.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace ambrix {
namespace {

constexpr double deg = std::numbers::pi / 180.0;

using Surface = PosCelestiodetic<double, Radian, Radian, Km>;

// Takes degrees and builds points in radians, all at the same height. The first point is not
// repeated at the end, so the closing step from last to first is implied.
std::vector<Surface> ring(const std::vector<double>& longitudesDeg, double latitudeDeg)
{
    const CelestiodeticFrameProperty<double> wgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
    std::vector<Surface> points;
    for (const double longitude : longitudesDeg) {
        points.emplace_back(PosCelestiodeticRaw<double, Radian, Radian, Km>(longitude * deg, latitudeDeg * deg, 0.25),
                            wgs84);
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
    EXPECT_EQ(findSpherePolygonType(ring(c.longitudesDeg, 60.0)), c.type);
    // Only the longitudes count.
    EXPECT_EQ(findSpherePolygonType(ring(c.longitudesDeg, -89.0)), c.type);
}

// Taking each step the short way round, the steps add up to a multiple of 360 degrees. For
// eastwardAcross180 they are 40 + 110 + 90 + 70 + 50 = 360, and for smallRingAcross180 10 + 5 - 20
// + 5 = 0. Two full turns still count as type 1.
INSTANTIATE_TEST_SUITE_P(
    Rings, SpherePolygonType,
    ::testing::Values(PolygonCase{"eastward", {0.0, 90.0, 180.0, 270.0}, 1},
                      PolygonCase{"westward", {270.0, 180.0, 90.0, 0.0}, 2},
                      PolygonCase{"eastwardAcross180", {150.0, -170.0, -60.0, 30.0, 100.0}, 1},
                      PolygonCase{"westwardInMinusPiPi", {-10.0, -100.0, -170.0, 160.0, 80.0}, 2},
                      PolygonCase{"smallRing", {10.0, 20.0, 20.0, 10.0}, 0},
                      PolygonCase{"smallRingAcross180", {175.0, -175.0, -170.0, 170.0}, 0},
                      PolygonCase{"onePoint", {42.0}, 0}, PolygonCase{"empty", {}, 0},
                      PolygonCase{"twiceAround", {0.0, 120.0, 240.0, 0.0, 120.0, 240.0}, 1},
                      PolygonCase{"backAndForth", {0.0, 120.0, 240.0, 120.0}, 0}),
    [](const ::testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ambrix
