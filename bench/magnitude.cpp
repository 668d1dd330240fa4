// The date-list apparent magnitude over 36,500 daily dates on the prefetched
// DE405 SPK, geocentric with light time: Venus (Almanac 2013), Saturn (Mallama
// 2018) and the Moon (Liu 2023), on one thread and on all cores; and, in the
// same run, the peers on the same dates: Astronomy Engine's Illumination loop
// under node (npm astronomy-engine in bench/node_modules) and Skyfield's
// vectorised planetary_magnitude (python3-skyfield; no lunar magnitude there).
// A peer that cannot run is skipped with its reason.
#include "benchengine.h"

#include "base/execution.h"
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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

void magnitudes(benchmark::State& state, int target, std::vector<std::string> names)
{
    names.insert(names.begin(), {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
                                 "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton",
                                 "SubObserverPoint-Center", "SubSolarPoint-Center"});
    const AppliedModel models(engine().getModels(names));
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    // Range 0: all of the budget; 1: one thread.
    const std::int64_t before = execution::getConcurrency();
    const std::int64_t threads = state.range(0) == 1 ? 1 : before;
    execution::decreaseConcurrency(static_cast<std::uint64_t>(before - threads));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine().getAppMagnitude(dates(), Place(NaifIdBody(target)), earth, models));
    execution::increaseConcurrency(static_cast<std::uint64_t>(before - threads));
    state.counters["threads"] = static_cast<double>(threads);
}

void EngineVenusAlmanac(benchmark::State& state) { magnitudes(state, 299, {"Magnitude-AstronomicalAlmanac-2013"}); }
void EngineSaturnMallama(benchmark::State& state)
{
    magnitudes(state, 699, {"Magnitude-AstronomicalAlmanac-2013", "Magnitude-Mallama-2018"});
}
void EngineMoonLiu(benchmark::State& state) { magnitudes(state, 301, {"Magnitude-Liu-2023"}); }

// Runs a peer command that prints the seconds of its own timed loop.
void peer(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
        double seconds = -1;
        if (pipe != nullptr) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1)
                seconds = -1;
            if (::pclose(pipe) != 0)
                seconds = -1;
        }
        if (seconds < 0) {
            state.SkipWithError(("the peer did not run: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

std::string node(const char* body)
{
    const std::string bench = std::string(AMBRIX_SOURCE_DIR) + "/bench";
    return "NODE_PATH=" + bench + "/node_modules node " + bench + "/peers/magnitude_astronomy_engine.js " + body +
           " " + std::to_string(kDates);
}

std::string skyfield(const char* body)
{
    return "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/magnitude_skyfield.py " +
           data("ephemeris/de405_1959_2060.bsp") + " '" + body + "' " + std::to_string(kDates);
}

void AstronomyEngineVenus(benchmark::State& state) { peer(state, node("Venus")); }
void AstronomyEngineSaturn(benchmark::State& state) { peer(state, node("Saturn")); }
void AstronomyEngineMoon(benchmark::State& state) { peer(state, node("Moon")); }
void SkyfieldVenus(benchmark::State& state) { peer(state, skyfield("venus")); }
void SkyfieldSaturn(benchmark::State& state) { peer(state, skyfield("saturn barycenter")); }

} // namespace

BENCHMARK(EngineVenusAlmanac)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineSaturnMallama)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineMoonLiu)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AstronomyEngineVenus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(AstronomyEngineSaturn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(AstronomyEngineMoon)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SkyfieldVenus)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SkyfieldSaturn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
