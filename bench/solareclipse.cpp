// The Earth-wide solar eclipses of 1960-2059 (Ambrix::searchSolarEclipse on
// WGS84, accuracy 1 s, the true equator and equinox of date, light time,
// deflection and aberration, the Moon's centre of mass) on one thread and on
// the process budget, beside Swiss Ephemeris
// (swe_sol_eclipse_when_glob, then swe_sol_eclipse_where at each greatest
// eclipse, on lnxp1959p2060.405, SEFLG_JPLEPH, in process, when libswe-dev is
// installed) and Astronomy Engine (SearchGlobalSolarEclipse and
// NextGlobalSolarEclipse under node,
// bench/peers/astronomy_engine_solareclipse.js) in the same run; the last
// entry gives the peers' times over the engine's.
#include "benchengine.h"

#include "astro/solareclipse/solareclipserecords.h"
#include "base/celestiodeticframeproperty.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

namespace {

using namespace ambrix;

Ambrix& engine() { return bench::solarEclipseEngine(); }
const AppliedModel& models() { return bench::solarEclipseModels(); }

void BM_SolarEclipses(benchmark::State& state)
{
    engine(); // the set-up outside the timing
    models();
    const CelestiodeticFrameProperty<double> wgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
    bench::runEngine(state, "solareclipses", [&wgs84] {
        const auto found = engine().searchSolarEclipse(bench::k1960, bench::k2060, wgs84,
                                                       ScalarQuantity<double, Second>(1.0, Second()),
                                                       Frame(TrueOfDate{}), models());
        bench::entryDates()["solareclipses/1"] = bench::contactDates(found, EclipseEvent::Greatest);
        return found.size();
    });
}

void BM_AstronomyEngine(benchmark::State& state)
{
    bench::runPeerEntry(state, "AstronomyEngine", "solareclipse", "solareclipses");
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    bench::runSwissEphemerisCentury(
        state, "SwissEphemeris/solareclipses",
        [](double t, double* tret, char* error) { return swe_sol_eclipse_when_glob(t, SEFLG_JPLEPH, 0, tret, 0, error); },
        [](const double* tret, char* error) {
            double geopos[10], attr[20];
            const int flags = swe_sol_eclipse_where(tret[0], SEFLG_JPLEPH, geopos, attr, error);
            benchmark::DoNotOptimize(geopos);
            return flags;
        });
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// The largest differences of a date of greatest eclipse accepted (seconds).
constexpr double kAstronomyEngineSeconds = 60, kSwissEphemerisSeconds = 10;

// Peer time over engine time (above 1: the engine is faster), and the dates
// of greatest eclipse paired with each peer's: Astronomy Engine's peak is of
// its own Moon and Sun, Swiss Ephemeris's maximum on DE405 with its own
// Delta T (within 1.4 s of the engine's).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "solareclipses", {"AstronomyEngine", "SwissEphemeris"});
    if (bench::checkEntryDates(state, "solareclipses", "AstronomyEngine", kAstronomyEngineSeconds, 86400.0))
        bench::checkEntryDates(state, "solareclipses", "SwissEphemeris", kSwissEphemerisSeconds, 86400.0);
}

} // namespace

BENCHMARK(BM_SolarEclipses)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AstronomyEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
