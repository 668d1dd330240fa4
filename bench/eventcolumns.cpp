// The event columns through the table generator, 1960-2059, beside Astronomy
// Engine (npm astronomy-engine under node) run in the same process on the same
// bodies and span: "Conjunction" of Mercury, Venus, Mars, Jupiter and Saturn
// with the Sun and "Opposition" of Mars, Jupiter and Saturn (its
// SearchRelativeLongitude at 0 and 180 degrees), and "MaxElongation" of
// Mercury and Venus from the Sun (its SearchMaxElongation). A peer reports the
// seconds of its search alone, and runs again as one process per hardware
// thread, each over its share of the years; a missing peer skips its entry.
//
// The engine: the event configuration of benchengine.h (DE405, IAU 2006A,
// light time, deflection, aberration), geocentric in the J2000 ecliptic,
// accuracy 0.1 s, 10-day table dates (the rows are the events). Budget 1: one
// thread; budget 0: the process budget. The last entry gives the peers' times
// over the engine's of this run (one thread against one process, all cores
// against the processes) and pairs the events' dates of the engine with the
// peer's, failing beyond the stated tolerances.
#include "benchengine.h"

#include "engine/ambrix.h"
#include "tablegenerator/tablegenerator.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ambrix;

// One table of the output element for the bodies, 1960-2059.
std::string request(const std::string& ids, const std::string& output)
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm", "Aberration-LightTime-Newton",
        "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1"], "aliasModels": {},
        "startDate": {"value": "2436934.5", "unit": "JD", "timescale": "TT"},
        "step": {"value": 10, "unit": "Day"},
        "endDate": {"value": "2473459.5", "unit": "JD", "timescale": "TT"},
        "outputFormat": {"date": "JD", "skipEmptyLine": true},
        "table": {"id": [)" + ids + R"(], "content": [{"frame": "EclipticJ2000", "observer": 399, "output": [)" +
           output + "]}]}}";
}

// The event rows of one table per body (skipEmptyLine: one row per event),
// their dates in dates.
std::size_t rowsOf(std::initializer_list<int> ids, const std::string& output, std::vector<double>& dates)
{
    std::size_t n = 0;
    for (const int id : ids) {
        ConfigReader reader = bench::readerOf(request(std::to_string(id), output));
        const TableGenerator::Result result = TableGenerator::compute(bench::apparentEventEngine(), reader);
        n += result.columns.empty() ? 0 : result.columns.back().size();
        // The first column is the row's date, the event's date one of the element's.
        for (std::size_t c = 1; c < result.columns.size(); ++c) {
            const std::vector<double> days = bench::julianDaysOf(result.columns[c]);
            dates.insert(dates.end(), days.begin(), days.end());
        }
    }
    return n;
}

// The searches, each filing its events' dates under what + "/1".
std::size_t conjunctionsAndOppositions()
{
    std::vector<double> dates;
    const std::size_t n =
        rowsOf({199, 299, 499, 5, 6}, R"({"type": "Conjunction", "reference": 10, "accuracy": 0.1})", dates) +
        rowsOf({499, 5, 6}, R"({"type": "Opposition", "reference": 10, "accuracy": 0.1})", dates);
    bench::entryDates()["conjunctions/1"] = std::move(dates);
    return n;
}

std::size_t greatestElongations()
{
    std::vector<double> dates;
    const std::size_t n = rowsOf({199, 299}, R"({"type": "MaxElongation", "reference": 10, "accuracy": 0.1})", dates);
    bench::entryDates()["elongations/1"] = std::move(dates);
    return n;
}

void BM_Conjunctions(benchmark::State& state)
{
    bench::apparentEventEngine();
    bench::runEngine(state, "conjunctions", conjunctionsAndOppositions);
}

void BM_Elongations(benchmark::State& state)
{
    bench::apparentEventEngine();
    bench::runEngine(state, "elongations", greatestElongations);
}

// The conjunction script over the years first to last.
std::string conjunctionCommand(int first, int last)
{
    return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + std::string(AMBRIX_SOURCE_DIR) +
           "/bench/peers/astronomy_engine_conjunctions.js " + std::to_string(first) + " " + std::to_string(last) +
           " Mercury,Venus,Mars,Jupiter,Saturn";
}

void BM_PeerConjunctions(benchmark::State& state)
{
    std::vector<double> dates;
    const std::optional<double> taken = bench::timePeer(state, conjunctionCommand(1960, 2059), &dates);
    if (!taken)
        return;
    bench::entrySeconds()["AstronomyEngine/conjunctions"] = *taken;
    bench::entryEvents()["AstronomyEngine/conjunctions"] = state.counters["events"].value;
    bench::entryDates()["AstronomyEngine/conjunctions"] = std::move(dates);
    bench::filePeerProcesses(state, "AstronomyEngine/conjunctions", 1960, 2059, conjunctionCommand);
}

void BM_PeerElongations(benchmark::State& state)
{
    bench::runPeerEntry(state, "AstronomyEngine", "extrema", "elongations");
}

// The largest differences of an event's date between the engine and
// Astronomy Engine accepted (seconds).
constexpr double kConjunctionSeconds = 3600, kElongationSeconds = 1800;

void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setRatios(state, {"conjunctions", "elongations"});
    // Astronomy Engine's conjunctions are of heliocentric longitudes without
    // light time or aberration, its elongation maxima of its own shortened
    // planetary theory; the engine's are apparent and geocentric, on DE405.
    if (bench::checkEntryDates(state, "conjunctions", "AstronomyEngine", kConjunctionSeconds, 86400.0))
        bench::checkEntryDates(state, "elongations", "AstronomyEngine", kElongationSeconds, 5 * 86400.0);
}

} // namespace

BENCHMARK(BM_PeerConjunctions)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerElongations)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conjunctions)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Elongations)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
