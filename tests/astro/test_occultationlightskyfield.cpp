// The Sun's elevation by which an occultation's ground lines are cut into
// night, twilight and daylight pieces, against Skyfield's airless apparent
// altitude of the Sun (reference/skyfield_ground_check.py, run at test time
// under /usr/bin/python3 with python3-skyfield, on DE405): on dated points
// written here around the Mars occultation of 2022-12-08 (every light, the
// thresholds approached) and on the search's own dated central line.
#include "eclipsesupport.h"
#include "skyfieldground.h"
#include "../support/referencepackage.h"

#include "astro/solareclipse/eclipselineentries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace ambrix::test {
namespace {

using Date = JulianDay<double, TT>;
using OccultationRecord = EclipseLineSearch<OccultationSearch>::Record;
constexpr double kDegree = std::numbers::pi / 180.0;

GroundPoint groundDeg(double lonDeg, double latDeg)
{
    return GroundPoint(PosCelestiodeticRaw<double, Radian, Radian, Km>(lonDeg * kDegree, latDeg * kDegree, 0.0), kWgs84);
}

using OccultationLightEngine = SuiteEngine<makeParallelOccultationEngine>;

TEST_F(OccultationLightEngine, SunElevationPerPointAsSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    if (!skyfieldAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-skyfield is not installed: no check of the Sun's elevations");
    const AppliedModel models = occultationModels(*engine);
    const Place mars(NaifIdBody(499));
    const Place moon(NaifIdBody(301));
    const Frame frame(TrueOfDate{});
    const auto records = engine->getOccultation(ttJd(2459921.5), ttJd(2459922.0), mars, moon, kWgs84,
                                                ScalarQuantity<double, Second>(1.0, Second()), frame, models);
    ASSERT_EQ(records.size(), 1u);
    const OccultationRecord& occultation = records.front();
    OccultationLineSearch search(*engine, createOccultationSearch(*engine, mars, moon, kWgs84, frame, models),
                                 occultation, ScalarQuantity<double, Radian>(kDegree, Radian()), models);

    // Points of a line written here: one date, longitudes around the Earth at
    // three latitudes, so the Sun goes from far below to far above the horizon.
    OccultationLineSearch::DatedLine written;
    const Date t = occultation.events.at(EclipseEvent::Greatest).first;
    for (double lat : {-60.0, 0.0, 55.0})
        for (double lon = -180.0; lon < 180.0; lon += 7.5)
            written.emplace_back(t, groundDeg(lon, lat));
    // The search's central line, every fifth point.
    const auto lines = search.computeDateStampLines();
    const auto central = lines.datedLines.find({EclipseShadow::Umbra, EclipseLineType::Central});
    ASSERT_NE(central, lines.datedLines.end());
    OccultationLineSearch::DatedLine traced;
    for (const auto& line : central->second)
        for (std::size_t k = 0; k < line.size(); k += 5)
            traced.push_back(line[k]);
    ASSERT_GT(traced.size(), 20u);

    for (const OccultationLineSearch::DatedLine* points : {&written, &traced}) {
        const std::vector<SkyfieldGroundView> views = skyfieldGroundViews(*points);
        ASSERT_EQ(views.size(), points->size());
        std::vector<OccultationLineLight> expected;
        int lights[3] = {0, 0, 0};
        for (std::size_t k = 0; k < points->size(); ++k) {
            const double reference = views[k].sunAltitude / kDegree;
            const double elevation = occultationLineSunElevation(search, (*points)[k]);
            EXPECT_NEAR(elevation, reference, 0.001) << k;
            const OccultationLineLight light = search.computeSkyBrightness((*points)[k]);
            EXPECT_EQ(light, OccultationLineSearch::findSkyBrightness(elevation)) << k;
            // Away from the thresholds, Skyfield's altitude gives the same light.
            if (std::fabs(reference) > 0.001 && std::fabs(reference + 18.0) > 0.001) {
                EXPECT_EQ(light, OccultationLineSearch::findSkyBrightness(reference)) << k << " " << reference;
            }
            expected.push_back(light);
            ++lights[static_cast<int>(light)];
        }
        if (points == &written) {
            // Each light is met.
            EXPECT_GT(lights[0], 0);
            EXPECT_GT(lights[1], 0);
            EXPECT_GT(lights[2], 0);
        }
        // The line cut by these lights: consecutive runs, each closed by the
        // next run's first point.
        OccultationLineSearch::LightLineMap pieces;
        search.computeVisibilityLimits(OccultationLineType::Central, {*points}, pieces);
        std::size_t runs = 1;
        for (std::size_t k = 1; k < expected.size(); ++k)
            runs += expected[k] != expected[k - 1] ? 1 : 0;
        std::size_t found = 0;
        for (const auto& [key, list] : pieces)
            found += list.size();
        EXPECT_EQ(found, runs);
    }
}

} // namespace
} // namespace ambrix::test
