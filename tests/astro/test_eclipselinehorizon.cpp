// The lines of one shadow at the horizon on DE405 for the eclipses of
// 2024-04-08 (total), 2023-10-14 (annular) and 2023-04-20 (hybrid), a table
// of cases, against Skyfield at test time: every point of the rise and set
// curves lies on the shadow's edge (separation of the Moon from the Sun the
// sum of the radii for the penumbra, their difference for the umbra) with
// the Sun on the horizon, the eclipse beginning or ending there and the Sun
// rising or setting as the curve's kind says; every point of the curves of
// greatest phase at the horizon sees the Sun on the horizon inside the
// shadow at the date of its least separation; the limits are grazed by the
// edge; the split date of a shadow lying inside the disk for a while, with
// two lines per kind. Then the same lines of straight shadows.
#include "eclipselinefixture.h"
#include "eclipsesupport.h"
#include "skyfieldground.h"

#include "budgetscope.h"
#include "referencepackage.h"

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

// The real eclipses of the ground checks, each found by the Earth-wide
// search in its span of TT Julian days; for the one marked, the layout of
// its curves is checked as well: both shadows inside the disk for a while,
// one line per classed kind of rise and set curve and of greatest phase,
// each on its side of the split date.
struct RealEclipse {
    const char* name;
    double from, to;
    bool layout;
};
const RealEclipse kRealEclipses[] = {
    {"total 2024-04-08", 2460405.0, 2460412.0, true},
    {"annular 2023-10-14", 2460229.0, 2460235.0, false},
    {"hybrid 2023-04-20", 2460051.0, 2460057.0, false},
};
constexpr std::size_t kEclipseCount = std::size(kRealEclipses);

class EclipseLineHorizonDE405 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = makeDefaultEclipseEngine().release();
        if (!std::filesystem::exists(de405Spk()))
            return;
        const AppliedModel models = eclipseModels(*engine);
        for (std::size_t k = 0; k < kEclipseCount; ++k) {
            const auto records = engine->getSolarEclipse(ttJd(kRealEclipses[k].from), ttJd(kRealEclipses[k].to), kWgs84,
                                                         ScalarQuantity<double, Second>(0.1, Second()),
                                                         Frame(TrueOfDate{}), models);
            ASSERT_EQ(records.size(), 1u) << kRealEclipses[k].name;
            eclipses[k] = new LineSearch::Record(records.front());
            searches[k] = makeSearch(kWgs84, *eclipses[k]).release();
            searches[k]->initializeInterpolationPoints();
            eclipseSamples[k] = new std::vector<Data>(searches[k]->precomputeData());
        }
        record = eclipses[0];
        search = searches[0];
    }
    static void TearDownTestSuite()
    {
        for (std::size_t k = 0; k < kEclipseCount; ++k) {
            delete eclipseSamples[k];
            delete searches[k];
            delete eclipses[k];
            eclipseSamples[k] = nullptr;
            searches[k] = nullptr;
            eclipses[k] = nullptr;
        }
        delete engine;
        search = nullptr;
        record = nullptr;
        engine = nullptr;
    }

    // A search of the eclipse (2024-04-08 unless given) at an angular step of
    // 1 degree on the ellipsoid given.
    static std::unique_ptr<LineSearch> makeSearch(const CelestiodeticFrameProperty<double>& ellipsoid,
                                                  const LineSearch::Record& eclipse = *record)
    {
        const AppliedModel models = eclipseModels(*engine);
        const SolarEclipseSearch plain = createSolarEclipseSearch(*engine, ellipsoid, Frame(TrueOfDate{}), models);
        return std::make_unique<LineSearch>(*engine, Place(NaifIdBody(10)), plain.getOcculting(), eclipse,
                                            ScalarQuantity<double, Radian>(kPi / 180, Radian()), ellipsoid,
                                            Frame(TrueOfDate{}), models);
    }

    static inline Ambrix* engine = nullptr;
    // The eclipses of kRealEclipses: records, searches with their grid, and
    // the samples every line is searched on; the first one's by name.
    static inline std::array<LineSearch::Record*, kEclipseCount> eclipses{};
    static inline std::array<LineSearch*, kEclipseCount> searches{};
    static inline std::array<std::vector<Data>*, kEclipseCount> eclipseSamples{};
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

