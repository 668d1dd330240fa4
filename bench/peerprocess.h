// What the event benchmarks share: the engine's configuration, the timed run of one engine search at a
// budget, the speed peers run as processes (the command line of a peer script
// of bench/peers/, Astronomy Engine under node, Skyfield under
// /usr/bin/python3, over 1960-2059, and its "<count> <seconds>" answer), and
// the ratios of the peers' times over the engine's of one run.
#pragma once

#include "benchengine.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::bench {

// The configuration of the event benchmarks' engine: the prefetched DE405
// kernel set, C04 with the long-term UT1-TT spline, the Earth by IAU 2006A
// with the pole and the offsets, SOFA TT-TDB, light time, deflection and
// aberration (the shipped engine configuration), then the members of more
// (a JSON member list starting with a comma, or empty).
inline std::string eventEngineConfiguration(const std::string& more)
{
    return R"({"data": {"tabulixprovider": {"prefetch": true, )" + de405Files() + R"(, "planetcenter": []},
            "ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + data("time/ut1mtt_spline_s15_2020.txt") + R"("},
            "eopprovider": {"fileSolution": ")" + data("eop/eopc04_IAU2000.62-now") +
           R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
            "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
            "Aberration-LightDeflection-Relativity1": {},
            "Aberration-ProperDirection-Relativity1": {})" +
           more + "}";
}

// Runs a peer command and reads "<count> <seconds>" from its output; false
// with the reason in error when it cannot run or answers otherwise.
inline bool runPeer(const std::string& command, double& count, double& secondsTaken, std::string& error)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        error = "cannot start: " + command;
        return false;
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status != 0 || std::sscanf(output.c_str(), "%lf %lf", &count, &secondsTaken) != 2) {
        error = "peer failed (run scripts/install-deps.sh): " + command + ": " + output.substr(0, 200);
        return false;
    }
    return true;
}

// The command of peer ("AstronomyEngine" or "Skyfield") for the search what
// of the peer scripts astronomy_engine_<family>.js and skyfield_<family>.py.
inline std::string peerCommand(const std::string& peer, const std::string& family, const std::string& what)
{
    const std::string dir = std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/";
    if (peer == "AstronomyEngine")
        return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + dir +
               "astronomy_engine_" + family + ".js " + what + " 1960 2059";
    return "/usr/bin/python3 " + dir + "skyfield_" + family + ".py " + what + " 1960 2059 " +
           data("ephemeris/de405_1959_2060.bsp");
}

// Seconds per run of each entry of this process, for the ratios.
inline std::map<std::string, double>& runSeconds()
{
    static std::map<std::string, double> s;
    return s;
}

// Times search (returning its event count) at the budget state.range(0)
// (0: the process budget) and files it as name + "/1" or "/all".
template <class Search>
void runEngine(benchmark::State& state, const std::string& name, Search search)
{
    std::optional<testing::BudgetScope> scope;
    if (state.range(0) > 0)
        scope.emplace(static_cast<std::int32_t>(state.range(0)));
    std::size_t events = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        events = search();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = static_cast<double>(events);
    state.counters["budget"] = execution::getConcurrency();
    runSeconds()[name + (state.range(0) == 1 ? "/1" : "/all")] = total / static_cast<double>(state.iterations());
}

// One peer search per iteration, its own seconds as the manual time, filed
// as peer + "/" + what; a peer that does not run skips the entry.
inline void runPeerEntry(benchmark::State& state, const std::string& peer, const std::string& family,
                         const std::string& what)
{
    double count = 0, total = 0;
    for (auto _ : state) {
        double taken = 0;
        std::string error;
        if (!runPeer(peerCommand(peer, family, what), count, taken, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = count;
    runSeconds()[peer + "/" + what] = total / static_cast<double>(state.iterations());
}

// Peer time over engine time (above 1: the engine is faster) for each search
// of whats, both peers and both budgets, for the entries that ran.
inline void setRatios(benchmark::State& state, const std::vector<std::string>& whats)
{
    const auto& s = runSeconds();
    const auto ratio = [&](const std::string& peer, const std::string& mine) {
        const auto a = s.find(peer), b = s.find(mine);
        return (a == s.end() || b == s.end() || b->second <= 0) ? 0.0 : a->second / b->second;
    };
    for (const std::string& what : whats)
        for (const std::string peer : {"AstronomyEngine", "Skyfield"})
            for (const std::string threads : {"1", "all"})
                state.counters[peer + "_" + what + "_over_engine_" + threads] =
                    ratio(peer + "/" + what, what + "/" + threads);
}

} // namespace ambrix::bench
