// The lines of one shadow at the horizon on DE405 for the eclipse of
// 2024-04-08, against Skyfield at test time: every point of the rise and set
// curves lies on the shadow's edge (separation of the Moon from the Sun the
// sum of the radii for the penumbra, their difference for the umbra) with
// the Sun on the horizon, the eclipse beginning or ending there and the Sun
// rising or setting as the curve's kind says; every point of the curves of
// greatest phase at the horizon sees the Sun on the horizon inside the
// penumbra at the least separation; the split date of a shadow lying inside
// the disk for a while, with two lines per kind.
#include "eclipselinefixture.h"
#include "eclipsesupport.h"
#include "skyfieldground.h"

#include "budgetscope.h"

#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/eclipselinewinding.h"
#include "astro/solareclipse/solareclipse.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <cmath>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace ambrix::test {
namespace {

using LineSearch = EclipseLineSearch<SolarEclipseSearch>;
using Data = EclipseLinePrecomputedData;
using DatedLine = LineSearch::DatedLine;
using DatedLines = LineSearch::DatedLines;
using Type = EclipseLineType;
constexpr double kPi = std::numbers::pi;
constexpr double kArcsec = kPi / 648000;
const double kEdgeTolerance = 0.5 * kArcsec;
const double kHorizonTolerance = 0.01 * kPi / 180;

class EclipseLineHorizonDE405 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = makeDefaultEclipseEngine().release();
        if (!std::filesystem::exists(de405Spk()))
            return;
        const AppliedModel models = eclipseModels(*engine);
        const auto records = engine->getSolarEclipse(ttJd(2460405.0), ttJd(2460412.0), kWgs84,
                                                     ScalarQuantity<double, Second>(0.1, Second()),
                                                     Frame(TrueOfDate{}), models);
        ASSERT_EQ(records.size(), 1u);
        record = new LineSearch::Record(records.front());
        search = makeSearch(kWgs84).release();
        search->initializeInterpolationPoints();
    }
    static void TearDownTestSuite()
    {
        delete search;
        delete record;
        delete engine;
        search = nullptr;
        record = nullptr;
        engine = nullptr;
    }

    // A search of the eclipse at an angular step of 1 degree on the ellipsoid given.
    static std::unique_ptr<LineSearch> makeSearch(const CelestiodeticFrameProperty<double>& ellipsoid)
    {
        const AppliedModel models = eclipseModels(*engine);
        const SolarEclipseSearch plain = createSolarEclipseSearch(*engine, ellipsoid, Frame(TrueOfDate{}), models);
        return std::make_unique<LineSearch>(*engine, Place(NaifIdBody(10)), plain.getOcculting(), *record,
                                            ScalarQuantity<double, Radian>(kPi / 180, Radian()), ellipsoid,
                                            Frame(TrueOfDate{}), models);
    }

    static inline Ambrix* engine = nullptr;
    static inline LineSearch::Record* record = nullptr;
    static inline LineSearch* search = nullptr;
};

using SolarFixture = StraightShadowSearch<SolarEclipseSearch>;
using SolarFixtureLines = EclipseLineSearch<SolarFixture>;
using OccultationFixture = StraightShadowSearch<OccultationSearch>;
using OccultationFixtureLines = EclipseLineSearch<OccultationFixture>;
const JulianDay<double, TT> kT0 = ttJd(2460409.25);

// A straight shadow at kT0: the axis at (x0, y0) moving by (dx, dy) radii a
// second, declination d, radii l1, l2 and cone tangents tanF1, tanF2.
using Motion = std::array<double, 9>; // x0, y0, dx, dy, d, l1, l2, tanF1, tanF2
StraightShadow straight(const Motion& m)
{
    StraightShadow s = StraightShadow::cone(kT0, m[5], m[6]);
    s.x0 = m[0];
    s.y0 = m[1];
    s.dx = m[2];
    s.dy = m[3];
    s.d = m[4];
    s.tanF1 = m[7];
    s.tanF2 = m[8];
    return s;
}

// The line search of a straight solar shadow at an angular step of 1 degree.
std::unique_ptr<SolarFixtureLines> solarLines(Ambrix& engine, const CelestiodeticFrameProperty<double>& ellipsoid,
                                              const StraightShadow& motion)
{
    const AppliedModel models = eclipseModels(engine);
    const SolarFixture fixture(makeSolarBase(engine, ellipsoid, models), motion);
    return makeLineSearch(engine, fixture, ScalarQuantity<double, Radian>(kPi / 180, Radian()), models);
}

// The separation of the Moon from the Sun at a shadow's edge: the sum of
// their radii for the penumbra, the difference for the umbra.
double shadowEdge(EclipseShadow shadow, const SkyfieldGroundView& v)
{
    return shadow == EclipseShadow::Penumbra ? v.sunRadius + v.moonRadius : std::fabs(v.sunRadius - v.moonRadius);
}

// Every stride-th point of the lines, and the last one of each line.
DatedLine pointsOf(const DatedLines& lines, std::size_t stride)
{
    DatedLine points;
    for (const DatedLine& line : lines)
        for (std::size_t i = 0; i < line.size(); ++i)
            if (i % stride == 0 || i + 1 == line.size())
                points.push_back(line[i]);
    return points;
}

// The points found at one sample of a straight shadow, side by side.
std::vector<std::pair<std::size_t, DatedGroundPoint>> pointsOf(const LineSearch::TwoLinePoints& points)
{
    std::vector<std::pair<std::size_t, DatedGroundPoint>> found;
    for (std::size_t side = 0; side < 2; ++side)
        for (const auto& slot : points[side])
            if (slot)
                found.emplace_back(side, *slot);
    return found;
}

