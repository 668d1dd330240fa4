// The catalogue-wide listings over 2020-2029 at Paris (the observer in GCRF,
// the Hipparcos records of Aldebaran, Regulus, Spica and Antares named by
// the IAU-CSN 2022 lines, accuracy 1 s): "ListingStellarOccultation" of the
// stars down to magnitude 2 by the Moon and "ListingStellarMinElongation" of
// the same stars from the Moon and the five planets Mercury to Saturn (under
// 1 degree), on one thread and on the process budget, beside the same scans
// of the four stars by Skyfield (bench/peers/skyfield_listings.py) and, for
// the occultations, Swiss Ephemeris's swe_lun_occult_when_loc for the four
// stars (sefstars.txt, lnxp1959p2060.405, in process, when libswe-dev is
// installed) in the same run. The peers keep the occultations as the
// engine's listing does (not with the Sun at -0.1 rad or higher at both
// contacts, nor with the star at 0.1 rad or lower at both), and Skyfield
// scans the planets' approaches as well. The last entry gives the peers'
// times over the engine's (one thread against one process, all cores against
// one process per year or per hardware thread) and pairs the engine's events
// with each peer's, star by star and body by body.
#include "benchengine.h"
#include "peerpairs.h"

#include "../tests/support/tempdir.h"
#include "../tests/tablegenerator/output/listingstars.h"

#include "tablegenerator/outputbase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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

// The stars of the listings and the bodies whose approaches are listed, in
// the order of the tags of their events (star * 6 + body).
const std::vector<std::string> kStars{"Aldebaran", "Regulus", "Spica", "Antares"};
const std::vector<std::string> kBodies{"301", "199", "299", "499", "599", "699"};

// The tag of the events of a star and a body named as the listings name them
// (the star's one word, the body's NAIF code); -1 for another pair.
int tagOf(const std::string& star, const std::string& body)
{
    const auto a = std::find(kStars.begin(), kStars.end(), star);
    const auto b = std::find(kBodies.begin(), kBodies.end(), body);
    if (a == kStars.end() || b == kBodies.end())
        return -1;
    return static_cast<int>(a - kStars.begin()) * 6 + static_cast<int>(b - kBodies.begin());
}

// The names of the tags, "Regulus 301".
const std::vector<std::string>& tagNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const std::string& star : kStars)
            for (const std::string& body : kBodies)
                n.push_back(star + " " + body);
        return n;
    }();
    return names;
}

// The texts of a column of string cells, in row order.
std::vector<std::string> textsOf(const tablegenerator::CellColumn& column)
{
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < column.size(); ++r)
        column.visit(r, [&](const auto& cell) {
            if constexpr (std::is_same_v<std::decay_t<decltype(cell)>, std::string>)
                texts.push_back(cell);
            else
                texts.emplace_back();
        });
    return texts;
}

// The listing of the request element over 2020-2029 at Paris: its event
// count. The dates of its events (TT), tagged by star and body (the columns
// star and body of the listing), are filed under what + "/1".
std::size_t runListing(const std::string& element, const std::string& what, std::size_t star, std::size_t body)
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
    std::vector<double>& dates = bench::entryDates()[what + "/1"];
    dates.clear();
    if (result.columns.size() > std::max(star, body)) {
        const std::vector<std::string> stars = textsOf(result.columns[star].cells),
                                       bodies = textsOf(result.columns[body].cells);
        for (std::size_t k = 0; k < result.datesOfEvents.size() && k < stars.size() && k < bodies.size(); ++k)
            dates.push_back(bench::taggedDate(tagOf(stars[k], bodies[k]), static_cast<double>(result.datesOfEvents[k])));
    }
    return result.datesOfEvents.size();
}

void BM_StellarOccultations(benchmark::State& state)
{
    engine();
    models();
    bench::runEngine(state, "occultations", [] {
        // The columns "P1-Date", "Occulting", "Occulted", "Magnitude-Occulted".
        return runListing(R"({"type": "ListingStellarOccultation", "occulting": [301], "magnitudeLimit": 2})",
                          "occultations", 2, 1);
    });
}

