// The lunar apsides, the Moon's nodes and the greatest elongations of
// Mercury and Venus of 1960-2059 through the engine, beside two peers run in
// the same process on the same spans: Astronomy Engine (npm astronomy-engine
// under node: SearchLunarApsis with NextLunarApsis, SearchMoonNode with
// NextMoonNode, SearchMaxElongation) and Skyfield (python3-skyfield:
// find_discrete on the sign of the Moon's range rate with a 1 h step,
// almanac.moon_nodes, find_maxima of the Sun-planet separation with a 1 day
// step, on de405_1959_2060.bsp). A peer reports the seconds of its search
// alone (process start and file opening excluded) as the manual time of one
// iteration; a missing peer skips its entry with the reason.
//
// The engine: the prefetched DE405 SPK with pck00010.tpc and the authored
// constants, C04 with the long-term UT1-TT spline, SOFA TT-TDB, the Earth by
// IAU 2006A with the pole and the offsets, precision 0.1 s. The apsides: the
// Moon from the geocentre with light time; the nodes: the Moon from the
// geocentre on the true ecliptic of date (geometric); the elongations:
// light time, deflection by the Sun and aberration, step 1 day, the maxima
// only. Budget 1: everything on the calling thread; budget 0: the process
// budget. The last entry, Ratios, gives the rates of this run side by side:
// the peers' times over the engine's, and pairs the events' dates of the
// engine with each peer's, failing beyond the tolerances of kTolerances.
#include "benchengine.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "phenomena/extremumphenomena.h"
#include "phenomena/nodephenomena.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ambrix;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(bench::eventEngineConfiguration(R"(,
            "OrientationBody-Tabulixprovider": {},
            "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                           "default": "OrientationBody-Tabulixprovider"})"));
    }();
    return *e;
}

const AppliedModel& models()
{
    static const AppliedModel applied(engine().getModels(
        {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1"}));
    return applied;
}

const AppliedModel& lightTimeModels()
{
    static const AppliedModel applied(engine().getModels(
        {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton"}));
    return applied;
}

// 1960-01-01 and 2060-01-01 00:00 TT; 0.1 s.
const JulianDay<double, TT>& kStart = bench::k1960;
const JulianDay<double, TT>& kEnd = bench::k2060;
const ScalarQuantity<double, Second> kPrecision(0.1, Second());

template <class Search>
void runEngine(benchmark::State& state, const std::string& name, Search search)
{
    engine(); // the set-up outside the timing
    bench::runEngine(state, name, search);
}

void BM_LunarApsides(benchmark::State& state)
{
    runEngine(state, "apsides", [] {
        const auto found =
            engine().getDistancePhenomena(kStart, kEnd, NaifIdBody(301), Observer(NaifIdBody(399), Frame(BCRF{})),
                                          {DistancePhenomena::Minimum, DistancePhenomena::Maximum}, kPrecision,
                                          lightTimeModels());
        bench::fileEngineDates("apsides", found);
        return found.size();
    });
}

void BM_MoonNodes(benchmark::State& state)
{
    runEngine(state, "nodes", [] {
        const auto found =
            engine().getNodePhenomena(kStart, kEnd, NaifIdBody(301),
                                      Observer(NaifIdBody(399), Frame(EclipticTrueOfDate{})),
                                      {NodePhenomena::Ascending, NodePhenomena::Descending}, kPrecision, models());
        bench::fileEngineDates("nodes", found);
        return found.size();
    });
}

void BM_GreatestElongations(benchmark::State& state)
{
    runEngine(state, "elongations", [] {
        std::size_t n = 0;
        for (const int planet : {199, 299}) {
            const auto found = engine().getElongationPhenomena(
                kStart, kEnd, Place(NaifIdBody(planet)), Place(NaifIdBody(10)), Observer(NaifIdBody(399), Frame(GCRF{})),
                {ElongationPhenomena::Maximum}, ScalarQuantity<double, Day>(1.0, Day()), kPrecision, models());
            bench::fileEngineDates("elongations", found, planet != 199);
            n += found.size();
        }
        return n;
    });
}

void BM_Peer(benchmark::State& state, const std::string& peer, const std::string& what)
{
    bench::runPeerEntry(state, peer, "extrema", what);
}

// The largest differences of an event's date accepted (seconds), by search
// and peer: extrema are flat, and Astronomy Engine's Moon and planets are its
// own shortened theories (Skyfield's are DE405, as the engine's).
const struct {
    const char* what;
    const char* peer;
    double seconds;
} kTolerances[] = {
    {"apsides", "AstronomyEngine", 3600.0}, {"nodes", "AstronomyEngine", 120.0},
    {"elongations", "AstronomyEngine", 1800.0}, {"apsides", "Skyfield", 5.0},
    {"nodes", "Skyfield", 5.0},                 {"elongations", "Skyfield", 5.0},
};

// Peer time over engine time (above 1: the engine is faster), for the
// entries of this run that ran, and the events' dates paired with each
// peer's.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setRatios(state, {"apsides", "nodes", "elongations"});
    for (const auto& [what, peer, seconds] : kTolerances)
        if (!bench::checkEntryDates(state, what, peer, seconds, 5 * 86400.0))
            return;
}

} // namespace

BENCHMARK_CAPTURE(BM_Peer, AstronomyEngine_apsides, std::string("AstronomyEngine"), std::string("apsides"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, AstronomyEngine_nodes, std::string("AstronomyEngine"), std::string("nodes"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, AstronomyEngine_elongations, std::string("AstronomyEngine"), std::string("elongations"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, Skyfield_apsides, std::string("Skyfield"), std::string("apsides"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, Skyfield_nodes, std::string("Skyfield"), std::string("nodes"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, Skyfield_elongations, std::string("Skyfield"), std::string("elongations"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LunarApsides)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoonNodes)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GreatestElongations)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
