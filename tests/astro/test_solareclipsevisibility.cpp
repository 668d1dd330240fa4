// The visibility of an Earth-wide solar eclipse from a list of places: the
// eclipse of 2024-04-08 on DE405 at 336 places of a 10 by 15 degree grid
// against Astronomy Engine's local search
// (reference/astronomy_engine_peaks.js grid), the order of the searches
// (shown by an observer whose search fails), the empty list and a record
// without P1 or P4.
#include "eclipsesupport.h"

#include "astro/solareclipse/solareclipserecords.h"
#include "exceptiontext.h"

#include <cmath>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace ambrix::test {
namespace {

using E = EclipseEvent;
using Record = SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>;

class SolarEclipseVisibilityDE405 : public SuiteEngine<makeDefaultEclipseEngine> {
protected:
    // The Earth-wide record of 2024-04-08 on WGS84.
    static const Record& april2024()
    {
        static const Record record = [] {
            const auto records = engine->getSolarEclipse(ttJd(2460408.78), ttJd(2460409.78), kWgs84,
                                                         ScalarQuantity<double, Second>(0.1, Second()),
                                                         Frame(TrueOfDate{}), eclipseModels(*engine));
            if (records.size() != 1)
                throw std::logic_error("one Earth-wide eclipse expected on 2024-04-08");
            return records[0];
        }();
        return record;
    }
    static bool seen(const std::vector<Observer>& observers)
    {
        return engine->getSolarEclipseVisibility(april2024(), observers, Frame(TrueOfDate{}), eclipseModels(*engine));
    }
};

Observer groundObserver(double lonDeg, double latDeg)
{
    return Observer(Place(earthPlace(lonDeg, latDeg, 0.0)), Frame(TrueOfDate{}));
}

// An observer without a geodetic position: its local search fails at once,
// which shows whether the search of that list entry ran.
Observer failingObserver() { return Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})); }
const std::string kFailure = "The observer should have a celestiodetic position";

struct AeGridPlace {
    double lon, lat; // degrees, height 0
    int found;       // Astronomy Engine's local search finds the eclipse
    double altitudeP1, altitudeP4; // Sun's airless altitude at the local contacts (degrees; 99: none)
};
const AeGridPlace kAeGrid[]{
#include "reference/astronomy_engine_grid.inc"
};

TEST_F(SolarEclipseVisibilityDE405, GridAgainstAstronomyEngine)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_EQ(std::size(kAeGrid), 336u);
    int compared = 0, visible = 0;
    for (const AeGridPlace& place : kAeGrid) {
        // Astronomy Engine asks for the refracted Sun above the horizon at P1
        // or P4: the rules differ only with the Sun near the horizon there.
        const auto nearHorizon = [](double altitude) { return std::abs(altitude) < 1.0; };
        if (nearHorizon(place.altitudeP1) || nearHorizon(place.altitudeP4))
            continue;
        const bool answer = seen({groundObserver(place.lon, place.lat)});
        EXPECT_EQ(answer, place.found == 1) << place.lon << " " << place.lat;
        ++compared;
        visible += answer ? 1 : 0;
    }
    EXPECT_GT(compared, 320);
    std::cout << "visibility: " << compared << " places compared, " << visible << " see the eclipse\n";
}

TEST_F(SolarEclipseVisibilityDE405, StopsAtTheFirstObserverThatSeesIt)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Observer dallas = groundObserver(-96.797, 32.7767); // in the umbral path
    const Observer perth = groundObserver(115.86, -31.95);    // outside the penumbra
    EXPECT_TRUE(seen({dallas, perth}));
    EXPECT_TRUE(seen({perth, dallas}));
    EXPECT_FALSE(seen({perth}));
    EXPECT_FALSE(seen({}));
    // [B, A]: one search, the failing entry after B never searched.
    EXPECT_EQ(errorOf([&] { EXPECT_TRUE(seen({dallas, failingObserver()})); }), "no error");
    // [A, B]: two searches, the second entry searched after A.
    EXPECT_EQ(errorOf([&] { seen({perth, failingObserver()}); }), kFailure);
    EXPECT_EQ(errorOf([&] { seen({failingObserver(), dallas}); }), kFailure);
}

TEST_F(SolarEclipseVisibilityDE405, RecordWithoutP1OrP4RefusedBeforeAnySearch)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const E missing : {E::P1, E::P4}) {
        Record record = april2024();
        record.events.erase(missing);
        const auto action = [&] {
            engine->getSolarEclipseVisibility(record, {failingObserver()}, Frame(TrueOfDate{}),
                                              eclipseModels(*engine));
        };
        EXPECT_EQ(messageOf<std::out_of_range>(action), "map::at") << static_cast<int>(missing);
    }
}

} // namespace
} // namespace ambrix::test