void BM_StellarMinElongation(benchmark::State& state)
{
    engine();
    models();
    bench::runEngine(state, "approaches", [] {
        return runListing(R"({"type": "ListingStellarMinElongation", "bodies": [301, 199, 299, 499, 599, 699],
            "magnitudeLimits": [2], "thresoldElongations": [1]})",
                          "approaches", 1, 2);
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
    std::vector<double> dates;
    std::vector<std::string> labels;
    if (const std::optional<double> taken = bench::timePeer(state, skyfieldCommand(what), &dates, &labels)) {
        bench::entrySeconds()["Skyfield/" + what] = *taken;
        bench::entryEvents()["Skyfield/" + what] = state.counters["events"].value;
        // Each line: the star, the body, the date.
        std::vector<double>& tagged = bench::entryDates()["Skyfield/" + what];
        tagged.clear();
        for (std::size_t k = 0; k < dates.size(); ++k) {
            const std::size_t blank = labels[k].find(' ');
            tagged.push_back(bench::taggedDate(
                tagOf(labels[k].substr(0, blank), blank == std::string::npos ? "" : labels[k].substr(blank + 1)),
                dates[k]));
        }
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

// The elevation (radians, without refraction) at Paris at the UT date ut of
// the Sun (star null) or of the star; NaN after a failure.
double elevationAt(double ut, const char* star, double* geopos)
{
    double x[6], horizontal[3];
    char error[AS_MAXCH], name[AS_MAXCH];
    if (star) {
        std::snprintf(name, sizeof name, "%s", star);
        if (swe_fixstar_ut(name, ut, SEFLG_JPLEPH | SEFLG_EQUATORIAL, x, error) < 0)
            return std::nan("");
    } else if (swe_calc_ut(ut, SE_SUN, SEFLG_JPLEPH | SEFLG_EQUATORIAL, x, error) < 0) {
        return std::nan("");
    }
    swe_azalt(ut, SE_EQU2HOR, geopos, 0.0, 10.0, x, horizontal);
    return horizontal[1] * 3.14159265358979323846 / 180.0;
}

// The occultations of the four stars at Paris whose dates fall in the UT
// Julian days [from, to), kept as the engine's listing keeps them: not when
// the Sun is at -0.1 rad or higher at both P1 and P4, nor when the star is at
// 0.1 rad or lower at both (elevations without refraction); or -1 with the
// message in error. The dates of their first contacts (TT, tagged by star)
// are added to dates when given.
int occultationsIn(double from, double to, char* error, std::vector<double>* dates = nullptr, int* removed = nullptr)
{
    double geopos[3] = {2.3522, 48.8566, 0.0};
    int count = 0;
    for (const std::string& name : kStars) {
        for (double t = from; t < to;) {
            char star[AS_MAXCH];
            std::snprintf(star, sizeof star, "%s", name.c_str());
            double tret[10], attr[20];
            const int flags = swe_lun_occult_when_loc(t, 0, star, SEFLG_JPLEPH, geopos, tret, attr, 0, error);
            if (flags < 0)
                return -1;
            if (flags == 0 || tret[0] >= to)
                break;
            t = tret[0] + 1;
            const bool sunUp = elevationAt(tret[1], nullptr, geopos) >= -0.1 && elevationAt(tret[4], nullptr, geopos) >= -0.1;
            const bool starLow =
                elevationAt(tret[1], name.c_str(), geopos) <= 0.1 && elevationAt(tret[4], name.c_str(), geopos) <= 0.1;
            if (sunUp || starLow) {
                if (removed)
                    ++*removed;
                continue;
            }
            ++count;
            if (dates)
                dates->push_back(bench::taggedDate(tagOf(name, "301"),
                                                   tret[1] + swe_deltat_ex(tret[1], SEFLG_JPLEPH, error)));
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
    std::vector<double>& dates = bench::entryDates()["SwissEphemeris/occultations"];
    int removed = 0;
    bench::runSwissEphemerisCount(state, "SwissEphemeris/occultations", [&](char* error) {
        dates.clear();
        removed = 0;
        return occultationsIn(first, end, error, &dates, &removed);
    });
    state.counters["removed_sun_up_or_star_low"] = removed;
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

// The largest differences accepted (seconds): of a first contact, between
// Skyfield's bisection on DE405 and Swiss Ephemeris's contacts on DE405 with
// its own Delta T (within 1.4 s of the engine's) and the engine's; of a least
// separation, refined by Skyfield's find_minima and by the engine to about
// a second.
constexpr double kContactSeconds = 10, kApproachSeconds = 5;

// Peer time over engine time (above 1: the engine is faster), and the
// engine's events paired with each peer's, star by star and body by body.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const auto& [what, peers] : {std::pair<std::string, std::vector<std::string>>{"occultations",
                                                                                      {"Skyfield", "SwissEphemeris"}},
                                      {"approaches", {"Skyfield"}}})
        for (const std::string& peer : peers) {
            for (const std::string threads : {"1", "all"})
                state.counters[peer + "_" + what + "_over_engine_" + threads] =
                    bench::ratioOf(peer + "/" + what, what + "/" + threads);
            bench::setEventDifferences(state, what, peer, peer + "_" + what + "_");
        }
    state.SetLabel("load " + bench::machineLoad());
    if (bench::checkEntryDatesShowing(state, "occultations", "Skyfield", kContactSeconds, 3600.0, tagNames()) &&
        bench::checkEntryDatesShowing(state, "occultations", "SwissEphemeris", kContactSeconds, 3600.0, tagNames()))
        bench::checkEntryDatesShowing(state, "approaches", "Skyfield", kApproachSeconds, 86400.0, tagNames());
}

} // namespace

BENCHMARK(BM_StellarOccultations)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StellarMinElongation)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SkyfieldOccultations)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SkyfieldApproaches)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
