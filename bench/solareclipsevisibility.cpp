// The visibility of the solar eclipse of 2024-04-08 at 336 places (latitudes
// -65 to 65 by 10 degrees, longitudes -180 to 165 by 15, height 0 on WGS84):
// Ambrix::getSolarEclipseVisibility once per place on one thread and on the
// process budget, beside Swiss Ephemeris (swe_sol_eclipse_when_loc on
// lnxp1959p2060.405, SEFLG_JPLEPH, in process, when libswe-dev is installed)
// and Astronomy Engine (SearchLocalSolarEclipse under node, bench/peers/
// astronomy_engine_solareclipsevisibility.js) for the same places in the same
// run; the last entry gives the peers' times over the engine's (one thread
// against one process, all cores against one process per hardware thread) and
// checks that each peer sees the eclipse from the same places as the engine.
// The counter "events" is the number of places that see the eclipse.
#include "benchengine.h"
#include "peerpairs.h"

#include "astro/solareclipse/solareclipserecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

namespace {

using namespace ambrix;

using Record = SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>;

Ambrix& engine() { return bench::solarEclipseEngine(); }
const AppliedModel& models() { return bench::solarEclipseModels(); }

// The places, longitude and latitude in degrees.
std::vector<std::pair<double, double>> places()
{
    std::vector<std::pair<double, double>> out;
    for (int lat = -65; lat <= 65; lat += 10)
        for (int lon = -180; lon < 180; lon += 15)
            out.emplace_back(lon, lat);
    return out;
}

// The Earth-wide record of 2024-04-08 on WGS84.
const Record& april2024()
{
    static const Record record = [] {
        const CelestiodeticFrameProperty<double> wgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
        const auto records = engine().getSolarEclipse(JulianDay<double, TT>({2460408.0, 0.78}, TT()),
                                                      JulianDay<double, TT>({2460409.0, 0.78}, TT()), wgs84,
                                                      ScalarQuantity<double, Second>(1.0, Second()),
                                                      Frame(TrueOfDate{}), models());
        if (records.size() != 1)
            throw std::logic_error("one Earth-wide eclipse expected on 2024-04-08");
        return records[0];
    }();
    return record;
}

// The indexes (in places()) of the places that see the eclipse, by who saw
// them ("engine", "AstronomyEngine", "SwissEphemeris"), of this run.
std::map<std::string, std::vector<int>>& placesSeen()
{
    static std::map<std::string, std::vector<int>> seen;
    return seen;
}

void BM_Visibility(benchmark::State& state)
{
    april2024(); // the set-up outside the timing
    std::vector<Observer> observers;
    for (const auto& [lon, lat] : places())
        observers.push_back(bench::surfaceObserver(lon, lat));
    bench::runEngine(state, "visibility", [&] {
        std::vector<int>& seen = placesSeen()["engine"];
        seen.clear();
        for (std::size_t k = 0; k < observers.size(); ++k)
            if (engine().getSolarEclipseVisibility(april2024(), {observers[k]}, Frame(TrueOfDate{}), models()))
                seen.push_back(static_cast<int>(k));
        return seen.size();
    });
}

void BM_AstronomyEngine(benchmark::State& state)
{
    // The script searches its 336 places whatever the span; as processes, each
    // takes its share of the places.
    bench::runPeerEntry(state, "AstronomyEngine", "solareclipsevisibility", "visibility", false);
    if (state.error_occurred())
        return;
    // The script's lines "place <index>", read as its dates.
    std::vector<int>& seen = placesSeen()["AstronomyEngine"];
    seen.clear();
    for (const double index : bench::entryDates()["AstronomyEngine/visibility"])
        seen.push_back(static_cast<int>(index));
    bench::filePeerProcesses(state, "AstronomyEngine/visibility", 0, 335, [](int first, int last) {
        return "NODE_PATH=" + std::string(AMBRIX_SOURCE_DIR) + "/bench/node_modules node " +
               std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/astronomy_engine_solareclipsevisibility.js" +
               " visibility 1960 2059 " + std::to_string(first) + " " + std::to_string(last);
    });
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    bench::useSwissEphemerisDe405(state);
    const std::vector<std::pair<double, double>> grid = places();
    // The places [first, last) of the grid where the eclipse is seen; -1 with error after a failure.
    const auto search = [&grid](std::size_t first, std::size_t last, char* error, std::vector<int>* seen = nullptr) {
        int count = 0;
        for (std::size_t k = first; k < last; ++k) {
            double geopos[3]{grid[k].first, grid[k].second, 0.0};
            double tret[10], attr[20];
            // From 2024-04-07 0h UT: the next eclipse seen there; the one of
            // 2024-04-08 when its maximum (UT) falls on that day.
            if (swe_sol_eclipse_when_loc(2460407.5, SEFLG_JPLEPH, geopos, tret, attr, 0, error) < 0)
                return -1;
            if (std::abs(tret[0] - 2460409.26) < 1) {
                ++count;
                if (seen)
                    seen->push_back(static_cast<int>(k));
            }
        }
        return count;
    };
    std::vector<int>& seen = placesSeen()["SwissEphemeris"];
    bench::runSwissEphemerisCount(state, "SwissEphemeris/visibility", [&](char* error) {
        seen.clear();
        return search(0, grid.size(), error, &seen);
    });
    if (state.error_occurred())
        return;
    // The places shared out among one process per hardware thread.
    bench::fileSwissEphemerisProcesses(state, "SwissEphemeris/visibility", static_cast<int>(grid.size()),
                                       [&search](int first, int last) -> std::int64_t {
                                           char error[AS_MAXCH];
                                           return search(static_cast<std::size_t>(first),
                                                         static_cast<std::size_t>(last), error);
                                       });
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// Peer time over engine time (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "visibility", {"AstronomyEngine", "SwissEphemeris"});
    const std::vector<std::pair<double, double>> grid = places();
    const auto name = [&grid](int k) {
        return "place " + std::to_string(k) + " (" + std::to_string(static_cast<int>(grid[static_cast<std::size_t>(k)].first)) +
               " E, " + std::to_string(static_cast<int>(grid[static_cast<std::size_t>(k)].second)) + " N)";
    };
    const auto& seen = placesSeen();
    const auto engineSeen = seen.find("engine");
    for (const std::string peer : {"AstronomyEngine", "SwissEphemeris"}) {
        const auto peerSeen = seen.find(peer);
        if (engineSeen == seen.end() || peerSeen == seen.end()) {
            state.SkipWithError(("no places of " + peer + " to compare").c_str());
            return;
        }
        if (!bench::checkSameMembers(state, engineSeen->second, peerSeen->second, peer + "_visibility_", name))
            return;
    }
}

} // namespace

BENCHMARK(BM_Visibility)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AstronomyEngine)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
