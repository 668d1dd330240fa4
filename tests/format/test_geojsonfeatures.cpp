// GeoJSON features of ground points, lines and closed curves: positions in
// degrees and metres, lines split and rings cut at the anti-meridian, rings
// around a pole opened through the pole, the written documents. The pieces of
// a cut ring keep the planar area of the ring with its longitudes unwrapped.
// The documents of reference/geojson-features.json were checked once with
// python3-geojson and python3-shapely (reference/check_geojson_features.py,
// its output in reference/check_geojson_features.out); the test keeps the
// writer's output equal to them, and runs the same check on the writer's
// current output.
#include "format/geojson.h"

#include "../config/confighelpers.h"
#include "../units/throwtext.h"
#include "referencepackage.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <list>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// Both uses go through throwsWithText with std::logic_error, so a change of this wording in the
// writer breaks the twice wound ring and the direct cut with one crossing together.
const char* const oddCrossings = "Normal polygon cuts odd times the anti-meridian. It should be a multiple of 2.";

// A ground point from degrees and kilometres.
GroundPoint at(double longitude, double latitude, double heightKm = 0.0)
{
    // The raw position takes radians and kilometres while the tests think in degrees. Nothing is
    // wrapped here, so 190 or -900.5 degrees reaches the converter as it stands.
    return GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(longitude * std::numbers::pi / 180.0,
                                                                       latitude * std::numbers::pi / 180.0, heightKm),
                       CelestiodeticFrameProperty<double>());
}

std::vector<GroundPoint> curveOf(const std::vector<std::pair<double, double>>& degrees)
{
    // The curve gets height 0 everywhere and is not closed. A test that wants a closed input has
    // to repeat the first point itself.
    std::vector<GroundPoint> curve;
    for (const auto& [longitude, latitude] : degrees)
        curve.push_back(at(longitude, latitude));
    return curve;
}

