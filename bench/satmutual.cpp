// The mutual events of the 12 ordered pairs of Galilean satellites over 2021
// from the geocentre (Ambrix::getSatMutualPhenomenaPrediction on the Galilean
// SPK with DE405, precision 0.1 s, light time, deflection and aberration) on
// one thread and on the process budget, beside the Skyfield geometry of the
// tests' reference script (tests/astro/satmutual/reference/make_skyfield_mutual.py
// --time, the same files and year) in the same run; the last entry gives the
// peer's time over the engine's.
#include "benchengine.h"

#include "astro/satmutual/satmutualphenomenarecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ambrix;

const JulianDay<double, TT> k2021({2459215.0, 0.5}, TT());
const JulianDay<double, TT> k2022({2459580.0, 0.5}, TT());

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(
        R"({"data": {"tabulixprovider": {"prefetch": true, "files": [")" + bench::data("ephemeris/de405_1959_2060.bsp") +
        R"(", ")" + bench::data("ephemeris/jup_galilean_1959_2060.bsp") + R"(", ")" +
        bench::data("spice/pck00010.tpc") + R"(", ")" + std::string(AMBRIX_SOURCE_DIR) +
        R"(/data/spice/de405_constants.tpc", ")" + std::string(AMBRIX_SOURCE_DIR) +
        R"(/data/spice/galilean_photometry.tpc"], "planetcenter": []}},
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "OrientationBody-Tabulixprovider": {},
        "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                       "default": "OrientationBody-Tabulixprovider"},
        "Aberration-LightTime-Newton": {"maxIteration": 4, "tolerance": 1E-20},
        "Aberration-LightDeflection-Relativity1": {},
        "Aberration-ProperDirection-Relativity1": {}})");
    return *e;
}

const AppliedModel& models()
{
    static const AppliedModel applied(engine().getModels(
        {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference",
         "Aberration-LightTime-Newton",
         "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1"}));
    return applied;
}

void BM_MutualEvents(benchmark::State& state)
{
    std::vector<std::array<NaifIdBody, 2>> pairs;
    for (int a = 501; a <= 504; ++a)
        for (int b = 501; b <= 504; ++b)
            if (a != b)
                pairs.push_back({NaifIdBody(a), NaifIdBody(b)});
    models();
    bench::runEngine(state, "mutualevents", [&pairs] {
        return engine()
            .getSatMutualPhenomenaPrediction(k2021, k2022, pairs, NaifIdBody(599),
                                             Observer(NaifIdBody(399), Frame(BCRF{})),
                                             ScalarQuantity<double, Second>(0.1, Second()), models())
            .size();
    });
}

void BM_Skyfield(benchmark::State& state)
{
    const std::string command = "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) +
                                "/tests/astro/satmutual/reference/make_skyfield_mutual.py " +
                                std::string(AMBRIX_SHARED_DATA_DIR) + " 2459215.5 2459580.5 --time";
    if (const std::optional<double> taken = bench::timePeer(state, command))
        bench::entrySeconds()["Skyfield/mutualevents"] = *taken;
}

// Peer time over engine time (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "mutualevents", {"Skyfield"});
}

} // namespace

BENCHMARK(BM_MutualEvents)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Skyfield)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