// A cylinder moving along x at constant y0 with d = 0 grazes the ground
// where its edge lies due north and south of the axis: on the plane
// eta = y0 + l (north) and y0 - l (south), on the ground the latitudes
// whose plane height is that eta (sin phi = eta on the sphere; on the
// ellipsoid the limb point of eta1 = eta / (1 - f)). A cone with d not 0
// and a shadow moving in y as well: every limit point lies on the edge
// (distance L = l - zeta tan f from the axis), where the rate P vanishes,
// north of the axis on side 0 and south of it on side 1.
TEST_F(EclipseLineHorizonDE405, LimitPointsOfAStraightShadow)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        const CelestiodeticFrameProperty<double>* ellipsoid;
        Motion motion;
        EclipseShadow which;
        std::size_t count;  // limit points
        bool exactLatitude; // cylinder, d = 0: the latitudes of y0 +- l
    };
    const std::vector<Case> cases{
        {"cylinder, sphere, penumbra", &kSphere, {-0.3, 0.2, 5e-4, 0, 0, 0.5, -0.01, 0, 0}, EclipseShadow::Penumbra, 2, true},
        {"cylinder, sphere, umbra", &kSphere, {0.1, -0.3, 5e-4, 0, 0, 0.5, 0.05, 0, 0}, EclipseShadow::Umbra, 2, true},
        {"cylinder, sphere, umbra of negative radius", &kSphere, {0.1, -0.3, 5e-4, 0, 0, 0.5, -0.05, 0, 0},
         EclipseShadow::Umbra, 2, true},
        {"cylinder, WGS84", &kWgs84, {0.2, 0.1, 5e-4, 0, 0, 0.6, 0.02, 0, 0}, EclipseShadow::Penumbra, 2, true},
        {"northern edge off the Earth", &kSphere, {0.0, 0.6, 5e-4, 0, 0, 0.5, 0.02, 0, 0}, EclipseShadow::Penumbra, 1, true},
        {"cone, d 0.3, WGS84, penumbra", &kWgs84, {-0.2, 0.3, 5e-4, -1e-4, 0.3, 0.54, -0.01, 0.0047, -0.0047},
         EclipseShadow::Penumbra, 2, false},
        {"cone, d -0.2, WGS84, umbra", &kWgs84, {0.3, -0.1, 4e-4, 2e-4, -0.2, 0.54, -0.01, 0.0047, -0.0047},
         EclipseShadow::Umbra, 2, false},
        {"shadow off the Earth", &kSphere, {0.0, 2.5, 5e-4, 0, 0, 0.5, 0.02, 0, 0}, EclipseShadow::Penumbra, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto on = solarLines(*engine, *c.ellipsoid, straight(c.motion));
        const Data sample{kT0, on->computeBesselianData(kT0)};
        LineSearch::TwoLinePoints points;
        on->computeLimitNorthSouthPosition(sample, c.which, points);
        const auto found = pointsOf(points);
        ASSERT_EQ(found.size(), c.count);
        const auto& e = sample.besselianData.elements;
        const auto& rates = c.which == EclipseShadow::Penumbra ? sample.besselianData.derivativePenumbra
                                                              : sample.besselianData.derivativeUmbra;
        const double l = c.which == EclipseShadow::Penumbra ? e.l1 : e.l2;
        const double tanF = c.which == EclipseShadow::Penumbra ? e.tanF1 : e.tanF2;
        for (const auto& [side, point] : found) {
            EXPECT_TRUE(std::get<0>(point) == sample.date);
            const auto p = BesselPlaneEclipse::toPosBessel(e, std::get<1>(point));
            EXPECT_GE(p.zeta, -1e-12);
            const double L = l - p.zeta * tanF;
            EXPECT_NEAR(std::hypot(e.x - p.xi, e.y - p.eta), std::fabs(L), 1e-9);
            const double angleQ = std::atan2((e.x - p.xi) / L, (e.y - p.eta) / L);
            EXPECT_NEAR(BesselPlaneEclipse::computeDerivativeP(e, rates, p.zeta, angleQ), 0.0, 1e-14);
            // North of the axis on the plane on side 0.
            EXPECT_EQ(side, p.eta > e.y ? 0u : 1u);
            if (c.exactLatitude) {
                const double eta = side == 0 ? e.y + std::fabs(l) : e.y - std::fabs(l);
                const double f = c.ellipsoid->flattening;
                const double eta1 = eta / (1 - f);
                const double latitude = std::atan2(eta1, (1 - f) * std::sqrt(1 - eta1 * eta1));
                EXPECT_NEAR(std::get<1>(point).cvalue<1>(), latitude, 1e-12);
            }
        }
    }
}

// Rates for which P(0, Q) has no root (|a| > sqrt(b2 + c2)) or that are not
// numbers give no limit point, after at most one turn of the scan.
TEST_F(EclipseLineHorizonDE405, LimitPointsWithoutRoots)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto on = solarLines(*engine, kWgs84, straight({0.1, 0.2, 5e-4, 0, 0, 0.5, 0.02, 0, 0}));
    const Data base{kT0, on->computeBesselianData(kT0)};
    struct Case {
        const char* name;
        double a, b, c;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {"|a| > sqrt(b2 + c2)", 1e-3, 2e-4, 3e-4},
        {"a not a number", nan, 2e-4, 3e-4},
        {"c infinite", 1e-5, 2e-4, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data sample = base;
        sample.besselianData.derivativePenumbra.a = c.a;
        sample.besselianData.derivativePenumbra.b = c.b;
        sample.besselianData.derivativePenumbra.c = c.c;
        LineSearch::TwoLinePoints points;
        points[0][0] = DatedGroundPoint(sample.date, GroundPoint({0.0, 0.0, 0.0}, kWgs84));
        on->computeLimitNorthSouthPosition(sample, EclipseShadow::Penumbra, points);
        EXPECT_TRUE(pointsOf(points).empty());
    }
}

