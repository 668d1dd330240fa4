// The phenomena of the four Galilean satellites with Jupiter in 2021 from the
// Earth's centre (Ambrix::getSatPlanetPhenomenaPrediction on DE405 and the
// Galilean SPK, precision 0.01 s), at the minimal level and with the detailed
// contacts, on one thread (budget 1) and on the process budget (0); beside it
// the peer, the ray-geometry script of the tests' reference
// (tests/phenomena/satellites/reference/make_galilean_phenomena.py,
// jplephem and numpy: a vectorised scan every 10 minutes and bisection),
// reporting the seconds of its search alone (bench/peers/galilean_phenomena_span.py),
// in one process and as one process per hardware thread over shares of the
// days. The last entry gives the peer's time over the engine's at the minimal
// level (one thread against one process, all cores against the processes) and
// pairs the observed instants of each kind, failing beyond 1 s.
#include "benchengine.h"

#include "phenomena/satplanetphenomena.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

constexpr double k2021 = 2459215.5;

// The phenomena of 2021, filed under name (runEngine); the observed instants
// of each kind filed as dates under name + "/1" (kindDate, the kinds ECD to SHE).
void predict(benchmark::State& state, SatPlanetPhenomenaRequest request, const std::string& name)
{
    bench::runEngine(state, name, [&] {
        const auto found = engine().getSatPlanetPhenomenaPrediction(
            JulianDay<double, TT>(k2021, 0.0), JulianDay<double, TT>(k2021 + 365, 0.0), {501, 502, 503, 504}, 599,
            Observer(NaifIdBody(399), Frame(BCRF{})), request, ScalarQuantity<double, Second>(0.01, Second()),
            models());
        std::vector<double> dates;
        for (const auto& phenomenon : found)
            dates.push_back(bench::kindDate(static_cast<int>(phenomenon.type),
                                            static_cast<double>(phenomenon.greatest.date)));
        bench::entryDates()[name + "/1"] = std::move(dates);
        return found.size();
    });
}

void Minimal(benchmark::State& state) { predict(state, SatPlanetPhenomenaRequest::Minimal, "phenomena"); }
void DetailedContact(benchmark::State& state)
{
    predict(state, SatPlanetPhenomenaRequest::DetailedContact, "detailedphenomena");
}

// The ray-geometry peer over the days first to last of 2021 (0 its first day).
std::string rayGeometryCommand(int first, int last)
{
    return "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/galilean_phenomena_span.py " +
           bench::data("ephemeris/de405_1959_2060.bsp") + " " + bench::data("ephemeris/jup_galilean_1959_2060.bsp") +
           " " + std::to_string(k2021 + first) + " " + std::to_string(k2021 + last + 1);
}

void RayGeometryScript(benchmark::State& state)
{
    std::vector<double> dates;
    std::vector<std::string> labels;
    const std::optional<double> taken = bench::timePeer(state, rayGeometryCommand(0, 364), &dates, &labels);
    if (!taken)
        return;
    static const std::vector<std::string> codes{"ECD", "ECR", "OCD", "OCR", "TRI", "TRE", "SHI", "SHE"};
    for (std::size_t k = 0; k < dates.size(); ++k) {
        const std::string code = labels[k].substr(0, 3);
        const auto kind = std::find(codes.begin(), codes.end(), code) - codes.begin();
        dates[k] = bench::kindDate(static_cast<int>(kind), dates[k]);
    }
    bench::entrySeconds()["RayGeometry/phenomena"] = *taken;
    bench::entryEvents()["RayGeometry/phenomena"] = state.counters["events"].value;
    bench::entryDates()["RayGeometry/phenomena"] = std::move(dates);
    bench::filePeerProcesses(state, "RayGeometry/phenomena", 0, 364, rayGeometryCommand);
}

// The largest difference of an observed instant accepted (seconds): the
// peer bisects its states to 1e-6 s on a 10-minute scan, the engine searches
// to 0.01 s; both on the same files.
constexpr double kInstantSeconds = 1.0, kWindowSeconds = 600;

// The peer's time over the engine's at the minimal level (above 1: the
// engine is faster), and the observed instants paired.
void Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "phenomena", {"RayGeometry"});
    bench::checkEntryDates(state, "phenomena", "RayGeometry", kInstantSeconds, kWindowSeconds);
}

BENCHMARK(Minimal)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(DetailedContact)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(RayGeometryScript)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(Ratios)->Iterations(1);

} // namespace
