// The Earth-orientation columns and the Carrington search: "NutationAngle"
// and "CIPXYs" (IAU 2006A, C04 pole offsets) through TableGenerator::compute
// over 36,525 daily dates (1960-2059), and the starts of the Carrington
// rotations of 1960-2059 (Ambrix::getSolarSynodicRotationCarrington, 1 ms
// tolerance, the Sun seen with light time), on one thread and on every core;
// and, in the same run, python3-erfa's vectorised nut06a and xys06a on the same
// dates (peers/erfa_earth_orientation.py) and the Skyfield search of
// tests/tablegenerator/output/reference/skyfield_carrington.py --time (under
// /usr/bin/python3; skipped without python3-erfa or python3-skyfield). The
// last entry, Ratios, prints the seconds of each and the ratios.
#include "benchengine.h"

#include "../tests/support/budgetscope.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace ambrix;

constexpr int kDates = 36525;
constexpr double kFirst = 2436934.5; // 1960-01-01 TT
constexpr double kLast = 2473459.5;  // 2060-01-01 TT

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
                "planetcenter": []},
              "eopprovider": {"fileSolution": ")" + bench::data("eop/eopc04_IAU2000.62-now") + R"(",
                "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": true},
            "OrientationBody-Tabulixprovider": {},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
            "SubObserverPoint-Center": {}})");
    }();
    return *e;
}

std::string request(const char* output)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A"], "aliasModels": {},
        "startDate": {"value": ")" + std::to_string(kFirst) + R"(", "unit": "JD", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"}, "countStep": )" + std::to_string(kDates - 1) + R"(,
        "outputFormat": {"date": "JD"},
        "table": {"content": [{"output": [)" + output + "]}]}}";
}

std::map<std::string, double> seconds;

double timeRequest(const std::string& text)
{
    const auto start = std::chrono::steady_clock::now();
    ConfigReader reader = bench::readerOf(text);
    const TableGenerator::Result result = TableGenerator::compute(engine(), reader);
    benchmark::DoNotOptimize(result.columns.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timeCarrington()
{
    const AppliedModel models(engine().getModels({"TimeScale-GeocentricTTmTDB-SOFA", "OrientationBody-Tabulixprovider",
                                                  "Aberration-LightTime-Newton", "SubObserverPoint-Center"}));
    const auto start = std::chrono::steady_clock::now();
    const auto starts = engine().getSolarSynodicRotationCarrington(
        JulianDay<double, TT>(kFirst, 0.0), JulianDay<double, TT>(kLast, 0.0),
        ScalarQuantity<double, Day>(1e-3 / 86400.0, Day()), models);
    benchmark::DoNotOptimize(starts.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::int32_t allCores() { return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency())); }

template <class F>
void timed(benchmark::State& state, std::int32_t threads, const std::string& name, F f)
{
    engine();
    const testing::BudgetScope budget(threads);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double s = f();
        state.SetIterationTime(s);
        total += s;
        ++runs;
    }
    seconds[name] = total / runs;
    state.counters["threads"] = threads;
}

void Nutation(benchmark::State& state, std::int32_t threads, const char* name)
{
    timed(state, threads, name, [] { return timeRequest(request(R"({"type": "NutationAngle"})")); });
}
void NutationOneThread(benchmark::State& state) { Nutation(state, 1, "nutation 1 thread"); }
void NutationAllCores(benchmark::State& state) { Nutation(state, allCores(), "nutation all cores"); }

void Pole(benchmark::State& state, std::int32_t threads, const char* name)
{
    timed(state, threads, name, [] { return timeRequest(request(R"({"type": "CIPXYs"})")); });
}
void PoleOneThread(benchmark::State& state) { Pole(state, 1, "cip 1 thread"); }
void PoleAllCores(benchmark::State& state) { Pole(state, allCores(), "cip all cores"); }

void Carrington(benchmark::State& state, std::int32_t threads, const char* name)
{
    timed(state, threads, name, [] { return timeCarrington(); });
}
void CarringtonOneThread(benchmark::State& state) { Carrington(state, 1, "carrington 1 thread"); }
void CarringtonAllCores(benchmark::State& state) { Carrington(state, allCores(), "carrington all cores"); }

BENCHMARK(NutationOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NutationAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PoleOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PoleAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CarringtonOneThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CarringtonAllCores)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The lines "<name> <seconds>" of a peer's output into seconds, or an error.
bool runPeer(const std::string& command, std::map<std::string, double>& out)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char name[64];
    double s = 0;
    while (std::fscanf(pipe, "%63s %lf", name, &s) == 2)
        out[name] = s;
    return pclose(pipe) == 0 && !out.empty();
}

void Erfa(benchmark::State& state)
{
    const std::string command = "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) +
                                "/bench/peers/erfa_earth_orientation.py' " + std::to_string(kFirst) + " " +
                                std::to_string(kDates) + " 2>/dev/null";
    std::map<std::string, double> sums;
    int runs = 0;
    for (auto _ : state) {
        std::map<std::string, double> one;
        if (!runPeer(command, one) || !one.count("nut06a") || !one.count("xys06a")) {
            state.SkipWithError("python3-erfa did not run (python3-erfa and python3-numpy under /usr/bin/python3)");
            return;
        }
        state.SetIterationTime(one["nut06a"] + one["xys06a"]);
        for (const auto& [k, v] : one)
            sums[k] += v;
        ++runs;
    }
    seconds["erfa nut06a"] = sums["nut06a"] / runs;
    seconds["erfa xys06a"] = sums["xys06a"] / runs;
}
BENCHMARK(Erfa)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Skyfield(benchmark::State& state)
{
    const std::string command = "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) +
                                "/tests/tablegenerator/output/reference/skyfield_carrington.py' '" +
                                bench::data("ephemeris/de405_1959_2060.bsp") + "' '" +
                                bench::data("spice/pck00010.tpc") + "' " + std::to_string(kFirst) + " " +
                                std::to_string(kLast) + " --time 2>/dev/null";
    double total = 0.0;
    int runs = 0;
    for (auto _ : state) {
        std::map<std::string, double> one;
        if (!runPeer(command, one) || !one.count("seconds")) {
            state.SkipWithError("Skyfield did not run (python3-skyfield and python3-numpy under /usr/bin/python3)");
            return;
        }
        state.SetIterationTime(one["seconds"]);
        total += one["seconds"];
        ++runs;
    }
    seconds["skyfield carrington"] = total / runs;
}
BENCHMARK(Skyfield)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void Ratios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(seconds.size());
    for (const auto& [name, s] : seconds)
        state.counters[name + " s"] = s;
    const struct {
        const char* peer;
        const char* ours;
    } pairs[] = {{"erfa nut06a", "nutation"}, {"erfa xys06a", "cip"}, {"skyfield carrington", "carrington"}};
    for (const auto& p : pairs)
        for (const char* mode : {" all cores", " 1 thread"}) {
            const std::string ours = std::string(p.ours) + mode;
            if (seconds.count(p.peer) && seconds.count(ours))
                state.counters[std::string(p.peer) + " / " + ours] = seconds[p.peer] / seconds[ours];
        }
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