// For a cylinder moving along x with d = 0 the greatest phase at the horizon
// is seen where the limb meets the line xi = x through the axis (P(0, Q) =
// c sin Q vanishes at Q = 0 and pi), when that limb point lies inside the
// shadow; west of the axis of rotation (x < 0) the Sun is rising there. For
// a cone moving in x and y (d = 0.3 on the sphere, d = 0 on WGS84, where the
// limb lies in the plane zeta = 0), every point lies on the limb, inside the
// shadow, on a line through the axis along which P(0, .) vanishes.
TEST_F(EclipseLineHorizonDE405, GreatestPhasePointsOfAStraightShadow)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        const CelestiodeticFrameProperty<double>* ellipsoid;
        Motion motion;
        EclipseShadow which;
        std::size_t count;
        bool cylinder;
    };
    const std::vector<Case> cases{
        {"cylinder, sphere, both limb points inside", &kSphere, {-0.8, 0.0, 5e-4, 0, 0, 0.7, 0.02, 0, 0},
         EclipseShadow::Penumbra, 2, true},
        {"cylinder, WGS84, one inside", &kWgs84, {0.7, 0.5, 5e-4, 0, 0, 0.5, 0.02, 0, 0}, EclipseShadow::Penumbra, 1,
         true},
        {"cylinder, sphere, none inside", &kSphere, {0.3, 0.0, 5e-4, 0, 0, 0.5, 0.02, 0, 0}, EclipseShadow::Penumbra, 0,
         true},
        {"cylinder, umbra", &kSphere, {0.95, 0.3, 5e-4, 0, 0, 0.5, 0.03, 0, 0}, EclipseShadow::Umbra, 1, true},
        {"cone, d 0.3, sphere", &kSphere, {-0.7, 0.3, 5e-4, 1e-4, 0.3, 0.54, -0.01, 0.0047, -0.0047},
         EclipseShadow::Penumbra, 0, false},
        {"cone, d 0, WGS84", &kWgs84, {0.6, -0.4, 5e-4, 1e-4, 0.0, 0.54, -0.01, 0.0047, -0.0047},
         EclipseShadow::Penumbra, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto on = solarLines(*engine, *c.ellipsoid, straight(c.motion));
        const Data sample{kT0, on->computeBesselianData(kT0)};
        LineSearch::TwoLinePoints points;
        on->computeMaximumRiseSet(sample, c.which, points);
        const auto found = pointsOf(points);
        if (c.cylinder) {
            ASSERT_EQ(found.size(), c.count);
        }
        const auto& e = sample.besselianData.elements;
        const auto& rates = c.which == EclipseShadow::Penumbra ? sample.besselianData.derivativePenumbra
                                                              : sample.besselianData.derivativeUmbra;
        const double l = c.which == EclipseShadow::Penumbra ? e.l1 : e.l2;
        for (const auto& [side, point] : found) {
            const auto p = BesselPlaneEclipse::toPosBessel(e, std::get<1>(point));
            EXPECT_NEAR(p.zeta, 0.0, 1e-12);
            EXPECT_LE(std::hypot(e.x - p.xi, e.y - p.eta), std::fabs(l) + 1e-12);
            const double angleQ = std::atan2(e.x - p.xi, e.y - p.eta);
            const double rate = std::min(std::fabs(BesselPlaneEclipse::computeDerivativeP(e, rates, 0, angleQ)),
                                         std::fabs(BesselPlaneEclipse::computeDerivativeP(e, rates, 0, angleQ + kPi)));
            // The limb point's iteration stops within 0.01 arcsecond.
            EXPECT_LT(rate, 1e-12);
            EXPECT_EQ(side, p.xi < 0 ? 0u : 1u);
            if (c.cylinder) {
                EXPECT_NEAR(p.xi, e.x, 1e-9);
            }
        }
        if (!c.cylinder) {
            EXPECT_FALSE(found.empty());
        }
    }
}

TEST_F(EclipseLineHorizonDE405, RiseAndSetCurvesSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        GTEST_SKIP() << "python3-skyfield under /usr/bin/python3 is needed";
    const std::vector<Data>& samples = search->getInterpolationData();
    // Both shadows of this eclipse lie wholly inside the disk about its
    // middle: the curves before the split date are seen at sunrise, those
    // after it at sunset, and the whole curves of beginning and of end hold
    // one line in each group.
    for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
        SCOPED_TRACE(shadow == EclipseShadow::Penumbra ? "penumbra" : "umbra");
        std::map<Type, DatedLines> curves;
        const std::optional<JulianDay<double, TT>> split = search->getLimitRiseSet(samples, shadow, curves);
        ASSERT_TRUE(split.has_value());
        EXPECT_EQ(curves.size(), 6u);
        for (const Type type : {Type::BeginSunRise, Type::BeginSunSet, Type::EndSunRise, Type::EndSunSet,
                                Type::BeginSunRiseSet, Type::EndSunRiseSet}) {
            SCOPED_TRACE(static_cast<int>(type));
            ASSERT_EQ(curves.count(type), 1u);
            const DatedLines& lines = curves.at(type);
            const bool begin = type == Type::BeginSunRise || type == Type::BeginSunSet || type == Type::BeginSunRiseSet;
            const bool classed = type != Type::BeginSunRiseSet && type != Type::EndSunRiseSet;
            const bool rise = type == Type::BeginSunRise || type == Type::EndSunRise;
            ASSERT_EQ(lines.size(), classed ? 1u : 2u);
            for (const DatedLine& line : lines) {
                const bool early = std::get<0>(line.front()) < *split;
                for (const DatedGroundPoint& p : line)
                    ASSERT_EQ(std::get<0>(p) < *split, early);
                if (classed) {
                    EXPECT_EQ(early, rise);
                }
            }
            if (!classed) {
                EXPECT_TRUE(std::get<0>(lines.front().front()) < *split);
                EXPECT_FALSE(std::get<0>(lines.back().front()) < *split);
            }
            const DatedLine points = pointsOf(lines, 8);
            const auto now = skyfieldGroundViews(points);
            const auto later = skyfieldGroundViews(points, 60.0);
            const auto soon = skyfieldGroundViews(points, 5.0);
            ASSERT_EQ(now.size(), points.size());
            ASSERT_EQ(later.size(), points.size());
            ASSERT_EQ(soon.size(), points.size());
            double worstEdge = 0, worstAltitude = 0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto& v = now[i];
                const double edge = shadowEdge(shadow, v);
                worstEdge = std::max(worstEdge, std::fabs(v.separation - edge));
                worstAltitude = std::max(worstAltitude, std::fabs(v.sunAltitude));
                // Inside the shadow soon after where it begins, outside where
                // it ends (but where the edge moves along the horizon, at the
                // ends of the curves).
                if (std::fabs(soon[i].separation - v.separation) > 0.2 * kArcsec) {
                    EXPECT_EQ(soon[i].separation < v.separation, begin) << i;
                }
                if (classed) {
                    EXPECT_EQ(later[i].sunAltitude > v.sunAltitude, rise) << i;
                }
            }
            EXPECT_LT(worstEdge, kEdgeTolerance);
            std::cout << "kind " << static_cast<int>(type) << ": " << points.size() << " points, worst edge "
                      << worstEdge / kArcsec << " arcsec, worst Sun altitude " << worstAltitude * 180 / kPi << " deg\n";
            EXPECT_LT(worstAltitude, kHorizonTolerance);
        }
    }
}

