// The first request of a process beside the same request once the process is
// warm: the Earth-wide "SolarEclipse" column, and the "SolarEclipse" and
// "LunarEclipse" columns at Paris, over 1960-2059 with monthly rows (as bench_eclipsetables), on the
// process budget. Each iteration forks a process that loads the engine of
// bench_eclipsetables (untimed), then times the request twice: cold (the
// first request of the process: every shared table, segment and memo still to
// build) and warm (the same request again). The parent never computes, so
// that every child starts cold. Counters: the mean cold and warm seconds and
// their ratio, beside the machine's load.
#include "benchengine.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "tablegenerator/outputbase.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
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

std::size_t request(Ambrix& e, int which)
{
    if (which == 0)
        return table(e, R"({"type": "SolarEclipse"})", 10, Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})));
    const Observer paris(bench::surfaceObserver(2.3522, 48.8566).getPlace(), Frame(TrueOfDate{}));
    if (which == 1)
        return table(e, R"({"type": "SolarEclipse"})", 10, paris);
    return table(e, R"({"type": "LunarEclipse"})", 301, paris);
}

// Forks a process that times the request cold and warm; false when it fails.
bool coldAndWarm(int which, double& cold, double& warm)
{
    int back[2];
    if (pipe(back) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(back[0]);
        double times[2] = {-1, -1};
        try {
            std::unique_ptr<Ambrix> e = makeEclipseEngine();
            for (double& t : times) {
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(request(*e, which));
                t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    double times[2] = {-1, -1};
    const bool read_ = read(back[0], times, sizeof times) == static_cast<ssize_t>(sizeof times);
    close(back[0]);
    int status = 0;
    const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    cold = times[0];
    warm = times[1];
    return read_ && exited;
}

void BM_ColdFirstRequest(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    double cold = 0, warm = 0;
    for (auto _ : state) {
        double c = 0, w = 0;
        if (!coldAndWarm(which, c, w)) {
            state.SkipWithError("the timing process failed");
            return;
        }
        state.SetIterationTime(c);
        cold += c;
        warm += w;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["coldSeconds"] = cold / n;
    state.counters["warmSeconds"] = warm / n;
    state.counters["coldOverWarm"] = warm > 0 ? cold / warm : 0.0;
    static const char* const names[] = {"solar Earth-wide", "solar Paris", "lunar Paris"};
    state.SetLabel(std::string(names[which]) + ", load " + bench::machineLoad());
}
BENCHMARK(BM_ColdFirstRequest)->Arg(0)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
