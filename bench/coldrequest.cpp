// The first request of a process beside the same request once the process is
// warm: the Earth-wide "SolarEclipse" column, and the "SolarEclipse" and
// "LunarEclipse" columns at Paris, over 1960-2059 with monthly rows (as
// bench_eclipsetables); the Sun's risings and settings of 2021 at Paris (as
// bench_riseset); and a year of hourly azimuths and elevations of the Moon at
// Paris from the JSON request to the JSON document (as bench_observertable);
// all on the process budget. Each iteration forks a process that loads the
// engine of its benchmark (untimed), then times the request twice: cold (the
// first request of the process: every shared table, segment and memo still to
// build) and warm (the same request again; for rise/set and the table, started
// one second later, so that no evaluation memo answers it whole). The parent
// never computes, so that every child starts cold. Counters: the mean cold
// and warm seconds and their ratio, the cold and warm processor seconds of
// the process (every thread) and its minor page faults, beside the machine's
// load. Under callgrind
// (--trace-children=yes) the child dumps its counts after the engine, after
// the cold request and after the warm one.
#include "observerengine.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/phenomenastatus.h"
#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/outputbase.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ambrix;
using namespace ambrix::tablegenerator;

std::unique_ptr<Ambrix> makeEclipseEngine()
{
    return bench::makeEngine(bench::eventEngineConfiguration(R"(,
            "SolarEclipse-VRTA2021-CenterOfMass": {},
            "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
            "RiseSet-SearchZero": {})"));
}

VectorDates monthlyRows()
{
    VectorDates dates;
    for (double jd = 2436934.5 - 1; jd < 2473459.5; jd += 30)
        dates.push_back(JulianDay<double, TT>({jd, 0.0}, TT()));
    return dates;
}

// The event count of the column element over 1960-2059 for target seen by observer.
std::size_t table(Ambrix& e, const std::string& element, int target, const Observer& observer)
{
    const AppliedModel models(e.getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "SolarEclipse-VRTA2021-CenterOfMass", "Refraction-Nautical",
         "RiseSet-SearchZero"}));
    ConfigReader reader = bench::readerOf(element);
    std::shared_ptr<OutputBase> column;
    reader >> column;
    column->setTimeScale("TT");
    VectorResultComputation result;
    column->vcomputeobs(e, monthlyRows(), {bench::k1960, bench::k2060}, NaifIdBody(target), observer, models, result);
    return result.columns.front().cells.size();
}

// The Sun's risings and settings of the year 2021 (shifted by shift seconds) at Paris.
std::size_t riseSetYear(Ambrix& e, int shift)
{
    const AppliedModel models(e.getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "Refraction-Nautical", "RiseSet-SearchZero"}));
    const ScalarQuantity<double, Second> offset(shift, Second());
    const JulianDay<double, TT> start = JulianDay<double, TT>({2459215.0, 0.5}, TT()) + offset;
    const JulianDay<double, TT> end = JulianDay<double, TT>({2459580.0, 0.5}, TT()) + offset;
    return e
        .getRiseSet(start, end, Place(NaifIdBody(10)), bench::surfaceObserver(2.3522, 48.8566),
                    {RiseSetPhenomena::Rising, RiseSetPhenomena::Setting}, RiseSetDisk::UpperLimb,
                    ScalarQuantity<double, Second>(1.0, Second()), models)
        .size();
}

// The JSON document of 8,766 hourly refracted azimuths and elevations of the
// Moon at Paris from 2021-01-01 0h UTC (shifted by shift seconds).
std::size_t azElTable(Ambrix& e, int shift)
{
    char start[32];
    std::snprintf(start, sizeof start, "2021-01-01T00:00:%02d", shift % 60);
    const std::string text = R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
            "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA"], "aliasModels": {},
            "startDate": {"value": ")" + std::string(start) + R"(", "unit": "Iso8601", "timescale": "UTC"},
            "step": {"value": 1, "unit": "Hour"}, "countStep": 8766, "outputFormat": {"date": "YMDhms"},
            "table": {"id": [301], "content": [
              {"frame": "LocalCelestiodeticENU", "observer": {"body": 399, "longitude": "2.3522",
                 "latitude": "48.8566", "altitude": "0.067", "celestiodeticFrame": "WGS84"}, "output": [
                {"type": "PosAzEl", "models": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
                   "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton",
                   "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
                   "Refraction-SOFA"]}]}]}})";
    ConfigReader reader = bench::readerOf(text);
    const TableGenerator::Result result = TableGenerator::compute(e, reader);
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    std::ostringstream out;
    out << FormatTableTextJson(options, result);
    return out.str().size();
}

