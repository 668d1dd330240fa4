// The lunar eclipses of 1960-2059 (Ambrix::searchLunarEclipse, accuracy 1 s,
// the Earth's centre in BCRF, light time, deflection and aberration) on one
// thread and on the process budget, beside Swiss Ephemeris
// (swe_lun_eclipse_when on lnxp1959p2060.405, SEFLG_JPLEPH, in process, when
// libswe-dev is installed) and Astronomy Engine (SearchLunarEclipse under
// node, bench/peers/astronomy_engine_lunareclipse.js) in the same run; the
// last entry gives the peers' times over the engine's.
#include "benchengine.h"

#include "astro/lunareclipse.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/extremumphenomena.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#if AMBRIX_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

using namespace ambrix;

// The event benchmarks' engine and its models (the Earth by IAU 2006A).
Ambrix& engine() { return bench::apparentEventEngine(); }
const AppliedModel& models() { return bench::apparentEventModels(); }

void BM_LunarEclipses(benchmark::State& state)
{
    engine(); // the set-up outside the timing
    models();
    bench::runEngine(state, "lunareclipses", [] {
        return engine()
            .searchLunarEclipse(bench::k1960, bench::k2060, ScalarQuantity<double, Second>(1.0, Second()),
                                Frame(BCRF{}), models())
            .size();
    });
}

void BM_Candidates(benchmark::State& state)
{
    engine();
    bench::runEngine(state, "candidates", [] {
        return engine()
            .getElongationPhenomena(bench::k1960, bench::k2060, Place(NaifIdBody(301)), Place(NaifIdBody(10)),
                                    Observer(NaifIdBody(399), Frame(BCRF{})), {ElongationPhenomena::Maximum},
                                    ScalarQuantity<double, Day>(3.5, Day()), ScalarQuantity<double, Second>(1.0, Second()),
                                    models().selectAirlessModels())
            .size();
    });
}
BENCHMARK(BM_Candidates)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AstronomyEngine(benchmark::State& state)
{
    const std::string command = "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " +
                                std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/astronomy_engine_lunareclipse.js 1960 2059";
    if (const std::optional<double> taken = bench::timePeer(state, command))
        bench::entrySeconds()["AstronomyEngine/lunareclipses"] = *taken;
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
        double tret[10];
        for (double t = 2436934.5;;) {
            if (swe_lun_eclipse_when(t, SEFLG_JPLEPH, 0, tret, 0, error) < 0) {
                state.SkipWithError(error);
                return;
            }
            if (tret[0] >= 2473459.5)
                break;
            ++count;
            t = tret[0] + 10;
        }
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = count;
    bench::entrySeconds()["SwissEphemeris/lunareclipses"] = total / static_cast<double>(state.iterations());
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// Peer time over engine time (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string peer : {"AstronomyEngine", "SwissEphemeris"})
        for (const std::string threads : {"1", "all"})
            state.counters[peer + "_over_engine_" + threads] =
                bench::ratioOf(peer + "/lunareclipses", "lunareclipses/" + threads);
}

} // namespace

BENCHMARK(BM_LunarEclipses)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AstronomyEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
