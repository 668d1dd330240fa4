// The date-list apparent magnitude over 36,500 daily dates on the prefetched
// DE405 SPK, geocentric with light time: Venus (Almanac 2013), Saturn (Mallama
// 2018) and the Moon (Liu 2023), on one thread and on all cores; and, in the
// same run, the peers on the same dates: Astronomy Engine's Illumination loop
// under node (npm astronomy-engine in bench/node_modules) and Skyfield's
// vectorised planetary_magnitude (python3-skyfield; no lunar magnitude there),
// each in one process and as one process per hardware thread over its share
// of the dates. A peer that cannot run is skipped with its reason.
// The last entry, Ratios, gives the peers' times over the engine's of this run
// (one thread against one process, all cores against the processes), the
// machine's load, and compares each peer's magnitudes with the engine's date
// for date, failing beyond the stated tolerances.
#include "benchengine.h"
#include "peervalues.h"

#include "base/execution.h"
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ambrix;
using JD = JulianDay<double, TT>;

constexpr int kDates = 36500;

using bench::data;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
            "planetcenter": [{"planet": 699, "barycenter": 6, "satellites": [], "fallbackBarycenter": true}]}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
            "OrientationBody-Tabulixprovider": {},
            "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                           "default": "OrientationBody-Tabulixprovider"},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
            "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
            "SubObserverPoint-Center": {}, "SubSolarPoint-Center": {},
            "Magnitude-AstronomicalAlmanac-2013": {}, "Magnitude-Mallama-2018": {}, "Magnitude-Liu-2023": {}})");
    }();
    return *e;
}

const std::vector<JD>& dates()
{
    static const std::vector<JD> list = [] {
        std::vector<JD> made;
        for (int d = 0; d < kDates; ++d)
            made.push_back(JD({2436934.0 + d, 0.5}, TT()));
        return made;
    }();
    return list;
}

// The engine's magnitudes of the last run of each search, by search name.
std::map<std::string, std::vector<double>>& engineMagnitudes()
{
    static std::map<std::string, std::vector<double>> m;
    return m;
}

// Times the date-list magnitudes of the target on the entry's budget
// (range 1: one thread; 0: the process budget), filed as what + "/1" or "/all".
void magnitudes(benchmark::State& state, const std::string& what, int target, std::vector<std::string> names)
{
    names.insert(names.begin(), {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
                                 "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton",
                                 "SubObserverPoint-Center", "SubSolarPoint-Center"});
    const AppliedModel models(engine().getModels(names));
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    dates();
    bench::runEngine(state, what, [&] {
        std::vector<double> found = engine().getAppMagnitude(dates(), Place(NaifIdBody(target)), earth, models);
        const std::size_t n = found.size();
        engineMagnitudes()[what] = std::move(found);
        return n;
    });
}

void EngineVenusAlmanac(benchmark::State& state)
{
    magnitudes(state, "venus", 299, {"Magnitude-AstronomicalAlmanac-2013"});
}
void EngineSaturnMallama(benchmark::State& state)
{
    magnitudes(state, "saturn", 699, {"Magnitude-AstronomicalAlmanac-2013", "Magnitude-Mallama-2018"});
}
void EngineMoonLiu(benchmark::State& state) { magnitudes(state, "moon", 301, {"Magnitude-Liu-2023"}); }

// The peer commands over the dates first to last (indices into dates()).
std::string node(const std::string& body, int first, int last)
{
    const std::string bench = std::string(AMBRIX_SOURCE_DIR) + "/bench";
    return "NODE_PATH=" + bench + "/node_modules node " + bench + "/peers/magnitude_astronomy_engine.js " + body +
           " " + std::to_string(first) + " " + std::to_string(last);
}

std::string skyfield(const std::string& body, int first, int last)
{
    return "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/magnitude_skyfield.py " +
           data("ephemeris/de405_1959_2060.bsp") + " '" + body + "' " + std::to_string(first) + " " +
           std::to_string(last);
}

// The peers' magnitudes and phase angles (degrees), by entry name
// (peer + "/" + what).
std::map<std::string, bench::PeerValues>& peerAnswers()
{
    static std::map<std::string, bench::PeerValues> m;
    return m;
}

// One run of the peer over all the dates per iteration, then as many as one
// process per hardware thread, filed as peer + "/" + what.
template <class Command>
void peer(benchmark::State& state, const std::string& peer, const std::string& what, const std::string& body,
          Command command)
{
    const std::string entry = peer + "/" + what;
    bench::runPeerShares(
        state, entry, 0, kDates - 1, [&](int first, int last) { return command(body, first, last); },
        peerAnswers()[entry]);
}

void AstronomyEngineVenus(benchmark::State& state) { peer(state, "AstronomyEngine", "venus", "Venus", node); }
void AstronomyEngineSaturn(benchmark::State& state) { peer(state, "AstronomyEngine", "saturn", "Saturn", node); }
void AstronomyEngineMoon(benchmark::State& state) { peer(state, "AstronomyEngine", "moon", "Moon", node); }
void SkyfieldVenus(benchmark::State& state) { peer(state, "Skyfield", "venus", "venus", skyfield); }
void SkyfieldSaturn(benchmark::State& state) { peer(state, "Skyfield", "saturn", "saturn barycenter", skyfield); }

// The largest differences of a magnitude accepted, by peer and search, at
// the dates where the peer's phase angle is at most phaseDeg (within) and at
// the others (beyond), as measured over the century and explained by the
// laws. Astronomy Engine's Venus is the engine's law (Hilton's of the
// Almanac, within 0.001); its Saturn an older law with the rings (0.2 apart);
// its Moon a law of its own (0.3 apart; near the new Moon the laws part by
// magnitudes). Skyfield's Venus is Mallama and Hilton's of 2018 (0.12 apart;
// beyond 170 degrees its second branch, 1.3 apart); its Saturn the engine's
// law, but with the Sun put at the barycentre of the solar system (up to 0.06
// degrees of phase angle at Saturn: 0.013 apart at oppositions, through the
// law's opposition term).
struct Tolerance {
    const char* peer;
    const char* what;
    double phaseDeg;
    double within;
    double beyond;
};
constexpr Tolerance kTolerances[] = {
    {"AstronomyEngine", "venus", 180, 0.001, 0.001}, {"AstronomyEngine", "saturn", 180, 0.25, 0.25},
    {"AstronomyEngine", "moon", 170, 0.35, 3.0},     {"Skyfield", "venus", 170, 0.15, 1.5},
    {"Skyfield", "saturn", 180, 0.02, 0.02},
};

void Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    // The peers' times over the engine's (above 1: the engine is faster), for the pairs that ran.
    for (const std::string what : {"venus", "saturn", "moon"})
        for (const std::string peer : {"AstronomyEngine", "Skyfield"})
            for (const std::string threads : {"1", "all"})
                if (const double r = bench::ratioOf(peer + "/" + what, what + "/" + threads); r > 0)
                    state.counters[peer + "_" + what + "_over_engine_" + threads] = r;
    state.SetLabel("load " + bench::machineLoad());
    for (const Tolerance& t : kTolerances) {
        const std::string entry = std::string(t.peer) + "/" + t.what;
        const auto a = engineMagnitudes().find(t.what);
        const auto b = peerAnswers().find(entry);
        const std::string prefix = std::string(t.peer) + "_" + t.what + "_";
        if (a == engineMagnitudes().end() || b == peerAnswers().end() || b->second.values.empty()) {
            state.SkipWithError((prefix + "no magnitudes to compare").c_str());
            return;
        }
        const std::vector<double> mag = b->second.labelled("mag");
        const std::vector<double> phase = b->second.labelled("phase");
        if (mag.size() != a->second.size() || phase.size() != mag.size()) {
            state.SkipWithError((prefix + "the peer's magnitudes are not those of the engine's dates").c_str());
            return;
        }
        const bool beyond = std::any_of(phase.begin(), phase.end(), [&](double p) { return p > t.phaseDeg; });
        for (const bool within : {true, false})
            if ((within || beyond) && !bench::checkValues(state, a->second, mag, within ? t.within : t.beyond,
                                    prefix + (within ? "" : "high_phase_"), "mag", 1.0, 0.0,
                                    [&](std::size_t k) { return (phase[k] <= t.phaseDeg) == within; }))
                return;
    }
}

} // namespace

BENCHMARK(EngineVenusAlmanac)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineSaturnMallama)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineMoonLiu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AstronomyEngineVenus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(AstronomyEngineSaturn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(AstronomyEngineMoon)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SkyfieldVenus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SkyfieldSaturn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(Ratios)->Iterations(1);
