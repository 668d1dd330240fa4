// The outline of a shadow at one date and the umbra's limits and width: the
// sampling of an arc, the measure and choice of the limit stand-ins, the
// split of an outline into runs by the sign of its rate; on DE405 for the
// eclipses of 2024-04-08 (total) and 2023-10-14 (annular), the outlines of
// both shadows at four dates seen from the ground by Skyfield at test time
// (skyfieldground.h): the points of the shadow's
// circle on its edge, the limb points inside the shadow with the Sun on the
// horizon, rings closed and counter-clockwise; the step refused, the width
// at the greatest phase, the occultation's kinds. On the straight-shadow
// source (eclipselinefixture.h), spherical and WGS84: every kind of meeting
// of the shadow circle and the disk, the split against the shadow's motion,
// the umbra's limit pair and its stand-ins, the width where w = 0.
#include "eclipselinefixture.h"

#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/solareclipse.h"
#include "referencepackage.h"
#include "skyfieldground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <limits>
#include <list>
#include <vector>

namespace ambrix::test {
namespace {

using LineSearch = EclipseLineSearch<SolarEclipseSearch>;
using Angle = ScalarQuantity<double, Radian>;
constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kArcsec = kPi / 648000;

TEST(EclipseLineOutline, SampleArc)
{
    // A whole circle at 1 degree: 0, then 0.01 + k 0.5 degrees below 359.99
    // (720 of them), 359.99 and 360 degrees.
    const std::vector<double> circle = LineSearch::sampleArc(0, 2 * kPi, kDegree);
    ASSERT_EQ(circle.size(), 723u);
    EXPECT_EQ(circle[0], 0.0);
    EXPECT_EQ(circle[1], kDegree / 100);
    EXPECT_EQ(circle[2], kDegree / 100 + kDegree / 2);
    EXPECT_EQ(circle[720], kDegree / 100 + 719 * (kDegree / 2));
    EXPECT_EQ(circle[721], 2 * kPi - kDegree / 100);
    EXPECT_EQ(circle[722], 2 * kPi);

    struct Case {
        const char* name;
        double begin, end, step;
        std::vector<double> angles;
    };
    const std::vector<Case> cases{
        {"point arc", 1.0, 1.0, 0.5, {1.0, 1.0}},
        {"shorter than two margins", 1.0, 1.008, 0.5, {1.0, 1.003, 1.008}},
        {"one inner angle", 1.0, 1.25, 0.5, {1.0, 1.005, 1.245, 1.25}},
        {"two inner angles", 1.0, 1.3, 0.5, {1.0, 1.005, 1.255, 1.295, 1.3}},
        {"NaN ends", kNaN, kNaN, 0.5, {kNaN, kNaN}},
        {"empty arc", 2.0, 1.0, 0.5, {2.0, 1.0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> angles = LineSearch::sampleArc(c.begin, c.end, c.step);
        ASSERT_EQ(angles.size(), c.angles.size()) << c.name;
        for (std::size_t i = 0; i < angles.size(); ++i) {
            if (std::isnan(c.angles[i]))
                EXPECT_TRUE(std::isnan(angles[i])) << c.name << " " << i;
            else
                EXPECT_NEAR(angles[i], c.angles[i], 1e-15) << c.name << " " << i;
        }
    }
    // A step far below the spacing of the doubles near the arc still ends.
    EXPECT_GT(LineSearch::sampleArc(1e6, 1e6 + 1e-9, 1e-13).size(), 2u);
}

TEST(EclipseLineOutline, LimitMeasureAndChoice)
{
    struct Measure {
        double degrees, measure;
    };
    const std::vector<Measure> measures{
        {30, 30}, {200, 160},  {-30, 30}, {180, -180}, {-180, -180},
        {360, 0}, {540, -180}, {719, 1},  {-200, 160}, {0, 0},
    };
    for (const Measure& m : measures)
        EXPECT_NEAR(LineSearch::limitAngleMeasure(m.degrees * kDegree), m.measure, 1e-12) << m.degrees;
    EXPECT_TRUE(std::isnan(LineSearch::limitAngleMeasure(kNaN)));
    EXPECT_EQ(LineSearch::limitAngleMeasure(-kInf), kInf);

    struct Choice {
        const char* name;
        bool nearZero;
        double a, b, chosen; // degrees
    };
    const std::vector<Choice> choices{
        {"the end nearer to 0", true, 30, 200, 30},          {"the end nearer to 180", false, 30, 200, 200},
        {"nearer to 0, ends swapped", true, 200, 390, 390},  {"nearer to 180, ends swapped", false, 200, 390, 200},
        {"nearer to 0, equal measures", true, 90, 270, 270}, {"nearer to 180, equal measures", false, 90, 270, 270},
        {"nearer to 0, whole circle", true, 0, 360, 360},    {"nearer to 180, whole circle", false, 0, 360, 360},
    };
    for (const Choice& c : choices)
        EXPECT_NEAR(
            LineSearch::chooseLimitEnd(c.nearZero, Angle(c.a * kDegree, Radian()), Angle(c.b * kDegree, Radian()))
                    .data() /
                kDegree,
            c.chosen, 1e-12)
            << c.name;
    for (bool nearZero : {true, false}) {
        EXPECT_EQ(LineSearch::chooseLimitEnd(nearZero, Angle(kNaN, Radian()), Angle(1.0, Radian())).data(), 1.0);
        EXPECT_TRUE(
            std::isnan(LineSearch::chooseLimitEnd(nearZero, Angle(1.0, Radian()), Angle(kNaN, Radian())).data()));
    }
}

// Ground points told apart by their longitude: point k at k radians.
GroundPoint numbered(int k)
{
    return GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(k, 0.0, 0.0), kSphere);
}

std::vector<std::vector<int>> numbersOf(const std::list<std::vector<GroundPoint>>& runs)
{
    std::vector<std::vector<int>> result;
    for (const auto& run : runs) {
        result.emplace_back();
        for (const GroundPoint& p : run)
            result.back().push_back(static_cast<int>(p.cvalue<0>()));
    }
    return result;
}

TEST(EclipseLineOutline, SplitRunsBySignOfTheRate)
{
    struct Case {
        const char* name;
        std::vector<double> rates;
        std::vector<std::vector<int>> begins, ends;
    };
    const std::vector<Case> cases{
        {"empty outline", {}, {}, {}},
        {"all not positive", {-1, 0, -2, -0.0}, {{0, 1, 2, 3}}, {}},
        {"all positive", {1, 2}, {}, {{0, 1}}},
        // Closed runs go to the front of their list.
        {"alternating", {-1, -1, 1, -1, 1, 1, -1}, {{6}, {3}, {0, 1}}, {{4, 5}, {2}}},
        {"NaN counts as positive", {-1, kNaN, kNaN, -1, 0}, {{3, 4}, {0}}, {{1, 2}}},
        {"positive first", {2, -1, 3}, {{1}}, {{2}, {0}}},
    };
    for (const Case& c : cases) {
        LineSearch::Outline outline;
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            outline.first.push_back(numbered(static_cast<int>(i)));
            outline.second.push_back(c.rates[i]);
        }
        const auto [begins, ends] = LineSearch::splitOutlineRuns(outline);
        EXPECT_EQ(numbersOf(begins), c.begins) << c.name;
        EXPECT_EQ(numbersOf(ends), c.ends) << c.name;
    }
}

// ---- On DE405, the eclipse of 2024-04-08.

using Record = LineSearch::Record;

class EclipseLineOutlineDE405 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = makeDefaultEclipseEngine().release();
        if (!std::filesystem::exists(de405Spk()))
            return;
        // The one eclipse whose greatest phase lies between two TT Julian days.
        const auto between = [](double start, double end) -> Record* {
            const auto found = engine->getSolarEclipse(ttJd(start), ttJd(end), kWgs84,
                                                       ScalarQuantity<double, Second>(0.1, Second()),
                                                       Frame(TrueOfDate{}), eclipseModels(*engine));
            EXPECT_EQ(found.size(), 1u);
            return found.empty() ? nullptr : new Record(found.front());
        };
        record = between(2460405.0, 2460412.0);
        annular = between(2460228.0, 2460235.0);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(annular, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete annular;
        delete record;
        delete engine;
        annular = nullptr;
        record = nullptr;
        engine = nullptr;
    }

