// A year of daily event tables at Paris (48.8566 N, 2.3522 E) through
// TableGenerator::compute: "RiseTransitSet" of the Sun and the Moon and
// "RiseSet" with twilight of the Sun, dates 2021-01-01 .. 2021-12-31 at 0 h UTC,
// on one thread and on all cores; beside it, in the same run, Astronomy Engine
// (npm astronomy-engine under node, bench/peers/astronomy_engine_eventtables.js:
// SearchRiseSet, SearchHourAngle and SearchAltitude at -6, -12 and -18 degrees)
// on the same events, in one process and as one process per hardware thread,
// each over its share of the days.
//
// The engine: the event configuration of benchengine.h (prefetched DE405, C04
// with the long-term UT1-TT spline, IAU 2006A, light time, deflection,
// aberration) with SOFA TAI-UTC, "Refraction-Nautical", "RiseSet-SearchZero"
// and "Transit-SearchZero"; the default date format (0.01 s, so a 1 ms search
// tolerance). The counter "events" is the number of the tables' events (the
// Sun's risings and settings, in two of the tables, counted once).
// The last entry, Ratios, gives the peer's time over the engine's of this run
// (one thread against one process, all cores against the processes) and pairs
// the engine's event dates with the peer's, failing beyond 10 s.
#include "benchengine.h"

#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// Whether a column is an output date column (its name ending in "-Date").
bool isDateColumn(const std::string& name) { return name.size() >= 5 && name.compare(name.size() - 5, 5, "-Date") == 0; }

// The count of the tables' events, their dates (Julian days, UTC) filed under
// "EventTables/1": one table per body (a table's first target is the one it
// computes), the Sun's risings and settings of the twilight table, the same
// as those of its "RiseTransitSet" table, left out of the dates.
std::size_t computeTables()
{
    std::vector<double> dates;
    const std::string riseTransitSet = R"([{"type": "RiseTransitSet", "diskLocation": "UpperLimb"}])";
    for (const auto& [text, twilight] :
         {std::pair{request("10", riseTransitSet), false}, std::pair{request("301", riseTransitSet), false},
          std::pair{request("10", R"([{"type": "RiseSet", "twilight": true, "diskLocation": "UpperLimb"}])"), true}}) {
        ConfigReader reader = bench::readerOf(text);
        const TableGenerator::Result result = TableGenerator::compute(engine(), reader);
        for (std::size_t c = 0; c < result.columns.size() && c < result.names.size(); ++c) {
            const std::string& name = result.names[c];
            if (isDateColumn(name) && !(twilight && (name == "Rising-Date" || name == "Setting-Date"))) {
                const std::vector<double> days = bench::julianDaysOf(result.columns[c]);
                dates.insert(dates.end(), days.begin(), days.end());
            }
        }
    }
    const std::size_t events = dates.size();
    bench::entryDates()["EventTables/1"] = std::move(dates);
    return events;
}

void BM_EventTables(benchmark::State& state)
{
    engine();
    bench::runEngine(state, "EventTables", computeTables);
}

// The peer's command over the days first to last of 2021 (0 its first day).
std::string peerCommand(int first, int last)
{
    return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + std::string(AMBRIX_SOURCE_DIR) +
           "/bench/peers/astronomy_engine_eventtables.js 2021 48.8566 2.3522 " + std::to_string(first) + " " +
           std::to_string(last);
}

void BM_AstronomyEngine(benchmark::State& state)
{
    std::vector<double> dates;
    const std::optional<double> taken = bench::timePeer(state, peerCommand(0, 364), &dates);
    if (!taken)
        return;
    bench::entrySeconds()["AstronomyEngine/EventTables"] = *taken;
    bench::entryEvents()["AstronomyEngine/EventTables"] = state.counters["events"].value;
    bench::entryDates()["AstronomyEngine/EventTables"] = std::move(dates);
    bench::filePeerProcesses(state, "AstronomyEngine/EventTables", 0, 364, peerCommand);
}

// The largest difference of an event's date accepted (seconds): Astronomy
// Engine's refraction at the horizon and its own theories of the Sun and the
// Moon against the engine's nautical refraction on DE405, its UT against UTC
// (within 0.9 s). Dates of different events of a day (a moonrise near a
// sunrise) can come within minutes of each other: the pairing window is two
// minutes.
constexpr double kEventSeconds = 10, kWindowSeconds = 120;

void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "EventTables", {"AstronomyEngine"});
    bench::checkEntryDates(state, "EventTables", "AstronomyEngine", kEventSeconds, kWindowSeconds);
}

} // namespace

BENCHMARK(BM_AstronomyEngine)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventTables)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