TEST_F(EclipseLineHorizonDE405, GreatestPhaseAtTheHorizonSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        GTEST_SKIP() << "python3-skyfield under /usr/bin/python3 is needed";
    const std::vector<Data>& samples = search->getInterpolationData();
    LineSearch::EclipseDateStampLines lines;
    std::map<Type, DatedLines> curves;
    const auto split = search->getLimitRiseSet(samples, EclipseShadow::Penumbra, curves);
    for (auto& [type, set] : curves)
        lines.datedLines.emplace(EclipseLineKey(EclipseShadow::Penumbra, type), std::move(set));
    search->addMaximumRiseSet(samples, EclipseShadow::Penumbra, split, lines);
    const DatedLine begins = LineSearch::getEndPoints(EclipseShadow::Penumbra, Type::BeginSunRiseSet, lines);
    for (const Type type : {Type::MaximumSunRise, Type::MaximumSunSet}) {
        SCOPED_TRACE(static_cast<int>(type));
        const DatedLines& set = lines.datedLines.at(EclipseLineKey(EclipseShadow::Penumbra, type));
        // Sunrise sees the greatest phase only before the split date, sunset after it.
        ASSERT_EQ(set.size(), 1u);
        DatedLine points;
        for (const DatedLine& line : set) {
            ASSERT_GE(line.size(), 3u);
            for (const DatedGroundPoint& p : line)
                ASSERT_EQ(std::get<0>(p) < *split, type == Type::MaximumSunRise);
            // At least one end is the end of a beginning curve it was closed to.
            const auto isBeginEnd = [&](const DatedGroundPoint& end) {
                return std::any_of(begins.begin(), begins.end(), [&](const DatedGroundPoint& b) {
                    return std::get<1>(b).cvalue<0>() == std::get<1>(end).cvalue<0>() &&
                           std::get<1>(b).cvalue<1>() == std::get<1>(end).cvalue<1>();
                });
            };
            EXPECT_TRUE(isBeginEnd(line.front()) || isBeginEnd(line.back()));
            // The inner points, traced by the search itself.
            for (std::size_t i = 1; i + 1 < line.size(); i += 4)
                points.push_back(line[i]);
        }
        const auto now = skyfieldGroundViews(points);
        const auto before = skyfieldGroundViews(points, -60.0);
        const auto after = skyfieldGroundViews(points, 60.0);
        ASSERT_EQ(now.size(), points.size());
        ASSERT_EQ(before.size(), points.size());
        ASSERT_EQ(after.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_LT(std::fabs(now[i].sunAltitude), kHorizonTolerance) << i;
            EXPECT_LT(now[i].separation, now[i].sunRadius + now[i].moonRadius) << i;
            // The least separation: a minute either side it is no smaller.
            EXPECT_GT(before[i].separation, now[i].separation - kEdgeTolerance) << i;
            EXPECT_GT(after[i].separation, now[i].separation - kEdgeTolerance) << i;
        }
    }
}

// The northern and southern limits of both shadows: every point is grazed by
// the shadow's edge at its date (the separation the sum or the difference of
// the radii, and no smaller a minute either side); the umbra's limits of a
// solar eclipse are never prolonged, the penumbra's are joined at both ends
// to ends of the rise and set curves through arcs of at most one angular step.
TEST_F(EclipseLineHorizonDE405, LimitsSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        GTEST_SKIP() << "python3-skyfield under /usr/bin/python3 is needed";
    const std::vector<Data>& samples = search->getInterpolationData();
    for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
        SCOPED_TRACE(shadow == EclipseShadow::Penumbra ? "penumbra" : "umbra");
        // Traced alone: no curve to join to.
        LineSearch::EclipseDateStampLines alone;
        search->addLimitNorthSouth(samples, shadow, alone);
        // And after the rise and set curves.
        LineSearch::EclipseDateStampLines joined;
        std::map<Type, DatedLines> curves;
        search->getLimitRiseSet(samples, shadow, curves);
        for (auto& [type, set] : curves)
            joined.datedLines.emplace(EclipseLineKey(shadow, type), std::move(set));
        search->addLimitNorthSouth(samples, shadow, joined);
        DatedLine ends = LineSearch::getEndPoints(shadow, Type::BeginSunRiseSet, joined);
        const DatedLine endEnds = LineSearch::getEndPoints(shadow, Type::EndSunRiseSet, joined);
        ends.insert(ends.end(), endEnds.begin(), endEnds.end());
        for (const Type type : {Type::LimitNorth, Type::LimitSouth}) {
            SCOPED_TRACE(static_cast<int>(type));
            const EclipseLineKey key(shadow, type);
            ASSERT_EQ(alone.datedLines.count(key), 1u);
            const DatedLines& lines = alone.datedLines.at(key);
            ASSERT_EQ(lines.size(), 1u);
            const DatedLine& line = lines.front();
            ASSERT_GE(line.size(), 10u);
            DatedLine points;
            for (std::size_t i = 0; i < line.size(); i += 7)
                points.push_back(line[i]);
            const auto now = skyfieldGroundViews(points);
            const auto before = skyfieldGroundViews(points, -60.0);
            const auto after = skyfieldGroundViews(points, 60.0);
            ASSERT_EQ(now.size(), points.size());
            ASSERT_EQ(before.size(), points.size());
            ASSERT_EQ(after.size(), points.size());
            double worst = 0;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const auto& v = now[i];
                const double edge = shadowEdge(shadow, v);
                worst = std::max(worst, std::fabs(v.separation - edge));
                EXPECT_GT(before[i].separation, v.separation - kEdgeTolerance) << i;
                EXPECT_GT(after[i].separation, v.separation - kEdgeTolerance) << i;
                EXPECT_GT(v.sunAltitude, -kHorizonTolerance) << i;
            }
            EXPECT_LT(worst, kEdgeTolerance);
            std::cout << "limit " << static_cast<int>(type) << ": " << points.size() << " points, worst edge "
                      << worst / kArcsec << " arcsec\n";

            const DatedLine& prolonged = joined.datedLines.at(key).front();
            if (shadow == EclipseShadow::Umbra) {
                EXPECT_EQ(prolonged.size(), line.size());
                continue;
            }
            // The traced line inside, an arc and a curve's end at either side.
            ASSERT_GT(prolonged.size(), line.size());
            const auto isEnd = [&](const DatedGroundPoint& p) {
                return std::any_of(ends.begin(), ends.end(), [&](const DatedGroundPoint& e) {
                    return std::get<1>(e).cvalue<0>() == std::get<1>(p).cvalue<0>() &&
                           std::get<1>(e).cvalue<1>() == std::get<1>(p).cvalue<1>();
                });
            };
            EXPECT_TRUE(isEnd(prolonged.front()));
            EXPECT_TRUE(isEnd(prolonged.back()));
            const auto start = std::search(prolonged.begin(), prolonged.end(), line.begin(), line.end(),
                                           [](const DatedGroundPoint& a, const DatedGroundPoint& b) {
                                               return std::get<1>(a).cvalue<0>() == std::get<1>(b).cvalue<0>() &&
                                                      std::get<1>(a).cvalue<1>() == std::get<1>(b).cvalue<1>();
                                           });
            ASSERT_TRUE(start != prolonged.end());
            const auto stepOf = [](const DatedGroundPoint& a, const DatedGroundPoint& b) {
                return std::acos(std::min(1.0, dot(groundDirection(std::get<1>(a)), groundDirection(std::get<1>(b)))));
            };
            for (auto it = prolonged.begin(); it + 1 != prolonged.end(); ++it) {
                const bool inArc = it + 1 <= start || it >= start + static_cast<std::ptrdiff_t>(line.size()) - 1;
                if (inArc) {
                    EXPECT_LE(stepOf(*it, *(it + 1)), kPi / 180 + 1e-12);
                }
            }
        }
    }
}