    static std::unique_ptr<LineSearch> makeSearch(ScalarQuantity<double, Radian> step, const Record* eclipse = nullptr)
    {
        const AppliedModel models = eclipseModels(*engine);
        const SolarEclipseSearch plain = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
        return std::make_unique<LineSearch>(*engine, Place(NaifIdBody(10)), plain.getOcculting(),
                                            eclipse ? *eclipse : *record, step, kWgs84, Frame(TrueOfDate{}), models);
    }

    static JulianDay<double, TT> contact(EclipseEvent event, const Record* eclipse = nullptr)
    {
        return (eclipse ? eclipse : record)->events.at(event).first;
    }

    // The total eclipse of 2024-04-08 and the annular one of 2023-10-14.
    static inline Ambrix* engine = nullptr;
    static inline Record* record = nullptr;
    static inline Record* annular = nullptr;
};

// The angle between the directions of two ground points (radians, exact
// near 0 unlike an arc cosine).
double angleBetween(const GroundPoint& a, const GroundPoint& b)
{
    const VectorND<double, 3> u = groundDirection(a), v = groundDirection(b);
    const VectorND<double, 3> c = cross(u, v);
    return std::atan2(std::sqrt(dot(c, c)), dot(u, v));
}

// The signed area of the ring seen from the source: on the fundamental
// plane (xi east, eta north, the source behind the viewer) of the data's
// date; positive when the ring runs counter-clockwise seen from outside the
// target, as a ring on the hemisphere facing the source keeps its turn when
// seen along the axis.
double planeArea(const BesselianData& data, const std::vector<GroundPoint>& ring)
{
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto a = BesselPlaneEclipse::toPosBessel(data.elements, ring[i]);
        const auto b = BesselPlaneEclipse::toPosBessel(data.elements, ring[(i + 1) % ring.size()]);
        area += a.xi * b.eta - b.xi * a.eta;
    }
    return area / 2;
}