// Request which; shift: 0 for the cold request, 1 for the warm one.
std::size_t request(Ambrix& e, int which, int shift)
{
    if (which == 3)
        return riseSetYear(e, shift);
    if (which == 4)
        return azElTable(e, shift);
    if (which == 0)
        return table(e, R"({"type": "SolarEclipse"})", 10, Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})));
    const Observer paris(bench::surfaceObserver(2.3522, 48.8566).getPlace(), Frame(TrueOfDate{}));
    if (which == 1)
        return table(e, R"({"type": "SolarEclipse"})", 10, paris);
    return table(e, R"({"type": "LunarEclipse"})", 301, paris);
}

// The page faults of the process so far that found the page in memory (first
// touches of new pages, of the program's code and of mapped files).
double minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// Forks a process that times the request cold and warm, wall clock and
// processor; false when it fails.
bool coldAndWarm(int which, double (&out)[6])
{
    int back[2];
    if (pipe(back) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(back[0]);
        double times[6] = {-1, -1, -1, -1, -1, -1};
        try {
            std::unique_ptr<Ambrix> owned = which == 4 ? nullptr : makeEclipseEngine();
            Ambrix& e = which == 4 ? bench::observerEngine() : *owned;
            CALLGRIND_DUMP_STATS_AT("engine");
            for (int k = 0; k < 2; ++k) {
                const double processor = bench::processorSeconds();
                const double faults = minorFaults();
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(request(e, which, k));
                times[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                times[2 + k] = bench::processorSeconds() - processor;
                times[4 + k] = minorFaults() - faults;
                CALLGRIND_DUMP_STATS_AT(k == 0 ? "cold" : "warm");
            }
        } catch (...) {
            times[0] = times[1] = -1;
        }
        const bool sent = write(back[1], times, sizeof times) == static_cast<ssize_t>(sizeof times);
        _exit(sent && times[0] >= 0 ? 0 : 1);
    }
    close(back[1]);
    if (pid < 0) {
        close(back[0]);
        return false;
    }
    double times[6] = {-1, -1, -1, -1, -1, -1};
    const bool read_ = read(back[0], times, sizeof times) == static_cast<ssize_t>(sizeof times);
    close(back[0]);
    int status = 0;
    const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (int k = 0; k < 6; ++k)
        out[k] = times[k];
    return read_ && exited;
}

void BM_ColdFirstRequest(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    double cold = 0, warm = 0, coldProcessor = 0, warmProcessor = 0, coldFaults = 0, warmFaults = 0;
    for (auto _ : state) {
        double t[6];
        if (!coldAndWarm(which, t)) {
            state.SkipWithError("the timing process failed");
            return;
        }
        state.SetIterationTime(t[0]);
        cold += t[0];
        warm += t[1];
        coldProcessor += t[2];
        warmProcessor += t[3];
        coldFaults += t[4];
        warmFaults += t[5];
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["coldSeconds"] = cold / n;
    state.counters["warmSeconds"] = warm / n;
    state.counters["coldOverWarm"] = warm > 0 ? cold / warm : 0.0;
    state.counters["coldCpuSeconds"] = coldProcessor / n;
    state.counters["warmCpuSeconds"] = warmProcessor / n;
    state.counters["coldMinorFaults"] = coldFaults / n;
    state.counters["warmMinorFaults"] = warmFaults / n;
    static const char* const names[] = {"solar Earth-wide", "solar Paris", "lunar Paris", "rise/set 2021 Paris",
                                        "az/el table Moon 2021 hourly"};
    state.SetLabel(std::string(names[which]) + ", load " + bench::machineLoad());
}
BENCHMARK(BM_ColdFirstRequest)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
