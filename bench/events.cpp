// The moon phases and the Earth's equinoxes and solstices of 1960-2059 through
// the engine, beside two peers run in the same process on the same spans:
// Astronomy Engine (npm astronomy-engine under node: SearchMoonQuarter with
// NextMoonQuarter, Seasons per year) and Skyfield (python3-skyfield:
// almanac.find_discrete of almanac.moon_phases and almanac.seasons on
// de405_1959_2060.bsp). A peer reports the seconds of its search alone
// (process start and file opening excluded) as the manual time of one
// iteration; a missing peer skips its entry with the reason.
//
// The engine: the prefetched DE405 SPK with pck00010.tpc and the authored
// constants, C04 with the long-term UT1-TT spline, SOFA TT-TDB, the Earth by
// IAU 2006A with the pole and the offsets, light time, deflection by the Sun
// and aberration (the shipped engine configuration), precision 0.1 s. Budget
// 1: everything on the calling thread; budget 0: the process budget (twice the
// hardware threads, one thread per phase or kind, then chunks of the span).
// BM_MoonPhasesOneAtATime asks for the four phases one after the other, each
// then split over the whole budget. The last entry, Ratios, gives the rates of
// this run side by side: the peers' times over the engine's, and pairs the
// engine's events' dates with each peer's, failing beyond kTolerances.
#include "benchengine.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "phenomena/equinoxsolstice.h"
#include "phenomena/moonphase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ambrix;

Ambrix& engine() { return bench::apparentEventEngine(); }
const AppliedModel& models() { return bench::apparentEventModels(); }

// 1960-01-01 and 2060-01-01 00:00 TT; 0.1 s.
const JulianDay<double, TT>& kStart = bench::k1960;
const JulianDay<double, TT>& kEnd = bench::k2060;
const ScalarQuantity<double, Day> kPrecision(0.1 / 86400.0, Day());

template <class Search>
void runEngine(benchmark::State& state, const std::string& name, Search search)
{
    engine(); // the set-up outside the timing
    bench::runEngine(state, name, search);
}

void BM_MoonPhases(benchmark::State& state)
{
    runEngine(state, "phases", [] {
        const auto found = engine().getMoonPhase(kStart, kEnd, kPrecision, models());
        bench::fileEngineDates("phases", found);
        return found.size();
    });
}

void BM_MoonPhasesOneAtATime(benchmark::State& state)
{
    runEngine(state, "phasesOneAtATime", [] {
        std::size_t n = 0;
        for (const MoonPhase phase :
             {MoonPhase::NewMoon, MoonPhase::FirstQuarter, MoonPhase::FullMoon, MoonPhase::LastQuarter})
            n += engine().getMoonPhase({phase}, kStart, kEnd, kPrecision, models()).size();
        return n;
    });
}

void BM_Seasons(benchmark::State& state)
{
    runEngine(state, "seasons", [] {
        const auto found = engine().getEquinoxSolstice(kStart, kEnd, NaifIdBody(399), kPrecision, models());
        bench::fileEngineDates("seasons", found);
        return found.size();
    });
}

void BM_Peer(benchmark::State& state, const std::string& peer, const std::string& what)
{
    bench::runPeerEntry(state, peer, "events", what);
}

// The largest differences of an event's date accepted (seconds), by search
// and peer: Astronomy Engine's Sun and Moon are its own shortened theories,
// Skyfield's DE405 with its own nutation and aberration.
const struct {
    const char* what;
    const char* peer;
    double seconds;
} kTolerances[] = {
    {"phases", "AstronomyEngine", 120.0},
    {"seasons", "AstronomyEngine", 120.0},
    {"phases", "Skyfield", 1.0},
    {"seasons", "Skyfield", 1.0},
};

// Peer time over engine time (above 1: the engine is faster), for the
// entries of this run that ran, and the events' dates paired with each
// peer's.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setRatios(state, {"phases", "seasons"});
    for (const auto& [what, peer, seconds] : kTolerances)
        if (!bench::checkEntryDates(state, what, peer, seconds, 86400.0))
            return;
}

} // namespace

BENCHMARK_CAPTURE(BM_Peer, AstronomyEngine_phases, std::string("AstronomyEngine"), std::string("phases"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, AstronomyEngine_seasons, std::string("AstronomyEngine"), std::string("seasons"))
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, Skyfield_phases, std::string("Skyfield"), std::string("phases"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, Skyfield_seasons, std::string("Skyfield"), std::string("seasons"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonPhases)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoonPhasesOneAtATime)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Seasons)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