TEST_F(EclipseLineOutlineDE405, OutlinesSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield is not installed (/usr/bin/python3 -c 'import skyfield')");
    struct Kept {
        JulianDay<double, TT> t;
        EclipseShadow shadow;
        bool limb;
    };
    std::vector<Kept> kept;
    std::vector<DatedGroundPoint> points;
    int rings = 0;
    for (const Record* eclipse : {record, annular}) {
        const auto search = makeSearch(ScalarQuantity<double, Radian>(6 * kDegree, Radian()), eclipse);
        const JulianDay<double, TT> greatest = contact(EclipseEvent::Greatest, eclipse);
        // Early (the umbra not yet on the Earth), near C1 (both circles cross
        // the limb), at the greatest phase (the umbra wholly on the disk), late.
        const std::vector<JulianDay<double, TT>> dates{greatest - ScalarQuantity<double, Day>(0.09, Day()),
                                                       contact(EclipseEvent::C1, eclipse) +
                                                           ScalarQuantity<double, Second>(30.0, Second()),
                                                       greatest, greatest + ScalarQuantity<double, Day>(0.07, Day())};
        for (const JulianDay<double, TT>& t : dates) {
            const BesselianData data = search->computeBesselianData(t);
            const auto outlines = search->computeShadowOutline(t);
            ASSERT_EQ(outlines.size(), 2u);
            for (EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
                SCOPED_TRACE(testing::Message()
                             << "jd " << t.date1() + t.date2() << " shadow " << static_cast<int>(shadow));
                const std::vector<GroundPoint>& ring = outlines.at(shadow);
                // The date's outline is the one of the day's data with the limb;
                // limb points have the rate value 0.
                const auto [withLimb, rates] = search->getShadowOutline(shadow, data, true);
                ASSERT_EQ(withLimb.size(), rates.size());
                ASSERT_EQ(withLimb.size(), ring.size());
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    EXPECT_EQ(ring[i].cvalue<0>(), withLimb[i].cvalue<0>()) << i;
                    EXPECT_EQ(ring[i].cvalue<1>(), withLimb[i].cvalue<1>()) << i;
                }
                if (ring.empty())
                    continue;
                ++rings;
                // A closed ring: a whole circle or the whole limb starts and ends
                // at one point; where the circle meets the limb its first and last
                // points lie a sampling margin apart, which the steep ground near
                // the limb widens to a few hundredths of a radian.
                const std::size_t limbCount = static_cast<std::size_t>(std::count(rates.begin(), rates.end(), 0.0));
                const double gap = angleBetween(ring.front(), ring.back());
                if (limbCount == 0 || limbCount == ring.size())
                    EXPECT_LT(gap, 1e-12);
                else
                    EXPECT_LT(gap, 0.05);
                EXPECT_GT(planeArea(data, ring), 0.0);
                for (std::size_t i = 0; i < ring.size(); ++i) {
                    const bool limb = rates[i] == 0.0;
                    kept.push_back({t, shadow, limb});
                    points.emplace_back(t, ring[i]);
                }
            }
        }
    }
    EXPECT_GE(rings, 12);
    const std::vector<SkyfieldGroundView> views = skyfieldGroundViews(points);
    ASSERT_EQ(views.size(), kept.size());
    double worstEdge = 0, worstAltitude = 0;
    int arcPoints = 0, limbPoints = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const SkyfieldGroundView& v = views[i];
        const double edge = kept[i].shadow == EclipseShadow::Umbra ? std::fabs(v.moonRadius - v.sunRadius)
                                                                   : v.moonRadius + v.sunRadius;
        const double off = v.separation - edge, altitude = v.sunAltitude;
        SCOPED_TRACE(testing::Message() << "point " << i);
        if (kept[i].limb) {
            ++limbPoints;
            EXPECT_LT(off, 0.5 * kArcsec); // inside the shadow
            EXPECT_LT(std::fabs(altitude), 0.01 * kDegree);
            worstAltitude = std::max(worstAltitude, std::fabs(altitude));
        } else {
            ++arcPoints;
            EXPECT_LT(std::fabs(off), 0.5 * kArcsec);
            worstEdge = std::max(worstEdge, std::fabs(off));
        }
    }
    std::cout << arcPoints << " points of the shadow circles, worst " << worstEdge / kArcsec << " arcsec off the edge; "
              << limbPoints << " limb points, Sun altitude worst " << worstAltitude / kDegree << " deg\n";
    EXPECT_GT(limbPoints, 0);
}