// Whether two dated points are at the same place, to the bit.
bool samePlace(const DatedGroundPoint& a, const DatedGroundPoint& b)
{
    return std::get<1>(a).cvalue<0>() == std::get<1>(b).cvalue<0>() &&
           std::get<1>(a).cvalue<1>() == std::get<1>(b).cvalue<1>();
}

// Skyfield's views of the points at their dates shifted by each offset
// (seconds), one list per offset, from one run of the script; empty without
// an answer.
std::vector<std::vector<SkyfieldGroundView>> viewsAt(const DatedLine& points, const std::vector<double>& offsets)
{
    DatedLine shifted;
    for (const double offset : offsets)
        for (const DatedGroundPoint& p : points)
            shifted.emplace_back(std::get<0>(p) + ScalarQuantity<double, Second>(offset, Second()), std::get<1>(p));
    const std::vector<SkyfieldGroundView> all = skyfieldGroundViews(shifted);
    std::vector<std::vector<SkyfieldGroundView>> views;
    if (all.size() == shifted.size() && !points.empty())
        for (std::size_t k = 0; k < offsets.size(); ++k)
            views.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(k * points.size()),
                               all.begin() + static_cast<std::ptrdiff_t>((k + 1) * points.size()));
    return views;
}

// Every point of the rise and set curves lies on the shadow's edge with the
// Sun on the horizon, and the place's depth (the separation less the edge)
// falls where the eclipse begins and grows where it ends, by central
// differences over 0.5 s (not at the penumbra's closed ends, nor where the
// depth barely moves): the umbra of the hybrid eclipse is annular at the
// horizon and 1.3 to 2.6 arcsec deep, so its phase there lasts a few
// seconds and a place 5 s later may already be out on the far side. Where
// the layout is checked, the place is also inside the shadow 5 s later where
// the eclipse begins and outside where it ends, and both shadows lie wholly
// inside the disk about the middle: the curves before the split date are
// seen at sunrise (the Sun higher a minute later), those after it at
// sunset, and the whole curves of beginning and of end hold one line in each
// group.
TEST_F(EclipseLineHorizonDE405, RiseAndSetCurvesSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield under /usr/bin/python3 is needed");
    for (std::size_t k = 0; k < kEclipseCount; ++k) {
        SCOPED_TRACE(kRealEclipses[k].name);
        for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            SCOPED_TRACE(shadowName(shadow));
            std::map<Type, DatedLines> curves;
            const std::optional<JulianDay<double, TT>> split =
                searches[k]->getLimitRiseSet(*eclipseSamples[k], shadow, curves);
            ASSERT_FALSE(curves.empty());
            const bool layout = kRealEclipses[k].layout;
            if (layout) {
                ASSERT_TRUE(split.has_value());
                EXPECT_EQ(curves.size(), 6u);
            }
            for (const Type type : {Type::BeginSunRise, Type::BeginSunSet, Type::EndSunRise, Type::EndSunSet,
                                    Type::BeginSunRiseSet, Type::EndSunRiseSet}) {
                SCOPED_TRACE(static_cast<int>(type));
                if (!layout && curves.count(type) == 0)
                    continue;
                ASSERT_EQ(curves.count(type), 1u);
                const DatedLines& lines = curves.at(type);
                const bool begin = type == Type::BeginSunRise || type == Type::BeginSunSet || type == Type::BeginSunRiseSet;
                const bool classed = type != Type::BeginSunRiseSet && type != Type::EndSunRiseSet;
                const bool rise = type == Type::BeginSunRise || type == Type::EndSunRise;
                const DatedLine points = sampledPoints(lines, 8);
                // Which of them end a line.
                std::vector<bool> lineEnd;
                for (const DatedLine& line : lines)
                    for (std::size_t i = 0; i < line.size(); ++i)
                        if (i % 8 == 0 || i + 1 == line.size())
                            lineEnd.push_back(i == 0 || i + 1 == line.size());
                ASSERT_EQ(lineEnd.size(), points.size());
                const auto views = viewsAt(points, {0.0, 5.0, 60.0, -0.25, 0.25});
                ASSERT_EQ(views.size(), 5u);
                const auto& now = views[0];
                const auto& soon = views[1];
                const auto& later = views[2];
                std::size_t checkedRates = 0;
                double worstEdge = 0, worstAltitude = 0;
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const auto& v = now[i];
                    worstEdge = std::max(worstEdge, std::fabs(v.separation - shadowEdge(shadow, v)));
                    worstAltitude = std::max(worstAltitude, std::fabs(v.sunAltitude));
                    // Deeper inside (the separation less the edge smaller) where
                    // it begins; but where the edge moves along the horizon, at
                    // the ends of the curves.
                    const double depth = v.separation - shadowEdge(shadow, v);
                    const double soonDepth = soon[i].separation - shadowEdge(shadow, soon[i]);
                    if (layout && std::fabs(soonDepth - depth) > 0.2 * kArcsec) {
                        EXPECT_EQ(soonDepth < depth, begin) << i;
                    }
                    const auto depthAt = [&](const SkyfieldGroundView& w) {
                        return w.separation - shadowEdge(shadow, w);
                    };
                    const double rate = (depthAt(views[4][i]) - depthAt(views[3][i])) / 0.5;
                    if (!(shadow == EclipseShadow::Penumbra && lineEnd[i]) && std::fabs(rate) > 1e-4 * kArcsec) {
                        EXPECT_EQ(rate < 0, begin) << i << ", depth rate " << rate / kArcsec << " arcsec/s";
                        ++checkedRates;
                    }
                    if (layout && classed) {
                        EXPECT_EQ(later[i].sunAltitude > v.sunAltitude, rise) << i;
                    }
                }
                EXPECT_LT(worstEdge, kGroundEdgeTolerance);
                EXPECT_LT(worstAltitude, kGroundHorizonTolerance);
                std::cout << kRealEclipses[k].name << ", " << shadowName(shadow) << ", kind " << static_cast<int>(type)
                          << ": " << points.size() << " points (" << checkedRates << " rates), worst edge "
                          << worstEdge / kArcsec
                          << " arcsec, worst Sun altitude " << worstAltitude * 180 / kPi << " deg\n";
                if (!layout)
                    continue;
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
            }
        }
    }
}

