// Heliacal risings and settings (Ambrix::getHeliacalRiseSet with
// "HeliacalRiseSet-Gadre2008", "Visibility-Belokrylov2011", "RiseSet-Cache"): Venus,
// Mercury and Jupiter at 52.5N 13.4E over 2000-2009, on one thread and on
// the process budget, beside Swiss Ephemeris swe_heliacal_ut for the morning
// firsts and evening lasts of the same bodies and years (lnxp1959p2060.405,
// SE_HELFLAG_HIGH_PRECISION, 1013.25 hPa, 15 C, 40 %, observer aged 36,
// Snellen 1). The last entry gives Swiss Ephemeris' time over the engine's
// (one thread against one process, all cores against one process per
// hardware thread) and pairs the apparitions of both (checkApparitions).
#include "benchengine.h"
#include "peerpairs.h"

#include "base/posforms.h"
#include "phenomena/heliacalphenomena.h"

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ambrix;

constexpr double kLonDeg = 13.4;
constexpr double kLatDeg = 52.5;
const std::vector<int> kBodies{299, 199, 599};

// The event engine with Jupiter's centre from its barycentre (DE405 holds no
// planet centres).
std::string configuration(const std::string& more)
{
    std::string text = bench::eventEngineConfiguration(more);
    const std::string none = R"("planetcenter": [])";
    text.replace(text.find(none), none.size(),
                 R"("planetcenter": [{"planet": 599, "barycenter": 5, "satellites": [], "fallbackBarycenter": true}])");
    return text;
}

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(configuration(R"(,
            "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1},
            "SubSolarPoint-Center": {}, "SubObserverPoint-Center": {},
            "Magnitude-AstronomicalAlmanac-2013": {}, "Magnitude-Allen-1976": {}, "AirMass-Pickering2002": {},
            "Visibility-Belokrylov2011": {"extinctionCoefficient": 0.25},
            "RiseSet-SearchZero": {}, "RiseSet-Cache": {}, "HeliacalRiseSet-Gadre2008": {})"));
    return *e;
}

// The models with the visibility criterion criterion.
AppliedModel modelsWith(const std::string& criterion)
{
    return AppliedModel(engine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "Refraction-Bennett-G", "SubSolarPoint-Center",
         "SubObserverPoint-Center", "Magnitude-AstronomicalAlmanac-2013", "Magnitude-Allen-1976",
         "AirMass-Pickering2002", criterion, "RiseSet-Cache", "HeliacalRiseSet-Gadre2008"}));
}

Observer observer() { return bench::surfaceObserver(kLonDeg, kLatDeg); }

// The tag of the events of a body (of kBodies) and kind (0 the morning
// rising, 1 the evening setting) in the pairing of the dates.
int tagOf(int body, int evening)
{
    return 2 * static_cast<int>(std::find(kBodies.begin(), kBodies.end(), body) - kBodies.begin()) + evening;
}

const std::vector<std::string> kTagNames{"Venus morning rising", "Venus evening setting", "Mercury morning rising",
                                         "Mercury evening setting", "Jupiter morning rising",
                                         "Jupiter evening setting"};

// 2000-01-01 and 2010-01-01 00:00 TT; 1 s.
const JulianDay<double, TT> kStart({2451544.0, 0.5}, TT());
const JulianDay<double, TT> kEnd({2455197.0, 0.5}, TT());
const ScalarQuantity<double, Second> kPrecision(1.0, Second());

