// The Sun's risings and settings, and its six twilight crossings, of 2021 at
// 52.5 N 13.4 E through the engine ("RiseSet-SearchZero" and "RiseSet-Cache"),
// beside two peers run in the same process on the same events: Swiss
// Ephemeris (Debian libswe-dev: swe_rise_trans on lnxp1959p2060.405 with
// SEFLG_JPLEPH, the upper limb with its own refraction; the twilights with
// SE_BIT_CIVIL/NAUTIC/ASTRO_TWILIGHT) and Astronomy Engine (npm
// astronomy-engine under node: SearchRiseSet, SearchAltitude at -6, -12 and
// -18 degrees). A peer reports the seconds of its search alone as the manual
// time of one iteration, and runs again as one process per hardware thread,
// each over its share of the days; a missing peer skips its entry with the
// reason.
//
// The engine: the prefetched DE405 SPK with pck00010.tpc and the authored
// constants, C04 with the long-term UT1-TT spline, SOFA TT-TDB, the Earth by
// IAU 2006A with the pole and the offsets, light time, deflection by the Sun
// and aberration, "Refraction-Nautical" (34' at the horizon), the upper limb,
// precision 1 s. Budget 1: everything on the calling thread; budget 0: the
// process budget. Each engine entry searches once untimed, then times three
// searches: the warm cost (the first request of a process is
// bench_coldrequest's). The entries "risetransitset" add the upper transits (airless,
// "Transit-SearchZero") to the risings and settings, searched together by
// Ambrix::getRiseTransitSet as the "RiseTransitSet" output searches them (one
// share of the airless positions, one pool of the work of both searches), and
// Swiss Ephemeris's SE_CALC_MTRANSIT to its own. The last entry, Ratios, gives the peers' times over the
// engine's of this run and pairs the search-zero model's dates with each
// peer's, failing beyond 10 s (Swiss Ephemeris) or 30 s (Astronomy Engine).
#include "benchengine.h"

#include "base/celestiodeticframeproperty.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/phenomenastatus.h"
#include "units/angle.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace ambrix;

using bench::data;

constexpr double kLonDeg = 13.4;
constexpr double kLatDeg = 52.5;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(bench::eventEngineConfiguration(R"(,
            "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
            "RiseSet-SearchZero": {}, "RiseSet-Cache": {}, "Transit-SearchZero": {})"));
    return *e;
}

AppliedModel modelsWith(const std::string& riseSet)
{
    return AppliedModel(engine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "Refraction-Nautical", riseSet, "Transit-SearchZero"}));
}

Observer observer() { return bench::surfaceObserver(kLonDeg, kLatDeg); }

// 2021-01-01 and 2022-01-01 00:00 TT; 1 s.
const JulianDay<double, TT> kStart({2459215.0, 0.5}, TT());
const JulianDay<double, TT> kEnd({2459580.0, 0.5}, TT());
const ScalarQuantity<double, Second> kPrecision(1.0, Second());

using R = RiseSetPhenomena;
const std::vector<R> kRiseSet{R::Rising, R::Setting};
const std::vector<R> kTwilights{R::CivilDawn, R::CivilDusk, R::NauticalDawn, R::NauticalDusk, R::AstronomicalDawn,
                                R::AstronomicalDusk};

std::map<std::string, double>& seconds() { return bench::entrySeconds(); }

void BM_Engine(benchmark::State& state, const std::string& model, const std::string& what)
{
    engine();
    const AppliedModel models = modelsWith(model);
    const std::vector<R>& kinds = what == "twilight" ? kTwilights : kRiseSet;
    std::optional<testing::BudgetScope> scope;
    if (state.range(0) > 0)
        scope.emplace(static_cast<std::int32_t>(state.range(0)));
    std::size_t events = 0;
    // One search of the year with its dates filed.
    const auto run = [&] {
        const Place sun{NaifIdBody(10)};
        const Observer place = observer();
        if (what == "risetransitset") {
            const auto found = engine().getRiseTransitSet(kStart, kEnd, sun, place, kinds, RiseSetDisk::UpperLimb,
                                                          kPrecision, kPrecision, models, models.selectAirlessModels());
            events = found.riseSet.size() + found.transits.size();
            bench::fileEngineDates(model + "/" + what, found.riseSet);
            bench::fileEngineDates(model + "/" + what, found.transits, true);
            return;
        }
        const auto found =
            engine().getRiseSet(kStart, kEnd, sun, place, kinds, RiseSetDisk::UpperLimb, kPrecision, models);
        events = found.size();
        bench::fileEngineDates(model + "/" + what, found);
    };
    // The process's first use (shared tables, segments, first thread starts)
    // is bench_coldrequest's: one untimed run first, so that every entry
    // times the warm search.
    run();
    double total = 0;
    const double cpuBefore = bench::processorSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(events);
    }
    // The CPU time of every thread of the process per search (ms): above
    // the wall time times the threads, the threads waited or were slowed.
    state.counters["thread_ms"] =
        1e3 * (bench::processorSeconds() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["events"] = static_cast<double>(events);
    state.counters["budget"] = execution::getConcurrency();
    seconds()[model + "/" + what + (state.range(0) == 1 ? "/1" : "/all")] =
        total / static_cast<double>(state.iterations());
}