TEST_F(EclipseLineOutlineDE405, OutlineRefusesAStepNotPositiveAndFinite)
{
    ASSERT_SHARED_DATA(de405Spk());
    const JulianDay<double, TT> greatest = contact(EclipseEvent::Greatest);
    for (double step : {0.0, -kDegree, kNaN, kInf}) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const auto search = makeSearch(Angle(step, Radian()));
        const BesselianData data = search->computeBesselianData(greatest);
        const auto refused = [](const std::function<void()>& call) {
            try {
                call();
            } catch (const std::runtime_error& failure) {
                return std::string(failure.what());
            }
            return std::string("no failure");
        };
        for (const std::string& message : {refused([&] { search->computeShadowOutline(greatest); }),
                                           refused([&] { search->computeSplitShadowOutline(greatest); }), refused([&] {
                                               search->getShadowOutline(EclipseShadow::Umbra, data, false);
                                           })})
            EXPECT_EQ(message.rfind("EclipseLineSearch::getShadowOutline : stepLine must be positive and finite", 0),
                      0u)
                << message;
        // The single-date queries that sample no outline still answer.
        EXPECT_TRUE(std::isfinite(search->getOutlineQrange(EclipseShadow::Umbra, data).onEarthEnd.data()));
        EXPECT_TRUE(std::isfinite(
            search->computeUmbraWidth(greatest, record->events.at(EclipseEvent::Greatest).second.location).data()));
    }
}

TEST_F(EclipseLineOutlineDE405, UmbraWidthAtTheGreatestPhase)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto search = makeSearch(Angle(0.0, Radian()));
    const auto& greatest = record->events.at(EclipseEvent::Greatest);
    const double width = search->computeUmbraWidth(greatest.first, greatest.second.location).data();
    std::cout << "umbra width at the greatest phase " << width << " km\n";
    // NASA's path of 2024-04-08 (Espenak): 197.5 km wide at greatest eclipse
    // with the lunar radius k = 0.272281; the Moon of pck00010 (1737.4 km, k =
    // 0.27240) widens the umbra by about 1.5 km.
    EXPECT_NEAR(width, 197.5, 2.0);
}

// The Sun occulted by the Moon is the solar eclipse: the occultation's
// split outline holds the same runs under the occultation kinds.
TEST_F(EclipseLineOutlineDE405, OccultationSplitOutlineUnderItsOwnKinds)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Angle step(3 * kDegree, Radian());
    const AppliedModel models = eclipseModels(*engine);
    const auto solar = makeSearch(step);
    const OccultationLineSearch occultation(*engine, makeOccultationBase(*engine, kWgs84, models),
                                            OccultationLineSearch::Record{}, step, models);
    const JulianDay<double, TT> t = contact(EclipseEvent::C1) + ScalarQuantity<double, Minute>(10.0, Minute());
    const auto eclipse = solar->computeSplitShadowOutline(t);
    const auto occulted = occultation.computeSplitShadowOutline(t);
    ASSERT_EQ(occulted.size(), 4u);
    using O = OccultationLineType;
    for (const auto& [kind, occultedKind] : {std::pair{EclipseLineType::BeginSunRiseSet, O::BeginOccultedRiseSet},
                                             std::pair{EclipseLineType::EndSunRiseSet, O::EndOccultedRiseSet}}) {
        for (EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            const auto& a = eclipse.at(EclipseLineKey(shadow, kind));
            const auto& b = occulted.at(std::pair(shadow, occultedKind));
            ASSERT_EQ(a.size(), b.size());
            EXPECT_FALSE(a.empty());
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                ASSERT_EQ(i->size(), j->size());
                for (std::size_t k = 0; k < i->size(); ++k) {
                    EXPECT_EQ((*i)[k].cvalue<0>(), (*j)[k].cvalue<0>());
                    EXPECT_EQ((*i)[k].cvalue<1>(), (*j)[k].cvalue<1>());
                }
            }
        }
    }
}