// The curves of greatest phase at sunrise and sunset. Their points are
// checked against the phase Skyfield sees at the same fixed place: the
// magnitude there is (rSun + rMoon - s) / (2 rSun) with s the separation of
// the Moon from the Sun and r their apparent radii. Over the 80 s about the
// point's date the relative motion is nearly uniform, so s2 is nearly a
// parabola in time and the radii nearly straight lines: least-squares fits
// through five dates 20 s apart give the magnitude as a smooth function
// whose maximum, the greatest phase, must fall on the point's own date
// within 1 s for the umbra, with the Sun on the horizon then and the place
// inside the shadow (within 0.1 arcsecond); a minute either side the
// separation is no smaller. The penumbra's points fall within 6 s of it
// (measured up to 5.3 s on the three eclipses): their date is that of the
// greatest depth inside the edge, l - zeta tan f less the distance from the
// axis on the fundamental plane, and the magnitude divides that depth by
// the width of the penumbra, which shrinks as the observer at the horizon
// moves along the line of sight. (The maximum of the magnitude is not the
// least separation either: an observer at the horizon
// moves along the line of sight at up to 0.46 km/s, so the Moon's apparent
// radius changes by 1e-6 of itself a second and, near the penumbra's edge
// where s changes slowly, moves the greatest phase up to 12 s away from the
// least separation.) A date error dt of the point is caught once dt > 1 s,
// where a comparison of separations alone needs dt of tens of seconds.
// Where the layout is checked, the penumbra's curves hold one line per kind,
// sunrise before the split date and sunset after it, each joined to an end
// of a beginning curve.
TEST_F(EclipseLineHorizonDE405, GreatestPhaseAtTheHorizonSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield under /usr/bin/python3 is needed");
    const double kUmbraDateTolerance = 1.0, kPenumbraDateTolerance = 6.0; // seconds
    const double kOutside = 0.1 * kArcsec;
    for (std::size_t k = 0; k < kEclipseCount; ++k) {
        SCOPED_TRACE(kRealEclipses[k].name);
        for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            SCOPED_TRACE(shadowName(shadow));
            const std::vector<Data>& samples = *eclipseSamples[k];
            LineSearch::EclipseDateStampLines lines;
            std::map<Type, DatedLines> curves;
            const auto split = searches[k]->getLimitRiseSet(samples, shadow, curves);
            for (auto& [type, set] : curves)
                lines.datedLines.emplace(EclipseLineKey(shadow, type), std::move(set));
            searches[k]->addMaximumRiseSet(samples, shadow, split, lines);
            const DatedLine begins = LineSearch::getEndPoints(shadow, Type::BeginSunRiseSet, lines);
            const bool layout = kRealEclipses[k].layout && shadow == EclipseShadow::Penumbra;
            DatedLine points;
            for (const Type type : {Type::MaximumSunRise, Type::MaximumSunSet}) {
                SCOPED_TRACE(static_cast<int>(type));
                const DatedLines& set = lines.datedLines.at(EclipseLineKey(shadow, type));
                if (layout) {
                    ASSERT_EQ(set.size(), 1u);
                }
                for (const DatedLine& line : set) {
                    if (layout) {
                        ASSERT_GE(line.size(), 3u);
                        for (const DatedGroundPoint& p : line)
                            ASSERT_EQ(std::get<0>(p) < *split, type == Type::MaximumSunRise);
                        // At least one end is the end of a beginning curve it was closed to.
                        const auto isBeginEnd = [&](const DatedGroundPoint& end) {
                            return std::any_of(begins.begin(), begins.end(),
                                               [&](const DatedGroundPoint& b) { return samePlace(b, end); });
                        };
                        EXPECT_TRUE(isBeginEnd(line.front()) || isBeginEnd(line.back()));
                    }
                    // The inner points, traced by the search itself.
                    for (std::size_t i = 1; i + 1 < line.size(); i += 4)
                        points.push_back(line[i]);
                }
            }
            if (shadow == EclipseShadow::Penumbra) {
                ASSERT_FALSE(points.empty());
            }
            if (points.empty())
                continue;
            const std::vector<double> offsets{-40.0, -20.0, 0.0, 20.0, 40.0, -60.0, 60.0};
            const auto views = viewsAt(points, offsets);
            ASSERT_EQ(views.size(), offsets.size());
            double worstDate = 0, worstAltitude = 0, worstOutside = -1;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const SkyfieldGroundView& now = views[2][i];
                worstAltitude = std::max(worstAltitude, std::fabs(now.sunAltitude));
                worstOutside = std::max(worstOutside, now.separation - shadowEdge(shadow, now));
                EXPECT_LT(now.separation - shadowEdge(shadow, now), kOutside) << i;
                // At u = offset / 20 s from -2 to 2: s2 = c0 + c1 u + c2 u2 and
                // rSun + rMoon = r0 + r1 u, by least squares.
                double c0 = 0, c1 = 0, c2 = 0, r1 = 0;
                for (std::size_t j = 0; j < 5; ++j) {
                    const SkyfieldGroundView& v = views[j][i];
                    const double u = offsets[j] / 20.0, s2 = v.separation * v.separation;
                    c0 += s2 / 5;
                    c1 += u * s2 / 10;
                    c2 += (u * u - 2) * s2 / 14;
                    r1 += u * (v.sunRadius + v.moonRadius) / 10;
                }
                c0 -= 2 * c2;
                ASSERT_GT(c2, 0.0) << i;
                // The magnitude's rate, falling through 0 at its maximum.
                const auto rate = [&](double u) {
                    return r1 - (c1 + 2 * c2 * u) / (2 * std::sqrt(std::max(c0 + c1 * u + c2 * u * u, 1e-300)));
                };
                double low = -2, high = 2;
                ASSERT_GT(rate(low), 0.0) << i;
                ASSERT_LT(rate(high), 0.0) << i;
                for (int n = 0; n < 60; ++n)
                    (rate(0.5 * (low + high)) > 0 ? low : high) = 0.5 * (low + high);
                const double greatest = 10.0 * (low + high); // seconds from the point's date
                worstDate = std::max(worstDate, std::fabs(greatest));
                EXPECT_LT(std::fabs(greatest),
                          shadow == EclipseShadow::Umbra ? kUmbraDateTolerance : kPenumbraDateTolerance)
                    << i;
                EXPECT_GT(views[5][i].separation, now.separation - kGroundEdgeTolerance) << i;
                EXPECT_GT(views[6][i].separation, now.separation - kGroundEdgeTolerance) << i;
            }
            EXPECT_LT(worstAltitude, kGroundHorizonTolerance);
            std::cout << kRealEclipses[k].name << ", " << shadowName(shadow) << ": " << points.size()
                      << " greatest-phase points, greatest magnitude worst " << worstDate
                      << " s from the point's date, worst Sun altitude " << worstAltitude * 180 / kPi
                      << " deg, worst beyond the edge " << worstOutside / kArcsec << " arcsec\n";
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
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield under /usr/bin/python3 is needed");
    for (std::size_t k = 0; k < kEclipseCount; ++k) {
        SCOPED_TRACE(kRealEclipses[k].name);
        const std::vector<Data>& samples = *eclipseSamples[k];
        for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            SCOPED_TRACE(shadowName(shadow));
            // Traced alone: no curve to join to.
            LineSearch::EclipseDateStampLines alone;
            searches[k]->addLimitNorthSouth(samples, shadow, alone);
            // And after the rise and set curves.
            LineSearch::EclipseDateStampLines joined;
            std::map<Type, DatedLines> curves;
            searches[k]->getLimitRiseSet(samples, shadow, curves);
            for (auto& [type, set] : curves)
                joined.datedLines.emplace(EclipseLineKey(shadow, type), std::move(set));
            searches[k]->addLimitNorthSouth(samples, shadow, joined);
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
                const auto views = viewsAt(points, {0.0, -60.0, 60.0});
                ASSERT_EQ(views.size(), 3u);
                double worst = 0;
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const auto& v = views[0][i];
                    worst = std::max(worst, std::fabs(v.separation - shadowEdge(shadow, v)));
                    EXPECT_GT(views[1][i].separation, v.separation - kGroundEdgeTolerance) << i;
                    EXPECT_GT(views[2][i].separation, v.separation - kGroundEdgeTolerance) << i;
                    EXPECT_GT(v.sunAltitude, -kGroundHorizonTolerance) << i;
                }
                EXPECT_LT(worst, kGroundEdgeTolerance);
                std::cout << kRealEclipses[k].name << ", " << shadowName(shadow) << ", limit " << static_cast<int>(type)
                          << ": " << points.size() << " points, worst edge " << worst / kArcsec << " arcsec\n";

                const DatedLine& prolonged = joined.datedLines.at(key).front();
                if (shadow == EclipseShadow::Umbra) {
                    EXPECT_EQ(prolonged.size(), line.size());
                    continue;
                }
                // The traced line inside, an arc and a curve's end at either side.
                ASSERT_GT(prolonged.size(), line.size());
                const auto isEnd = [&](const DatedGroundPoint& p) {
                    return std::any_of(ends.begin(), ends.end(), [&](const DatedGroundPoint& e) { return samePlace(e, p); });
                };
                EXPECT_TRUE(isEnd(prolonged.front()));
                EXPECT_TRUE(isEnd(prolonged.back()));
                const auto start = std::search(prolonged.begin(), prolonged.end(), line.begin(), line.end(), samePlace);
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
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-shapely under /usr/bin/python3 is needed");
    auto fresh = makeSearch(kWgs84);
    const LineSearch::EclipseDateStampLines lines = fresh->computeDateStampLines();
    ASSERT_EQ(lines.areas.size(), 2u);
    std::vector<GroundPoint> central;
    for (const auto& piece : lines.lines.at(EclipseLineKey(EclipseShadow::Umbra, Type::Central)))
        for (std::size_t i = 1; i + 1 < piece.size(); i += 5)
            central.push_back(piece[i]);
    ASSERT_FALSE(central.empty());
    for (const auto& [shadow, ring] : lines.areas) {
        SCOPED_TRACE(shadowName(shadow));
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
// later where the eclipse begins and growing where it ends (and the depth
// inside the shadow, Delta - |L|, falling where it begins, to the tips of
// the curves, for umbrae with l2 < 0, annular, and l2 > 0, total), west of the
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
        {"umbra of an annular eclipse (l2 < 0)", &kSphere, {-1.2, 0.3, 1.5e-4, 0, 0.12, 0.54, -0.01, 0.0046, -0.0046},
         EclipseShadow::Umbra, true},
        {"umbra of an annular eclipse (l2 < 0), WGS84", &kWgs84,
         {-1.2, -0.2, 1.5e-4, 2e-5, -0.3, 0.54, -0.02, 0.0046, -0.0046}, EclipseShadow::Umbra, true},
        {"umbra of an annular eclipse (l2 < 0), wide cone", &kSphere,
         {-1.2, 0.3, 1.5e-4, 0, 0.12, 0.54, -0.02, 0.0046, -0.05}, EclipseShadow::Umbra, true},
        {"umbra of a total eclipse (l2 > 0)", &kSphere, {-1.2, 0.3, 1.5e-4, 0, 0.12, 0.54, 0.01, 0.0046, -0.0046},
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
                    // The depth Delta - |L| of the fixed place by central
                    // differences over 0.5 s: falling where it begins, also
                    // near the tips of the curves, where it barely moves (the
                    // umbra's curves are not closed, so their ends as well).
                    const auto depth = [&, &t = t, &place = place](double seconds) {
                        const auto es =
                            search.computeBesselianElements(t + ScalarQuantity<double, Second>(seconds, Second()));
                        const auto ps = BesselPlaneEclipse::toPosBessel(es, place);
                        const double ls = c.which == EclipseShadow::Penumbra ? es.l1 : es.l2;
                        const double tanF = c.which == EclipseShadow::Penumbra ? es.tanF1 : es.tanF2;
                        return std::hypot(es.x - ps.xi, es.y - ps.eta) - std::fabs(ls - ps.zeta * tanF);
                    };
                    const double rate = (depth(0.25) - depth(-0.25)) / 0.5;
                    const bool closedEnd = c.which == EclipseShadow::Penumbra && (i == 0 || i + 1 == line.size());
                    if (!closedEnd && std::fabs(rate) > 1e-11) {
                        EXPECT_EQ(rate < 0, begin) << i << ", depth rate " << rate << " radii/s";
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
            SCOPED_TRACE(shadowName(shadow));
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
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-shapely under /usr/bin/python3 is needed");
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

} // namespace
} // namespace ambrix::test
