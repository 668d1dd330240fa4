// Elongations from the Sun of Mercury, Venus, Mars, Jupiter (the barycentre of
// its system, 5) and the Moon over
// 36,525 daily dates (1960-2059): the "Elongation" output through
// TableGenerator::compute, geocentric, light time, deflection by the Sun and
// aberration, on one thread and on every core; and, in the same run, Skyfield's
// vectorised separation_from of the same apparent places on the same dates
// (tests/tablegenerator/output/reference/skyfield_elongation.py --time under
// /usr/bin/python3, python3-skyfield and python3-numpy; skipped without them).
// The last entry, Ratios, prints the seconds of the five elongations for each
// of the three and the ratios.
#include "benchengine.h"

#include "../tests/support/budgetscope.h"
#include "../tests/support/readerof.h"

#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace ambrix;

using bench::data;

constexpr int kDates = 36525;
constexpr double kFirst = 2436934.5; // 1960-01-01 TT

using test::readerOf;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
                                  "planetcenter": []}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
            "Aberration-LightDeflection-Relativity1": {},
            "Aberration-ProperDirection-Relativity1": {}})");
    }();
    return *e;
}

// The request of one body (ID replaced by its code): daily dates, geocentric.
std::string request()
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
        "Aberration-ProperDirection-Relativity1"], "aliasModels": {},
        "startDate": {"value": ")" + std::to_string(kFirst) + R"(", "unit": "JD", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"}, "countStep": )" + std::to_string(kDates - 1) + R"(,
        "outputFormat": {"date": "JD"},
        "table": {"id": [ID], "content": [{"frame": "BCRF", "observer": 399, "output": [
          {"type": "Elongation", "reference": 10, "unit": ["Rad"], "format": ["%.12fN"]}]}]}})";
}

std::map<std::string, double> seconds;

double timeFive()
{
    const std::string text = request();
    const auto start = std::chrono::steady_clock::now();
    for (const char* body : {"199", "299", "499", "5", "301"}) {
        std::string one = text;
        one.replace(one.find("ID"), 2, body);
        ConfigReader reader = readerOf(one);
        const TableGenerator::Result result = TableGenerator::compute(engine(), reader);
        benchmark::DoNotOptimize(result.columns.size());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Engine(benchmark::State& state, std::int32_t threads, const char* name)
{
    engine();
    const testing::BudgetScope budget(threads);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double s = timeFive();
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    seconds[name] = total / runs;
    state.counters["threads"] = threads;
    state.counters["elongations"] = 5.0 * kDates;
}
void EngineOneThread(benchmark::State& state) { Engine(state, 1, "engine 1 thread"); }
void EngineAllCores(benchmark::State& state)
{
    Engine(state, static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency())), "engine all cores");
}
BENCHMARK(EngineOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(EngineAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Skyfield(benchmark::State& state)
{
    const std::string command = "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) +
                                "/tests/tablegenerator/output/reference/skyfield_elongation.py' '" +
                                data("ephemeris/de405_1959_2060.bsp") + "' " + std::to_string(kFirst) + " " +
                                std::to_string(kDates) + " --time";
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        std::FILE* pipe = popen(command.c_str(), "r");
        double s = -1.0;
        if (pipe != nullptr) {
            if (std::fscanf(pipe, "seconds %lf", &s) != 1)
                s = -1.0;
            pclose(pipe);
        }
        if (s < 0) {
            state.SkipWithError("Skyfield did not run (python3-skyfield and python3-numpy under /usr/bin/python3)");
            return;
        }
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    seconds["skyfield"] = total / runs;
}
BENCHMARK(Skyfield)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Ratios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(seconds.size());
    for (const auto& [name, s] : seconds)
        state.counters[name + " s"] = s;
    if (seconds.count("skyfield") && seconds.count("engine all cores"))
        state.counters["skyfield / all cores"] = seconds["skyfield"] / seconds["engine all cores"];
    if (seconds.count("skyfield") && seconds.count("engine 1 thread"))
        state.counters["skyfield / 1 thread"] = seconds["skyfield"] / seconds["engine 1 thread"];
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