// The umbra's limit pair of 2024-04-08 at dates along the path (both limits
// found) and just after C1 and before C2 (the umbra across the limb; 20 s
// after C1 the northern limit is not found and an end of the on-disk arc
// stands in for it): Skyfield sees
// every point on the umbra's edge, the northern one north of the southern.
TEST_F(EclipseLineOutlineDE405, UmbraLimitPairsSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield is not installed (/usr/bin/python3 -c 'import skyfield')");
    const auto search = makeSearch(Angle(0.0, Radian()));
    const JulianDay<double, TT> greatest = contact(EclipseEvent::Greatest);
    std::vector<JulianDay<double, TT>> dates{
        contact(EclipseEvent::C1) + ScalarQuantity<double, Second>(20.0, Second()),
        contact(EclipseEvent::C2) - ScalarQuantity<double, Second>(20.0, Second())};
    for (double hours : {-1.0, -0.5, 0.0, 0.5, 1.0})
        dates.push_back(greatest + ScalarQuantity<double, Day>(hours / 24, Day()));
    std::vector<DatedGroundPoint> points;
    int pairs = 0;
    for (const JulianDay<double, TT>& t : dates) {
        SCOPED_TRACE(testing::Message() << "jd " << t.date1() + t.date2());
        const auto [north, south] = search->computeUmbraNorthSouthPosition(t);
        ASSERT_TRUE(north.has_value());
        ASSERT_TRUE(south.has_value());
        EXPECT_GT(north->cvalue<1>(), south->cvalue<1>());
        points.emplace_back(t, *north);
        points.emplace_back(t, *south);
        ++pairs;
    }
    const std::vector<SkyfieldGroundView> views = skyfieldGroundViews(points);
    ASSERT_EQ(views.size(), points.size());
    double worst = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const SkyfieldGroundView& v = views[i];
        const double off = v.separation - std::fabs(v.moonRadius - v.sunRadius);
        EXPECT_LT(std::fabs(off), 0.5 * kArcsec) << "point " << i;
        worst = std::max(worst, std::fabs(off));
    }
    std::cout << pairs << " umbra limit pairs, worst " << worst / kArcsec << " arcsec off the umbra's edge\n";
}

// ---- On the straight-shadow source (both ellipsoids).

using SolarFixture = StraightShadowSearch<SolarEclipseSearch>;
using SolarLines = EclipseLineSearch<SolarFixture>;
using OccultationFixture = StraightShadowSearch<OccultationSearch>;

class EclipseLineOutlineFixture : public SuiteEngine<makeDefaultEclipseEngine> {
protected:
    static JulianDay<double, TT> epoch() { return ttJd(2460409.25); }
    // The shadow at (x, y) at the epoch, radii l1 and l2 (tan f1 = 0.0046, tan f2 = -0.0046).
    static StraightShadow at(double x, double y, double l1, double l2)
    {
        StraightShadow motion = StraightShadow::cone(epoch(), l1, l2);
        motion.x0 = x;
        motion.y0 = y;
        return motion;
    }
    static std::unique_ptr<SolarLines> lines(const StraightShadow& motion,
                                             const CelestiodeticFrameProperty<double>& ellipsoid, double step)
    {
        const SolarFixture fixture(makeSolarBase(*engine, ellipsoid, eclipseModels(*engine)), motion);
        return makeLineSearch(*engine, fixture, Angle(step, Radian()), eclipseModels(*engine));
    }
};

// Where a ground point lies against a cone at the data's date: the
// fundamental-system point and its distance from the axis less the cone's
// radius at its height (target radii).
struct AgainstCone {
    BesselPlaneEclipse::PosBessel p;
    double offCone, silhouette; // xi2 + (eta / rho1)2 - 1: 0 on the limb
};
AgainstCone againstCone(const BesselianData& data, EclipseShadow shadow, const GroundPoint& point)
{
    const auto& e = data.elements;
    const double l = shadow == EclipseShadow::Umbra ? e.l2 : e.l1;
    const double tanF = shadow == EclipseShadow::Umbra ? e.tanF2 : e.tanF1;
    const BesselPlaneEclipse::PosBessel p = BesselPlaneEclipse::toPosBessel(e, point);
    const double eta1 = p.eta / data.auxiliary.rho1;
    return {p, std::hypot(p.xi - e.x, p.eta - e.y) - std::fabs(l - p.zeta * tanF), p.xi * p.xi + eta1 * eta1 - 1};
}

