// A year of hourly apparent topocentric positions of the Moon and of Mars
// (8,766 dates), from the JSON request to the JSON table document: azimuth and
// refracted elevation ("PosAzEl" with "Refraction-SOFA") and local hour angle
// and declination ("PosHaDec"), the DE405 SPK in memory, with a concurrency
// budget of 1 (serial) and of several threads. With Swiss Ephemeris present,
// the same quantities through swe_calc and swe_azalt on the DE405 file in its
// JPL mode (its Delta T set at every row to the engine's TT-UT1 of that date),
// printed into a text, as one process and as one process per hardware thread
// each doing its share of the dates (wall clock from their common start to the
// last answer), after a check of its azimuths and elevations against the
// engine's documents. The last entry, Ratios, prints the machine's load and
// the ratios of this run: engine one thread over one peer process, engine on
// every core over the processes.
#include "observerengine.h"

#include "../tests/support/budgetscope.h"

#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#ifdef AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include "timescale/ut1mttmodels.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <map>
#include <memory>
#include <thread>
#include <vector>
#include <sstream>
#include <string>

namespace {

using namespace ambrix;

constexpr int kDates = 8766; // 365.25 days of hours from 2021-01-01 0h UTC
constexpr double kLon = 2.3371, kLat = 48.8363, kAltKm = 0.067;

using bench::readerOf;

Ambrix& engine() { return bench::observerEngine(); }

// One table per target: a table computes its first target only. The start
// is shifted by shift seconds: each run of the tables starts at a new second,
// so that no run meets the dates an earlier run left in the evaluation memos
// (the two tables of one run share them, as any two tables over the same dates).
std::string request(int target, int shift)
{
    char start[32];
    std::snprintf(start, sizeof start, "2021-01-01T00:%02d:%02d", shift / 60 % 60, shift % 60);
    {
        const std::string models = R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
            "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton",
            "Aberration-LightDeflection-Relativity1",
            "Aberration-ProperDirection-Relativity1")";
        const std::string observer = R"({"body": 399, "longitude": "2.3371", "latitude": "48.8363",
            "altitude": "0.067", "celestiodeticFrame": "WGS84"})";
        return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
            "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA"], "aliasModels": {},
            "startDate": {"value": ")" + std::string(start) + R"(", "unit": "Iso8601", "timescale": "UTC"},
            "step": {"value": 1, "unit": "Hour"}, "countStep": )" +
               std::to_string(kDates) + R"(, "outputFormat": {"date": "YMDhms"},
            "table": {"id": [)" + std::to_string(target) + R"(], "content": [
              {"frame": "LocalCelestiodeticENU", "observer": )" + observer + R"(, "output": [
                {"type": "PosAzEl", "models": )" + models + R"(, "Refraction-SOFA"]}]},
              {"frame": "BodyFixed", "observer": )" + observer + R"(, "output": [
                {"type": "PosHaDec", "origin": "LocalMeridian", "models": )" + models + "]}]}]}}";
    }
}

std::string document(Ambrix& e, const std::string& text)
{
    ConfigReader reader = readerOf(text);
    const TableGenerator::Result result = TableGenerator::compute(e, reader);
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    std::ostringstream out;
    out << FormatTableTextJson(options, result);
    return out.str();
}

// Each run's shift in seconds: no two runs of the process share a date.
int newShift()
{
    static int runs = 0;
    return ++runs;
}

