// A 10,000-row hourly azimuth and elevation table of Mars seen from Paris,
// from the JSON request through TableGenerator::compute and the JSON table
// document with the desktop application's options, at concurrency budgets of
// 1, 4 and the machine's hardware threads (DE405 SPK in memory, refraction
// by the SOFA model). Each run starts at a new second so that no run meets
// the dates an earlier one left in the evaluation memos. With Swiss Ephemeris
// present (libswe, analytic Moshier ephemeris) the same rows by swe_calc_ut and
// swe_azalt, printed into a text, serially, beside them.
#include "observerengine.h"

#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/tablegenerator.h"
#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#ifdef AMBRIX_HAVE_SWE
#include <swephexp.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace ambrix;

constexpr int kRows = 10000;
constexpr double kLon = 2.3371, kLat = 48.8363, kAltKm = 0.067;

using bench::readerOf;

Ambrix& engine() { return bench::observerEngine(); }

std::string request(int shift)
{
    char start[32];
    std::snprintf(start, sizeof start, "2021-01-01T00:%02d:%02d", shift / 60 % 60, shift % 60);
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA"], "aliasModels": {},
        "startDate": {"value": ")" + std::string(start) + R"(", "unit": "Iso8601", "timescale": "UTC"},
        "step": {"value": 1, "unit": "Hour"}, "countStep": )" + std::to_string(kRows) +
           R"(, "outputFormat": {"date": "YMDhms"},
        "table": {"id": [499], "content": [
          {"frame": "LocalCelestiodeticENU", "observer": {"body": 399, "longitude": "2.3371",
             "latitude": "48.8363", "altitude": "0.067", "celestiodeticFrame": "WGS84"}, "output": [
            {"type": "PosAzEl", "models": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
              "TimeScale-UT1mTT-EOPUT1mUTC", "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton",
              "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
              "Refraction-SOFA"]}]}]}})";
}

std::size_t writeTable(Ambrix& e, const std::string& text, double& computeSeconds, double& writeSeconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    ConfigReader reader = readerOf(text);
    const TableGenerator::Result result = TableGenerator::compute(e, reader);
    const auto t1 = std::chrono::steady_clock::now();
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    std::ostringstream document;
    document << FormatTableTextJson(options, result);
    const auto t2 = std::chrono::steady_clock::now();
    computeSeconds += std::chrono::duration<double>(t1 - t0).count();
    writeSeconds += std::chrono::duration<double>(t2 - t1).count();
    return static_cast<std::size_t>(document.tellp());
}

void BM_AzElTable10kHourly(benchmark::State& state)
{
    Ambrix& e = engine();
    const testing::BudgetScope budget(static_cast<std::int32_t>(state.range(0)));
    static int runs = 0;
    std::size_t bytes = 0;
    double computeSeconds = 0, writeSeconds = 0;
    for (auto _ : state) {
        bytes = writeTable(e, request(++runs), computeSeconds, writeSeconds);
        benchmark::DoNotOptimize(bytes);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["computeMs"] = 1e3 * computeSeconds / iterations;
    state.counters["writeMs"] = 1e3 * writeSeconds / iterations;
    state.counters["documentBytes"] = static_cast<double>(bytes);
    state.counters["budget"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AzElTable10kHourly)
    ->Arg(1)
    ->Arg(4)
    ->Arg(static_cast<std::int64_t>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef AMBRIX_HAVE_SWE
// The same rows by Swiss Ephemeris: apparent topocentric ecliptic place of
// Mars, the horizontal place with refraction, printed like a table row.
void BM_SwissEphemerisAzEl10kHourly(benchmark::State& state)
{
    swe_set_ephe_path(nullptr);
    swe_set_topo(kLon, kLat, kAltKm * 1000.0);
    double geopos[3] = {kLon, kLat, kAltKm * 1000.0};
    const double start = swe_julday(2021, 1, 1, 0.0, SE_GREG_CAL);
    std::string text;
    for (auto _ : state) {
        text.clear();
        char line[256];
        char error[AS_MAXCH];
        for (int k = 0; k < kRows; ++k) {
            const double ut = start + k / 24.0;
            double ecl[6], hor[3];
            swe_calc_ut(ut, SE_MARS, SEFLG_MOSEPH | SEFLG_TOPOCTR, ecl, error);
            swe_azalt(ut, SE_ECL2HOR, geopos, 1010.0, 10.0, ecl, hor);
            std::snprintf(line, sizeof line, "%.9f %.9f\n", hor[0], hor[2]);
            text += line;
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["rows/s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SwissEphemerisAzEl10kHourly)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
