// Joining ground-line fragments and the Lambert distance: the orientations of
// joinLine with and without a closing line, one-point and looped fragments,
// coincident ends, links that would cross the closing links, the heap's
// choice between equal candidates; joinPoint on one meridian; the first of
// equal nearest points; refusals of empty input; distanceGreatArc against
// GeographicLib's geodesics on WGS84 (reference/make_geographiclib_distances.py).
#include "eclipsesupport.h"

#include "astro/solareclipse/distancegreatarc.h"
#include "astro/solareclipse/eclipselinejoin.h"
#include "exceptiontext.h"

#include <cmath>
#include <list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

using Line = std::vector<GroundPoint>;
using DatedLine = std::vector<DatedGroundPoint>;

GroundPoint pt(double lonDeg, double latDeg, const CelestiodeticFrameProperty<double>& e = kWgs84)
{
    return GroundPoint({lonDeg * kDeg, latDeg * kDeg, 0.0}, e);
}

// (longitude, latitude) in degrees of each point, for comparing lines.
std::vector<std::pair<double, double>> coords(const Line& line)
{
    std::vector<std::pair<double, double>> out;
    for (const GroundPoint& p : line)
        out.emplace_back(p.cvalue<0>() / kDeg, p.cvalue<1>() / kDeg);
    return out;
}

std::vector<std::pair<double, double>> coords(const DatedLine& line)
{
    Line places;
    for (const DatedGroundPoint& p : line)
        places.push_back(std::get<1>(p));
    return coords(places);
}

// The angle at the centre between the equator and geodetic latitude latDeg on WGS84.
double geocentricLatitude(double latDeg)
{
    const double f = kWgs84.flattening;
    return std::atan((1 - f) * (1 - f) * std::tan(latDeg * kDeg));
}

double jdOf(const JulianDay<double, TT>& date) { return date.data()[0] + date.data()[1]; }

struct JoinCase {
    const char* name;
    std::vector<Line> fragments;
    Line closing;
    Line expected;
};

TEST(EclipseLineJoin, JoinLineOrientationsAndClosingLines)
{
    const GroundPoint a1 = pt(0, 0), a2 = pt(1, 0);
    const std::vector<JoinCase> cases{
        {"one fragment, no closing line", {{a1, a2}}, {}, {a1, a2}},
        {"one fragment and a closing line", {{a1, a2}}, {pt(5, 5), pt(6, 5)}, {a2, a1, pt(5, 5), pt(6, 5)}},
        {"(a2, b1) nearest", {{a1, a2}, {pt(1.1, 0), pt(2, 0)}}, {}, {a1, a2, pt(1.1, 0), pt(2, 0)}},
        {"(a2, b2) nearest", {{a1, a2}, {pt(2, 0), pt(1.1, 0)}}, {}, {a1, a2, pt(1.1, 0), pt(2, 0)}},
        {"(a1, b1) nearest", {{a1, a2}, {pt(-0.1, 0), pt(-1, 0)}}, {}, {pt(-1, 0), pt(-0.1, 0), a1, a2}},
        {"(a1, b2) nearest", {{a1, a2}, {pt(-1, 0), pt(-0.1, 0)}}, {}, {pt(-1, 0), pt(-0.1, 0), a1, a2}},
        {"one-point fragments: pairing 0", {{pt(3, 4)}, {pt(5, 6)}}, {}, {pt(5, 6), pt(3, 4)}},
        {"coincident ends both kept", {{pt(0, 0), pt(1, 1)}, {pt(1, 1), pt(2, 2)}}, {}, {pt(0, 0), pt(1, 1), pt(1, 1), pt(2, 2)}},
        {"loop near the first end goes in reversed at the front",
         {{a1, a2}, {pt(-1, 0), pt(-1.5, 0.5), pt(-2, 0), pt(-1, 0)}}, {},
         {pt(-1, 0), pt(-2, 0), pt(-1.5, 0.5), pt(-1, 0), a1, a2}},
        {"loop near the last end goes in at the back",
         {{a1, a2}, {pt(2, 0), pt(2.5, 0.5), pt(3, 0), pt(2, 0)}}, {},
         {a1, a2, pt(2, 0), pt(2.5, 0.5), pt(3, 0), pt(2, 0)}},
        {"fragments far apart are joined all the same", {{a1, a2}, {pt(150, 10), pt(160, 10)}}, {},
         {a1, a2, pt(150, 10), pt(160, 10)}},
        // Chain [(0,0), (0,5)], closing line from (15,0) to (15,5). The nearest
        // pairing, (0,0) with (0,-5), would make its closing link from (15,0)
        // to (-5,-2.5) cross the new link: the next best, (0,0) with
        // (-5,-2.5), is taken.
        {"nearest pairing crossing its closing link",
         {{pt(0, 0), pt(0, 5)}, {pt(0, -5), pt(-5, -2.5)}}, {pt(15, 0), pt(15, 5)},
         {pt(0, 5), pt(0, 0), pt(-5, -2.5), pt(0, -5), pt(15, 0), pt(15, 5)}},
        {"the same fragment without a closing line takes the nearest pairing",
         {{pt(0, 0), pt(0, 5)}, {pt(0, -5), pt(-5, -2.5)}}, {},
         {pt(-5, -2.5), pt(0, -5), pt(0, 0), pt(0, 5)}},
        // Three fragments in a row attached at the nearest end each pass.
        {"several fragments in no order",
         {{pt(0, 0), pt(1, 0)}, {pt(3.2, 0), pt(4, 0)}, {pt(-2, 0), pt(-1.2, 0)}, {pt(3, 0), pt(1.1, 0)}}, {},
         {pt(-2, 0), pt(-1.2, 0), pt(0, 0), pt(1, 0), pt(1.1, 0), pt(3, 0), pt(3.2, 0), pt(4, 0)}},
    };
    for (const JoinCase& c : cases) {
        std::list<Line> fragments(c.fragments.begin(), c.fragments.end());
        EXPECT_EQ(coords(joinLine(fragments, c.closing)), coords(c.expected)) << c.name;
    }
}

