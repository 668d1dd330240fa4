// The Earth-wide solar eclipses of 1960-2059 beside Swiss Ephemeris
// (swe_sol_eclipse_when_glob, then swe_sol_eclipse_where at each greatest
// eclipse, on lnxp1959p2060.405, SEFLG_JPLEPH, in process, when libswe-dev is
// installed) and Astronomy Engine (SearchGlobalSolarEclipse and
// NextGlobalSolarEclipse under node,
// bench/peers/astronomy_engine_solareclipse.js) in the same run.
#include "benchengine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#if AMBRIX_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

using namespace ambrix;

void BM_AstronomyEngine(benchmark::State& state)
{
    const std::string command = "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " +
                                std::string(AMBRIX_SOURCE_DIR) +
                                "/bench/peers/astronomy_engine_solareclipse.js 1960 2059";
    if (const std::optional<double> taken = bench::timePeer(state, command))
        bench::entrySeconds()["AstronomyEngine/solareclipses"] = *taken;
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    swe_set_ephe_path(bench::data("ephemeris").c_str());
    swe_set_jpl_file("lnxp1959p2060.405");
    char error[AS_MAXCH];
    double total = 0;
    int count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        count = 0;
        double tret[10], geopos[10], attr[20];
        for (double t = 2436934.5;;) {
            if (swe_sol_eclipse_when_glob(t, SEFLG_JPLEPH, 0, tret, 0, error) < 0) {
                state.SkipWithError(error);
                return;
            }
            if (tret[0] >= 2473459.5)
                break;
            if (swe_sol_eclipse_where(tret[0], SEFLG_JPLEPH, geopos, attr, error) < 0) {
                state.SkipWithError(error);
                return;
            }
            benchmark::DoNotOptimize(geopos);
            ++count;
            t = tret[0] + 10;
        }
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = count;
    bench::entrySeconds()["SwissEphemeris/solareclipses"] = total / static_cast<double>(state.iterations());
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

} // namespace

BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AstronomyEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
