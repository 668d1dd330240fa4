// A 10,000-row hourly azimuth and elevation table of Mars seen from Paris,
// from the JSON request through TableGenerator::compute and the JSON table
// document with the desktop application's options, at concurrency budgets of
// 1, 4 and the machine's hardware threads (DE405 SPK in memory, refraction by
// the SOFA model), the dates given two ways: by start, step and count (UTC) and
// as a list of 10,000 TT Julian-day texts. Each run starts at a new second so
// that no run meets the dates an earlier one left in the evaluation memos.
//
// With Swiss Ephemeris present, the same rows by swe_calc (apparent topocentric
// place) and swe_azalt (azimuth and refracted elevation, 1010 hPa and 10 C) on
// the DE405 file in its JPL mode, its Delta T set at every row to the engine's
// TT-UT1 of that date, each row printed into a text: as one process, and as one
// process per hardware thread, each doing its share of the rows (wall clock
// from their common start to the last answer). Before its timing, each form
// checks its azimuths and elevations against the engine's document cells
// (degrees, minutes and seconds to 0.01"; rows above 10 degrees of elevation, where the two refraction models agree within about an
// arcsecond). The last entry, Ratios, prints the machine's load and, of this
// run: engine one thread over one peer process, engine on every core over the
// processes, and the engine's rate on every core over its rate on one thread.
#include "observerengine.h"

#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/tablegenerator.h"
#include "timescale/ut1mttmodels.h"
#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#ifdef AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ambrix;

constexpr int kRows = 10000;
constexpr double kLon = 2.3371, kLat = 48.8363, kAltKm = 0.067;
// 2021-01-01 0h, as a Julian day.
constexpr double kStartDay = 2459215.5;
// TT - UTC in 2021-2022 (TAI - UTC 37 s).
constexpr double kTTmUTCSeconds = 69.184;

using bench::readerOf;

Ambrix& engine() { return bench::observerEngine(); }

enum class Form { Range, JulianDayList };
const char* nameOf(Form form) { return form == Form::Range ? "range" : "jdlist"; }

// The TT Julian day of row k of the run shifted by shift seconds.
double rowTT(Form form, int shift, int k)
{
    const double offset = form == Form::Range ? shift + kTTmUTCSeconds : shift;
    return kStartDay + offset / 86400.0 + k / 24.0;
}

// The Julian-day texts of the list form; rowTT gives their values (the peer reads them back).
std::vector<std::string> dayTexts(int shift)
{
    std::vector<std::string> texts(kRows);
    char text[40];
    for (int k = 0; k < kRows; ++k) {
        std::snprintf(text, sizeof text, "%.10f", rowTT(Form::JulianDayList, shift, k));
        texts[static_cast<std::size_t>(k)] = text;
    }
    return texts;
}

std::string dateMembers(Form form, int shift)
{
    if (form == Form::Range) {
        char start[32];
        std::snprintf(start, sizeof start, "2021-01-01T00:%02d:%02d", shift / 60 % 60, shift % 60);
        return R"("startDate": {"value": ")" + std::string(start) +
               R"(", "unit": "Iso8601", "timescale": "UTC"}, "step": {"value": 1, "unit": "Hour"}, "countStep": )" +
               std::to_string(kRows);
    }
    std::string list;
    for (const std::string& text : dayTexts(shift))
        list += (list.empty() ? "\"" : ", \"") + text + "\"";
    return R"("setDate": {"value": [)" + list + R"(], "unit": "JD", "timescale": "TT"})";
}

std::string request(Form form, int shift)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA"], "aliasModels": {}, )" +
           dateMembers(form, shift) + R"(, "outputFormat": {"date": "YMDhms"},
        "table": {"id": [499], "content": [
          {"frame": "LocalCelestiodeticENU", "observer": {"body": 399, "longitude": "2.3371",
             "latitude": "48.8363", "altitude": "0.067", "celestiodeticFrame": "WGS84"}, "output": [
            {"type": "PosAzEl", "models": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
              "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton",
              "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
              "Refraction-SOFA"]}]}]}})";
}