TEST_F(EclipseLineOutlineFixture, OutlinesOfEveryKindOfMeeting)
{
    ASSERT_SHARED_DATA(de405Spk());
    enum class Kind { Missing, WholeLimb, WholeCircle, Crossing };
    struct Case {
        const char* name;
        StraightShadow motion;
        EclipseShadow shadow;
        Kind kind;
    };
    const std::vector<Case> cases{
        {"penumbra misses the disk", at(2.5, 0.1, 0.54, -0.01), EclipseShadow::Penumbra, Kind::Missing},
        {"umbra misses the disk", at(1.2, -0.6, 0.54, -0.01), EclipseShadow::Umbra, Kind::Missing},
        {"disk inside the penumbra", at(0.3, 0.2, 2.5, -0.01), EclipseShadow::Penumbra, Kind::WholeLimb},
        {"total umbra on the disk", at(0.1, 0.2, 0.54, -0.01), EclipseShadow::Umbra, Kind::WholeCircle},
        {"annular umbra on the disk", at(-0.3, 0.4, 0.56, 0.012), EclipseShadow::Umbra, Kind::WholeCircle},
        {"penumbra on the disk", at(0.05, -0.1, 0.5, -0.01), EclipseShadow::Penumbra, Kind::WholeCircle},
        {"penumbra across the eastern limb", at(0.9, 0.1, 0.54, -0.01), EclipseShadow::Penumbra, Kind::Crossing},
        {"penumbra across the southern limb", at(-0.2, -1.1, 0.54, -0.01), EclipseShadow::Penumbra, Kind::Crossing},
        {"umbra across the limb", at(-0.995, 0.05, 0.54, -0.02), EclipseShadow::Umbra, Kind::Crossing},
    };
    for (const auto& ellipsoid : {kSphere, kWgs84}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " on " << ellipsoid.name);
            const auto search = lines(c.motion, ellipsoid, kDegree);
            const BesselianData data = search->computeBesselianData(epoch());
            const auto [ring, rates] = search->getShadowOutline(c.shadow, data, true);
            const auto [arc, arcRates] = search->getShadowOutline(c.shadow, data, false);
            ASSERT_EQ(ring.size(), rates.size());
            ASSERT_EQ(arc.size(), arcRates.size());
            const auto range = search->getOutlineQrange(c.shadow, data);
            EXPECT_EQ(range.wholeLimb, c.kind == Kind::WholeLimb);
            if (c.kind == Kind::Missing) {
                EXPECT_TRUE(ring.empty());
                EXPECT_TRUE(arc.empty());
                const auto split = search->computeSplitShadowOutline(epoch());
                for (EclipseLineType type : {EclipseLineType::BeginSunRiseSet, EclipseLineType::EndSunRiseSet})
                    EXPECT_TRUE(split.at(EclipseLineKey(c.shadow, type)).empty());
                EXPECT_TRUE(search->computeShadowOutline(epoch()).at(c.shadow).empty());
                continue;
            }
            ASSERT_FALSE(ring.empty());
            std::size_t limbPoints = 0;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const AgainstCone a = againstCone(data, c.shadow, ring[i]);
                if (rates[i] == 0.0) {
                    // On the limb, inside the shadow (the crossings are those of
                    // the cone's radius on the plane: on the ellipsoid's limb,
                    // off the plane, up to f tan f outside).
                    ++limbPoints;
                    EXPECT_NEAR(a.silhouette, 0.0, 1e-12) << i;
                    EXPECT_LT(a.offCone, 2e-5) << i;
                } else {
                    EXPECT_NEAR(a.offCone, 0.0, 1e-9) << i;
                    EXPECT_LE(a.silhouette, 1e-12) << i;
                }
            }
            // Counter-clockwise seen from outside, whether the sampling ran
            // clockwise (l > 0) or counter-clockwise (l < 0).
            EXPECT_GT(planeArea(data, ring), 0.0);
            const double gap = angleBetween(ring.front(), ring.back());
            switch (c.kind) {
            case Kind::WholeLimb:
                EXPECT_EQ(ring.size(), 723u);
                EXPECT_EQ(limbPoints, ring.size());
                EXPECT_TRUE(arc.empty());
                EXPECT_LT(gap, 1e-12);
                break;
            case Kind::WholeCircle:
                EXPECT_EQ(ring.size(), 723u);
                EXPECT_EQ(limbPoints, 0u);
                EXPECT_EQ(arc.size(), ring.size());
                EXPECT_LT(gap, 1e-12);
                break;
            default: {
                EXPECT_GT(limbPoints, 2u);
                // The arc alone is the ring less its limb points, in the
                // ring's order or reversed.
                EXPECT_EQ(arc.size() + limbPoints, ring.size());
                const double offArc = range.offEarthEnd.data() - range.offEarthBegin.data();
                const double onArc = range.onEarthEnd.data() - range.onEarthBegin.data();
                EXPECT_NEAR(offArc + onArc, 2 * kPi, 1e-12);
                // About 2 alpha / s + 3 arc points for an arc of alpha.
                EXPECT_NEAR(static_cast<double>(arc.size()), 2 * onArc / kDegree + 3, 3.0);
                EXPECT_LT(gap, 0.05);
                break;
            }
            }
            // The date's maps hold the same rings.
            const auto outlines = search->computeShadowOutline(epoch());
            ASSERT_EQ(outlines.at(c.shadow).size(), ring.size());
            for (std::size_t i = 0; i < ring.size(); ++i)
                EXPECT_EQ(outlines.at(c.shadow)[i].cvalue<0>(), ring[i].cvalue<0>()) << i;
            const auto split = search->computeSplitShadowOutline(epoch());
            EXPECT_EQ(split.size(), 4u);
            std::size_t splitPoints = 0;
            for (EclipseLineType type : {EclipseLineType::BeginSunRiseSet, EclipseLineType::EndSunRiseSet})
                for (const auto& run : split.at(EclipseLineKey(c.shadow, type)))
                    splitPoints += run.size();
            EXPECT_EQ(splitPoints, arc.size());
        }
    }
}

