// The eclipse columns over 1960-2059 with monthly rows: "SolarEclipse"
// Earth-wide (observer at the Earth's centre) and at Paris (48.8566 N,
// 2.3522 E), and "LunarEclipse" at Paris, each output read from its request
// element and computed for one table part (vcomputeobs: the search, the
// Moon's elevations and rise-set records, the cells), on one thread and on
// the process budget; beside them, in the same run, Astronomy Engine (npm
// astronomy-engine under node, bench/peers/astronomy_engine_eclipsetables.js)
// and Swiss Ephemeris (on lnxp1959p2060.405, SEFLG_JPLEPH, in process, when
// libswe-dev is installed) on the same searches: the global solar eclipses
// (swe_sol_eclipse_when_glob, then swe_sol_eclipse_where at each greatest
// eclipse), those seen from Paris (swe_sol_eclipse_when_loc) and the lunar
// eclipses (swe_lun_eclipse_when). The engine: the event configuration of
// benchengine.h with the centre-of-mass Moon models, "Refraction-Nautical" and
// "RiseSet-SearchZero"; accuracy 1 s. The last entry gives the peers' times
// over the engine's of this run (one thread against one process, all cores
// against one process per hardware thread) and pairs the engine's dates of
// greatest eclipse of each table with each peer's, failing beyond the stated
// tolerances.
#include "benchengine.h"
#include "peerpairs.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/outputbase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

namespace {

using namespace ambrix;
using namespace ambrix::tablegenerator;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(bench::eventEngineConfiguration(R"(,
            "SolarEclipse-VRTA2021-CenterOfMass": {},
            "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
            "RiseSet-SearchZero": {})"));
    return *e;
}

const AppliedModel& models()
{
    static const AppliedModel applied(engine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "SolarEclipse-VRTA2021-CenterOfMass", "Refraction-Nautical",
         "RiseSet-SearchZero"}));
    return applied;
}

const VectorDates& monthlyRows()
{
    static const VectorDates rows = [] {
        VectorDates dates;
        for (double jd = 2436934.5 - 1; jd < 2473459.5; jd += 30)
            dates.push_back(JulianDay<double, TT>({jd, 0.0}, TT()));
        return dates;
    }();
    return rows;
}

std::shared_ptr<OutputBase> output(const std::string& element)
{
    ConfigReader reader = bench::readerOf(element);
    std::shared_ptr<OutputBase> created;
    reader >> created;
    created->setTimeScale("TT");
    return created;
}

// The cells of one table part: the output's event count. The dates of its
// column "Greatest-Date" (TT) are filed under what + "/1".
std::size_t table(const OutputBase& column, int target, const Observer& observer, const std::string& what)
{
    VectorResultComputation result;
    column.vcomputeobs(engine(), monthlyRows(), {bench::k1960, bench::k2060}, NaifIdBody(target), observer, models(),
                       result);
    const std::vector<std::string>& names = column.getNames();
    const auto greatest = std::find(names.begin(), names.end(), "Greatest-Date");
    std::vector<double>& dates = bench::entryDates()[what + "/1"];
    dates.clear();
    if (greatest != names.end() && static_cast<std::size_t>(greatest - names.begin()) < result.columns.size())
        dates = bench::julianDaysOf(result.columns[static_cast<std::size_t>(greatest - names.begin())].cells);
    return result.columns.front().cells.size();
}

Observer paris() { return Observer(bench::surfaceObserver(2.3522, 48.8566).getPlace(), Frame(TrueOfDate{})); }

void BM_SolarEclipseTable(benchmark::State& state)
{
    engine();
    models();
    const auto column = output(R"({"type": "SolarEclipse"})");
    bench::runEngine(state, "solar", [&column] {
        return table(*column, 10, Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})), "solar");
    });
}

void BM_SolarEclipseTableParis(benchmark::State& state)
{
    engine();
    models();
    const auto column = output(R"({"type": "SolarEclipse"})");
    bench::runEngine(state, "paris", [&column] { return table(*column, 10, paris(), "paris"); });
}

void BM_LunarEclipseTableParis(benchmark::State& state)
{
    engine();
    models();
    const auto column = output(R"({"type": "LunarEclipse"})");
    bench::runEngine(state, "lunar", [&column] { return table(*column, 301, paris(), "lunar"); });
}