::testing::AssertionResult near(const GeoJsonPosition& actual, const GeoJsonPosition& expected)
{
    // The comparison is negated on purpose: with a NaN the inner test is false, so the check
    // fails, where a plain "> 1e-9" would let NaN pass. Longitudes are compared as numbers, so 180
    // and -180 count as different; the tests rely on that to tell the two sides of a cut apart.
    for (std::size_t i = 0; i < 3; ++i)
        if (!(std::abs(actual[i] - expected[i]) <= 1e-9))
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ") instead of (" << expected[0] << ", " << expected[1] << ", "
                                                 << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult nearRing(const GeoJsonRing& actual, const GeoJsonRing& expected)
{
    // The sizes have to agree first, because the loop below indexes both rings with the same
    // counter.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " positions instead of " << expected.size();
    // Positions are compared in order from the first one, so the same outline started at another
    // vertex, or run the other way round, does not match. The start point and direction of each
    // piece are thereby part of what the tests fix.
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (auto result = near(actual[i], expected[i]); !result)
            return result << " at " << i;
    return ::testing::AssertionSuccess();
}

// Twice the signed planar area (shoelace) of a closed ring, longitudes as given.
double shoelace(const GeoJsonRing& ring)
{
    // The sum is halved on return. The closed unit square (0,0), (1,0), (1,1), (0,1), (0,0) gives
    // the terms 0, 1, 1, 0, so the result is 1. A counterclockwise ring comes out positive, a
    // clockwise one negative; an empty ring gives 0.
    double sum = 0;
    for (std::size_t i = 1; i < ring.size(); ++i)
        sum += ring[i - 1][0] * ring[i][1] - ring[i][0] * ring[i - 1][1];
    return sum / 2;
}

// The area of the ring given in degrees, with each longitude step taken the
// short way round (no wrap into [-180, 180)).
double unwrappedArea(const std::vector<std::pair<double, double>>& degrees)
{
    // The input must not be empty, since its front is read. The result is an area only for a ring
    // whose unwrapped longitudes return to their start; around a pole they end 360 degrees away
    // and the ring stays open.
    GeoJsonRing ring;
    double longitude = degrees.front().first;
    // The loop runs one index past the end, and the modulo brings it back to the first point,
    // which closes the ring.
    for (std::size_t i = 0; i <= degrees.size(); ++i) {
        const auto& point = degrees[i % degrees.size()];
        if (i > 0) {
            double step = point.first - degrees[i - 1].first;
            // For the step from 170 to -170 the difference is -340; -340 / 360 rounds to -1, so
            // 360 is added and the step becomes 20. The ring then continues at 190 instead of
            // jumping back across the map.
            step -= 360.0 * std::round(step / 360.0);
            longitude += step;
        }
        ring.push_back({longitude, point.second, 0.0});
    }
    return std::abs(shoelace(ring));
}

double piecesArea(const GeoJsonMultiPolygon& feature)
{
    // The absolute value is taken for each polygon before adding, so pieces of opposite
    // orientation cannot cancel. Only the first ring of a polygon counts, and at(0) throws if a
    // polygon has none.
    double sum = 0;
    for (const auto& polygon : feature.polygons)
        sum += std::abs(shoelace(polygon.at(0)));
    return sum;
}

// No step of a line or ring spans more than half the map, except the edge
// along a pole of a ring opened through it.
bool noLongStep(const std::vector<GeoJsonPosition>& positions)
{
    for (std::size_t i = 1; i < positions.size(); ++i) {
        // The exception needs both ends at exactly the same pole, as in {180, 90} to {-180, 90}, a
        // step of 360 degrees. The comparison with 90.0 is exact, so a pole latitude that is off
        // by rounding makes the check fail.
        const bool alongPole = std::abs(positions[i][1]) == 90.0 && positions[i][1] == positions[i - 1][1];
        // A step of exactly 180 degrees is allowed, in line with the rule that such a step is not
        // split.
        if (!alongPole && std::abs(positions[i][0] - positions[i - 1][0]) > 180.0)
            return false;
    }
    return true;
}

TEST(GeoJsonPosition, DegreesWrappedAndMetres)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 190 - 360 = -170 and 1.5 km = 1500 m. The cases after it need more than one turn: -900.5 +
    // 720 is -180.5, still out of range, and one further turn gives 179.5.
    EXPECT_TRUE(near(toGeoJsonPointCoordinates(at(190, 10, 1.5)), {-170, 10, 1500}));
    EXPECT_TRUE(near(toGeoJsonPointCoordinates(at(-190, -45, -0.25)), {170, -45, -250}));
    EXPECT_TRUE(near(toGeoJsonPointCoordinates(at(540.5, 0)), {-179.5, 0, 0}));
    EXPECT_TRUE(near(toGeoJsonPointCoordinates(at(-900.5, 0)), {179.5, 0, 0}));
    // 180 degrees is written -180; the range is [-180, 180).
    const GeoJsonPosition half = toGeoJsonPointCoordinates(GroundPoint(
        PosCelestiodeticRaw<double, Radian, Radian, Km>(180.0 / 57.29577951308232, 0.0, 0.0), {}));
    // The longitude passes through radians and back, so the result is tested against a narrow band
    // starting at -180 instead of one exact value. A result of +180 fails the upper bound.
    EXPECT_GE(half[0], -180.0);
    EXPECT_LT(half[0], -179.999999);
    const GeoJsonPosition undefined = toGeoJsonPointCoordinates(at(nan, 20, nan));
    // near() rejects NaN, so the undefined members are tested one by one. A NaN longitude or
    // height must leave the latitude as it was.
    EXPECT_TRUE(std::isnan(undefined[0]));
    EXPECT_NEAR(undefined[1], 20, 1e-12);
    EXPECT_TRUE(std::isnan(undefined[2]));
    // A huge longitude is reduced exactly, without stepping by turns.
    const GeoJsonPosition huge = toGeoJsonPointCoordinates(
        GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(1e300, -1e300, 0), {}));
    // The expected value repeats the conversion with the same factor. fmod has no rounding error
    // and keeps the sign of its first argument, so the result lies within (-360, 360) and the next
    // line needs at most one turn to reach [-180, 180). That is why an exact comparison is
    // possible below.
    double turns = std::fmod(1e300 * 57.29577951308232, 360.0); // exact
    turns = turns >= 180 ? turns - 360 : turns < -180 ? turns + 360 : turns;
    EXPECT_EQ(huge[0], turns);
    // The latitude of -1e300 radians is reduced to the same range as a longitude, not to [-90,
    // 90].
    EXPECT_GE(huge[1], -180.0);
    EXPECT_LT(huge[1], 180.0);
    const double inf = std::numeric_limits<double>::infinity();
    // An infinite longitude has no remainder; it has to come through as infinity and not turn into
    // NaN.
    EXPECT_EQ(toGeoJsonPointCoordinates(GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(inf, 0, 0), {}))[0],
              inf);
}

