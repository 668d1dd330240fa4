// The ground lines of an Earth-wide occultation of a star on DE405: Spica
// (sefstars.txt) behind the Moon in 2024, as the occultation search finds
// it, against Skyfield at test time (skyfieldground.h, the star moved and
// observed from the same record): a star has no disc, so every point of the
// rise and set curves, of the limits and of the shadow outline sees the star
// on the Moon's limb (separation the Moon's apparent radius), the star on
// the horizon on the rise and set curves, the greatest-phase curves and the
// outline's limb; every point of the central line sees it behind the Moon's
// centre; each shadow path is a valid counter-clockwise ring for Shapely
// holding the central line. Measured on the occultation of 2024-07-14: the
// edge within 0.095 arcsecond, the central line within 0.005; the engine's
// geocentric apparent places of the Moon and of Spica agree with Skyfield's
// to 1e-4 arcsecond. What is left on the edge is the Moon's apparent radius:
// Skyfield's is asin(Rm / its light-time distance), 1e-4 smaller than the
// radius k = Rm / Re of the shadow cylinder at the Moon's retarded
// geocentric distance of the elements.
#include "eclipsesupport.h"
#include "referencepackage.h"
#include "skyfieldground.h"

#include "astro/solareclipse/eclipselineentries.h"
#include "astro/solareclipse/occultation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kArcsec = kPi / 648000;
constexpr double kDegree = kPi / 180;
constexpr double kEdgeTolerance = 0.15 * kArcsec;
constexpr double kCentralTolerance = 0.02 * kArcsec;
using LineSearch = EclipseLineSearch<OccultationSearch>;
using Data = EclipseLinePrecomputedData;
using DatedLine = LineSearch::DatedLine;
using DatedLines = LineSearch::DatedLines;
using Type = EclipseLineType;

class EclipseLineStarDE405 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = makeParallelOccultationEngine().release();
        if (!std::filesystem::exists(de405Spk()))
            return;
        spica = new StarPosData(starOfSefstars("Spica"));
        const auto records =
            engine->getOccultation(ttJd(2460310.5), ttJd(2460676.5), Place(*spica), Place(NaifIdBody(301)), kWgs84,
                                   ScalarQuantity<double, Second>(0.1, Second()), Frame(TrueOfDate{}), models());
        // The first one whose shadow axis meets the Earth.
        const auto central = std::find_if(records.begin(), records.end(), [](const LineSearch::Record& r) {
            return r.type == OccultationType::CentralTotalOccultation;
        });
        ASSERT_TRUE(central != records.end());
        record = new LineSearch::Record(*central);
    }
    static void TearDownTestSuite()
    {
        delete record;
        delete spica;
        delete engine;
        record = nullptr;
        spica = nullptr;
        engine = nullptr;
    }
    static AppliedModel models() { return occultationModels(*engine); }

    // The line search of the occultation at an angular step of 1 degree.
    static OccultationLineSearch makeSearch()
    {
        return createInstanceOccultationLineSearch(*engine, Place(*spica), Place(NaifIdBody(301)), *record,
                                                   ScalarQuantity<double, Radian>(kDegree, Radian()), kWgs84,
                                                   Frame(TrueOfDate{}), models());
    }

    static inline Ambrix* engine = nullptr;
    static inline StarPosData* spica = nullptr;
    static inline LineSearch::Record* record = nullptr;
};

TEST_F(EclipseLineStarDE405, HorizonCurvesAndLimitsSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield under /usr/bin/python3 is needed");
    OccultationLineSearch search = makeSearch();
    search.initializeInterpolationPoints();
    const std::vector<Data> samples = search.precomputeData();
    for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
        SCOPED_TRACE(shadowName(shadow));
        // The rise and set curves, the greatest phase at the horizon after
        // them, and the limits traced alone (without the arcs joining them
        // to the curves).
        LineSearch::EclipseDateStampLines lines;
        std::map<Type, DatedLines> curves;
        const auto split = search.getLimitRiseSet(samples, shadow, curves);
        for (auto& [type, set] : curves)
            lines.datedLines.emplace(EclipseLineKey(shadow, type), std::move(set));
        search.addMaximumRiseSet(samples, shadow, split, lines);
        LineSearch::EclipseDateStampLines alone;
        search.addLimitNorthSouth(samples, shadow, alone);
        struct Group {
            const char* name;
            bool onEdge, onHorizon;
            DatedLine points;
        };
        std::vector<Group> groups{{"rise and set curves", true, true, {}},
                                  {"greatest phase at the horizon", false, true, {}},
                                  {"limits", true, false, {}}};
        for (const auto& [key, set] : lines.datedLines) {
            const Type type = key.second;
            const DatedLine points = sampledPoints(set, 8);
            DatedLine& group = groups[type == Type::MaximumSunRise || type == Type::MaximumSunSet ? 1 : 0].points;
            group.insert(group.end(), points.begin(), points.end());
        }
        for (const auto& [key, set] : alone.datedLines) {
            const DatedLine points = sampledPoints(set, 8);
            groups[2].points.insert(groups[2].points.end(), points.begin(), points.end());
        }
        for (const Group& g : groups) {
            SCOPED_TRACE(g.name);
            if (g.onEdge) {
                ASSERT_FALSE(g.points.empty());
            }
            const auto views = skyfieldGroundViews(g.points, 0, *spica);
            ASSERT_EQ(views.size(), g.points.size());
            double worstEdge = 0, worstAltitude = 0;
            for (std::size_t i = 0; i < views.size(); ++i) {
                const SkyfieldGroundView& v = views[i];
                EXPECT_EQ(v.sunRadius, 0.0);
                const double off = v.separation - v.moonRadius;
                if (g.onEdge) {
                    worstEdge = std::max(worstEdge, std::fabs(off));
                } else {
                    EXPECT_LT(off, kEdgeTolerance) << i; // behind the Moon
                }
                if (g.onHorizon) {
                    worstAltitude = std::max(worstAltitude, std::fabs(v.sunAltitude));
                } else {
                    EXPECT_GT(v.sunAltitude, -kGroundHorizonTolerance) << i;
                }
            }
            EXPECT_LT(worstEdge, kEdgeTolerance);
            EXPECT_LT(worstAltitude, kGroundHorizonTolerance);
            std::cout << shadowName(shadow) << ", " << g.name << ": " << g.points.size() << " points, worst edge "
                      << worstEdge / kArcsec << " arcsec, worst star altitude " << worstAltitude / kDegree << " deg\n";
        }
    }
}

