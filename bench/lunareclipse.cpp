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

#include <memory>
#include <optional>
#include <string>
#include <vector>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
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
        const auto found = engine().searchLunarEclipse(
            bench::k1960, bench::k2060, ScalarQuantity<double, Second>(1.0, Second()), Frame(BCRF{}), models());
        bench::entryDates()["lunareclipses/1"] = bench::contactDates(found, LunarEclipseEvent::Greatest);
        return found.size();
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
    const auto command = [](int first, int last) {
        return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " +
               std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/astronomy_engine_lunareclipse.js " +
               std::to_string(first) + " " + std::to_string(last);
    };
    std::vector<double> dates;
    if (const std::optional<double> taken = bench::timePeer(state, command(1960, 2059), &dates)) {
        bench::entrySeconds()["AstronomyEngine/lunareclipses"] = *taken;
        bench::entryDates()["AstronomyEngine/lunareclipses"] = std::move(dates);
        bench::entryEvents()["AstronomyEngine/lunareclipses"] = state.counters["events"].value;
        bench::filePeerProcesses(state, "AstronomyEngine/lunareclipses", 1960, 2059, command);
    }
}

// The largest differences of a date of greatest eclipse accepted (seconds).
constexpr double kAstronomyEngineSeconds = 60, kSwissEphemerisSeconds = 20;

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    bench::runSwissEphemerisCentury(state, "SwissEphemeris/lunareclipses", [](double t, double* tret, char* error) {
        return swe_lun_eclipse_when(t, SEFLG_JPLEPH, 0, tret, 0, error);
    });
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// Peer time over engine time (above 1: the engine is faster), and the dates
// of greatest eclipse paired with each peer's: Astronomy Engine's peak is of
// its own Moon and shadow, Swiss Ephemeris's maximum on DE405 with its own
// Delta T (within 1.4 s of the engine's).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "lunareclipses", {"AstronomyEngine", "SwissEphemeris"});
    if (bench::checkEntryDates(state, "lunareclipses", "AstronomyEngine", kAstronomyEngineSeconds, 86400.0))
        bench::checkEntryDates(state, "lunareclipses", "SwissEphemeris", kSwissEphemerisSeconds, 86400.0);
}

} // namespace

BENCHMARK(BM_LunarEclipses)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AstronomyEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