// All lines of the eclipse through the search's own driver: each shadow's
// path is a valid counter-clockwise ring for Shapely (the penumbra's turns
// about the north pole, and its beginning curves closed to the end curves
// are met by the limits at their former ends), and the points of the
// central line lie inside the umbra's path.
TEST_F(EclipseLineHorizonDE405, ShadowPathsAreValidRings)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!shapelyAvailable())
        GTEST_SKIP() << "python3-shapely under /usr/bin/python3 is needed";
    auto fresh = makeSearch(kWgs84);
    const LineSearch::EclipseDateStampLines lines = fresh->computeDateStampLines();
    ASSERT_EQ(lines.areas.size(), 2u);
    std::vector<GroundPoint> central;
    for (const auto& piece : lines.lines.at(EclipseLineKey(EclipseShadow::Umbra, Type::Central)))
        for (std::size_t i = 1; i + 1 < piece.size(); i += 5)
            central.push_back(piece[i]);
    ASSERT_FALSE(central.empty());
    for (const auto& [shadow, ring] : lines.areas) {
        SCOPED_TRACE(shadow == EclipseShadow::Penumbra ? "penumbra" : "umbra");
        ASSERT_GE(ring.size(), 10u);
        const auto view = shapelyRingView(ring, shadow == EclipseShadow::Umbra ? central : std::vector<GroundPoint>{});
        ASSERT_TRUE(view.has_value());
        EXPECT_TRUE(view->valid);
        EXPECT_TRUE(view->counterClockwise);
        for (std::size_t i = 0; i < view->inside.size(); ++i)
            EXPECT_TRUE(view->inside[i]) << i;
    }
}

// The rise and set curves of straight shadows, by the geometry of the
// fundamental plane: every point is a limb point (xi2 + (eta / rho1)2 = 1)
// on the shadow's circle, the shadow's distance from it shrinking a second
// later where the eclipse begins and growing where it ends, west of the
// axis of rotation (xi < 0) where the source rises. A penumbra lying inside
// the disk for a while splits the curves at a date between its internal
// contacts P2 and P3, each whole curve of beginning or end holding one line
// before it and one after it; a penumbra always cutting the limb does not.
TEST_F(EclipseLineHorizonDE405, RiseAndSetCurvesOfStraightShadows)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        const CelestiodeticFrameProperty<double>* ellipsoid;
        Motion motion;
        EclipseShadow which;
        bool split;
    };
    const std::vector<Case> cases{
        {"inside the disk a while, sphere", &kSphere, {-1.2, 0.3, 1.5e-4, 0, 0.12, 0.54, -0.01, 0.0046, -0.0046},
         EclipseShadow::Penumbra, true},
        {"inside the disk a while, WGS84", &kWgs84, {-1.2, -0.2, 1.5e-4, 2e-5, -0.3, 0.54, 0.01, 0.0046, -0.0046},
         EclipseShadow::Penumbra, true},
        {"always cutting the limb", &kWgs84, {-1.2, 0.75, 1.5e-4, 0, 0.12, 0.54, -0.01, 0.0046, -0.0046},
         EclipseShadow::Penumbra, false},
        {"umbra of a total eclipse", &kSphere, {-1.2, 0.3, 1.5e-4, 0, 0.12, 0.54, -0.01, 0.0046, -0.0046},
         EclipseShadow::Umbra, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto on = solarLines(*engine, *c.ellipsoid, straight(c.motion));
        on->initializeInterpolationPoints();
        const std::vector<Data> samples = on->precomputeData();
        std::map<Type, DatedLines> curves;
        const auto split = on->getLimitRiseSet(samples, c.which, curves);
        ASSERT_EQ(split.has_value(), c.split);
        const auto& events = on->getEclipse().events;
        if (split && c.which == EclipseShadow::Penumbra) {
            EXPECT_TRUE(events.at(EclipseEvent::P2).first < *split);
            EXPECT_TRUE(*split < events.at(EclipseEvent::P3).first);
        }
        for (const Type type : {Type::BeginSunRiseSet, Type::EndSunRiseSet}) {
            ASSERT_EQ(curves.count(type), 1u);
            const DatedLines& lines = curves.at(type);
            ASSERT_EQ(lines.size(), c.split ? 2u : 1u);
            if (split) {
                for (const DatedGroundPoint& p : lines.front())
                    EXPECT_TRUE(std::get<0>(p) < *split);
                for (const DatedGroundPoint& p : lines.back())
                    EXPECT_FALSE(std::get<0>(p) < *split);
            }
        }
        const auto& search = on->getSearch();
        for (const auto& [type, lines] : curves) {
            SCOPED_TRACE(static_cast<int>(type));
            EXPECT_LE(lines.size(), c.split ? 2u : 1u);
            const bool begin = type == Type::BeginSunRise || type == Type::BeginSunSet || type == Type::BeginSunRiseSet;
            const bool classed = type != Type::BeginSunRiseSet && type != Type::EndSunRiseSet;
            const bool rise = type == Type::BeginSunRise || type == Type::EndSunRise;
            for (const DatedLine& line : lines)
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const auto& [t, place] = line[i];
                    const auto e = search.computeBesselianElements(t);
                    const auto a = search.computeAuxiliaryElements(e);
                    const double l = c.which == EclipseShadow::Penumbra ? e.l1 : e.l2;
                    const auto p = BesselPlaneEclipse::toPosBessel(e, place);
                    EXPECT_NEAR(p.xi * p.xi + (p.eta / a.rho1) * (p.eta / a.rho1), 1.0, 1e-9) << i;
                    const double distance = std::hypot(e.x - p.xi, e.y - p.eta);
                    EXPECT_NEAR(distance, std::fabs(l), 1e-7) << i;
                    const auto t1 = t + ScalarQuantity<double, Second>(1.0, Second());
                    const auto e1 = search.computeBesselianElements(t1);
                    const auto p1 = BesselPlaneEclipse::toPosBessel(e1, place);
                    const double later = std::hypot(e1.x - p1.xi, e1.y - p1.eta);
                    // (Not at the ends of a line, where a beginning curve of the
                    // penumbra is closed to the end curve, nor where the edge
                    // runs along the limb and the distance barely moves.)
                    if (i > 0 && i + 1 < line.size() && std::fabs(later - distance) > 1e-6) {
                        EXPECT_EQ(later < distance, begin) << i;
                    }
                    if (classed) {
                        EXPECT_EQ(p.xi < 0, rise) << i;
                    }
                }
        }
    }
}