TEST(GeoJsonLines, SplitAtTheAntiMeridian)
{
    const std::map<std::string, std::string> properties{{"kind", "central line"}};
    // The step from 170 to -170 is 20 degrees the short way, and 180 lies halfway, hence latitude
    // 5. The inserted positions have height 0, although the ends are at 2 and 3 km: the height is
    // not interpolated.
    const GeoJsonMultiLineString feature =
        toGeoJsonMultiLineString({{at(170, 0, 2), at(-170, 10, 3)}}, properties);
    ASSERT_EQ(feature.lines.size(), 2u);
    EXPECT_TRUE(nearRing(feature.lines[0], {{170, 0, 2000}, {180, 5, 0}}));
    EXPECT_TRUE(nearRing(feature.lines[1], {{-180, 5, 0}, {-170, 10, 3000}}));
    EXPECT_EQ(feature.properties, properties);

    // Westward, several crossings in one line, and the lines of a list in order.
    const GeoJsonMultiLineString many = toGeoJsonMultiLineString(
        {{at(-175, -10), at(175, -20), at(-175, -30), at(-170, -30)}, {}, {at(10, 1)}, {at(20, 2), at(30, 3)}}, {});
    // The first line crosses twice and gives three pieces, the empty line gives none, and the
    // single point stays a line of one position: 3 + 0 + 1 + 1 = 5.
    ASSERT_EQ(many.lines.size(), 5u);
    // Going west the piece ends at -180 and the next one begins at +180, the reverse of the
    // eastward case. Each piece keeps the sign of the side it lies on.
    EXPECT_TRUE(nearRing(many.lines[0], {{-175, -10, 0}, {-180, -15, 0}}));
    EXPECT_TRUE(nearRing(many.lines[1], {{180, -15, 0}, {175, -20, 0}, {180, -25, 0}}));
    EXPECT_TRUE(nearRing(many.lines[2], {{-180, -25, 0}, {-175, -30, 0}, {-170, -30, 0}}));
    EXPECT_TRUE(nearRing(many.lines[3], {{10, 1, 0}}));
    EXPECT_TRUE(nearRing(many.lines[4], {{20, 2, 0}, {30, 3, 0}}));
    for (const auto& line : many.lines)
        EXPECT_TRUE(noLongStep(line));
    EXPECT_TRUE(toGeoJsonMultiLineString({}, {}).lines.empty());
}

TEST(GeoJsonLines, StepOfExactly180DegreesIsNotSplit)
{
    const GeoJsonPosition east = toGeoJsonPointCoordinates(at(8, 0));
    const GeoJsonPosition west = toGeoJsonPointCoordinates(at(-172, 40));
    // The test only means something if the step is 180 to the last bit. If the conversion rounded
    // it slightly above, the line would be split for a good reason, so this stops the test before
    // the checks below.
    ASSERT_EQ(east[0] - west[0], 180.0); // the points convert exactly
    for (const auto& line : {std::vector<GroundPoint>{at(8, 0), at(-172, 40)},
                             std::vector<GroundPoint>{at(-172, 40), at(8, 0)}}) {
        const GeoJsonMultiLineString feature = toGeoJsonMultiLineString({line}, {});
        ASSERT_EQ(feature.lines.size(), 1u);
        EXPECT_EQ(feature.lines[0].size(), 2u);
    }
    // A step just beyond 180 degrees is split.
    EXPECT_EQ(toGeoJsonMultiLineString({{at(8.001, 0), at(-172, 40)}}, {}).lines.size(), 2u);
}

// 20 degrees wide and 10 high, crossing eastward at latitude 0 and back at latitude 10, and left
// open. The reference document contains a feature made from it, so a change here also changes that
// comparison.
const std::vector<std::pair<double, double>> square{{170, 0}, {-170, 0}, {-170, 10}, {170, 10}};

