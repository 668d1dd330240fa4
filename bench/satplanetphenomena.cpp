// The phenomena of the four Galilean satellites with Jupiter in 2021 from the
// Earth's centre (Ambrix::getSatPlanetPhenomenaPrediction on DE405 and the
// Galilean SPK, precision 0.01 s), at the minimal level and with the detailed
// contacts, on one thread (budget 1) and on the process budget (0); beside it
// the peer, the ray-geometry script of the tests' reference
// (tests/phenomena/satellites/reference/make_galilean_phenomena.py,
// jplephem and numpy: a vectorised scan every 10 minutes and bisection),
// reporting the seconds of its search alone.
#include "benchengine.h"

#include "phenomena/satplanetphenomena.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace ambrix;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(
        R"({"data": {"tabulixprovider": {"prefetch": true, "files": [")" + bench::data("ephemeris/de405_1959_2060.bsp") +
        R"(", ")" + bench::data("ephemeris/jup_galilean_1959_2060.bsp") + R"(", ")" + bench::data("spice/pck00010.tpc") +
        R"(", ")" + std::string(AMBRIX_SOURCE_DIR) + R"(/data/spice/de405_constants.tpc", ")" +
        std::string(AMBRIX_SOURCE_DIR) + R"(/data/spice/galilean_photometry.tpc"], "planetcenter": []}},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
            "OrientationBody-Tabulixprovider": {},
            "Magnitude-Tabulixprovider": {"equationH": [], "equationMeanOpposition": ["BODY{id}_MAG_MO"],
                                          "equationSumTerms": [], "equationHG": []}})");
    return *e;
}

const AppliedModel& models()
{
    static const AppliedModel applied(engine().getModels({"TimeScale-GeocentricTTmTDB-SOFA", "Aberration-LightTime-Newton",
                                                          "OrientationBody-Tabulixprovider",
                                                          "Magnitude-Tabulixprovider"}));
    return applied;
}

void predict(benchmark::State& state, SatPlanetPhenomenaRequest request)
{
    const double seconds = bench::timeOnBudget(state, [&] {
        return engine()
            .getSatPlanetPhenomenaPrediction(JulianDay<double, TT>(2459215.5, 0.0), JulianDay<double, TT>(2459580.5, 0.0),
                                             {501, 502, 503, 504}, 599, Observer(NaifIdBody(399), Frame(BCRF{})), request,
                                             ScalarQuantity<double, Second>(0.01, Second()), models())
            .size();
    });
    state.counters["seconds"] = seconds;
}

void Minimal(benchmark::State& state) { predict(state, SatPlanetPhenomenaRequest::Minimal); }
void DetailedContact(benchmark::State& state) { predict(state, SatPlanetPhenomenaRequest::DetailedContact); }

void RayGeometryScript(benchmark::State& state)
{
    const std::string command = "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) +
                                "/tests/phenomena/satellites/reference/make_galilean_phenomena.py " +
                                bench::data("ephemeris/de405_1959_2060.bsp") + " " +
                                bench::data("ephemeris/jup_galilean_1959_2060.bsp") + " --time-2021";
    bench::timePeer(state, command);
}

BENCHMARK(Minimal)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(DetailedContact)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(RayGeometryScript)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace
