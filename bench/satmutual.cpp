// The mutual events of the 12 ordered pairs of Galilean satellites over 2021
// from the geocentre (Ambrix::getSatMutualPhenomenaPrediction on the Galilean
// SPK with DE405, precision 0.1 s, light time, deflection and aberration) on
// one thread and on the process budget, beside the Skyfield geometry of the
// tests' reference script (tests/astro/satmutual/reference/make_skyfield_mutual.py
// --time, the same files and year) in the same run, in one process and as one
// process per hardware thread over shares of the days; the last entry gives
// the peer's time over the engine's (one thread against one process, all
// cores against the processes) and pairs the events of each type and ordered
// pair by their greatest phases with the script's (its events of 2021 as
// committed for the tests), failing beyond 2 s.
#include "benchengine.h"

#include "astro/satmutual/satmutualphenomenarecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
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

// The kind of a mutual event for the pairing (kindDate): its type and its
// ordered pair of satellites.
int kindOf(int type, int eclipsed, int eclipsing) { return type * 16 + (eclipsed - 501) * 4 + (eclipsing - 501); }

void BM_MutualEvents(benchmark::State& state)
{
    std::vector<std::array<NaifIdBody, 2>> pairs;
    for (int a = 501; a <= 504; ++a)
        for (int b = 501; b <= 504; ++b)
            if (a != b)
                pairs.push_back({NaifIdBody(a), NaifIdBody(b)});
    models();
    bench::runEngine(state, "mutualevents", [&pairs] {
        const auto found = engine().getSatMutualPhenomenaPrediction(
            k2021, k2022, pairs, NaifIdBody(599), Observer(NaifIdBody(399), Frame(BCRF{})),
            ScalarQuantity<double, Second>(0.1, Second()), models());
        std::vector<double> dates;
        for (const auto& e : found)
            dates.push_back(bench::kindDate(kindOf(static_cast<int>(e.type), e.eclipsedBody, e.eclipsingBody),
                                            static_cast<double>(e.greatest.date)));
        bench::entryDates()["mutualevents/1"] = std::move(dates);
        return found.size();
    });
}

// The Skyfield script over the days first to last of 2021 (0 its first day).
std::string skyfieldCommand(int first, int last)
{
    return "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) +
           "/tests/astro/satmutual/reference/make_skyfield_mutual.py " + std::string(AMBRIX_SHARED_DATA_DIR) + " " +
           std::to_string(2459215.5 + first) + " " + std::to_string(2459215.5 + last + 1) + " --time";
}

// The greatest phases (kindDate) of the script's events of 2021 as its
// output for the tests holds them (skyfield_mutual.inc beside the script, made
// by it over the same span): lines "{type, eclipsed, eclipsing, greatest,
// begin, end, drop},". Nothing when the file cannot be read.
std::optional<std::vector<double>> skyfieldGreatest()
{
    FILE* file = std::fopen(
        (std::string(AMBRIX_SOURCE_DIR) + "/tests/astro/satmutual/reference/skyfield_mutual.inc").c_str(), "r");
    if (!file)
        return std::nullopt;
    std::vector<double> dates;
    char line[512];
    while (std::fgets(line, sizeof line, file)) {
        int type = 0, eclipsed = 0, eclipsing = 0;
        double greatest = 0;
        if (std::sscanf(line, "{%d, %d, %d, %lf", &type, &eclipsed, &eclipsing, &greatest) == 4)
            dates.push_back(bench::kindDate(kindOf(type, eclipsed, eclipsing), greatest));
    }
    std::fclose(file);
    return dates;
}

void BM_Skyfield(benchmark::State& state)
{
    const std::optional<double> taken = bench::timePeer(state, skyfieldCommand(0, 364));
    if (!taken)
        return;
    bench::entrySeconds()["Skyfield/mutualevents"] = *taken;
    bench::entryEvents()["Skyfield/mutualevents"] = state.counters["events"].value;
    std::optional<std::vector<double>> dates = skyfieldGreatest();
    if (!dates) {
        state.SkipWithError("cannot read the Skyfield events of 2021 (skyfield_mutual.inc)");
        return;
    }
    bench::entryDates()["Skyfield/mutualevents"] = std::move(*dates);
    bench::filePeerProcesses(state, "Skyfield/mutualevents", 0, 364,
                             [](int first, int last) { return skyfieldCommand(first, last); });
}

// The largest difference of a greatest phase accepted (seconds), as the
// tests against the same script accept.
constexpr double kGreatestSeconds = 2.0, kWindowSeconds = 3600;

// Peer time over engine time (above 1: the engine is faster), and the events
// of each type and pair paired by their greatest phases.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "mutualevents", {"Skyfield"});
    bench::checkEntryDates(state, "mutualevents", "Skyfield", kGreatestSeconds, kWindowSeconds);
}

} // namespace

BENCHMARK(BM_MutualEvents)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Skyfield)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