TEST(GeoJsonPolygons, NormalRingCrossingTwiceGivesTwoPolygons)
{
    const GeoJsonMultiPolygon feature = toGeoJsonMultiPolygon(curveOf(square), {{"outline", "umbra"}});
    ASSERT_EQ(feature.polygons.size(), 2u);
    ASSERT_EQ(feature.polygons[0].size(), 1u);
    ASSERT_EQ(feature.polygons[1].size(), 1u);
    // First the piece beyond the anti-meridian, from the mirrored first crossing.
    EXPECT_TRUE(nearRing(feature.polygons[0][0], {{-180, 0, 0}, {-170, 0, 0}, {-170, 10, 0}, {-180, 10, 0}, {-180, 0, 0}}));
    // What is left of the ring comes last and starts at the first point of the input. It has the
    // crossings at +180, while the piece cut off has them at -180.
    EXPECT_TRUE(nearRing(feature.polygons[1][0], {{170, 0, 0}, {180, 0, 0}, {180, 10, 0}, {170, 10, 0}, {170, 0, 0}}));
    EXPECT_EQ(feature.properties.at("outline"), "umbra");
    EXPECT_NEAR(piecesArea(feature), unwrappedArea(square), 1e-9);
    // This ties the helper to a value worked out by hand, 20 times 10 degrees, so that the
    // comparison above does not rest on two computed numbers alone.
    EXPECT_NEAR(unwrappedArea(square), 200.0, 1e-9);
}

TEST(GeoJsonPolygons, CurveIsClosedOnce)
{
    // Repeating the first point must change nothing: a curve that is already closed gets no second
    // closing position. For the triangle below that means 4 positions, not 5.
    std::vector<std::pair<double, double>> closed = square;
    closed.push_back(square.front());
    const GeoJsonMultiPolygon open = toGeoJsonMultiPolygon(curveOf(square), {});
    const GeoJsonMultiPolygon given = toGeoJsonMultiPolygon(curveOf(closed), {});
    ASSERT_EQ(given.polygons.size(), 2u);
    EXPECT_TRUE(nearRing(given.polygons[1][0], open.polygons[1][0]));

    const std::vector<std::pair<double, double>> triangle{{10, 0}, {20, 0}, {15, 5}};
    const GeoJsonMultiPolygon plain = toGeoJsonMultiPolygon(curveOf(triangle), {});
    ASSERT_EQ(plain.polygons.size(), 1u);
    EXPECT_TRUE(nearRing(plain.polygons[0][0], {{10, 0, 0}, {20, 0, 0}, {15, 5, 0}, {10, 0, 0}}));
    std::vector<std::pair<double, double>> closedTriangle = triangle;
    closedTriangle.push_back(triangle.front());
    EXPECT_EQ(toGeoJsonMultiPolygon(curveOf(closedTriangle), {}).polygons[0][0].size(), 4u);

    // An empty curve gives a feature without polygons, but the properties are kept.
    const GeoJsonMultiPolygon empty = toGeoJsonMultiPolygon({}, {{"a", "b"}});
    EXPECT_TRUE(empty.polygons.empty());
    EXPECT_EQ(empty.properties.size(), 1u);
}

TEST(GeoJsonPolygons, RingAroundThePoleOpenedThroughThePole)
{
    // The longitude steps are 120 each, 360 in all, so the ring crosses the anti-meridian only
    // once, between 120 and 240 at latitude 75. A single crossing has no partner to be cut with;
    // the ring instead climbs at 180 to the pole, runs along latitude 90 and descends at -180.
    const std::vector<std::pair<double, double>> north{{0, 80}, {120, 70}, {-120, 80}};
    const GeoJsonMultiPolygon feature = toGeoJsonMultiPolygon(curveOf(north), {});
    ASSERT_EQ(feature.polygons.size(), 1u);
    EXPECT_TRUE(nearRing(feature.polygons[0][0], {{0, 80, 0},
                                                  {120, 70, 0},
                                                  {180, 75, 0},
                                                  {180, 90, 0},
                                                  {-180, 90, 0},
                                                  {-180, 75, 0},
                                                  {-120, 80, 0},
                                                  {0, 80, 0}}));
    EXPECT_TRUE(noLongStep(feature.polygons[0][0]));

    // Westward around the South Pole.
    const std::vector<std::pair<double, double>> south{{0, -80}, {-120, -70}, {120, -80}};
    // Both signs change with the direction and the hemisphere: the ring reaches -180 first, and
    // the detour goes through latitude -90.
    const GeoJsonMultiPolygon southern = toGeoJsonMultiPolygon(curveOf(south), {});
    ASSERT_EQ(southern.polygons.size(), 1u);
    EXPECT_TRUE(nearRing(southern.polygons[0][0], {{0, -80, 0},
                                                   {-120, -70, 0},
                                                   {-180, -75, 0},
                                                   {-180, -90, 0},
                                                   {180, -90, 0},
                                                   {180, -75, 0},
                                                   {120, -80, 0},
                                                   {0, -80, 0}}));
}

