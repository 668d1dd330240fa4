// Elongations from the Sun of Mercury, Venus, Mars, Jupiter (the barycentre of
// its system, 5) and the Moon over
// 36,525 daily dates (1960-2059): the "Elongation" output through
// TableGenerator::compute, geocentric, light time, deflection by the Sun and
// aberration, on one thread and on every core; and, in the same run, Skyfield's
// vectorised separation_from of its own apparent places on the same dates
// (bench/peers/skyfield_elongation.py under /usr/bin/python3, python3-skyfield
// and python3-numpy; skipped without them), in one process and as one process
// per hardware thread, each over its share of the dates. The last entry,
// Ratios, gives Skyfield's time over the engine's of this run (one thread
// against one process, all cores against the processes), the machine's load,
// and compares the elongations date for date, failing beyond the tolerance.
#include "benchengine.h"
#include "peervalues.h"

#include "../tests/support/budgetscope.h"
#include "../tests/support/readerof.h"

#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ambrix;

using bench::data;

constexpr int kDates = 36525;
constexpr double kFirst = 2436934.5; // 1960-01-01 TT

using test::readerOf;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
                                  "planetcenter": []}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
            "Aberration-LightDeflection-Relativity1": {},
            "Aberration-ProperDirection-Relativity1": {}})");
    }();
    return *e;
}

// The request of one body (ID replaced by its code): daily dates, geocentric.
std::string request()
{
    return R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
        "Aberration-ProperDirection-Relativity1"], "aliasModels": {},
        "startDate": {"value": ")" + std::to_string(kFirst) + R"(", "unit": "JD", "timescale": "TT"},
        "step": {"value": 1, "unit": "Day"}, "countStep": )" + std::to_string(kDates) + R"(,
        "outputFormat": {"date": "JD"},
        "table": {"id": [ID], "content": [{"frame": "BCRF", "observer": 399, "output": [
          {"type": "Elongation", "reference": 10, "unit": ["Rad"], "format": ["%.12fN"]}]}]}})";
}

// The engine's elongations (radians) of the last run, body after body.
std::vector<double> engineElongations;

std::size_t timeFive()
{
    const std::string text = request();
    std::vector<double> found;
    for (const char* body : {"199", "299", "499", "5", "301"}) {
        std::string one = text;
        one.replace(one.find("ID"), 2, body);
        ConfigReader reader = readerOf(one);
        const TableGenerator::Result result = TableGenerator::compute(engine(), reader);
        // The first column is the date, the second the elongation.
        if (result.columns.size() > 1) {
            const std::vector<double> values = bench::numbersOf(result.columns[1]);
            found.insert(found.end(), values.begin(), values.end());
        }
    }
    engineElongations = std::move(found);
    return engineElongations.size();
}

void Engine(benchmark::State& state)
{
    engine();
    bench::runEngine(state, "elongations", timeFive);
}
BENCHMARK(Engine)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Skyfield over the dates first to last (indices from kFirst).
std::string skyfieldCommand(int first, int last)
{
    return "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/skyfield_elongation.py' '" +
           data("ephemeris/de405_1959_2060.bsp") + "' " + std::to_string(kFirst) + " " + std::to_string(first) +
           " " + std::to_string(last);
}

// Skyfield's elongations (radians), body after body as the engine's.
bench::PeerValues skyfieldElongations;

void Skyfield(benchmark::State& state)
{
    bench::runPeerShares(state, "Skyfield/elongations", 0, kDates - 1, skyfieldCommand, skyfieldElongations);
}
BENCHMARK(Skyfield)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest differences of an elongation accepted (arcseconds), farther
// than a degree from the Sun and nearer: Skyfield's own apparent places
// deflect light by Jupiter and Saturn as well as by the Sun (5 microarcseconds
// apart over the century), and deflect by the Sun a body behind the Sun's
// disk, which the engine leaves undeflected (Venus at 0.03 degrees from the
// centre on 2016-06-06: 7.8").
constexpr double kArcsec = 0.001, kNearSunArcsec = 20.0;

void Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "elongations", {"Skyfield"});
    if (skyfieldElongations.values.empty()) {
        state.SkipWithError("no elongations of Skyfield to compare");
        return;
    }
    // Within a degree of the Sun's centre and farther.
    const double degree = 3.14159265358979323846 / 180.0;
    for (const bool near : {false, true})
        if (!bench::checkValues(state, engineElongations, skyfieldElongations.values, near ? kNearSunArcsec : kArcsec,
                                near ? "Skyfield_near_sun_" : "Skyfield_", "arcsec", 206264.80624709636, 0.0,
                                [&](std::size_t k) { return (engineElongations[k] < degree) == near; }))
            return;
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
