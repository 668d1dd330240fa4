// The catalogue-wide listings over 2020-2029 at Paris (the observer in GCRF,
// the Hipparcos records of Aldebaran, Regulus, Spica and Antares named by
// the IAU-CSN 2022 lines, accuracy 1 s): "ListingStellarOccultation" of the
// stars down to magnitude 2 by the Moon and "ListingStellarMinElongation" of
// the same stars from the Moon and the five planets Mercury to Saturn (under
// 1 degree), on one thread and on the process budget, beside the same scans
// of the four stars by Skyfield (bench/peers/skyfield_listings.py) and, for
// the occultations, Swiss Ephemeris's swe_lun_occult_when_loc for the four
// stars (sefstars.txt, lnxp1959p2060.405, in process, when libswe-dev is
// installed) in the same run; the last entry gives the peers' times over the
// engine's.
#include "benchengine.h"

#include "../tests/support/tempdir.h"
#include "../tests/tablegenerator/output/listingstars.h"

#include "tablegenerator/outputbase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

namespace {

using namespace ambrix;

test::TempDir& files()
{
    static test::TempDir dir;
    return dir;
}

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        const std::string hip = files().write("hip2.dat", test::hipparcosFixture());
        const std::string csn = files().write("csn.txt", test::csnFixture(bench::data("stars/IAU-CSN-2022-04-04.txt")));
        std::string configuration = bench::eventEngineConfiguration(R"(,
            "OrientationBody-Tabulixprovider": {},
            "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                           "default": "OrientationBody-Tabulixprovider"},
            "Occultation-VRTA2021-CenterOfMass": {}, "Magnitude-AstronomicalAlmanac-2013": {},
            "SubSolarPoint-Center": {})");
        // Jupiter and Saturn at their system barycentres (the DE405 kernel has no planet centre).
        const std::string none = R"("planetcenter": [])";
        configuration.replace(configuration.find(none), none.size(),
                              R"("planetcenter": [{"planet": 599, "barycenter": 5, "satellites": [],
                                  "fallbackBarycenter": true}, {"planet": 699, "barycenter": 6, "satellites": [],
                                  "fallbackBarycenter": true}])");
        const std::string data = R"("data": {)";
        configuration.insert(configuration.find(data) + data.size(),
                             R"("starcatalogprovider": {"catalogs": {"HIPPARCOS-311": {"file": ")" + hip +
                                 R"("}, "IAU-CSN-2022": {"file": ")" + csn +
                                 R"("}}, "searchorder": {"position": ["HIPPARCOS-311"], "magnitude": )"
                                 R"(["HIPPARCOS-311"], "name": ["IAU-CSN-2022"]}}, )");
        return bench::makeEngine(configuration);
    }();
    return *e;
}

const AppliedModel& models()
{
    static const AppliedModel applied(engine().getModels(
        {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "Occultation-VRTA2021-CenterOfMass",
         "Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"}));
    return applied;
}

// The listing of the request element over 2020-2029 at Paris: its event count.
std::size_t runListing(const std::string& element)
{
    ConfigReader reader = bench::readerOf(element);
    std::shared_ptr<tablegenerator::OutputBase> output;
    reader >> output;
    output->setTimeScale("TT");
    const tablegenerator::VectorDates rows{JulianDay<double, TT>({2458849.0, 0.5}, TT()),
                                           JulianDay<double, TT>({2462502.0, 0.5}, TT())};
    const Observer paris(bench::surfaceObserver(2.3522, 48.8566).getPlace(), Frame(GCRF{}));
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(engine(), rows, {rows.front(), rows.back()}, Place(NaifIdBody(10)), paris, models(), result);
    return result.datesOfEvents.size();
}

void BM_StellarOccultations(benchmark::State& state)
{
    engine();
    models();
    bench::runEngine(state, "occultations", [] {
        return runListing(R"({"type": "ListingStellarOccultation", "occulting": [301], "magnitudeLimit": 2})");
    });
}

