// The winding order of rings of ground points: runs cut at the first
// missing point, too short runs, coincident points, scaled, negated and zero
// references, outline samples through their accessor, and the reversal in
// place of a clockwise ring.
#include "eclipsesupport.h"

#include "astro/solareclipse/eclipselinewinding.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kDeg = 3.141592653589793 / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Ring = std::vector<GroundPoint>;
using Sample = std::tuple<bool, double, GroundPoint>;

// Takes degrees, longitude first, and stores radians at height 0.
GroundPoint pt(double lonDeg, double latDeg) { return GroundPoint({lonDeg * kDeg, latDeg * kDeg, 0.0}, kWgs84); }
// Only the latitude is NaN. The longitude stays finite, so a missing point can still be told apart
// by it after a ring is reordered.
GroundPoint missing(double lonDeg = 0) { return GroundPoint({lonDeg * kDeg, kNaN, 0.0}, kWgs84); }

const VectorND<double, 3> kUp{{1.0, 0.0, 0.0}}; // toward (0, 0)
const GroundPoint kEast = pt(1, 0), kNorth = pt(0, 1), kWest = pt(-1, 0);

// The answer is true for counterclockwise, false for clockwise and empty when undecided, as seen
// from the side the reference points to. East, north, west runs right, top, left from above (0,
// 0), hence true.
std::optional<bool> windingOf(const Ring& ring, const VectorND<double, 3>& reference = kUp)
{
    return computeWinding(reference, ring, [](const GroundPoint& p) { return p; });
}

TEST(EclipseLineWinding, RunsAndAnswers)
{
    struct Case {
        const char* name;
        Ring ring;
        std::optional<bool> expected;
    };
    // Fewer than three points in the first run leave the answer empty, whatever follows. Three
    // points without a turn about the reference are decided, as false: those on meridian 0 span
    // the x-z plane, whose normal has no component along kUp.
    const std::vector<Case> cases{
        {"empty", {}, std::nullopt},
        {"all missing", {missing(), missing(3)}, std::nullopt},
        {"one point", {kEast}, std::nullopt},
        {"two points", {kEast, kNorth, missing()}, std::nullopt},
        {"first run too short, a longer one later", {missing(), kEast, kNorth, missing(), kEast, kNorth, kWest}, std::nullopt},
        {"east, north, west", {kEast, kNorth, kWest}, true},
        {"west, north, east", {kWest, kNorth, kEast}, false},
        // The larger clockwise ring after the gap would turn the whole ring clockwise.
        {"decided on the first run", {missing(), kEast, kNorth, kWest, missing(), pt(-2, 0), pt(0, 2), pt(2, 0)}, true},
        {"a square around the reference", {pt(1, -1), pt(1, 1), pt(-1, 1), pt(-1, -1)}, true},
        {"coincident points", {pt(3, 4), pt(3, 4), pt(3, 4)}, false},
        {"collinear on one meridian", {pt(0, 0), pt(0, 1), pt(0, 2)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windingOf(c.ring), c.expected) << c.name;
}

TEST(EclipseLineWinding, ReferenceDirection)
{
    const Ring ccw{kEast, kNorth, kWest}, cw{kWest, kNorth, kEast};
    const VectorND<double, 3> scaled{{1000.0, 0.0, 0.0}}, oblique{{0.3, 0.1, -0.2}}, down{{-1.0, 0.0, 0.0}},
        zero{{0.0, 0.0, 0.0}};
    EXPECT_EQ(windingOf(ccw, scaled), true);
    // Only the side matters, not the length or exact direction: the ring's normal is nearly +x,
    // and the oblique reference has +0.3 along it.
    EXPECT_EQ(windingOf(ccw, oblique), true);
    EXPECT_EQ(windingOf(ccw, down), false);
    EXPECT_EQ(windingOf(cw, down), true);
    // A zero reference gives false for both orders, so false does not prove a clockwise ring.
    EXPECT_EQ(windingOf(ccw, zero), false);
    EXPECT_EQ(windingOf(cw, zero), false);
}

TEST(EclipseLineWinding, OutlineSamplesThroughTheirAccessor)
{
    // The flags disagree with the points on purpose: the missing sample has true and the valid
    // east one false. The run must follow the returned point alone.
    const std::vector<Sample> samples{{true, 0.1, missing()}, {false, 0.2, kEast}, {true, 0.3, kNorth}, {true, 0.4, kWest}};
    int calls = 0;
    // The counter is captured by reference, so calls made through a copy of the function are
    // counted too.
    const std::function<GroundPoint(const Sample&)> place = [&](const Sample& s) {
        ++calls;
        return std::get<2>(s);
    };
    EXPECT_EQ(computeWinding(kUp, samples, place), true);
    EXPECT_EQ(calls, 2 + 2 + 3); // two scans over the four samples, then the run of three
    const std::vector<Sample> reversed(samples.rbegin(), samples.rend());
    EXPECT_EQ(computeWinding(kUp, reversed, place), false);
    // Calling an empty std::function throws, and the samples are not empty, so the accessor is
    // needed.
    EXPECT_THROW(computeWinding(kUp, samples, std::function<GroundPoint(const Sample&)>()),
                 std::bad_function_call);
}

TEST(EclipseLineWinding, ClockwiseRingsAreReversedInPlace)
{
    // The results are compared exactly, so the whole degrees must survive the multiplication and
    // division by kDeg.
    const auto lons = [](const Ring& ring) {
        std::vector<double> out;
        for (const GroundPoint& p : ring)
            out.push_back(p.cvalue<0>() / kDeg);
        return out;
    };
    Ring ring{missing(7), kWest, kNorth, kEast, missing(8)};
    orderWindingCounterClockwise(kUp, ring);
    // The whole ring is reversed, missing ends included: 7, -1, 0, 1, 8 becomes 8, 1, 0, -1, 7.
    EXPECT_EQ(lons(ring), (std::vector<double>{8, 1, 0, -1, 7}));
    EXPECT_EQ(windingOf(ring), true);
    orderWindingCounterClockwise(kUp, ring);
    EXPECT_EQ(lons(ring), (std::vector<double>{8, 1, 0, -1, 7}));
    // Coincident points decide clockwise: the ring is reversed.
    Ring same{missing(5), pt(3, 4), pt(3, 4), pt(3, 4)};
    orderWindingCounterClockwise(kUp, same);
    // The three points are equal, so only the move of the missing 5 to the end shows the reversal.
    EXPECT_EQ(lons(same), (std::vector<double>{3, 3, 3, 5}));
    // Undecided rings stay.
    Ring shortRing{kWest, kEast, missing(9), kNorth};
    // The gap at 9 ends the first run after two points, so the later north point cannot help to
    // decide.
    orderWindingCounterClockwise(kUp, shortRing);
    EXPECT_EQ(lons(shortRing), (std::vector<double>{-1, 1, 9, 0}));
}

} // namespace
} // namespace ambrix::test