// The split follows the shadow's motion over the ground: for a cone of
// positive radius (the penumbra here) the runs of non-positive rate lie
// where its edge advances over the ground (its velocity relative to the
// ground point has an outward component), the others where it recedes,
// wherever that component is not small; a whole circle gives two runs of one
// kind and one of the other, the run closed last at the front of its list.
TEST_F(EclipseLineOutlineFixture, SplitOutlineFollowsTheShadowsMotion)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const auto& ellipsoid : {kSphere, kWgs84}) {
        SCOPED_TRACE(ellipsoid.name);
        const auto search = lines(at(0.05, -0.1, 0.5, -0.01), ellipsoid, kDegree);
        const BesselianData data = search->computeBesselianData(epoch());
        const auto& e = data.elements;
        const auto split = search->computeSplitShadowOutline(epoch());
        const auto& begins = split.at(EclipseLineKey(EclipseShadow::Penumbra, EclipseLineType::BeginSunRiseSet));
        const auto& ends = split.at(EclipseLineKey(EclipseShadow::Penumbra, EclipseLineType::EndSunRiseSet));
        ASSERT_EQ(begins.size() + ends.size(), 3u);
        for (const auto& [list, sign] : {std::pair{&begins, 1.0}, std::pair{&ends, -1.0}}) {
            for (const auto& run : *list) {
                for (const GroundPoint& point : run) {
                    const auto p = BesselPlaneEclipse::toPosBessel(e, point);
                    const auto v = BesselPlaneEclipse::getVelocityObserver(e, data.derivativePenumbra, p);
                    const double u = data.derivativePenumbra.dx - v.xi, w = data.derivativePenumbra.dy - v.eta;
                    const double outward = (u * (p.xi - e.x) + w * (p.eta - e.y)) / std::hypot(p.xi - e.x, p.eta - e.y);
                    EXPECT_GT(sign * outward, -0.1 * std::hypot(u, w));
                }
            }
        }
        // The run that ends the sampling (at Q = 2 pi) is at the front of
        // its list, the one that starts it (Q = 0) at the back.
        const auto [arc, rates] = search->getShadowOutline(EclipseShadow::Penumbra, data, false);
        const auto& twice = begins.size() == 2 ? begins : ends;
        ASSERT_EQ(twice.size(), 2u);
        EXPECT_EQ(twice.front().back().cvalue<0>(), arc.back().cvalue<0>());
        EXPECT_EQ(twice.back().front().cvalue<0>(), arc.front().cvalue<0>());
    }
}

// Identical Besselian data give the two instances the same outline.
TEST_F(EclipseLineOutlineFixture, SolarAndOccultationInstancesAgree)
{
    ASSERT_SHARED_DATA(de405Spk());
    const StraightShadow motion = at(0.9, 0.1, 0.54, -0.01);
    const auto solar = lines(motion, kWgs84, 2 * kDegree);
    const OccultationFixture fixture(makeOccultationBase(*engine, kWgs84, eclipseModels(*engine)), motion);
    const auto occultation = makeLineSearch(*engine, fixture, Angle(2 * kDegree, Radian()), eclipseModels(*engine));
    for (EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
        const auto a = solar->computeShadowOutline(epoch()).at(shadow);
        const auto b = occultation->computeShadowOutline(epoch()).at(shadow);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].cvalue<0>(), b[i].cvalue<0>());
            EXPECT_EQ(a[i].cvalue<1>(), b[i].cvalue<1>());
        }
    }
}