#if AMBRIX_HAVE_SWE
// The events of one kind of swe_rise_trans over the days [fromDay, toDay) of
// 2021 (UT, day 0 on 2021-01-01), the whole year by default; their dates (TT,
// by Swiss Ephemeris's Delta T) added to dates when given.
int sweWalk(int32 rsmi, char* error, int fromDay = 0, int toDay = 365, std::vector<double>* dates = nullptr)
{
    double geopos[3] = {kLonDeg, kLatDeg, 0.0};
    const double first = swe_julday(2021, 1, 1, 0.0, SE_GREG_CAL) + fromDay;
    const double last = swe_julday(2021, 1, 1, 0.0, SE_GREG_CAL) + toDay;
    int count = 0;
    double t = first;
    for (;;) {
        double tret = 0;
        const int32 found = swe_rise_trans(t, SE_SUN, nullptr, SEFLG_JPLEPH, rsmi, geopos, 1013.25, 10.0, &tret, error);
        if (found == -1)
            return -1;
        // -2: the Sun does not reach the altitude within the day searched (summer nights).
        if (found == -2) {
            t += 1;
            if (!(t < last))
                break;
            continue;
        }
        if (!(tret < last))
            break;
        ++count;
        if (dates)
            dates->push_back(tret + swe_deltat_ex(tret, SEFLG_JPLEPH, error));
        t = tret + 0.01;
    }
    return count;
}
#endif

void BM_SwissEphemeris(benchmark::State& state, const std::string& what)
{
#if AMBRIX_HAVE_SWE
    bench::useSwissEphemerisDe405(state);
    std::vector<int32> modes{SE_CALC_RISE, SE_CALC_SET};
    if (what == "risetransitset")
        modes.push_back(SE_CALC_MTRANSIT);
    if (what == "twilight") {
        modes.clear();
        for (int32 bit : {SE_BIT_CIVIL_TWILIGHT, SE_BIT_NAUTIC_TWILIGHT, SE_BIT_ASTRO_TWILIGHT})
            for (int32 mode : {SE_CALC_RISE, SE_CALC_SET})
                modes.push_back(mode | bit);
    }
    int count = 0;
    double total = 0;
    std::vector<double>& dates = bench::entryDates()["SwissEphemeris/" + what];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        count = 0;
        dates.clear();
        char error[256] = "";
        for (int32 mode : modes) {
            const int n = sweWalk(mode, error, 0, 365, &dates);
            if (n < 0) {
                state.SkipWithError(error);
                return;
            }
            count += n;
        }
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = count;
    seconds()["SwissEphemeris/" + what] = total / static_cast<double>(state.iterations());
    // The same year as one process per hardware thread, each over its share of the days.
    const int processes = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    double shared = 0;
    std::int64_t found = 0;
    for (std::int64_t k = 0; k < state.iterations(); ++k) {
        const std::optional<double> taken = bench::timeProcessShares(
            processes, 365, [] { return bench::swissEphemerisServesDe405(); },
            [&modes](int fromDay, int toDay) -> std::int64_t {
                char error[256] = "";
                std::int64_t n = 0;
                for (int32 mode : modes) {
                    const int events = sweWalk(mode, error, fromDay, toDay);
                    if (events < 0)
                        return -1;
                    n += events;
                }
                return n;
            },
            &found);
        if (!taken) {
            state.counters["processes_failed"] = 1;
            return;
        }
        shared += *taken;
    }
    seconds()["SwissEphemeris/" + what + "/processes"] = shared / static_cast<double>(state.iterations());
    state.counters["processes_seconds"] = shared / static_cast<double>(state.iterations());
    state.counters["processes_events"] = static_cast<double>(found);
    state.SetLabel("load " + bench::machineLoad());
#else
    state.SkipWithError("built without libswe-dev (run scripts/install-deps.sh)");
    (void)what;
#endif
}