// All four kinds of the three bodies; the counter "risings_settings" holds
// the morning risings and evening settings that Swiss Ephemeris also gives.
void BM_Engine(benchmark::State& state, const std::string& criterion)
{
    engine();
    const AppliedModel models = modelsWith(criterion);
    const Observer here = observer();
    std::size_t firstsAndLasts = 0;
    const std::string name = criterion == "Visibility-Belokrylov2011" ? "heliacal" : "heliacal-" + criterion;
    std::vector<double>& dates = bench::entryDates()[name + "/1"];
    bench::runEngine(state, name, [&] {
        std::size_t events = 0;
        firstsAndLasts = 0;
        dates.clear();
        for (int body : kBodies) {
            const auto found =
                engine().getHeliacalRiseSet(kStart, kEnd, Place(NaifIdBody(body)), here, engine(), kPrecision, models);
            events += found.size();
            for (const auto& [date, kind] : found)
                if (kind == HeliacalPhenomena::MorningRising || kind == HeliacalPhenomena::EveningSetting) {
                    ++firstsAndLasts;
                    dates.push_back(bench::taggedDate(tagOf(body, kind == HeliacalPhenomena::EveningSetting),
                                                      static_cast<double>(date)));
                }
        }
        return events;
    });
    state.counters["risings_settings"] = static_cast<double>(firstsAndLasts);
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    bench::useSwissEphemerisDe405(state);
    const char* names[] = {"venus", "mercury", "jupiter"};
    double geopos[3] = {kLonDeg, kLatDeg, 0.0};
    double datm[4] = {1013.25, 15.0, 40.0, 0.0};
    double dobs[6] = {36.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    // 2000-01-01 and 2010-01-01 00:00 UT.
    const double first = 2451544.5;
    const double last = 2455197.5;
    // The events from the UT day from up to end; -1 with error after a failure.
    const auto search = [&](double from, double end, char* error, std::vector<double>* dates = nullptr) {
        int count = 0;
        for (int b = 0; b < 3; ++b)
            for (int32 type : {SE_MORNING_FIRST, SE_EVENING_LAST})
                for (double t = from;;) {
                    const char* name = names[b];
                    double dret[50];
                    if (swe_heliacal_ut(t, geopos, datm, dobs, const_cast<char*>(name), type,
                                        SEFLG_JPLEPH | SE_HELFLAG_HIGH_PRECISION, dret, error) < 0)
                        return -1;
                    if (!(dret[0] < end))
                        break;
                    ++count;
                    if (dates)
                        dates->push_back(bench::taggedDate(
                            tagOf(kBodies[static_cast<std::size_t>(b)], type == SE_EVENING_LAST),
                            dret[0] + swe_deltat_ex(dret[0], SEFLG_JPLEPH, error)));
                    t = dret[0] + 10.0;
                }
        return count;
    };
    int count = 0;
    double total = 0;
    std::vector<double>& dates = bench::entryDates()["SwissEphemeris/heliacal"];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        char error[AS_MAXCH] = "";
        dates.clear();
        count = search(first, last, error, &dates);
        if (count < 0) {
            state.SkipWithError(error);
            return;
        }
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["events"] = count;
    bench::entrySeconds()["SwissEphemeris/heliacal"] = total / static_cast<double>(state.iterations());
    // The decade's days shared out among one process per hardware thread (an
    // event within 10 days after a share's first day can be found by a share
    // where one pass would have skipped it).
    const int days = static_cast<int>(last - first);
    bench::fileSwissEphemerisProcesses(state, "SwissEphemeris/heliacal", days,
                                       [&](int a, int b) -> std::int64_t {
                                           char error[AS_MAXCH] = "";
                                           return search(first + a, first + b, error);
                                       });
#else
    state.SkipWithError("built without libswe-dev (run scripts/install-deps.sh)");
#endif
}

// Whether Swiss Ephemeris's swe_vis_limit_mag (the atmosphere and observer
// of its heliacal search) sees the body of a tagged event at its date (TT),
// and in text what it finds: the limiting magnitude, the body's magnitude,
// the elevations of the body and the Sun.
bool swissEphemerisSees(double tagged, std::string* text = nullptr)
{
#if AMBRIX_HAVE_SWE
    const int tag = bench::tagOf(tagged);
    const double tt = bench::untagged(tagged);
    char error[AS_MAXCH] = "";
    const double ut = tt - swe_deltat_ex(tt, SEFLG_JPLEPH, error);
    const char* names[] = {"venus", "mercury", "jupiter"};
    char name[16];
    std::snprintf(name, sizeof name, "%s", names[tag / 2]);
    double geopos[3] = {kLonDeg, kLatDeg, 0.0};
    double datm[4] = {1013.25, 15.0, 40.0, 0.0};
    double dobs[6] = {36.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    double dret[50] = {0};
    const int found = swe_vis_limit_mag(ut, geopos, datm, dobs, name, SEFLG_JPLEPH, dret, error);
    const bool seen = found >= 0 && dret[7] < dret[0];
    if (text) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "Swiss Ephemeris: %s, limiting magnitude %.2f, the body %.2f at %.2f deg, the Sun at %.2f deg",
                      found < 0 ? "below the horizon" : seen ? "seen" : "not seen", dret[0], dret[7], dret[1], dret[3]);
        *text = line;
    }
    return seen;
#else
    (void)tagged;
    (void)text;
    return false;
#endif
}

std::string seenBySwissEphemeris(double tagged)
{
    std::string text;
    swissEphemerisSees(tagged, &text);
    return text;
}

// The pairing of the engine's events with Swiss Ephemeris's. The criteria
// differ: the engine's (the Sun's depression from the magnitude, with the
// extinction of k = 0.25 a unit of air mass) sees a body lower in a brighter
// twilight than Swiss Ephemeris's (Schaefer's limiting magnitude, for an
// observer aged 36), so that at the engine's dates Swiss Ephemeris sees
// nothing. The dates are not compared; the apparitions are. An event of
// Swiss Ephemeris must have the engine's event of the same body and kind
// within kApparitionSeconds, the engine's rising at most kLateSeconds after
// Swiss Ephemeris's first sighting, its setting at most kLateSeconds before
// the last (the laxer criterion sees as long at least); the engine's events
// without a pair must be at dates where Swiss Ephemeris does not see the body
// (apparitions too low for its criterion). Each event out of rule is printed
// on standard error with what Swiss Ephemeris sees at its date.
constexpr double kApparitionSeconds = 86400.0 * 25, kLateSeconds = 86400.0;