void BM_AstronomyEngine(benchmark::State& state)
{
    static const char* const whats[] = {"solar", "paris", "lunar"};
    bench::runPeerEntry(state, "AstronomyEngine", "eclipsetables", whats[state.range(0)]);
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    switch (state.range(0)) {
    case 0:
        bench::runSwissEphemerisCentury(
            state, "SwissEphemeris/solar",
            [](double t, double* tret, char* error) {
                return swe_sol_eclipse_when_glob(t, SEFLG_JPLEPH, 0, tret, 0, error);
            },
            [](const double* tret, char* error) {
                double geopos[10], attr[20];
                const int flags = swe_sol_eclipse_where(tret[0], SEFLG_JPLEPH, geopos, attr, error);
                benchmark::DoNotOptimize(geopos);
                return flags;
            });
        break;
    case 1: {
        // Where the Sun is below the horizon at the greatest eclipse, Swiss
        // Ephemeris gives the sunrise or sunset instead (its flag
        // SE_ECL_MAX_VISIBLE unset), the engine the greatest eclipse: those
        // dates are paired, not compared (filed under "/loose").
        int32 last = 0;
        std::vector<bool> visible;
        bench::runSwissEphemerisCentury(
            state, "SwissEphemeris/paris",
            [&last](double t, double* tret, char* error) {
                double geopos[3]{2.3522, 48.8566, 0.0}, attr[20];
                return last = swe_sol_eclipse_when_loc(t, SEFLG_JPLEPH, geopos, tret, attr, 0, error);
            },
            [&last, &visible](const double*, char*) {
                visible.push_back((last & SE_ECL_MAX_VISIBLE) != 0);
                return 0;
            });
        std::vector<double>& dates = bench::entryDates()["SwissEphemeris/paris"];
        std::vector<double>& loose = bench::entryDates()["SwissEphemeris/paris/loose"];
        loose.clear();
        if (visible.size() < dates.size())
            break;
        // The flags of the last single-process run, in the order of its dates.
        const std::size_t offset = visible.size() - dates.size();
        std::vector<double> kept;
        for (std::size_t k = 0; k < dates.size(); ++k)
            (visible[offset + k] ? kept : loose).push_back(dates[k]);
        dates = std::move(kept);
        state.counters["max_not_visible"] = static_cast<double>(loose.size());
        break;
    }
    default:
        bench::runSwissEphemerisCentury(state, "SwissEphemeris/lunar", [](double t, double* tret, char* error) {
            return swe_lun_eclipse_when(t, SEFLG_JPLEPH, 0, tret, 0, error);
        });
    }
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// The largest differences of a date of greatest eclipse accepted (seconds):
// Astronomy Engine's peaks are of its own Moon, Sun and shadow; Swiss
// Ephemeris's maxima on DE405 with its own Delta T (within 1.4 s of the
// engine's).
constexpr double kAstronomyEngineSeconds = 60, kSwissEphemerisSeconds = 20;

// Peer time over engine time (above 1: the engine is faster), and the dates
// of greatest eclipse of each table paired with each peer's.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string peer : {"AstronomyEngine", "SwissEphemeris"})
        for (const std::string what : {"solar", "paris", "lunar"}) {
            for (const std::string threads : {"1", "all"})
                state.counters[peer + "_" + what + "_over_engine_" + threads] =
                    bench::ratioOf(peer + "/" + what, what + "/" + threads);
            bench::setEventDifferences(state, what, peer, peer + "_" + what + "_");
        }
    state.SetLabel("load " + bench::machineLoad());
    for (const char* what : {"solar", "paris", "lunar"})
        for (const auto& [peer, seconds] : {std::pair{"AstronomyEngine", kAstronomyEngineSeconds},
                                            std::pair{"SwissEphemeris", kSwissEphemerisSeconds}})
            if (!bench::checkEntryDatesShowing(state, what, peer, seconds, 86400.0))
                return;
}

} // namespace

BENCHMARK(BM_SolarEclipseTable)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolarEclipseTableParis)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LunarEclipseTableParis)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AstronomyEngine)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SwissEphemeris)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