// An occultation whose shadow covers the whole disk at some sample
// (|l| > m + 1, here the first sample's radii widened to m + 1.01) makes no
// limits for that shadow, even where they exist at the other samples; the
// solar eclipse has no such rule, and the occultation without the wide
// sample has its limits.
TEST_F(EclipseLineHorizonDE405, WholeEarthOccultationHasNoLimits)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eclipseModels(*engine);
    const ScalarQuantity<double, Radian> step(kPi / 180, Radian());
    struct Case {
        const char* name;
        bool occultation;
        bool wholeEarth;
        bool limits;
    };
    const std::vector<Case> cases{
        {"solar eclipse, whole disk at the first sample", false, true, true},
        {"occultation, whole disk at the first sample", true, true, false},
        {"occultation", true, false, true},
    };
    const StraightShadow motion = StraightShadow::cylinder(kT0, 0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            SCOPED_TRACE(shadow == EclipseShadow::Penumbra ? "penumbra" : "umbra");
            const auto count = [&](const auto& on) {
                on->initializeInterpolationPoints();
                std::vector<Data> samples = on->precomputeData();
                if (c.wholeEarth) {
                    auto& first = samples.front().besselianData;
                    first.elements.l1 = first.auxiliary.m + 1.01;
                    first.elements.l2 = -first.elements.l1;
                }
                typename std::decay_t<decltype(*on)>::EclipseDateStampLines lines;
                on->addLimitNorthSouth(samples, shadow, lines);
                return lines.datedLines.size();
            };
            const std::size_t found =
                c.occultation
                    ? count(makeLineSearch(*engine, OccultationFixture(makeOccultationBase(*engine, kSphere, models), motion),
                                           step, models))
                    : count(makeLineSearch(*engine, SolarFixture(makeSolarBase(*engine, kSphere, models), motion), step,
                                           models));
            EXPECT_EQ(found, c.limits ? 2u : 0u);
        }
    }
}

// The shadow path from lines written here, about the point under the axis
// at greatest phase of a straight central shadow: a square of side 2h with
// its northern side (west to east) and southern side as limits, or pieces
// of the beginning-at-sunset curve alone.
class ShadowPathOfWrittenLines : public EclipseLineHorizonDE405 {
protected:
    using Piece = std::vector<GroundPoint>;
    static constexpr double h = 0.05;

    void SetUp() override
    {
        ASSERT_SHARED_DATA(de405Spk());
        on = solarLines(*engine, kSphere, StraightShadow::cone(kT0, 0.54, -0.01));
        centre = on->getEclipse().events.at(EclipseEvent::Greatest).second.location;
    }
    GroundPoint at(double east, double north) const
    {
        return GroundPoint({centre.cvalue<0>() + east, centre.cvalue<1>() + north, 0.0}, kSphere);
    }
    // From (e0, n0) to (e1, n1) in 5 steps.
    Piece side(double e0, double n0, double e1, double n1) const
    {
        Piece piece;
        for (int k = 0; k <= 5; ++k)
            piece.push_back(at(e0 + (e1 - e0) * k / 5, n0 + (n1 - n0) * k / 5));
        return piece;
    }
    static bool same(const Piece& a, const Piece& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const GroundPoint& p, const GroundPoint& q) {
                   return p.cvalue<0>() == q.cvalue<0>() && p.cvalue<1>() == q.cvalue<1>();
               });
    }

    std::unique_ptr<SolarFixtureLines> on;
    GroundPoint centre;
};