TEST(GeoJsonPolygons, RingAroundThePoleWithMoreCrossings)
{
    // Around the North Pole with a tongue reaching back over the
    // anti-meridian: three crossings, the one nearest the pole (lat 85)
    // opens the ring, the two others cut the tongue off.
    const std::vector<std::pair<double, double>> ring{{0, 85}, {170, 85}, {-170, 85}, {-100, 85},
                                                      {-170, 60}, {170, 60}, {170, 50}, {-170, 50},
                                                      {-90, 70}};
    // The crossings lie at latitudes 85, 60 and 50. The last two bound the tongue between 170 and
    // 180 degrees, which comes first in the feature, as cut pieces do before the remaining ring.
    const GeoJsonMultiPolygon feature = toGeoJsonMultiPolygon(curveOf(ring), {});
    ASSERT_EQ(feature.polygons.size(), 2u);
    EXPECT_TRUE(nearRing(feature.polygons[0][0], {{180, 60, 0}, {170, 60, 0}, {170, 50, 0}, {180, 50, 0}, {180, 60, 0}}));
    const GeoJsonRing& rest = feature.polygons[1][0];
    EXPECT_TRUE(near(rest.front(), {0, 85, 0}));
    EXPECT_TRUE(near(rest.back(), {0, 85, 0}));
    // Nine input points and the closing one make 10. Opening through the pole adds 4, the cut
    // removes the two tongue points at 170 and adds two crossings at -180: 10 + 4 - 2 + 2 = 14.
    EXPECT_EQ(rest.size(), 14u);
    EXPECT_TRUE(near(rest[3], {180, 90, 0}));
    EXPECT_TRUE(near(rest[4], {-180, 90, 0}));
    for (const auto& polygon : feature.polygons)
        EXPECT_TRUE(noLongStep(polygon[0]));
}

TEST(GeoJsonPolygons, RingWindingTwiceAroundThePoleFails)
{
    // The longitude advances by 720 degrees and crosses eastward at latitudes 80 and 70. Two is an
    // even number, yet the error expected is the one for an odd count.
    const std::vector<std::pair<double, double>> twice{{0, 80}, {120, 80}, {-120, 80}, {0, 70}, {120, 70}, {-120, 70}};
    EXPECT_TRUE(throwsWithText<std::logic_error>([&] { (void)toGeoJsonMultiPolygon(curveOf(twice), {}); }, oddCrossings));
}

