// The event columns through the table generator, 1960-2059, beside Astronomy
// Engine (npm astronomy-engine under node) run in the same process on the same
// bodies and span: "Conjunction" of Mercury, Venus, Mars, Jupiter and Saturn
// with the Sun and "Opposition" of Mars, Jupiter and Saturn (its
// SearchRelativeLongitude at 0 and 180 degrees), and "MaxElongation" of
// Mercury and Venus from the Sun (its SearchMaxElongation). A peer reports the
// seconds of its search alone; a missing peer skips its entry.
//
// The engine: the event configuration of benchengine.h (DE405, IAU 2006A,
// light time, deflection, aberration), geocentric in the J2000 ecliptic,
// accuracy 0.1 s, 10-day table dates (the rows are the events). Budget 1: one
// thread; budget 0: the process budget. The last entry gives the peers' times
// over the engine's of this run.
#include "benchengine.h"

#include "engine/ambrix.h"
#include "tablegenerator/tablegenerator.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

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

// The event rows of one table per body (skipEmptyLine: one row per event).
std::size_t rowsOf(std::initializer_list<int> ids, const std::string& output)
{
    std::size_t n = 0;
    for (const int id : ids) {
        ConfigReader reader = bench::readerOf(request(std::to_string(id), output));
        const TableGenerator::Result result = TableGenerator::compute(bench::apparentEventEngine(), reader);
        n += result.columns.empty() ? 0 : result.columns.back().size();
    }
    return n;
}

std::size_t conjunctionsAndOppositions()
{
    return rowsOf({199, 299, 499, 5, 6}, R"({"type": "Conjunction", "reference": 10, "accuracy": 0.1})") +
           rowsOf({499, 5, 6}, R"({"type": "Opposition", "reference": 10, "accuracy": 0.1})");
}

std::size_t greatestElongations()
{
    return rowsOf({199, 299}, R"({"type": "MaxElongation", "reference": 10, "accuracy": 0.1})");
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

void BM_PeerConjunctions(benchmark::State& state)
{
    const std::string dir = std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/";
    const std::string command = "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " + dir +
                                "astronomy_engine_conjunctions.js 1960 2059 Mercury,Venus,Mars,Jupiter,Saturn";
    if (const std::optional<double> taken = bench::timePeer(state, command))
        bench::entrySeconds()["AstronomyEngine/conjunctions"] = *taken;
}

void BM_PeerElongations(benchmark::State& state)
{
    bench::runPeerEntry(state, "AstronomyEngine", "extrema", "elongations");
}

void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setRatios(state, {"conjunctions", "elongations"});
}

} // namespace

BENCHMARK(BM_PeerConjunctions)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerElongations)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Conjunctions)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Elongations)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