TEST_F(ShadowPathOfWrittenLines, RingsAndTheirOrientation)
{
    const VectorND<double, 3> up = groundDirection(centre);
    // No line: no path.
    EclipseLines none;
    on->addArea(EclipseShadow::Umbra, none);
    EXPECT_TRUE(none.areas.empty());

    // One clockwise piece of beginning at sunset: stored reversed.
    EclipseLines single;
    Piece clockwise = side(-h, h, h, h);
    for (const Piece& next : {side(h, h, h, -h), side(h, -h, -h, -h)})
        clockwise.insert(clockwise.end(), next.begin() + 1, next.end());
    single.lines[EclipseLineKey(EclipseShadow::Penumbra, Type::BeginSunSet)] = {clockwise};
    on->addArea(EclipseShadow::Penumbra, single);
    ASSERT_EQ(single.areas.count(EclipseShadow::Penumbra), 1u);
    const Piece& ring = single.areas.at(EclipseShadow::Penumbra);
    EXPECT_TRUE(same(ring, Piece(clockwise.rbegin(), clockwise.rend())));
    EXPECT_EQ(computeWinding<GroundPoint>(up, ring, [](const GroundPoint& p) { return p; }), std::optional<bool>(true));
    // A path already there stays.
    single.lines.clear();
    single.lines[EclipseLineKey(EclipseShadow::Penumbra, Type::BeginSunSet)] = {side(-h, 0, h, 0)};
    on->addArea(EclipseShadow::Penumbra, single);
    EXPECT_TRUE(same(single.areas.at(EclipseShadow::Penumbra), Piece(clockwise.rbegin(), clockwise.rend())));

    // Both limits, the southern one written east to west: the umbra's is
    // reversed in the line map to run from the end nearer the northern
    // limit's start; the penumbra's stays as written.
    struct Case {
        EclipseShadow shadow;
        bool reversed;
    };
    for (const Case& c : {Case{EclipseShadow::Umbra, true}, Case{EclipseShadow::Penumbra, false}}) {
        SCOPED_TRACE(c.shadow == EclipseShadow::Umbra ? "umbra" : "penumbra");
        EclipseLines both;
        const Piece south = side(h, -h, -h, -h);
        both.lines[EclipseLineKey(c.shadow, Type::LimitNorth)] = {side(-h, h, h, h)};
        both.lines[EclipseLineKey(c.shadow, Type::LimitSouth)] = {south};
        both.lines[EclipseLineKey(c.shadow, Type::EndSunRise)] = {side(-h, -h + 0.01, -h, h - 0.01)};
        both.lines[EclipseLineKey(c.shadow, Type::BeginSunSet)] = {side(h, h - 0.01, h, -h + 0.01)};
        on->addArea(c.shadow, both);
        const Piece& stored = both.lines.at(EclipseLineKey(c.shadow, Type::LimitSouth)).front();
        EXPECT_TRUE(same(stored, c.reversed ? Piece(south.rbegin(), south.rend()) : south));
        ASSERT_EQ(both.areas.count(c.shadow), 1u);
        EXPECT_EQ(both.areas.at(c.shadow).size(), 24u);
        EXPECT_EQ(computeWinding<GroundPoint>(up, both.areas.at(c.shadow), [](const GroundPoint& p) { return p; }),
                  std::optional<bool>(true));
    }
}

TEST_F(ShadowPathOfWrittenLines, Failures)
{
    const EclipseShadow u = EclipseShadow::Umbra;
    const auto key = [&](Type type) { return EclipseLineKey(u, type); };
    struct Case {
        const char* name;
        std::map<EclipseLineKey, std::list<Piece>> lines;
        std::string message; // empty: std::out_of_range
    };
    const Piece a = side(-h, h, h, h), b = side(h, -h, -h, -h), c = side(-h, 0, h, 0);
    const std::vector<Case> cases{
        {"northern limit of two pieces", {{key(Type::LimitNorth), {a, c}}, {key(Type::LimitSouth), {b, c, c}}},
         "EclipseLineSearch::addArea assumes that the north limit is a single line"},
        {"southern limit of three pieces", {{key(Type::LimitNorth), {a}}, {key(Type::LimitSouth), {b, c, c}}},
         "EclipseLineSearch::addArea assumes that the south limit is a single line"},
        {"one limit of two pieces", {{key(Type::LimitSouth), {b, c}}},
         "EclipseLineSearch::addArea assumes that the north or south limit is a single line"},
        {"one limit, no beginEdge", {{key(Type::LimitNorth), {a}}, {key(Type::EndSunRiseSet), {c}}}, ""},
        {"one limit, no endEdge", {{key(Type::LimitNorth), {a}}, {key(Type::BeginSunRiseSet), {c}}}, ""},
        {"one limit, beginEdge without a point",
         {{key(Type::LimitNorth), {a}}, {key(Type::BeginSunRiseSet), {Piece{}}}, {key(Type::EndSunRiseSet), {c}}},
         "EclipseLineSearch::addArea : the beginEdge line of the umbra holds no point"},
        {"one limit, endEdge without a point",
         {{key(Type::LimitSouth), {b}}, {key(Type::BeginSunRiseSet), {c}}, {key(Type::EndSunRiseSet), {Piece{}, Piece{}}}},
         "EclipseLineSearch::addArea : the endEdge line of the umbra holds no point"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EclipseLines lines;
        lines.lines = k.lines;
        if (k.message.empty()) {
            EXPECT_THROW(on->addArea(u, lines), std::out_of_range);
        } else {
            try {
                on->addArea(u, lines);
                ADD_FAILURE() << "no failure";
            } catch (const std::exception& e) {
                EXPECT_EQ(e.what(), k.message);
            }
        }
        // Nothing stored, the lines as they were.
        EXPECT_TRUE(lines.areas.empty());
        EXPECT_EQ(lines.lines.size(), k.lines.size());
    }
}

// The lines of straight shadows through the search's own driver: a path
// with both limits, and one whose northern edge never reaches the Earth
// (one limit: the ring is that limit and the envelope of the horizon
// curves); each path a valid counter-clockwise ring for Shapely holding the
// point of greatest eclipse.
TEST_F(EclipseLineHorizonDE405, ShadowPathsOfStraightShadows)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!shapelyAvailable())
        GTEST_SKIP() << "python3-shapely under /usr/bin/python3 is needed";
    struct Case {
        const char* name;
        Motion motion;
        bool north, south;
    };
    const std::vector<Case> cases{
        {"both limits", {-1.2, 0.3, 1.5e-4, 0, 0.12, 0.54, -0.01, 0.0046, -0.0046}, true, true},
        {"southern limit only", {-1.2, 0.8, 1.5e-4, 0, 0.12, 0.54, -0.01, 0.0046, -0.0046}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto on = solarLines(*engine, kWgs84, straight(c.motion));
        const auto lines = on->computeDateStampLines();
        const EclipseShadow p = EclipseShadow::Penumbra;
        EXPECT_EQ(lines.lines.count(EclipseLineKey(p, Type::LimitNorth)), c.north ? 1u : 0u);
        EXPECT_EQ(lines.lines.count(EclipseLineKey(p, Type::LimitSouth)), c.south ? 1u : 0u);
        ASSERT_EQ(lines.areas.count(p), 1u);
        const GroundPoint greatest = on->getEclipse().events.at(EclipseEvent::Greatest).second.location;
        const auto view = shapelyRingView(lines.areas.at(p), {greatest});
        ASSERT_TRUE(view.has_value());
        EXPECT_TRUE(view->valid);
        EXPECT_TRUE(view->counterClockwise);
        EXPECT_TRUE(view->inside.at(0));
    }
}