void BM_ObserverTableYearHourly(benchmark::State& state)
{
    Ambrix& e = engine();
    const testing::BudgetScope budget(static_cast<std::int32_t>(state.range(0)));
    std::size_t bytes = 0;
    double total = 0;
    for (auto _ : state) {
        bytes = 0;
        state.PauseTiming();
        const int shift = newShift();
        const std::string requests[] = {request(301, shift), request(499, shift)};
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& text : requests)
            bytes += document(e, text).size();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = kDates;
    state.counters["documentBytes"] = static_cast<double>(bytes);
    state.counters["threads"] = static_cast<double>(state.range(0));
    state.SetLabel("load " + bench::machineLoad());
    const bool all = state.range(0) == static_cast<std::int64_t>(std::thread::hardware_concurrency());
    if (state.range(0) == 1 || all)
        bench::entrySeconds()[all ? "engine/all" : "engine/1"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ObserverTableYearHourly)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<std::int64_t>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef AMBRIX_HAVE_SWE
// The UTC Julian day of date k of the run shifted by shift seconds, and its TT
// (TAI - UTC 37 s in 2021).
double rowUTC(int shift, int k) { return 2459215.5 + shift / 86400.0 + k / 24.0; }
double rowTT(int shift, int k) { return rowUTC(shift, k) + 69.184 / 86400.0; }

// The engine's TT - UT1 (days) at the dates of a run, Swiss Ephemeris's Delta T.
std::vector<double> engineDeltaT(int shift)
{
    const AppliedModel model(engine().getModels({"TimeScale-UT1mTT-EOPUT1mUTC"}));
    std::vector<double> deltaT(kDates);
    for (int k = 0; k < kDates; ++k) {
        const double tt = rowTT(shift, k);
        const JulianDay<double, TT> date({std::floor(tt), tt - std::floor(tt)}, TT());
        deltaT[static_cast<std::size_t>(k)] = -model.getSafeUT1mTT().compute(date).data() / 86400.0;
    }
    return deltaT;
}

// The same quantities by Swiss Ephemeris over the dates [first, last):
// apparent topocentric equatorial and ecliptic places, the horizontal place
// with refraction, and the local hour angle from the apparent sidereal time;
// every value printed like a table row. With the vectors given, the azimuths
// (from the north through the east) and elevations of each body.
void peerRows(int shift, const std::vector<double>& deltaT, int first, int last, std::string& text,
              std::vector<double>* azimuths = nullptr, std::vector<double>* elevations = nullptr)
{
    swe_set_topo(kLon, kLat, kAltKm * 1000.0);
    double geopos[3] = {kLon, kLat, kAltKm * 1000.0};
    char line[256];
    char error[AS_MAXCH];
    for (int k = first; k < last; ++k) {
        const double tt = rowTT(shift, k);
        const double dt = deltaT[static_cast<std::size_t>(k)];
        swe_set_delta_t_userdef(dt);
        const double ut = tt - dt;
        const double lst = swe_sidtime(ut) + kLon / 15.0;
        for (int b = 0; b < 2; ++b) {
            const int body = b == 0 ? SE_MOON : SE_MARS;
            double equ[6], ecl[6], hor[3];
            swe_calc(tt, body, SEFLG_JPLEPH | SEFLG_TOPOCTR | SEFLG_EQUATORIAL, equ, error);
            swe_calc(tt, body, SEFLG_JPLEPH | SEFLG_TOPOCTR, ecl, error);
            swe_azalt(ut, SE_ECL2HOR, geopos, 1010.0, 10.0, ecl, hor);
            double ha = lst - equ[0] / 15.0;
            ha -= 24.0 * static_cast<double>(static_cast<long>(ha / 24.0));
            if (ha < 0)
                ha += 24.0;
            // Swiss Ephemeris counts the azimuth from the south.
            const double azimuth = std::fmod(hor[0] + 180.0, 360.0);
            std::snprintf(line, sizeof line, "%.9f %.9f %.9f %.9f\n", azimuth, hor[2], ha, equ[1]);
            text += line;
            if (azimuths) {
                azimuths[b].push_back(azimuth);
                elevations[b].push_back(hor[2]);
            }
        }
    }
}

// Both bodies' azimuths and elevations against the engine's documents of the same run.
bool checkAgainstEngine(benchmark::State& state)
{
    const int shift = newShift();
    std::vector<double> azimuths[2], elevations[2];
    std::string text;
    peerRows(shift, engineDeltaT(shift), 0, kDates, text, azimuths, elevations);
    return bench::checkAzElAgainstDocument(state, document(engine(), request(301, shift)), azimuths[0], elevations[0],
                                           "moon_") &&
           bench::checkAzElAgainstDocument(state, document(engine(), request(499, shift)), azimuths[1], elevations[1],
                                           "mars_");
}

// As state.range(0) processes (0: one per hardware thread).
void BM_SwissEphemerisYearHourly(benchmark::State& state)
{
    const int processes =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : static_cast<int>(std::thread::hardware_concurrency());
    if (!bench::swissEphemerisServesDe405()) {
        state.SkipWithError("Swiss Ephemeris cannot use the DE405 file");
        return;
    }
    if (!checkAgainstEngine(state))
        return;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int shift = newShift();
        const std::vector<double> deltaT = engineDeltaT(shift);
        state.ResumeTiming();
        const std::optional<double> taken = bench::timeProcessShares(
            processes, kDates, [] { return bench::swissEphemerisServesDe405(); },
            [&](int first, int last) {
                std::string text;
                peerRows(shift, deltaT, first, last, text);
                return static_cast<std::int64_t>(text.size());
            });
        if (!taken) {
            state.SkipWithError("a Swiss Ephemeris process failed");
            return;
        }
        state.SetIterationTime(*taken);
        total += *taken;
    }
    state.counters["rows"] = kDates;
    state.counters["processes"] = processes;
    state.SetLabel("load " + bench::machineLoad());
    bench::entrySeconds()[state.range(0) == 1 ? "swe/1" : "swe/all"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SwissEphemerisYearHourly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();
#endif

// The figures of this run side by side (registered last, so it runs last).
void Ratios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::entrySeconds().size());
    const auto get = [](const std::string& name) {
        const auto found = bench::entrySeconds().find(name);
        return found == bench::entrySeconds().end() ? 0.0 : found->second;
    };
    const auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
    const double e1 = get("engine/1"), eAll = get("engine/all"), s1 = get("swe/1"), sAll = get("swe/all");
    const std::string load = bench::machineLoad();
    std::printf("\nA year of hourly Moon and Mars tables (this run; load %s, %u hardware threads)\n", load.c_str(),
                std::thread::hardware_concurrency());
    std::printf("  engine 1 thread %.1f ms, all cores %.1f ms; Swiss Ephemeris 1 process %.1f ms, %u processes %.1f ms\n",
                1e3 * e1, 1e3 * eAll, 1e3 * s1, std::thread::hardware_concurrency(), 1e3 * sAll);
    std::printf("  speed (the peer's time over the engine's): one thread / one process %.2f, all cores / processes %.2f;"
                " the engine's all cores over one thread %.2f\n",
                ratio(s1, e1), ratio(sAll, eAll), ratio(e1, eAll));
    state.counters["engine1_over_swe1"] = ratio(s1, e1);
    state.counters["engineAll_over_sweProcesses"] = ratio(sAll, eAll);
    state.counters["engineAll_over_engine1"] = ratio(e1, eAll);
    state.SetLabel("load " + load);
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