bool checkApparitions(benchmark::State& state, std::vector<double> engine, std::vector<double> peer)
{
    std::sort(engine.begin(), engine.end());
    std::sort(peer.begin(), peer.end());
    const auto show = [](const char* what, double tagged, double seconds) {
        std::fprintf(stderr, "heliacal %s %s (%s): %s", kTagNames[static_cast<std::size_t>(bench::tagOf(tagged))].c_str(),
                     bench::calendarOf(bench::untagged(tagged)).c_str(), seenBySwissEphemeris(tagged).c_str(), what);
        if (std::isfinite(seconds))
            std::fprintf(stderr, " %+.1f days", seconds / 86400.0);
        std::fprintf(stderr, "\n");
    };
    std::size_t i = 0, j = 0, paired = 0, engineAlone = 0, outOfRule = 0;
    double earliest = 0, latest = 0; // the range of the peer's date less the engine's, days
    const auto engineOnly = [&](double tagged) {
        ++engineAlone;
        const bool explained = !swissEphemerisSees(tagged);
        outOfRule += explained ? 0 : 1;
        show(explained ? "the engine's alone, not seen by Swiss Ephemeris" : "the engine's alone, seen by Swiss Ephemeris",
             tagged, std::nan(""));
    };
    while (i < engine.size() && j < peer.size()) {
        const double seconds = (peer[j] - engine[i]) * 86400.0;
        if (std::fabs(seconds) <= kApparitionSeconds) {
            const bool evening = bench::tagOf(engine[i]) % 2 == 1;
            const double engineLater = evening ? seconds : -seconds; // the engine's sighting less inside the apparition
            earliest = paired ? std::min(earliest, seconds / 86400.0) : seconds / 86400.0;
            latest = paired ? std::max(latest, seconds / 86400.0) : seconds / 86400.0;
            if (engineLater > kLateSeconds) {
                ++outOfRule;
                show("the apparition shorter than Swiss Ephemeris's, the peer", engine[i], seconds);
            }
            ++paired, ++i, ++j;
        } else if (seconds > 0) {
            engineOnly(engine[i++]);
        } else {
            ++outOfRule;
            show("Swiss Ephemeris's alone", peer[j++], std::nan(""));
        }
    }
    for (; i < engine.size(); ++i)
        engineOnly(engine[i]);
    for (; j < peer.size(); ++j, ++outOfRule)
        show("Swiss Ephemeris's alone", peer[j], std::nan(""));
    state.counters["SwissEphemeris_heliacal_paired"] = static_cast<double>(paired);
    state.counters["SwissEphemeris_heliacal_engine_alone"] = static_cast<double>(engineAlone);
    state.counters["SwissEphemeris_heliacal_out_of_rule"] = static_cast<double>(outOfRule);
    state.counters["SwissEphemeris_heliacal_min_dt_days"] = earliest;
    state.counters["SwissEphemeris_heliacal_max_dt_days"] = latest;
    if (paired > 0 && outOfRule == 0)
        return true;
    char message[200];
    std::snprintf(message, sizeof message,
                  "the engine (%zu events) and Swiss Ephemeris (%zu) disagree: %zu events out of rule", engine.size(),
                  peer.size(), outOfRule);
    state.SkipWithError(message);
    return false;
}

// Swiss Ephemeris' time over the engine's (above 1: the engine is faster),
// and the apparitions of both paired.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string threads : {"1", "all"})
        state.counters["SwissEphemeris_over_engine_" + threads] =
            bench::ratioOf("SwissEphemeris/heliacal", "heliacal/" + threads);
    state.SetLabel("load " + bench::machineLoad());
    const auto& d = bench::entryDates();
    const auto a = d.find("heliacal/1"), b = d.find("SwissEphemeris/heliacal");
    if (a == d.end() || b == d.end()) {
        state.SkipWithError("no heliacal dates to compare");
        return;
    }
    // The morning risings and evening settings, the kinds that both give.
    state.counters["SwissEphemeris_events_minus_engine"] =
        static_cast<double>(b->second.size()) - static_cast<double>(a->second.size());
    checkApparitions(state, a->second, b->second);
}

} // namespace

BENCHMARK(BM_SwissEphemeris)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Engine, Belokrylov2011, std::string("Visibility-Belokrylov2011"))
    ->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