TEST(EclipseLineJoin, ArcCrossingTest)
{
    struct Case {
        const char* name;
        GroundPoint p, q, r, s;
        bool crossing;
    };
    const std::vector<Case> cases{
        {"a cross", pt(-5, 0), pt(5, 0), pt(0, -5), pt(0, 5), true},
        {"meeting point beyond one arc", pt(-5, 0), pt(-1, 0), pt(0, -5), pt(0, 5), false},
        {"meeting point beyond both arcs", pt(-5, 0), pt(-1, 0), pt(3, -5), pt(3, -2), false},
        {"crossing at the opposite meeting point", pt(175, 0), pt(-175, 0), pt(180, -5), pt(180, 5), true},
        {"one great circle", pt(0, 0), pt(5, 0), pt(3, 0), pt(8, 0), false},
        {"coincident ends", pt(1, 1), pt(1, 1), pt(0, -5), pt(0, 5), false},
        {"large arcs", pt(-60, 10), pt(60, 10), pt(0, -50), pt(10, 70), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(internal::eclipseArcsCross(groundDirection(c.p), groundDirection(c.q), groundDirection(c.r),
                                             groundDirection(c.s)),
                  c.crossing)
            << c.name;
}

// Between pending fragments of equal best cosine the one std::make_heap puts
// in front wins: of [B, C] the later, C.
TEST(EclipseLineJoin, EqualCandidatesAreDecidedByTheHeap)
{
    const GroundPoint c0 = pt(0, 0), b = pt(0, 1), c = pt(0, -1);
    std::list<Line> fragments{{c0}, {b}, {c}};
    EXPECT_EQ(coords(joinLine(fragments, Line{})), coords(Line{c, c0, b}));
    const DatedLine points{{ttJd(2460409.0), c0}, {ttJd(2460409.1), b}, {ttJd(2460409.2), c}};
    EXPECT_EQ(coords(joinPoint(points)), coords(Line{b, c0, c}));
}

TEST(EclipseLineJoin, DatedFragmentsKeepTheirDates)
{
    const auto dated = [](double jd, double lon) { return DatedGroundPoint(ttJd(jd), pt(lon, 10)); };
    std::list<DatedLine> fragments{{dated(10.0, 0), dated(11.0, 1)}, {dated(13.0, 3), dated(12.0, 1.5)}};
    const DatedLine joined = joinLine(fragments, DatedLine{});
    ASSERT_EQ(joined.size(), 4u);
    const double expectedJd[]{10.0, 11.0, 12.0, 13.0};
    const double expectedLon[]{0, 1, 1.5, 3};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(jdOf(std::get<0>(joined[i])), expectedJd[i]) << i;
        EXPECT_NEAR(std::get<1>(joined[i]).cvalue<0>() / kDeg, expectedLon[i], 1e-12) << i;
    }
    // A reversed fragment's dates run backwards.
    std::list<DatedLine> reversed{{dated(10.0, 0), dated(11.0, 1)}, {dated(20.0, 1.5), dated(21.0, 3)}};
    const DatedLine back = joinLine(reversed, DatedLine{dated(30.0, 40)});
    const double backJd[]{21.0, 20.0, 11.0, 10.0, 30.0};
    ASSERT_EQ(back.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(jdOf(std::get<0>(back[i])), backJd[i]) << i;
}

TEST(EclipseLineJoin, JoinPointOnOneMeridian)
{
    const auto dated = [](double latDeg) { return DatedGroundPoint(ttJd(2460409.0 + latDeg), pt(20, latDeg)); };
    const DatedGroundPoint a = dated(0), b = dated(1), c3 = dated(3), c2 = dated(2);
    struct Case {
        DatedLine input, expected;
    };
    const std::vector<Case> cases{
        {{b, a, c3}, {c3, b, a}},
        {{a, c2, b}, {a, b, c2}},
        {{}, {}},
        {{b}, {b}},
        {{a, b}, {a, b}},
    };
    for (const Case& c : cases) {
        const DatedLine chain = joinPoint(c.input);
        EXPECT_EQ(coords(chain), coords(c.expected)) << c.input.size();
        for (std::size_t i = 0; i < chain.size() && i < c.expected.size(); ++i)
            EXPECT_EQ(jdOf(std::get<0>(chain[i])), jdOf(std::get<0>(c.expected[i])));
    }
}

TEST(EclipseLineJoin, NearestPointIsTheFirstOfEqualOnesAndItsAngleInRadians)
{
    const Line line{pt(0, 0), pt(10, 0), pt(5, 5), pt(10, 0), pt(20, 0)};
    const auto [nearest, angle] = computeNearestPoint(line, pt(9, 0));
    EXPECT_EQ(nearest.cvalue<0>(), 10 * kDeg);
    EXPECT_NEAR(angle.data(), 1 * kDeg, 1e-9);
    // Equal places at two indices: the first is returned (its date tells).
    const DatedLine dated{{ttJd(1.0), pt(0, 0)}, {ttJd(2.0), pt(10, 0)}, {ttJd(3.0), pt(10, 0)}};
    const auto [first, a2] = computeNearestPoint(dated, DatedGroundPoint(ttJd(9.0), pt(10, 0.5)));
    EXPECT_EQ(jdOf(std::get<0>(first)), 2.0);
    EXPECT_NEAR(a2.data(), geocentricLatitude(0.5), 1e-12);
    // Equidistant on both sides: the first element.
    const auto [tie, a3] = computeNearestPoint(Line{pt(0, 1), pt(0, -1)}, pt(0, 0));
    EXPECT_EQ(tie.cvalue<1>(), 1 * kDeg);
    EXPECT_NEAR(a3.data(), geocentricLatitude(1), 1e-9);
}

// The order of taking: the largest key first, of equal keys the later one
// (std::make_heap's rule, which a scan for the first largest breaks), a NaN
// key ranking neither above nor below the others; of equal cosines the
// pairing d0 before d1 before d2 before d3; a point as near to both chain
// ends goes to the end. Points on the sphere, where symmetry makes the
// cosines equal to the bit.
TEST(EclipseLineJoin, PrecedenceOfCandidatesAndPairings)
{
    const auto s = [](double lon, double lat) { return pt(lon, lat, kSphere); };
    const double nan = std::nan("");
    struct LineCase {
        const char* name;
        std::vector<Line> fragments;
        Line expected;
    };
    const std::vector<LineCase> lines{
        {"equal keys: the later candidate", {{s(0, 0)}, {s(0, 1)}, {s(0, -1)}}, {s(0, -1), s(0, 0), s(0, 1)}},
        {"a strictly larger key first", {{s(0, 0)}, {s(0, 1)}, {s(0, -2)}}, {s(0, 1), s(0, 0), s(0, -2)}},
        {"d0 = d1: d0, fragment reversed before the chain",
         {{s(0, 0), s(0, -20)}, {s(5, 1), s(5, -1)}},
         {s(5, -1), s(5, 1), s(0, 0), s(0, -20)}},
        {"d0 = d2: d0 at the chain's first point",
         {{s(0, 1), s(0, -1)}, {s(5, 0), s(30, 0)}},
         {s(30, 0), s(5, 0), s(0, 1), s(0, -1)}},
        {"d1 = d3: d1, fragment before the chain",
         {{s(0, 1), s(0, -1)}, {s(30, 0), s(5, 0)}},
         {s(30, 0), s(5, 0), s(0, 1), s(0, -1)}},
        {"d2 = d3: d2, fragment after the chain",
         {{s(0, -10), s(0, 0)}, {s(5, 1), s(5, -1)}},
         {s(0, -10), s(0, 0), s(5, 1), s(5, -1)}},
    };
    for (const LineCase& c : lines) {
        std::list<Line> fragments(c.fragments.begin(), c.fragments.end());
        EXPECT_EQ(coords(joinLine(fragments, Line{})), coords(c.expected)) << c.name;
    }

    struct PointCase {
        const char* name;
        Line input, expected;
    };
    const std::vector<PointCase> points{
        {"equal keys: the later point", {s(0, 0), s(0, 1), s(0, -1)}, {s(0, 1), s(0, 0), s(0, -1)}},
        {"two points in input order", {s(0, 0), s(0, 1)}, {s(0, 0), s(0, 1)}},
        {"as near to both ends: to the end", {s(0, 1), s(0, -1), s(40, 0)}, {s(0, 1), s(0, -1), s(40, 0)}},
        {"strictly nearer the first point: to the front", {s(0, 1), s(0, -1), s(40, 0.5)},
         {s(40, 0.5), s(0, 1), s(0, -1)}},
        // Heap of [NaN, b]: b rises to the front; of [b, NaN]: NaN stays in front.
        {"NaN key before a number", {s(0, 0), s(0, nan), s(0, 1)}, {s(0, 0), s(0, 1), s(0, nan)}},
        {"NaN key after a number", {s(0, 0), s(0, 1), s(0, nan)}, {s(0, 0), s(0, nan), s(0, 1)}},
    };
    for (const PointCase& c : points) {
        DatedLine input;
        for (std::size_t i = 0; i < c.input.size(); ++i)
            input.emplace_back(ttJd(2460409.0 + static_cast<double>(i)), c.input[i]);
        const auto result = coords(joinPoint(input));
        const auto expected = coords(c.expected);
        ASSERT_EQ(result.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < result.size(); ++i) {
            EXPECT_EQ(result[i].first, expected[i].first) << c.name << " " << i;
            if (std::isnan(expected[i].second)) {
                EXPECT_TRUE(std::isnan(result[i].second)) << c.name << " " << i;
            } else {
                EXPECT_EQ(result[i].second, expected[i].second) << c.name << " " << i;
            }
        }
    }

    // A fragment taken with a NaN key has no pairing to attach it by.
    std::list<Line> withNaN{{s(0, 0), s(0, 1)}, {s(0, nan), s(3, 3)}};
    EXPECT_EQ(messageOf<std::logic_error>([&] { joinLine(withNaN, Line{}); }),
              "EclipseLineSearch::joinLine : invalid index of the min element");
}

TEST(EclipseLineJoin, EmptyInputIsRefusedNamingTheOperation)
{
    std::list<Line> none;
    EXPECT_EQ(messageOf<std::logic_error>([&] { joinLine(none, Line{}); }),
              "EclipseLineSearch::joinLine : empty list of fragments");
    std::list<Line> withEmpty{{pt(0, 0)}, {}};
    EXPECT_EQ(messageOf<std::logic_error>([&] { joinLine(withEmpty, Line{pt(1, 1)}); }),
              "EclipseLineSearch::joinLine : empty fragment");
    std::list<DatedLine> onlyEmpty{{}};
    EXPECT_EQ(messageOf<std::logic_error>([&] { joinLine(onlyEmpty, DatedLine{}); }),
              "EclipseLineSearch::joinLine : empty fragment");
    EXPECT_EQ(messageOf<std::logic_error>([] { computeNearestPoint(Line{}, pt(0, 0)); }),
              "EclipseLineSearch::computeNearestPoint : empty line");
    EXPECT_EQ(messageOf<std::logic_error>([] { computeNearestPoint(DatedLine{}, DatedGroundPoint(ttJd(1.0), pt(0, 0))); }),
              "EclipseLineSearch::computeNearestPoint : empty line");
}

// ---- Lambert's distance.

TEST(EclipseLineDistance, QuadrantsAndTheSphere)
{
    const double a = 6378.137;
    EXPECT_DOUBLE_EQ(distanceGreatArc(pt(0, 0), pt(90, 0)).data(), a * kPi / 2);
    const double meridian = distanceGreatArc(pt(0, 0), pt(0, 90)).data();
    EXPECT_LT(meridian, a * kPi / 2);
    EXPECT_NEAR(meridian, 10001.965729, 0.5); // the WGS84 meridian quadrant
    const CelestiodeticFrameProperty<double> sphere(a, 0.0, "sphere", NaifIdBody(399));
    const GroundPoint p = pt(10, 20, sphere), q = pt(-70, -35, sphere);
    const double cosSigma = std::sin(20 * kDeg) * std::sin(-35 * kDeg) +
                            std::cos(20 * kDeg) * std::cos(-35 * kDeg) * std::cos(80 * kDeg);
    EXPECT_NEAR(distanceGreatArc(p, q).data(), a * std::acos(cosSigma), 1e-9);
}

// Coincident positions divide 0 by 0 in the formula: 0 km. Also when the
// cosine of the angle rounds above 1.
TEST(EclipseLineDistance, CoincidentPositionsAreZero)
{
    for (const GroundPoint& p : {pt(0, 0), pt(12.3, 45.6), pt(-170, -89.9), pt(179.9, 0.001), pt(33, 90)}) {
        const double d = distanceGreatArc(p, p).data();
        EXPECT_EQ(d, 0.0) << p.cvalue<0>() << " " << p.cvalue<1>();
    }
    const GroundPoint p = pt(12.3, 45.6);
    GroundPoint q = p;
    q.value<0>() = std::nextafter(q.cvalue<0>(), 1.0);
    const double d = distanceGreatArc(p, q).data();
    EXPECT_TRUE(d >= 0 && d < 1e-9) << d;
}

struct GeodesicPair {
    double lat1, lon1, lat2, lon2, km;
};
const GeodesicPair kGeodesics[]{
#include "reference/geographiclibdistances.inc"
};

TEST(EclipseLineDistance, AgainstGeographicLibGeodesics)
{
    struct Band {
        double upToKm, toleranceKm;
        double worst = 0;
        int count = 0;
    };
    // The formula's own error grows with the distance (about 1.4e-6 of it
    // from 30 km on): 0.042 m worst below 30 km, 0.141 m below 100 km.
    Band bands[]{{30, 0.05e-3}, {100, 0.15e-3}, {2000, 3e-3}, {19000, 0.5}};
    for (const GeodesicPair& g : kGeodesics) {
        const double d = distanceGreatArc(pt(g.lon1, g.lat1), pt(g.lon2, g.lat2)).data();
        for (Band& b : bands) {
            if (g.km < b.upToKm) {
                EXPECT_NEAR(d, g.km, b.toleranceKm) << g.lat1 << " " << g.lon1 << " " << g.lat2 << " " << g.lon2;
                b.worst = std::max(b.worst, std::fabs(d - g.km));
                ++b.count;
                break;
            }
        }
    }
    for (const Band& b : bands)
        RecordProperty("worst_m_below_" + std::to_string(static_cast<int>(b.upToKm)) + "_km",
                       std::to_string(b.worst * 1000));
    EXPECT_EQ(bands[0].count + bands[1].count + bands[2].count + bands[3].count, 20000);
    EXPECT_GE(bands[0].count + bands[1].count, 4000);
}

} // namespace
} // namespace ambrix::test