std::string document(Ambrix& e, const std::string& text, double* computeSeconds = nullptr,
                     double* writeSeconds = nullptr)
{
    const auto t0 = std::chrono::steady_clock::now();
    ConfigReader reader = readerOf(text);
    const TableGenerator::Result result = TableGenerator::compute(e, reader);
    const auto t1 = std::chrono::steady_clock::now();
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    std::ostringstream out;
    out << FormatTableTextJson(options, result);
    const auto t2 = std::chrono::steady_clock::now();
    if (computeSeconds)
        *computeSeconds += std::chrono::duration<double>(t1 - t0).count();
    if (writeSeconds)
        *writeSeconds += std::chrono::duration<double>(t2 - t1).count();
    // The document moved out of the stream (the caller takes the text the writer made).
    return std::move(out).str();
}

// Each run's shift in seconds: no two runs of the process share a date.
int newShift()
{
    static int runs = 0;
    return ++runs;
}

// Mean seconds of the entries of this run, by name.
std::map<std::string, double>& seconds() { return bench::entrySeconds(); }

void BM_AzElTable10kHourly(benchmark::State& state, Form form)
{
    Ambrix& e = engine();
    const testing::BudgetScope budget(static_cast<std::int32_t>(state.range(0)));
    std::size_t bytes = 0;
    double computeSeconds = 0, writeSeconds = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string text = request(form, newShift());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        bytes = document(e, text, &computeSeconds, &writeSeconds).size();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(bytes);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["computeMs"] = 1e3 * computeSeconds / iterations;
    state.counters["writeMs"] = 1e3 * writeSeconds / iterations;
    state.counters["documentBytes"] = static_cast<double>(bytes);
    state.counters["budget"] = static_cast<double>(state.range(0));
    state.SetLabel("load " + bench::machineLoad());
    const bool all = state.range(0) == static_cast<std::int64_t>(std::thread::hardware_concurrency());
    if (state.range(0) == 1 || all)
        seconds()[std::string("engine/") + nameOf(form) + (all ? "/all" : "/1")] = total / iterations;
}
void BM_AzElTable10kHourlyRange(benchmark::State& state) { BM_AzElTable10kHourly(state, Form::Range); }
void BM_AzElTable10kHourlyJulianDayList(benchmark::State& state) { BM_AzElTable10kHourly(state, Form::JulianDayList); }
BENCHMARK(BM_AzElTable10kHourlyRange)
    ->Arg(1)
    ->Arg(4)
    ->Arg(static_cast<std::int64_t>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AzElTable10kHourlyJulianDayList)
    ->Arg(1)
    ->Arg(4)
    ->Arg(static_cast<std::int64_t>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef AMBRIX_HAVE_SWE

// The engine's TT - UT1 (days) at the TT dates of a run, Swiss Ephemeris's Delta T.
std::vector<double> engineDeltaT(Form form, int shift)
{
    const AppliedModel model(engine().getModels({"TimeScale-UT1mTT-EOPUT1mUTC"}));
    std::vector<double> deltaT(kRows);
    for (int k = 0; k < kRows; ++k) {
        const double tt = rowTT(form, shift, k);
        const JulianDay<double, TT> date({std::floor(tt), tt - std::floor(tt)}, TT());
        deltaT[static_cast<std::size_t>(k)] = -model.getSafeUT1mTT().compute(date).data() / 86400.0;
    }
    return deltaT;
}

// The peer's rows [first, last): the dates as the engine reads them (the
// texts of the list read back), each row printed into text; with the vectors
// given, the azimuths (from the north through the east) and elevations too.
void peerRows(Form form, int shift, const std::vector<double>& deltaT, int first, int last, std::string& text,
              std::vector<double>* azimuths = nullptr, std::vector<double>* elevations = nullptr)
{
    swe_set_topo(kLon, kLat, kAltKm * 1000.0);
    double geopos[3] = {kLon, kLat, kAltKm * 1000.0};
    char line[128];
    char error[AS_MAXCH];
    for (int k = first; k < last; ++k) {
        double tt = rowTT(form, shift, k);
        if (form == Form::JulianDayList) {
            std::snprintf(line, sizeof line, "%.10f", tt);
            tt = std::strtod(line, nullptr);
        }
        const double dt = deltaT[static_cast<std::size_t>(k)];
        swe_set_delta_t_userdef(dt);
        double ecl[6], hor[3];
        swe_calc(tt, SE_MARS, SEFLG_JPLEPH | SEFLG_TOPOCTR, ecl, error);
        swe_azalt(tt - dt, SE_ECL2HOR, geopos, 1010.0, 10.0, ecl, hor);
        // Swiss Ephemeris counts the azimuth from the south.
        const double azimuth = std::fmod(hor[0] + 180.0, 360.0);
        std::snprintf(line, sizeof line, "%.7f %.7f\n", azimuth, hor[2]);
        text += line;
        if (azimuths) {
            azimuths->push_back(azimuth);
            elevations->push_back(hor[2]);
        }
    }
}

// The peer's rows of a run against the engine's document of the same run.
bool checkAgainstEngine(benchmark::State& state, Form form)
{
    const int shift = newShift();
    const std::string doc = document(engine(), request(form, shift));
    std::vector<double> azimuths, elevations;
    std::string text;
    peerRows(form, shift, engineDeltaT(form, shift), 0, kRows, text, &azimuths, &elevations);
    return bench::checkAzElAgainstDocument(state, doc, azimuths, elevations);
}

// The same rows by Swiss Ephemeris as processes processes (state.range(0),
// 0: one per hardware thread).
void BM_SwissEphemerisAzEl10kHourly(benchmark::State& state, Form form)
{
    const int processes =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : static_cast<int>(std::thread::hardware_concurrency());
    if (!bench::swissEphemerisServesDe405()) {
        state.SkipWithError("Swiss Ephemeris cannot use the DE405 file");
        return;
    }
    if (!checkAgainstEngine(state, form))
        return;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int shift = newShift();
        const std::vector<double> deltaT = engineDeltaT(form, shift);
        state.ResumeTiming();
        if (!bench::timeSwissEphemerisRowShares(
                state, processes, kRows,
                [&](int first, int last, std::string& text) { peerRows(form, shift, deltaT, first, last, text); },
                total))
            return;
    }
    state.counters["processes"] = processes;
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("load " + bench::machineLoad());
    seconds()[std::string("swe/") + nameOf(form) + (state.range(0) == 1 ? "/1" : "/all")] =
        total / static_cast<double>(state.iterations());
}
void BM_SwissEphemerisAzEl10kHourlyRange(benchmark::State& state)
{
    BM_SwissEphemerisAzEl10kHourly(state, Form::Range);
}
void BM_SwissEphemerisAzEl10kHourlyJulianDayList(benchmark::State& state)
{
    BM_SwissEphemerisAzEl10kHourly(state, Form::JulianDayList);
}
BENCHMARK(BM_SwissEphemerisAzEl10kHourlyRange)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SwissEphemerisAzEl10kHourlyJulianDayList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

#endif

// The figures of this run side by side (registered last, so it runs last).
void Ratios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(seconds().size());
    const auto get = [](const std::string& name) {
        const auto found = seconds().find(name);
        return found == seconds().end() ? 0.0 : found->second;
    };
    const auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    const std::string load = bench::machineLoad();
    std::printf("\n10,000-row azimuth/elevation table of Mars (this run; load %s, %u hardware threads)\n", load.c_str(),
                std::thread::hardware_concurrency());
    std::printf("  %-7s %12s %12s %12s %12s %14s %14s %12s\n", "dates", "engine 1 ms", "engine all", "swe 1 ms",
                "swe procs ms", "speed 1/1", "speed all/all", "all/1 engine");
    for (const Form form : {Form::Range, Form::JulianDayList}) {
        const std::string name = nameOf(form);
        const double e1 = get("engine/" + name + "/1"), eAll = get("engine/" + name + "/all");
        const double s1 = get("swe/" + name + "/1"), sAll = get("swe/" + name + "/all");
        std::printf("  %-7s %12.1f %12.1f %12.1f %12.1f %14.2f %14.2f %12.2f\n", name.c_str(), 1e3 * e1, 1e3 * eAll,
                    1e3 * s1, 1e3 * sAll, ratio(s1, e1), ratio(sAll, eAll), ratio(e1, eAll));
        // Speed ratios: the peer's time over the engine's (above 1: the engine is faster).
        state.counters[name + "_engine1_over_swe1"] = ratio(s1, e1);
        state.counters[name + "_engineAll_over_sweProcesses"] = ratio(sAll, eAll);
        state.counters[name + "_engineAll_over_engine1"] = ratio(e1, eAll);
    }
    std::printf("  (speed: the peer's time over the engine's; all/1: the engine's rate on every core over one thread)\n");
    state.SetLabel("load " + load);
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