// The umbra's limit pair from the limit points of one date: points found
// are kept as they are; a missing one is the end of the on-disk arc on its
// side of the axis, on the disk; with the umbra off the disk nothing stands
// in; a side with two points is refused.
TEST_F(EclipseLineOutlineFixture, UmbraLimitPairAndItsStandIns)
{
    ASSERT_SHARED_DATA(de405Spk());
    using Slots = SolarLines::TwoLinePoints;
    const DatedGroundPoint foundNorth(
        epoch(), GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(0.1, 0.5, 0.0), kWgs84));
    const DatedGroundPoint foundSouth(
        epoch(), GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(0.2, -0.4, 0.0), kWgs84));
    enum class Side { None, North, South };
    struct Case {
        const char* name;
        StraightShadow motion;
        bool north, south; // the limit points found
        Side standIn;      // the side that is stood in for
    };
    const std::vector<Case> cases{
        {"both found", at(0.995, 0.1, 0.54, -0.02), true, true, Side::None},
        {"total across the limb, south found", at(0.995, 0.1, 0.54, -0.02), false, true, Side::North},
        {"total across the limb, north found", at(0.995, 0.1, 0.54, -0.02), true, false, Side::South},
        {"total across the limb, none found", at(-0.99, -0.1, 0.54, -0.02), false, false, Side::North},
        {"annular across the limb, south found", at(0.99, 0.1, 0.56, 0.02), false, true, Side::North},
        {"annular across the limb, north found", at(-0.99, 0.2, 0.56, 0.02), true, false, Side::South},
        {"annular across the limb, none found", at(0.99, -0.2, 0.56, 0.02), false, false, Side::North},
        {"total on the disk, none found", at(0.2, 0.3, 0.54, -0.02), false, false, Side::North},
        {"umbra off the disk, none found", at(1.3, 0.1, 0.54, -0.02), false, false, Side::None},
        {"umbra off the disk, north found", at(1.3, 0.1, 0.54, -0.02), true, false, Side::None},
    };
    for (const auto& ellipsoid : {kSphere, kWgs84}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " on " << ellipsoid.name);
            const auto search = lines(c.motion, ellipsoid, 0.0);
            const BesselianData data = search->computeBesselianData(epoch());
            Slots slots{};
            if (c.north)
                slots[0][0] = foundNorth;
            if (c.south)
                slots[1][0] = foundSouth;
            const auto [north, south] = search->completeUmbraLimits(slots, data);
            const auto isFound = [](const std::optional<GroundPoint>& p, const DatedGroundPoint& found) {
                return p && p->cvalue<0>() == std::get<1>(found).cvalue<0>() &&
                       p->cvalue<1>() == std::get<1>(found).cvalue<1>();
            };
            if (c.north) {
                EXPECT_TRUE(isFound(north, foundNorth));
            }
            if (c.south) {
                EXPECT_TRUE(isFound(south, foundSouth));
            }
            const std::optional<GroundPoint>& standIn = c.north ? south : north;
            if (c.standIn == Side::None) {
                if (!(c.north && c.south)) {
                    EXPECT_FALSE(north.has_value() && !c.north);
                    EXPECT_FALSE(south.has_value() && !c.south);
                }
                continue;
            }
            // The other member stays absent when it was not found either.
            if (!c.north && !c.south) {
                EXPECT_FALSE(south.has_value());
            }
            ASSERT_TRUE(standIn.has_value());
            // On the umbra's edge (an end on the limb of an ellipsoid within
            // the cone's change of radius across the limb), on the disk, on
            // its side of the axis.
            const AgainstCone a = againstCone(data, EclipseShadow::Umbra, *standIn);
            EXPECT_NEAR(a.offCone, 0.0, ellipsoid.flattening == 0 ? 1e-9 : 1e-4);
            EXPECT_LE(a.silhouette, 1e-12);
            const double above = a.p.eta - data.elements.y;
            EXPECT_GT(c.standIn == Side::North ? above : -above, 0.0);
        }
    }

    // Two points on one side: refused, whatever the first slots hold.
    const auto search = lines(at(0.2, 0.3, 0.54, -0.02), kWgs84, 0.0);
    const BesselianData data = search->computeBesselianData(epoch());
    for (const auto& [side, withFirsts] :
         {std::pair{0, false}, std::pair{1, false}, std::pair{0, true}, std::pair{1, true}}) {
        Slots slots{};
        slots[side][1] = foundNorth;
        if (withFirsts) {
            slots[0][0] = foundNorth;
            slots[1][0] = foundSouth;
        }
        try {
            search->completeUmbraLimits(slots, data);
            ADD_FAILURE() << "no failure for side " << side;
        } catch (const std::logic_error& failure) {
            EXPECT_STREQ(failure.what(), "North/South limit has 2 values for a given time");
        }
    }
}

// Where the place's distance w across the relative motion is 0 (the
// point under the axis, the axis through the centre), the width is
// 2 |l2 - zeta tan f2| R / |zeta|: for a cylinder over a sphere the
// cylinder's diameter.
TEST_F(EclipseLineOutlineFixture, UmbraWidthAcrossTheMotion)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        StraightShadow motion;
        CelestiodeticFrameProperty<double> ellipsoid;
    };
    StraightShadow cylinder = StraightShadow::cylinder(epoch(), 0.015);
    StraightShadow total = at(0, 0, 0.54, -0.01);
    StraightShadow annular = at(0, 0, 0.56, 0.008);
    for (StraightShadow* m : {&cylinder, &total, &annular}) {
        m->x0 = 0;
        m->y0 = 0;
    }
    const std::vector<Case> cases{
        {"cylinder, sphere", cylinder, kSphere},
        {"cylinder, WGS84", cylinder, kWgs84},
        {"total, sphere", total, kSphere},
        {"annular, WGS84", annular, kWgs84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto search = lines(c.motion, c.ellipsoid, 0.0);
        const BesselianData data = search->computeBesselianData(epoch());
        const auto& e = data.elements;
        const GroundPoint under = search->getSearch().convertPosFundSystemToGeodetic(0, 0, 1, e, data.auxiliary);
        const auto p = BesselPlaneEclipse::toPosBessel(e, under);
        const double R = search->getSearch().getPhysicalData().targetRadius.data();
        const ScalarQuantity<double, Km> width = search->computeUmbraWidth(epoch(), under);
        EXPECT_NEAR(width.data(), 2 * std::fabs(e.l2 - p.zeta * e.tanF2) * R / std::fabs(p.zeta), 1e-9);
        if (c.motion.tanF2 == 0 && c.ellipsoid.flattening == 0) {
            EXPECT_NEAR(width.data(), 2 * 0.015 * R, 1e-9);
        }
    }
}

} // namespace
} // namespace ambrix::test