// Four crossings: pairs (0, 1) and (2, 3) when the crossing latitudes run one
// way, (1, 2) and (3, 0) when they turn back after two steps.
TEST(GeoJsonPolygons, FourCrossingsPairedBothWays)
{
    // Both cases describe the same outline; the second starts one point later. The crossing
    // latitudes then read 0, 2, 4, 6 in the first case and 2, 4, 6, 0 in the second, so the same
    // two pieces appear in swapped order and the rest starts at another point.
    const struct {
        const char* label;
        std::vector<std::pair<double, double>> ring;
        GeoJsonRing firstPiece, secondPiece, rest;
    } cases[] = {
        {"pairs (0, 1) (2, 3)",
         {{170, 0}, {-170, 0}, {-170, 2}, {170, 2}, {170, 4}, {-170, 4}, {-170, 6}, {160, 6}, {160, 0}},
         {{-180, 0, 0}, {-170, 0, 0}, {-170, 2, 0}, {-180, 2, 0}, {-180, 0, 0}},
         {{-180, 4, 0}, {-170, 4, 0}, {-170, 6, 0}, {-180, 6, 0}, {-180, 4, 0}},
         {{170, 0, 0}, {180, 0, 0}, {180, 2, 0}, {170, 2, 0}, {170, 4, 0}, {180, 4, 0}, {180, 6, 0}, {160, 6, 0},
          {160, 0, 0}, {170, 0, 0}}},
        {"pairs (1, 2) (3, 0)",
         {{-170, 0}, {-170, 2}, {170, 2}, {170, 4}, {-170, 4}, {-170, 6}, {160, 6}, {160, 0}, {170, 0}},
         {{-180, 4, 0}, {-170, 4, 0}, {-170, 6, 0}, {-180, 6, 0}, {-180, 4, 0}},
         {{-180, 0, 0}, {-170, 0, 0}, {-170, 2, 0}, {-180, 2, 0}, {-180, 0, 0}},
         {{170, 4, 0}, {180, 4, 0}, {180, 6, 0}, {160, 6, 0}, {160, 0, 0}, {170, 0, 0}, {180, 0, 0}, {180, 2, 0},
          {170, 2, 0}, {170, 4, 0}}},
    };
    for (const auto& c : cases) {
        const GeoJsonMultiPolygon feature = toGeoJsonMultiPolygon(curveOf(c.ring), {});
        ASSERT_EQ(feature.polygons.size(), 3u) << c.label;
        EXPECT_TRUE(nearRing(feature.polygons[0][0], c.firstPiece)) << c.label;
        EXPECT_TRUE(nearRing(feature.polygons[1][0], c.secondPiece)) << c.label;
        EXPECT_TRUE(nearRing(feature.polygons[2][0], c.rest)) << c.label;
        // By hand: the two pieces are 10 by 2 degrees each, the rest is 20 by 6 less a notch of 10
        // by 2, so 20 + 20 + 100 = 140.
        EXPECT_NEAR(piecesArea(feature), unwrappedArea(c.ring), 1e-9) << c.label;
    }
}

TEST(GeoJsonPolygons, CuttingDirectly)
{
    const GeoJsonRing ring{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    // Without crossings the ring comes back as the only element, compared exactly and not within a
    // tolerance.
    const std::list<GeoJsonRing> same = cutNormalPolygonAtAntiMeridian(ring, {});
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same.front(), ring);
    EXPECT_TRUE(throwsWithText<std::logic_error>(
        [&] { (void)cutNormalPolygonAtAntiMeridian(ring, {{1, {180, 0, 0}}}); }, oddCrossings));
    // Two crossings pass the test for an even count, so this call reaches the check of the
    // positions: 9 lies beyond a ring of 4 positions.
    EXPECT_TRUE(throwsWithText<std::logic_error>(
        [&] { (void)cutNormalPolygonAtAntiMeridian(ring, {{1, {180, 0, 0}}, {9, {-180, 1, 0}}}); },
        "Internal error: a crossing of the anti-meridian lies outside its ring"));
}

// A few irregular normal rings crossing 2, 4 and 6 times keep their area.
TEST(GeoJsonPolygons, PiecesKeepTheUnwrappedArea)
{
    const std::vector<std::vector<std::pair<double, double>>> rings{
        {{175, -30}, {-160, -35}, {-150, -10}, {-178, 5}, {165, -5}},
        {{178, 10}, {-179, 11}, {-175, 20}, {179, 21}, {176, 30}, {-172, 31}, {-171, 40}, {170, 35}, {168, 12}},
        {{170, -60}, {-170, -60}, {-165, -50}, {175, -50}, {175, -40}, {-168, -40}, {-168, -30}, {178, -30},
         {178, -20}, {-175, -20}, {-160, -10}, {160, -10}},
    };
    for (const auto& ring : rings) {
        const GeoJsonMultiPolygon feature = toGeoJsonMultiPolygon(curveOf(ring), {});
        // Only a lower bound, because the number of pieces depends on the number of crossings; the
        // area check does the real work.
        EXPECT_GE(feature.polygons.size(), 2u);
        EXPECT_NEAR(piecesArea(feature), unwrappedArea(ring), 1e-8);
        for (const auto& polygon : feature.polygons) {
            EXPECT_TRUE(noLongStep(polygon[0]));
            // The closing position must equal the first one exactly. Agreement within rounding is
            // not enough here.
            EXPECT_EQ(polygon[0].front(), polygon[0].back());
        }
    }
}