// The outline at five dates from first to last contact: points of the
// shadow's circle see the star on the Moon's limb, limb points see it on the
// horizon and behind the Moon.
TEST_F(EclipseLineStarDE405, OutlinesSeenFromTheGround)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield under /usr/bin/python3 is needed");
    const OccultationLineSearch search = makeSearch();
    const auto p1 = record->events.at(EclipseEvent::P1).first, p4 = record->events.at(EclipseEvent::P4).first;
    const double span = (p4 - p1).data();
    std::vector<DatedGroundPoint> points;
    std::vector<bool> limb;
    for (const double fraction : {0.03, 0.25, 0.5, 0.75, 0.97}) {
        const JulianDay<double, TT> t = p1 + ScalarQuantity<double, Day>(fraction * span, Day());
        const BesselianData data = search.computeBesselianData(t);
        const auto outlines = search.computeShadowOutline(t);
        for (const EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra}) {
            const auto [ring, rates] = search.getShadowOutline(shadow, data, true);
            ASSERT_EQ(ring.size(), outlines.at(shadow).size());
            for (std::size_t i = 0; i < ring.size(); i += 3) {
                points.emplace_back(t, ring[i]);
                limb.push_back(rates[i] == 0.0);
            }
        }
    }
    ASSERT_GT(std::count(limb.begin(), limb.end(), true), 0);
    ASSERT_GT(std::count(limb.begin(), limb.end(), false), 0);
    const auto views = skyfieldGroundViews(points, 0, *spica);
    ASSERT_EQ(views.size(), points.size());
    double worstEdge = 0, worstAltitude = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const double off = views[i].separation - views[i].moonRadius;
        if (limb[i]) {
            EXPECT_LT(off, kEdgeTolerance) << i;
            worstAltitude = std::max(worstAltitude, std::fabs(views[i].sunAltitude));
        } else {
            worstEdge = std::max(worstEdge, std::fabs(off));
        }
    }
    EXPECT_LT(worstEdge, kEdgeTolerance);
    EXPECT_LT(worstAltitude, kGroundHorizonTolerance);
    std::cout << points.size() << " outline points, worst edge " << worstEdge / kArcsec << " arcsec, worst star altitude "
              << worstAltitude / kDegree << " deg\n";
}

// All lines through the search's own driver: each shadow path is a valid
// counter-clockwise ring holding the central line's points, where the star
// stands behind the Moon's centre.
TEST_F(EclipseLineStarDE405, ShadowPathsAndCentralLine)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable() || !shapelyAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield and python3-shapely under /usr/bin/python3 are needed");
    OccultationLineSearch search = makeSearch();
    const LineSearch::EclipseDateStampLines lines = search.computeDateStampLines();
    // Inner points of the central line (its ends lie on the paths' edges).
    DatedLine central;
    for (const DatedLine& piece : lines.datedLines.at(EclipseLineKey(EclipseShadow::Umbra, Type::Central)))
        for (std::size_t i = 1; i + 1 < piece.size(); i += 5)
            central.push_back(piece[i]);
    ASSERT_FALSE(central.empty());
    std::vector<GroundPoint> places;
    for (const DatedGroundPoint& p : central)
        places.push_back(std::get<1>(p));
    const auto views = skyfieldGroundViews(central, 0, *spica);
    ASSERT_EQ(views.size(), central.size());
    double worst = 0;
    for (const SkyfieldGroundView& v : views)
        worst = std::max(worst, v.separation);
    EXPECT_LT(worst, kCentralTolerance);
    std::cout << central.size() << " central points, worst separation " << worst / kArcsec << " arcsec\n";
    ASSERT_EQ(lines.areas.size(), 2u);
    for (const auto& [shadow, ring] : lines.areas) {
        SCOPED_TRACE(shadowName(shadow));
        ASSERT_GE(ring.size(), 10u);
        const auto view = shapelyRingView(ring, places);
        ASSERT_TRUE(view.has_value());
        EXPECT_TRUE(view->valid);
        EXPECT_TRUE(view->counterClockwise);
        for (std::size_t i = 0; i < view->inside.size(); ++i)
            EXPECT_TRUE(view->inside[i]) << i;
    }
}

} // namespace
} // namespace ambrix::test
