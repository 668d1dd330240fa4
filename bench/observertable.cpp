// A year of hourly apparent topocentric positions of the Moon and of Mars
// (8,766 dates), from the JSON request to the JSON table document: azimuth and
// refracted elevation ("PosAzEl" with "Refraction-SOFA") and local hour angle
// and declination ("PosHaDec"), the DE405 SPK in memory, with a concurrency
// budget of 1 (serial) and of several threads. With Swiss Ephemeris present
// (libswe, analytic Moshier ephemeris, no data files) the same quantities
// through swe_calc_ut and swe_azalt, serially, printed into a text, beside them.
#include "observerengine.h"

#include "../tests/support/budgetscope.h"

#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#ifdef AMBRIX_HAVE_SWE
#include <swephexp.h>
#endif

#include <cstdint>
#include <cstdio>
#include <memory>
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
               std::to_string(kDates - 1) + R"(, "outputFormat": {"date": "YMDhms"},
            "table": {"id": [)" + std::to_string(target) + R"(], "content": [
              {"frame": "LocalCelestiodeticENU", "observer": )" + observer + R"(, "output": [
                {"type": "PosAzEl", "models": )" + models + R"(, "Refraction-SOFA"]}]},
              {"frame": "BodyFixed", "observer": )" + observer + R"(, "output": [
                {"type": "PosHaDec", "origin": "LocalMeridian", "models": )" + models + "]}]}]}}";
    }
}

void BM_ObserverTableYearHourly(benchmark::State& state)
{
    Ambrix& e = engine();
    const testing::BudgetScope budget(static_cast<std::int32_t>(state.range(0)));
    std::size_t bytes = 0;
    static int runs = 0;
    for (auto _ : state) {
        bytes = 0;
        ++runs;
        const std::string requests[] = {request(301, runs), request(499, runs)};
        for (const std::string& text : requests) {
            ConfigReader reader = readerOf(text);
            const TableGenerator::Result result = TableGenerator::compute(e, reader);
            FormatTableTextJsonOptions options;
            options.setStringify(true).setInvalidAsNullValue(false);
            std::ostringstream document;
            document << FormatTableTextJson(options, result);
            bytes += document.str().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = kDates;
    state.counters["documentBytes"] = static_cast<double>(bytes);
    state.counters["threads"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ObserverTableYearHourly)->Arg(1)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef AMBRIX_HAVE_SWE
// The same quantities by Swiss Ephemeris: apparent topocentric equatorial
// places, the horizontal place with refraction, and the local hour angle from
// the apparent sidereal time; every value printed like a table row.
void BM_SwissEphemerisYearHourly(benchmark::State& state)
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
        for (int k = 0; k < kDates; ++k) {
            const double ut = start + k / 24.0;
            const double lst = swe_sidtime(ut) + kLon / 15.0;
            for (int body : {SE_MOON, SE_MARS}) {
                double equ[6], ecl[6], hor[3];
                swe_calc_ut(ut, body, SEFLG_MOSEPH | SEFLG_TOPOCTR | SEFLG_EQUATORIAL, equ, error);
                swe_calc_ut(ut, body, SEFLG_MOSEPH | SEFLG_TOPOCTR, ecl, error);
                swe_azalt(ut, SE_ECL2HOR, geopos, 1010.0, 10.0, ecl, hor);
                double ha = lst - equ[0] / 15.0;
                ha -= 24.0 * static_cast<double>(static_cast<long>(ha / 24.0));
                if (ha < 0)
                    ha += 24.0;
                std::snprintf(line, sizeof line, "%.9f %.9f %.9f %.9f\n", hor[0], hor[2], ha, equ[1]);
                text += line;
            }
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["rows"] = kDates;
}
BENCHMARK(BM_SwissEphemerisYearHourly)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