std::string textOf(const ConfigWriter& writer)
{
    std::ostringstream text;
    text << writer;
    return text.str();
}

TEST(GeoJsonFeatureWriters, Documents)
{
    ConfigWriter lines;
    lines << toGeoJsonMultiLineString({{at(170, 0), at(-170, 10)}}, {});
    const Json::Value line = test::jsonOf(textOf(lines));
    EXPECT_EQ(line["type"].asString(), "Feature");
    EXPECT_EQ(line["geometry"]["type"].asString(), "MultiLineString");
    ASSERT_EQ(line["geometry"]["coordinates"].size(), 2u);
    // JsonCpp compares the value types too, so an integer 5 does not equal a real 5.0. The
    // expected text therefore has decimals.
    EXPECT_EQ(line["geometry"]["coordinates"][1][0], test::jsonOf("[-180.0, 5.0, 0.0]"));
    // Without properties the member is still written, as an empty object.
    EXPECT_TRUE(line["properties"].isObject());
    EXPECT_EQ(line["properties"].size(), 0u);

    GeoJsonMultiPolygon polygon;
    // One polygon with one ring, filled in by hand without the conversion. The three points lie on
    // one straight line; the writer puts out the numbers as given and does not judge the shape.
    polygon.polygons = {{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 2, 3}}}};
    polygon.properties = {{"b", "2"}, {"a", "1"}};
    ConfigWriter polygons;
    polygons << polygon;
    // Comparing the raw text fixes what a parsed comparison would miss: the indentation, the
    // spaces at line ends, the ".0" of whole numbers and the final newline. The properties were
    // given as b, a and come out sorted.
    EXPECT_EQ(textOf(polygons), R"({
  "geometry" : 
  {
    "coordinates" : 
    [
      [
        [
          [
            1.0,
            2.0,
            3.0
          ],
          [
            4.0,
            5.0,
            6.0
          ],
          [
            7.0,
            8.0,
            9.0
          ],
          [
            1.0,
            2.0,
            3.0
          ]
        ]
      ]
    ],
    "type" : "MultiPolygon"
  },
  "properties" : 
  {
    "a" : "1",
    "b" : "2"
  },
  "type" : "Feature"
}
)");

    // A list of positions as the whole document.
    ConfigWriter positions;
    // A null key makes the value the document itself instead of a member of it.
    positions.set(nullptr, std::vector<GeoJsonPosition>{{1, 2, 3}});
    EXPECT_EQ(test::jsonOf(textOf(positions)), test::jsonOf("[[1.0, 2.0, 3.0]]"));
}

// The features that were checked with the Python GeoJSON and Shapely packages.
Json::Value checkedFeatures()
{
    // The input is stored as plain longitude and latitude pairs, without height and without a
    // closing point, next to the feature made from it.
    const auto ring = [](const std::vector<std::pair<double, double>>& degrees) {
        Json::Value input(Json::arrayValue);
        for (const auto& [lon, lat] : degrees) {
            Json::Value point(Json::arrayValue);
            point.append(lon);
            point.append(lat);
            input.append(point);
        }
        return input;
    };
    // The feature goes through the writer's text and is parsed again, so the comparisons see what
    // is really written. keepsArea is given by the caller: it is false for the rings around a
    // pole, whose unwrapped longitudes do not close and so have no area to compare with.
    const auto polygonCase = [&](const std::vector<std::pair<double, double>>& degrees, bool keepsArea) {
        ConfigWriter writer;
        writer << toGeoJsonMultiPolygon(curveOf(degrees), {{"name", "outline"}});
        Json::Value entry;
        entry["input"] = ring(degrees);
        entry["keepsArea"] = keepsArea;
        entry["feature"] = test::jsonOf(textOf(writer));
        return entry;
    };
    // JsonCpp keeps object members sorted by name, so the order of the assignments below has no
    // effect on the document. The names themselves do: they must match those in the reference
    // file.
    Json::Value all(Json::objectValue);
    all["square"] = polygonCase(square, true);
    all["north"] = polygonCase({{0, 80}, {120, 70}, {-120, 80}}, false);
    all["south"] = polygonCase({{0, -80}, {-120, -70}, {120, -80}}, false);
    all["fourCrossingsFirstPairing"] = polygonCase(
        {{170, 0}, {-170, 0}, {-170, 2}, {170, 2}, {170, 4}, {-170, 4}, {-170, 6}, {160, 6}, {160, 0}}, true);
    all["fourCrossingsSecondPairing"] = polygonCase(
        {{-170, 0}, {-170, 2}, {170, 2}, {170, 4}, {-170, 4}, {-170, 6}, {160, 6}, {160, 0}, {170, 0}}, true);
    all["irregular"] = polygonCase({{175, -30}, {-160, -35}, {-150, -10}, {-178, 5}, {165, -5}}, true);
    all["poleWithTongue"] = polygonCase({{0, 85}, {170, 85}, {-170, 85}, {-100, 85}, {-170, 60}, {170, 60},
                                         {170, 50}, {-170, 50}, {-90, 70}},
                                        false);
    // The lines and the point carry only a feature, without input or keepsArea.
    ConfigWriter lines;
    lines << toGeoJsonMultiLineString({{at(170, 0), at(-170, 10)}, {at(-175, -10), at(175, -20), at(-175, -30)}},
                                      {{"name", "limits"}});
    all["lines"]["feature"] = test::jsonOf(textOf(lines));
    ConfigWriter point;
    GeoJsonGeometryPoint place;
    place.longitude = ScalarQuantity<double, DegreeRaw<7>>(2.5, DegreeRaw<7>());
    place.latitude = ScalarQuantity<double, DegreeRaw<7>>(0.0, DegreeRaw<7>());
    place.height = ScalarQuantity<double, Km>(0.0, Km());
    point << place;
    all["point"]["feature"] = test::jsonOf(textOf(point));
    return all;
}