// The peer script's command for what over the days first to last of 2021
// (0 its first day).
std::string peerCommand(const std::string& what, int first, int last)
{
    return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + std::string(AMBRIX_SOURCE_DIR) +
           "/bench/peers/astronomy_engine_riseset.js " + what + " 2021 " + std::to_string(kLatDeg) + " " +
           std::to_string(kLonDeg) + " " + std::to_string(first) + " " + std::to_string(last);
}

// Runs the peer script over 2021, then as many times as one process per
// hardware thread over shares of its days.
void BM_AstronomyEngine(benchmark::State& state, const std::string& what)
{
    std::vector<double> dates;
    const std::optional<double> taken = bench::timePeer(state, peerCommand(what, 0, 364), &dates);
    if (!taken)
        return;
    seconds()["AstronomyEngine/" + what] = *taken;
    bench::entryDates()["AstronomyEngine/" + what] = std::move(dates);
    bench::filePeerProcesses(state, "AstronomyEngine/" + what, 0, 364,
                             [&](int first, int last) { return peerCommand(what, first, last); });
}

// Peer time over engine time (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string what : {"riseset", "twilight"})
        for (const std::string peer : {"SwissEphemeris", "AstronomyEngine"})
            for (const std::string model : {"RiseSet-SearchZero", "RiseSet-Cache"})
                for (const std::string threads : {"1", "all"})
                    state.counters[peer + "_" + what + "_over_" + model + "_" + threads] =
                        bench::ratioOf(peer + "/" + what, model + "/" + what + "/" + threads);
    state.SetLabel("load " + bench::machineLoad());
    // The dates of the search-zero model paired with each peer's: both peers
    // with refraction of their own at the horizon (Swiss Ephemeris at 1013.25
    // hPa and 10 C, with its Delta T; Astronomy Engine on its own theory of
    // the Sun), none at the twilight altitudes.
    const auto& d = bench::entryDates();
    for (const std::string what : {"riseset", "twilight"})
        for (const auto& [peer, seconds] : {std::pair{"SwissEphemeris", 10.0}, std::pair{"AstronomyEngine", 30.0}}) {
            const auto a = d.find("RiseSet-SearchZero/" + what + "/1"), b = d.find(std::string(peer) + "/" + what);
            if (a == d.end() || b == d.end()) {
                state.SkipWithError(("no dates of " + std::string(peer) + " " + what + " to compare").c_str());
                return;
            }
            if (!bench::checkEventDates(state, a->second, b->second, seconds, 600.0,
                                        std::string(peer) + "_" + what + "_"))
                return;
        }
    // The risings, transits and settings against Swiss Ephemeris alone.
    for (const std::string model : {"RiseSet-SearchZero", "RiseSet-Cache"})
        for (const std::string threads : {"1", "all"})
            state.counters["SwissEphemeris_risetransitset_over_" + model + "_" + threads] =
                bench::ratioOf("SwissEphemeris/risetransitset", model + "/risetransitset/" + threads);
    const auto a = d.find("RiseSet-SearchZero/risetransitset/1"), b = d.find("SwissEphemeris/risetransitset");
    if (a == d.end() || b == d.end()) {
        state.SkipWithError("no dates of SwissEphemeris risetransitset to compare");
        return;
    }
    bench::checkEventDates(state, a->second, b->second, 10.0, 600.0, "SwissEphemeris_risetransitset_");
}

} // namespace

BENCHMARK_CAPTURE(BM_SwissEphemeris, riseset, std::string("riseset"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwissEphemeris, risetransitset, std::string("risetransitset"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwissEphemeris, twilight, std::string("twilight"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AstronomyEngine, riseset, std::string("riseset"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AstronomyEngine, twilight, std::string("twilight"))
    ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Engine, SearchZero_riseset, std::string("RiseSet-SearchZero"), std::string("riseset"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Cache_riseset, std::string("RiseSet-Cache"), std::string("riseset"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, SearchZero_risetransitset, std::string("RiseSet-SearchZero"), std::string("risetransitset"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Cache_risetransitset, std::string("RiseSet-Cache"), std::string("risetransitset"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, SearchZero_twilight, std::string("RiseSet-SearchZero"), std::string("twilight"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Cache_twilight, std::string("RiseSet-Cache"), std::string("twilight"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