// Every line of a straight shadow's event is the same to the last bit with
// the engine's parallel switch off and on, at concurrency budgets 1, 2 and 16.
TEST(EclipseLineHorizonThreads, SameLinesWithTheSwitchOffAndOn)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto serial = makeEclipseEngine({}, false);
    const auto parallel = makeEclipseEngine({}, true);
    ASSERT_FALSE(serial->getParallelPolicy());
    ASSERT_TRUE(parallel->getParallelPolicy());
    const auto linesOn = [](Ambrix& engine) {
        return solarLines(engine, kWgs84, StraightShadow::cone(kT0, 0.54, -0.01))->computeDateStampLines();
    };
    const auto reference = linesOn(*serial);
    ASSERT_EQ(reference.areas.size(), 2u);
    const auto bits = [](const GroundPoint& a, const GroundPoint& b) {
        return std::memcmp(&a.cvalue<0>(), &b.cvalue<0>(), sizeof(double)) == 0 &&
               std::memcmp(&a.cvalue<1>(), &b.cvalue<1>(), sizeof(double)) == 0;
    };
    for (const int budget : {1, 2, 16}) {
        SCOPED_TRACE(budget);
        const testing::BudgetScope scope(budget);
        const auto lines = linesOn(*parallel);
        ASSERT_EQ(lines.datedLines.size(), reference.datedLines.size());
        for (const auto& [key, pieces] : reference.datedLines) {
            const auto& other = lines.datedLines.at(key);
            ASSERT_EQ(other.size(), pieces.size());
            auto it = other.begin();
            for (const DatedLine& piece : pieces) {
                ASSERT_EQ(it->size(), piece.size());
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    ASSERT_TRUE(bits(std::get<1>((*it)[i]), std::get<1>(piece[i])));
                    ASSERT_TRUE(std::get<0>((*it)[i]) == std::get<0>(piece[i]));
                }
                ++it;
            }
        }
        ASSERT_EQ(lines.areas.size(), reference.areas.size());
        for (const auto& [shadow, ring] : reference.areas) {
            const auto& other = lines.areas.at(shadow);
            ASSERT_EQ(other.size(), ring.size());
            for (std::size_t i = 0; i < ring.size(); ++i)
                ASSERT_TRUE(bits(other[i], ring[i]));
        }
    }
}

// The annular eclipse of 2023-10-14 and the hybrid one of 2023-04-20: every
// point of the rise and set curves of both shadows lies on the shadow's
// edge with the Sun on the horizon, every point of their limits (traced
// alone) on the edge, as Skyfield sees them.
TEST_F(EclipseLineHorizonDE405, AnnularAndHybridEclipsesSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        GTEST_SKIP() << "python3-skyfield under /usr/bin/python3 is needed";
    const AppliedModel models = eclipseModels(*engine);
    struct Case {
        const char* name;
        double from, to; // TT Julian days around the eclipse
    };
    for (const Case& c : {Case{"annular 2023-10-14", 2460229.0, 2460235.0}, Case{"hybrid 2023-04-20", 2460051.0, 2460057.0}}) {
        SCOPED_TRACE(c.name);
        const auto records = engine->getSolarEclipse(ttJd(c.from), ttJd(c.to), kWgs84,
                                                     ScalarQuantity<double, Second>(0.1, Second()), Frame(TrueOfDate{}),
                                                     models);
        ASSERT_EQ(records.size(), 1u);
        const SolarEclipseSearch plain = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
        LineSearch on(*engine, Place(NaifIdBody(10)), plain.getOcculting(), records.front(),
                      ScalarQuantity<double, Radian>(kPi / 180, Radian()), kWgs84, Frame(TrueOfDate{}), models);
        on.initializeInterpolationPoints();
        const std::vector<Data> samples = on.precomputeData();
        for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            SCOPED_TRACE(shadow == EclipseShadow::Penumbra ? "penumbra" : "umbra");
            std::map<Type, DatedLines> curves;
            on.getLimitRiseSet(samples, shadow, curves);
            LineSearch::EclipseDateStampLines alone;
            on.addLimitNorthSouth(samples, shadow, alone);
            ASSERT_FALSE(curves.empty());
            DatedLine horizon, limits;
            for (const auto& [type, lines] : curves) {
                const DatedLine points = pointsOf(lines, 10);
                horizon.insert(horizon.end(), points.begin(), points.end());
            }
            for (const auto& [key, lines] : alone.datedLines) {
                const DatedLine points = pointsOf(lines, 10);
                limits.insert(limits.end(), points.begin(), points.end());
            }
            if (shadow == EclipseShadow::Penumbra) {
                EXPECT_FALSE(limits.empty());
            }
            for (const DatedLine* points : {&horizon, &limits}) {
                const auto views = skyfieldGroundViews(*points);
                ASSERT_EQ(views.size(), points->size());
                double worstEdge = 0, worstAltitude = 0;
                for (const auto& v : views) {
                    const double edge = shadowEdge(shadow, v);
                    worstEdge = std::max(worstEdge, std::fabs(v.separation - edge));
                    if (points == &horizon)
                        worstAltitude = std::max(worstAltitude, std::fabs(v.sunAltitude));
                }
                EXPECT_LT(worstEdge, kEdgeTolerance);
                EXPECT_LT(worstAltitude, kHorizonTolerance);
                std::cout << (points == &horizon ? "horizon: " : "limits: ") << points->size()
                          << " points, worst edge " << worstEdge / kArcsec << " arcsec, worst Sun altitude "
                          << worstAltitude * 180 / kPi << " deg\n";
            }
        }
    }
}

} // namespace
} // namespace ambrix::test
