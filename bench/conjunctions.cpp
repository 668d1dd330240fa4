// The conjunctions with the Sun of Mercury, Venus, Mars, Jupiter and Saturn
// and the oppositions of the outer three, 1960-2059, through the engine, beside
// two peers run in the same process on the same planets and span: Skyfield
// (python3-skyfield: almanac.find_discrete of almanac.oppositions_conjunctions
// on de405_1959_2060.bsp, its J2000 ecliptic) and Astronomy Engine (npm
// astronomy-engine under node: SearchRelativeLongitude at 0 and 180 degrees,
// its own series; a speed peer, not a truth). A peer reports the seconds of
// its search alone (process start and file opening excluded) as the manual
// time of one iteration; a missing peer skips its entry with the reason.
//
// The engine: the prefetched DE405 SPK with pck00010.tpc and the authored
// constants, C04 with the long-term UT1-TT spline, SOFA TT-TDB, the Earth by
// IAU 2006A with the pole and the offsets, light time, deflection by the Sun
// and aberration, geocentric in the true ecliptic and equinox of date,
// precision 0.1 s. Budget 1: everything on the calling thread; budget 0: the
// process budget (chunks of the span on threads). The last entry, Ratios,
// gives the peers' times over the engine's of this run, and pairs the engine's
// events' dates with each peer's, failing beyond 1 h (Astronomy Engine) or
// 2 min (Skyfield).
#include "benchengine.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/conjunction.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ambrix;

using bench::data;

Ambrix& engine() { return bench::apparentEventEngine(); }
const AppliedModel& models() { return bench::apparentEventModels(); }

const JulianDay<double, TT>& kStart = bench::k1960;
const JulianDay<double, TT>& kEnd = bench::k2060;
// 0.1 s.
const ScalarQuantity<double, Second> kPrecision(0.1, Second());
std::map<std::string, double>& seconds() { return bench::entrySeconds(); }

const Observer& geocentre()
{
    static const Observer observer(NaifIdBody(399), Frame(EclipticTrueOfDate{}));
    return observer;
}

// The events' dates filed under "engine/1".
std::size_t conjunctionsAndOppositions()
{
    std::size_t n = 0;
    bool more = false;
    for (const int body : {199, 299, 499, 5, 6}) {
        const auto found = engine().getConjunctionPhenomena(kStart, kEnd, NaifIdBody(body), NaifIdBody(10),
                                                            geocentre(), kPrecision, models());
        bench::fileEngineDates("engine", found, std::exchange(more, true));
        n += found.size();
    }
    for (const int body : {499, 5, 6}) {
        const auto found = engine().getOppositionPhenomena(kStart, kEnd, NaifIdBody(body), NaifIdBody(10),
                                                           geocentre(), kPrecision, models());
        bench::fileEngineDates("engine", found, true);
        n += found.size();
    }
    return n;
}

void BM_ConjunctionsOppositions(benchmark::State& state)
{
    engine();
    models();
    seconds()[state.range(0) == 1 ? "engine/1" : "engine/all"] =
        bench::timeOnBudget(state, conjunctionsAndOppositions);
}

std::string peerCommand(const std::string& peer, int first = 1960, int last = 2059)
{
    const std::string dir = std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/";
    const std::string years = std::to_string(first) + " " + std::to_string(last);
    if (peer == "AstronomyEngine")
        return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + dir +
               "astronomy_engine_conjunctions.js " + years + " Mercury,Venus,Mars,Jupiter,Saturn";
    return "/usr/bin/python3 " + dir + "skyfield_conjunctions.py " + years + " " +
           data("ephemeris/de405_1959_2060.bsp") + " mercury,venus,mars,'jupiter barycenter','saturn barycenter'";
}

// One run of the century, then as many as one process per hardware thread.
void BM_Peer(benchmark::State& state, const std::string& peer)
{
    std::vector<double> dates;
    if (const std::optional<double> taken = bench::timePeer(state, peerCommand(peer), &dates)) {
        seconds()[peer] = *taken;
        bench::entryDates()[peer + "/engine"] = std::move(dates);
        bench::filePeerProcesses(state, peer, 1960, 2059,
                                 [&](int first, int last) { return peerCommand(peer, first, last); });
    }
}

// Peer time over engine time (above 1: the engine is faster), for the
// entries of this run that ran.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string peer : {"AstronomyEngine", "Skyfield"})
        for (const std::string threads : {"1", "all"})
            state.counters[peer + "_over_engine_" + threads] = bench::ratioOf(peer, "engine/" + threads);
    state.SetLabel("load " + bench::machineLoad());
    // Astronomy Engine's are of heliocentric longitudes without light time or
    // aberration, on its own planetary theory; Skyfield's of apparent
    // longitudes on DE405 as the engine's, but on its J2000 ecliptic, not the
    // ecliptic of date (a minute for Mercury, far from the ecliptic).
    if (bench::checkEntryDates(state, "engine", "AstronomyEngine", 3600.0, 86400.0))
        bench::checkEntryDates(state, "engine", "Skyfield", 120.0, 86400.0);
}

} // namespace

BENCHMARK_CAPTURE(BM_Peer, AstronomyEngine, std::string("AstronomyEngine"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Peer, Skyfield, std::string("Skyfield"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConjunctionsOppositions)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
