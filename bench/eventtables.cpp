// A year of daily event tables at Paris (48.8566 N, 2.3522 E) through
// TableGenerator::compute: "RiseTransitSet" of the Sun and the Moon and
// "RiseSet" with twilight of the Sun, dates 2021-01-01 .. 2021-12-31 at 0 h UTC,
// on one thread and on all cores; beside it, in the same run, Astronomy Engine
// (npm astronomy-engine under node, bench/peers/astronomy_engine_eventtables.js:
// SearchRiseSet, SearchHourAngle and SearchAltitude at -6, -12 and -18 degrees)
// on the same events.
//
// The engine: the event configuration of benchengine.h (prefetched DE405, C04
// with the long-term UT1-TT spline, IAU 2006A, light time, deflection,
// aberration) with SOFA TAI-UTC, "Refraction-Nautical", "RiseSet-SearchZero"
// and "Transit-SearchZero"; the default date format (0.01 s, so a 1 ms search
// tolerance). The counter "events" is the number of dated cells of the tables.
// The last entry, Ratios, gives the peer's time over the engine's of this run.
#include "benchengine.h"

#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace ambrix;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(bench::eventEngineConfiguration(R"(,
            "TimeScale-TAImUTC-SOFA": {},
            "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
            "RiseSet-SearchZero": {}, "Transit-SearchZero": {})"));
    return *e;
}

std::string dailyDates2021()
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string list;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= lengths[m - 1]; ++d) {
            char text[64];
            std::snprintf(text, sizeof text, "\"2021 %02d %02d 00 00 00\"", m, d);
            list += (list.empty() ? "" : ", ") + std::string(text);
        }
    return list;
}

std::string request(const std::string& targets, const std::string& outputs)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm", "TimeScale-TAImUTC-SOFA", "Aberration-LightTime-Newton",
        "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1", "Refraction-Nautical",
        "RiseSet-SearchZero", "Transit-SearchZero"], "aliasModels": {},
        "setDate": {"value": [)" + dailyDates2021() + R"(], "unit": "GregorianDate", "timescale": "UTC"},
        "outputFormat": {"date": "YMDhms"},
        "table": {"id": [)" + targets + R"(], "content": [{"frame": "LocalCelestiodeticENU",
            "observer": {"body": 399, "longitude": "2.3522", "latitude": "48.8566", "altitude": "0",
                         "celestiodeticFrame": "WGS84"}, "output": )" + outputs + "}]}}";
}

// The dated cells of the output date columns (names ending in "-Date").
std::size_t datedCells(const TableGenerator::Result& result)
{
    std::size_t count = 0;
    for (std::size_t c = 0; c < result.columns.size() && c < result.names.size(); ++c) {
        const std::string& name = result.names[c];
        if (name.size() < 5 || name.compare(name.size() - 5, 5, "-Date") != 0)
            continue;
        for (std::size_t r = 0; r < result.columns[c].size(); ++r)
            count += result.columns[c].index(r) != 0;
    }
    return count;
}

std::size_t computeTables()
{
    std::size_t events = 0;
    for (const std::string& text :
         {request("10, 301", R"([{"type": "RiseTransitSet", "diskLocation": "UpperLimb"}])"),
          request("10", R"([{"type": "RiseSet", "twilight": true, "diskLocation": "UpperLimb"}])")}) {
        ConfigReader reader = bench::readerOf(text);
        const TableGenerator::Result result = TableGenerator::compute(engine(), reader);
        events += datedCells(result);
    }
    return events;
}

void BM_EventTables(benchmark::State& state)
{
    engine();
    bench::runEngine(state, "EventTables", computeTables);
}

void BM_AstronomyEngine(benchmark::State& state)
{
    const std::string command = "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " +
                                std::string(AMBRIX_SOURCE_DIR) +
                                "/bench/peers/astronomy_engine_eventtables.js 2021 48.8566 2.3522";
    if (const std::optional<double> taken = bench::timePeer(state, command))
        bench::entrySeconds()["AstronomyEngine/EventTables"] = *taken;
}

void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    const auto& s = bench::entrySeconds();
    for (const std::string threads : {"1", "all"}) {
        const auto a = s.find("AstronomyEngine/EventTables"), b = s.find("EventTables/" + threads);
        state.counters["AstronomyEngine_over_engine_" + threads] =
            (a == s.end() || b == s.end() || b->second <= 0) ? 0.0 : a->second / b->second;
    }
}

} // namespace

BENCHMARK(BM_AstronomyEngine)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventTables)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
