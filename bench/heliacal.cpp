// Heliacal risings and settings (Ambrix::getHeliacalRiseSet with
// "HeliacalRiseSet-Gadre2008", "Visibility-Belokrylov2011", "RiseSet-Cache"): Venus,
// Mercury and Jupiter at 52.5N 13.4E over 2000-2009, on one thread and on
// the process budget, beside Swiss Ephemeris swe_heliacal_ut for the morning
// firsts and evening lasts of the same bodies and years (lnxp1959p2060.405,
// SE_HELFLAG_HIGH_PRECISION, 1013.25 hPa, 15 C, 40 %, observer aged 36,
// Snellen 1). The last entry gives Swiss Ephemeris' time over the engine's.
#include "benchengine.h"

#include "base/posforms.h"
#include "phenomena/heliacalphenomena.h"

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include <chrono>
#include <cstdint>
#include <string>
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

const AppliedModel& models()
{
    static const AppliedModel applied(engine().getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "Refraction-Bennett-G", "SubSolarPoint-Center",
         "SubObserverPoint-Center", "Magnitude-AstronomicalAlmanac-2013", "Magnitude-Allen-1976", "AirMass-Pickering2002", "Visibility-Belokrylov2011",
         "RiseSet-Cache", "HeliacalRiseSet-Gadre2008"}));
    return applied;
}

Observer observer() { return bench::surfaceObserver(kLonDeg, kLatDeg); }

// 2000-01-01 and 2010-01-01 00:00 TT; 1 s.
const JulianDay<double, TT> kStart({2451544.0, 0.5}, TT());
const JulianDay<double, TT> kEnd({2455197.0, 0.5}, TT());
const ScalarQuantity<double, Second> kPrecision(1.0, Second());

// All four kinds of the three bodies; the counter "risings_settings" holds
// the morning risings and evening settings that Swiss Ephemeris also gives.
void BM_Engine(benchmark::State& state)
{
    engine();
    const Observer here = observer();
    std::size_t firstsAndLasts = 0;
    bench::runEngine(state, "heliacal", [&] {
        std::size_t events = 0;
        firstsAndLasts = 0;
        for (int body : kBodies) {
            const auto found =
                engine().getHeliacalRiseSet(kStart, kEnd, Place(NaifIdBody(body)), here, engine(), kPrecision, models());
            events += found.size();
            for (const auto& [date, kind] : found)
                firstsAndLasts += kind == HeliacalPhenomena::MorningRising || kind == HeliacalPhenomena::EveningSetting;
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
    const auto search = [&](double from, double end, char* error) {
        int count = 0;
        for (const char* name : names)
            for (int32 type : {SE_MORNING_FIRST, SE_EVENING_LAST})
                for (double t = from;;) {
                    double dret[50];
                    if (swe_heliacal_ut(t, geopos, datm, dobs, const_cast<char*>(name), type,
                                        SEFLG_JPLEPH | SE_HELFLAG_HIGH_PRECISION, dret, error) < 0)
                        return -1;
                    if (!(dret[0] < end))
                        break;
                    ++count;
                    t = dret[0] + 10.0;
                }
        return count;
    };
    int count = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        char error[AS_MAXCH] = "";
        count = search(first, last, error);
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

// Swiss Ephemeris' time over the engine's (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string threads : {"1", "all"})
        state.counters["SwissEphemeris_over_engine_" + threads] =
            bench::ratioOf("SwissEphemeris/heliacal", "heliacal/" + threads);
}

} // namespace

BENCHMARK(BM_SwissEphemeris)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