TEST(GeoJsonFeatureWriters, SameAsTheFeaturesCheckedWithPython)
{
    const std::string path = std::string(AMBRIX_TEST_SOURCE_DIR) + "/format/reference/geojson-features.json";
    const Json::Value features = checkedFeatures();
    // With this variable set the reference file is overwritten with the current output before it
    // is read, so the comparison below no longer shows a change in the writer. Set it only to
    // renew the file on purpose, and have the new features checked again.
    if (std::getenv("AMBRIX_WRITE_GEOJSON_FIXTURE") != nullptr) {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = " ";
        // The stream is a temporary and is closed at the end of this statement, so the whole text
        // is in the file when it is opened for reading below.
        std::ofstream(path) << Json::writeString(builder, features) << "\n";
    }
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream text;
    text << file.rdbuf();
    // Both sides are parsed values, so the layout of the file does not matter, but the numbers
    // have to agree exactly.
    EXPECT_EQ(test::jsonOf(text.str()), features);
}

// RFC 7946 structure (python3-geojson), planar validity and area
// (python3-shapely), closed rings and short steps, on the features written now.
TEST(GeoJsonFeatureWriters, CheckedWithPythonGeojsonAndShapely)
{
    // The same interpreter is asked for the packages as later runs the script; without them the
    // test ends here as skipped.
    if (!test::pythonImports("geojson, shapely"))
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-geojson or python3-shapely is not installed (/usr/bin/python3 -c "
                                      "'import geojson, shapely' fails): no check of the features");
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    // The directory object has to live until the report has been read, since both the features and
    // the output are files in it.
    const test::TempDir dir;
    const std::string features = dir.write("features.json", Json::writeString(builder, checkedFeatures()));
    const std::string output = dir.file("check.out");
    // The quotes keep paths with spaces together in the shell. Only standard output is redirected
    // to the report; error messages of the script go to the output of the test.
    const std::string command = "/usr/bin/python3 '" + std::string(AMBRIX_TEST_SOURCE_DIR) +
                                "/format/reference/check_geojson_features.py' '" + features + "' > '" + output + "'";
    const int status = std::system(command.c_str());
    // The report is read before the status is tested, so that a failure prints what the script
    // found.
    std::ifstream report(output);
    std::stringstream text;
    text << report.rdbuf();
    EXPECT_EQ(status, 0) << command << "\n" << text.str();
    // An exit status of 0 is not taken as enough: the script must also have reached its summary,
    // so an empty or cut off report fails.
    EXPECT_NE(text.str().find("failures: 0"), std::string::npos) << text.str();
}

} // namespace
} // namespace ambrix