void BM_StellarMinElongation(benchmark::State& state)
{
    engine();
    models();
    bench::runEngine(state, "approaches", [] {
        return runListing(R"({"type": "ListingStellarMinElongation", "bodies": [301, 199, 299, 499, 599, 699],
            "magnitudeLimits": [2], "thresoldElongations": [1]})");
    });
}

std::string skyfieldCommand(const std::string& what, int first = 2020, int last = 2029)
{
    return "/usr/bin/python3 " + std::string(AMBRIX_SOURCE_DIR) + "/bench/peers/skyfield_listings.py " + what + " " +
           std::to_string(first) + " " + std::to_string(last) + " " + bench::data("ephemeris/de405_1959_2060.bsp");
}

// One run of the decade, then as many as one process per year.
void skyfieldEntry(benchmark::State& state, const std::string& what)
{
    if (const std::optional<double> taken = bench::timePeer(state, skyfieldCommand(what))) {
        bench::entrySeconds()["Skyfield/" + what] = *taken;
        bench::filePeerProcesses(state, "Skyfield/" + what, 2020, 2029,
                                 [&](int first, int last) { return skyfieldCommand(what, first, last); });
    }
}

void BM_SkyfieldOccultations(benchmark::State& state) { skyfieldEntry(state, "occultations"); }

void BM_SkyfieldApproaches(benchmark::State& state) { skyfieldEntry(state, "approaches"); }

#if AMBRIX_HAVE_SWE
// Swiss Ephemeris on the DE405 file, its star catalogue found in the stars folder.
bool useSwissEphemerisWithStars()
{
    const std::string path = bench::data("stars") + ":" + bench::data("ephemeris");
    swe_set_ephe_path(path.c_str());
    swe_set_jpl_file("lnxp1959p2060.405");
    return true;
}

// The occultations of the four stars at Paris whose dates fall in the UT
// Julian days [from, to), or -1 with the message in error.
int occultationsIn(double from, double to, char* error)
{
    double geopos[3] = {2.3522, 48.8566, 0.0};
    int count = 0;
    for (const char* name : {"Aldebaran", "Regulus", "Spica", "Antares"}) {
        for (double t = from; t < to;) {
            char star[AS_MAXCH];
            std::snprintf(star, sizeof star, "%s", name);
            double tret[10], attr[20];
            const int flags = swe_lun_occult_when_loc(t, 0, star, SEFLG_JPLEPH, geopos, tret, attr, 0, error);
            if (flags < 0)
                return -1;
            if (flags == 0 || tret[0] >= to)
                break;
            ++count;
            t = tret[0] + 1;
        }
    }
    return count;
}
#endif

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    constexpr double first = 2458849.5, end = 2462502.5;
    useSwissEphemerisWithStars();
    state.counters["deltaT_minus_engine_max_s"] = bench::deltaTAgainstEngine();
    bench::runSwissEphemerisCount(state, "SwissEphemeris/occultations",
                                  [&](char* error) { return occultationsIn(first, end, error); });
    if (state.error_occurred())
        return;
    // The span's days shared out among one process per hardware thread, each
    // counting the occultations that fall in its days.
    const int days = static_cast<int>(end - first);
    bench::fileSwissEphemerisProcesses(
        state, "SwissEphemeris/occultations", days,
        [&](int a, int b) -> std::int64_t {
            char error[AS_MAXCH];
            return occultationsIn(first + a, b == days ? end : first + b, error);
        },
        useSwissEphemerisWithStars);
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// Peer time over engine time (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const auto& [what, peers] : {std::pair<std::string, std::vector<std::string>>{"occultations",
                                                                                      {"Skyfield", "SwissEphemeris"}},
                                      {"approaches", {"Skyfield"}}})
        for (const std::string& peer : peers)
            for (const std::string threads : {"1", "all"})
                state.counters[peer + "_" + what + "_over_engine_" + threads] =
                    bench::ratioOf(peer + "/" + what, what + "/" + threads);
}

} // namespace

BENCHMARK(BM_StellarOccultations)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StellarMinElongation)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkyfieldOccultations)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SkyfieldApproaches)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
