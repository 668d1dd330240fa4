// Apparent places of Mars through the engine beside the raw ephemeris and
// beside Swiss Ephemeris doing the same work on the same DE405 records.
//
// The engine: the prefetched DE405 SPK with pck00010.tpc and the authored
// constants, the C04 table and the long-term UT1-TT spline, SOFA TT-TDB, the
// Earth through the collection with IAU 2006A and the pole, light time,
// deflection by the Sun, aberration; the topocentric form adds Bennett's
// refraction in the local frame of a place. Swiss Ephemeris: swe_calc_ut on
// the DE405 binary in its JPL-file mode (SEFLG_JPLEPH), geocentric apparent of
// date and topocentric (SEFLG_TOPOCTR) turned to refracted azimuth and
// elevation by swe_azalt.
//
// Each form runs one date after the other on one thread, then over a date list
// on every core (the engine's date-list form; Swiss Ephemeris one process per
// hardware thread, each its share of the list). The engine's entries named 2000B take the
// Earth's orientation by IAU 2000B (Swiss Ephemeris's default nutation) in
// place of IAU 2006A. The last entry, Ratios, prints the rates of this run side
// by side: engine positions per second, Swiss Ephemeris positions per second
// and their ratio, for either orientation, with the machine's load, and
// compares the answers of the two at every tenth date, failing beyond the
// stated tolerances.
#include "benchengine.h"
#include "peervalues.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/init.h"

#include <benchmark/benchmark.h>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ambrix;

using bench::data;

constexpr double kLonDeg = 11.25, kLatDeg = 53.5, kHeightKm = 0.05;
constexpr int kDates = 20000;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = [] {
        return bench::makeEngine(R"({"data": {"tabulixprovider": {"prefetch": true, )" + bench::de405Files() + R"(,
                                "planetcenter": []},
            "ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + data("time/ut1mtt_spline_s15_2020.txt") + R"("},
            "eopprovider": {"fileSolution": ")" + data("eop/eopc04_IAU2000.62-now") +
                                R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": false},
            "OrientationBody-Earth-IAU2000B": {"polarMotion": true, "celestialPoleOffset": false},
            "OrientationBody-Tabulixprovider": {},
            "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                           "default": "OrientationBody-Tabulixprovider"},
            "TimeScale-GeocentricTTmTDB-SOFA": {},
            "TimeScale-TAImUTC-SOFA": {},
            "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
            "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
            "Aberration-LightDeflection-Relativity1": {},
            "Aberration-ProperDirection-Relativity1": {},
            "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1}})");
    }();
    return *e;
}

// The Earth's orientation of the road: IAU 2006A through the collection, or
// IAU 2000B (Swiss Ephemeris's default nutation) for a like-for-like entry.
enum class Earth { IAU2006A, IAU2000B };

AppliedModel models(bool refraction, Earth earth = Earth::IAU2006A)
{
    std::vector<std::string> names = {earth == Earth::IAU2006A ? "OrientationBody-Collection"
                                                               : "OrientationBody-Earth-IAU2000B",
                                      "TimeScale-GeocentricTTmTDB-SOFA",
                                      "TimeScale-TAImUTC-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
                                      "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                      "Aberration-ProperDirection-Relativity1"};
    if (refraction)
        names.push_back("Refraction-Bennett-G");
    return AppliedModel(engine().getModels(names));
}

Place site()
{
    using A = Angle<double>;
    const A lon(A::value_type(std::in_place_index<0>, kLonDeg), UnitAngle(Unit::eUnit::Deg));
    const A lat(A::value_type(std::in_place_index<0>, kLatDeg), UnitAngle(Unit::eUnit::Deg));
    return Place(PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>(
        {lon, lat, ScalarQuantity<double, UnitSignedDistance>(kHeightKm, UnitSignedDistance(Unit::eUnit::Km))},
        CelestiodeticFrameProperty<double>(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399))));
}

// Dates 2000 to about 2011 every 0.2 day plus an odd fraction: TT for the
// engine (whole day, fraction), UT for Swiss Ephemeris (one number, about
// 64 s earlier; the work does not depend on the exact instant).
//
// The engine's dates never repeat within a run: each pass over the list (one
// thread) and each date list (all cores) adds a new pass number times about
// 0.86 s, so that no entry meets the dates an earlier entry or pass left in
// the evaluation memos and every position is computed from its date alone.
JulianDay<double, TT> ttDate(int k, int pass)
{
    return JulianDay<double, TT>({2451545.0 + k / 5, 0.2 * (k % 5) + 0.0123 + pass * 1e-5}, TT());
}
int passes = 0;
int newPass() { return ++passes; }
double utDate(int k) { return 2451545.0 + k / 5 + 0.2 * (k % 5) + 0.0123 - 64.0 / 86400; }

std::vector<JulianDay<double, TT>> ttDates(int pass)
{
    std::vector<JulianDay<double, TT>> dates;
    for (int k = 0; k < kDates; ++k)
        dates.push_back(ttDate(k, pass));
    return dates;
}

// Positions per second of each entry, for Ratios.
std::mutex ratesLock;
std::map<std::string, double> rates;

void record(benchmark::State& state, const std::string& name, double seconds, std::int64_t positions)
{
    state.SetItemsProcessed(positions);
    if (seconds > 0) {
        std::lock_guard<std::mutex> guard(ratesLock);
        rates[name] = static_cast<double>(positions) / seconds;
    }
}

using Clock = std::chrono::steady_clock;
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---- raw ephemeris: Mars relative to the Earth, geometric

void RawEphemerisMars(benchmark::State& state)
{
    PosEphProvider& provider = engine().getDataManager().getProvider<PosEphProvider>();
    const Observer earth(NaifIdBody(399), BCRF{});
    int k = 0;
    std::int64_t n = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(provider.getPos(JulianDay<double, TDB>({2451545.0 + k / 5, 0.2 * (k % 5) + 0.0123}, TDB()),
                                                 499, earth, Km()));
        k = (k + 1) % kDates;
        ++n;
    }
    record(state, "raw", since(start), n);
}
BENCHMARK(RawEphemerisMars);

// ---- engine, one thread

void EngineGeocentricMars(benchmark::State& state, Earth earth)
{
    const AppliedModel m = models(false, earth);
    const Observer geocentre(NaifIdBody(399), TrueOfDate{});
    int k = 0;
    int pass = newPass();
    std::int64_t n = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine().getPos(ttDate(k, pass), NaifIdBody(499), geocentre, Km(), m));
        if (++k == kDates) {
            k = 0;
            pass = newPass();
        }
        ++n;
    }
    record(state, std::string("engine geocentric 1") + (earth == Earth::IAU2000B ? " 2000B" : ""), since(start), n);
}
void EngineGeocentricMars(benchmark::State& state) { EngineGeocentricMars(state, Earth::IAU2006A); }
// The same with the Earth's orientation by IAU 2000B.
void EngineGeocentricMars2000B(benchmark::State& state) { EngineGeocentricMars(state, Earth::IAU2000B); }
BENCHMARK(EngineGeocentricMars)->MinTime(2.0);
BENCHMARK(EngineGeocentricMars2000B)->MinTime(2.0);

void EngineTopocentricMars(benchmark::State& state, bool memo, Earth earth = Earth::IAU2006A)
{
    Ambrix::setEvaluationMemo(memo);
    const AppliedModel m = models(true, earth);
    const Observer here(site(), LocalCelestiodeticENU{});
    int k = 0;
    int pass = newPass();
    std::int64_t n = 0;
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
    const auto start = Clock::now();
    for (auto _ : state) {
        engine().getPos(ttDate(k, pass), NaifIdBody(499), here, m, azEl);
        benchmark::DoNotOptimize(azEl);
        if (++k == kDates) {
            k = 0;
            pass = newPass();
        }
        ++n;
    }
    Ambrix::setEvaluationMemo(true);
    record(state,
           std::string(memo ? "engine topocentric 1" : "engine topocentric 1 memo off") +
               (earth == Earth::IAU2000B ? " 2000B" : ""),
           since(start), n);
}
void EngineTopocentricMars(benchmark::State& state) { EngineTopocentricMars(state, true); }
// The same without the evaluation memos (the same results, more work).
void EngineTopocentricMarsMemoOff(benchmark::State& state) { EngineTopocentricMars(state, false); }
// The same with the Earth's orientation by IAU 2000B.
void EngineTopocentricMars2000B(benchmark::State& state) { EngineTopocentricMars(state, true, Earth::IAU2000B); }
BENCHMARK(EngineTopocentricMars)->MinTime(2.0);
BENCHMARK(EngineTopocentricMarsMemoOff)->MinTime(2.0);
BENCHMARK(EngineTopocentricMars2000B)->MinTime(2.0);

// ---- engine, date list on every core

void EngineDateList(benchmark::State& state, bool topocentric, Earth earth = Earth::IAU2006A)
{
    const AppliedModel m = models(topocentric, earth);
    const Observer observer = topocentric ? Observer(site(), LocalCelestiodeticENU{}) : Observer(NaifIdBody(399), TrueOfDate{});
    std::int64_t n = 0;
    double seconds = 0;
    std::vector<JulianDay<double, TT>> dates = ttDates(newPass());
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(engine().getPos(dates, Place(NaifIdBody(499)), observer, Km(), m));
        seconds += since(start);
        state.PauseTiming();
        dates = ttDates(newPass());
        state.ResumeTiming();
        n += static_cast<std::int64_t>(dates.size());
    }
    state.counters["threads"] = static_cast<double>(execution::getConcurrency());
    record(state,
           std::string("engine ") + (topocentric ? "topocentric" : "geocentric") + " all" +
               (earth == Earth::IAU2000B ? " 2000B" : ""),
           seconds, n);
}
void EngineGeocentricMarsDateListAllCores(benchmark::State& state) { EngineDateList(state, false); }
void EngineTopocentricMarsDateListAllCores(benchmark::State& state) { EngineDateList(state, true); }
void EngineGeocentricMars2000BDateListAllCores(benchmark::State& state) { EngineDateList(state, false, Earth::IAU2000B); }
void EngineTopocentricMars2000BDateListAllCores(benchmark::State& state) { EngineDateList(state, true, Earth::IAU2000B); }
BENCHMARK(EngineGeocentricMarsDateListAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineTopocentricMarsDateListAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineGeocentricMars2000BDateListAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineTopocentricMars2000BDateListAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

#if AMBRIX_HAVE_SWE

// Swiss Ephemeris state is per thread: each thread opens the JPL file itself.
bool sweOpen(bool topocentric)
{
    thread_local bool opened = false;
    if (!opened) {
        bench::useSwissEphemerisDe405();
        char error[256] = "";
        double xx[6];
        // The returned flags say which ephemeris served the call.
        const int32 flags = swe_calc_ut(utDate(0), SE_MARS, SEFLG_JPLEPH, xx, error);
        if (flags < 0 || (flags & SEFLG_JPLEPH) == 0) {
            std::fprintf(stderr, "Swiss Ephemeris cannot use the JPL file: %s\n", error);
            return false;
        }
        opened = true;
    }
    if (topocentric)
        swe_set_topo(kLonDeg, kLatDeg, kHeightKm * 1000);
    return true;
}

// One position: geocentric apparent of date (RA, Dec), or topocentric turned
// to refracted azimuth and elevation.
inline void swePosition(double ut, bool topocentric, double out[3])
{
    char error[256];
    double xx[6];
    if (!topocentric) {
        swe_calc_ut(ut, SE_MARS, SEFLG_JPLEPH | SEFLG_EQUATORIAL, xx, error);
        out[0] = xx[0];
        out[1] = xx[1];
        out[2] = xx[2];
        return;
    }
    swe_calc_ut(ut, SE_MARS, SEFLG_JPLEPH | SEFLG_EQUATORIAL | SEFLG_TOPOCTR, xx, error);
    double geopos[3] = {kLonDeg, kLatDeg, kHeightKm * 1000};
    swe_azalt(ut, SE_EQU2HOR, geopos, 1013.25, 10.0, xx, out);
}

void SwissEphemeris(benchmark::State& state, bool topocentric)
{
    if (!sweOpen(topocentric)) {
        state.SkipWithError("Swiss Ephemeris cannot use the DE405 file");
        return;
    }
    int k = 0;
    std::int64_t n = 0;
    double out[3];
    const auto start = Clock::now();
    for (auto _ : state) {
        swePosition(utDate(k), topocentric, out);
        benchmark::DoNotOptimize(out);
        k = (k + 1) % kDates;
        ++n;
    }
    record(state, std::string("swe ") + (topocentric ? "topocentric" : "geocentric") + " 1", since(start), n);
}
void SwissEphemerisGeocentricMars(benchmark::State& state) { SwissEphemeris(state, false); }
void SwissEphemerisTopocentricMars(benchmark::State& state) { SwissEphemeris(state, true); }
BENCHMARK(SwissEphemerisGeocentricMars)->MinTime(2.0);
BENCHMARK(SwissEphemerisTopocentricMars)->MinTime(2.0);

// The same date list shared out among one process per hardware thread (its
// state being per process as well as per thread), each process opening the
// file itself before the common start; the time is the wall clock from the
// start to the last answer.
void SwissEphemerisDateList(benchmark::State& state, bool topocentric)
{
    const int processes = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    std::int64_t n = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::optional<double> taken = bench::timeProcessShares(
            processes, kDates,
            [topocentric] {
                if (!bench::swissEphemerisServesDe405())
                    return false;
                if (topocentric)
                    swe_set_topo(kLonDeg, kLatDeg, kHeightKm * 1000);
                return true;
            },
            [topocentric](int first, int last) {
                std::vector<double> results(3 * static_cast<std::size_t>(last - first));
                for (int k = first; k < last; ++k)
                    swePosition(utDate(k), topocentric, &results[3 * static_cast<std::size_t>(k - first)]);
                benchmark::DoNotOptimize(results.data());
                return static_cast<std::int64_t>(last - first);
            });
        if (!taken) {
            state.SkipWithError("Swiss Ephemeris cannot use the DE405 file");
            return;
        }
        state.SetIterationTime(*taken);
        seconds += *taken;
        n += kDates;
    }
    state.counters["processes"] = processes;
    state.SetLabel("load " + bench::machineLoad());
    record(state, std::string("swe ") + (topocentric ? "topocentric" : "geocentric") + " all", seconds, n);
}
void SwissEphemerisGeocentricMarsDateListAllCores(benchmark::State& state) { SwissEphemerisDateList(state, false); }
void SwissEphemerisTopocentricMarsDateListAllCores(benchmark::State& state) { SwissEphemerisDateList(state, true); }
BENCHMARK(SwissEphemerisGeocentricMarsDateListAllCores)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SwissEphemerisTopocentricMarsDateListAllCores)->Unit(benchmark::kMillisecond)->UseManualTime();

// The answers of the two, compared at every tenth date of the list: the
// engine's apparent places at the TT dates against Swiss Ephemeris's
// (swePosition, the timed road) at the engine's UT1 (its Delta T set to the
// engine's TT-UT1 at each date). Geocentric: right ascension and
// declination of date; topocentric: azimuth and refracted elevation above
// 10 degrees. The largest differences accepted (arcseconds): geocentric 0.01"
// (Swiss Ephemeris's own precession and nutation against IAU 2006A, 0.002"
// apart); topocentric 2" in azimuth and 5" in elevation
// (checkAzElAgainstDocument's bounds: Swiss Ephemeris's refraction at 1013.25
// hPa and 10 C against Bennett's, its sidereal time, no polar motion).
constexpr int kCheckEvery = 10;
constexpr double kGeocentricArcsec = 0.01;

bool checkAnswers(benchmark::State& state)
{
    if (!sweOpen(true)) {
        state.SkipWithError("Swiss Ephemeris cannot use the DE405 file");
        return false;
    }
    const AppliedModel geocentricModels = models(false);
    const AppliedModel topocentricModels = models(true);
    const Observer geocentre(NaifIdBody(399), TrueOfDate{});
    const Observer here(site(), LocalCelestiodeticENU{});
    constexpr double degreesPerRadian = 180.0 / 3.14159265358979323846;
    std::vector<double> ra[2], dec[2], az[2], el[2];
    const int pass = newPass();
    for (int k = 0; k < kDates; k += kCheckEvery) {
        const JulianDay<double, TT> date = ttDate(k, pass);
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> equatorial;
        engine().getPos(date, NaifIdBody(499), geocentre, geocentricModels, equatorial);
        PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
        engine().getPos(date, NaifIdBody(499), here, topocentricModels, azEl);
        ra[0].push_back(equatorial.cvalue<0>() * degreesPerRadian);
        dec[0].push_back(equatorial.cvalue<1>() * degreesPerRadian);
        az[0].push_back(azEl.cvalue<0>() * degreesPerRadian);
        el[0].push_back(azEl.cvalue<1>() * degreesPerRadian);
        const double ttMinusUt1 = -geocentricModels.getSafeUT1mTT().compute(date).data() / 86400.0;
        swe_set_delta_t_userdef(ttMinusUt1);
        const double ut = date.date1() + date.date2() - ttMinusUt1;
        double out[3];
        swePosition(ut, false, out);
        ra[1].push_back(out[0]);
        dec[1].push_back(out[1]);
        swePosition(ut, true, out);
        // Swiss Ephemeris counts the azimuth from the south.
        az[1].push_back(std::fmod(out[0] + 180.0, 360.0));
        el[1].push_back(out[2]);
    }
    swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
    // The elevations above 10 degrees alone, as checkAzElAgainstDocument compares them.
    return bench::checkDirections(state, ra[0], dec[0], ra[1], dec[1], kGeocentricArcsec, kGeocentricArcsec,
                                  "geocentric_") &&
           bench::checkDirections(state, az[0], el[0], az[1], el[1], 2.0, 5.0, "topocentric_",
                                  [&](std::size_t k) { return el[0][k] >= 10.0; });
}

#endif

// The rates of this run side by side (registered last, so it runs last).
void Ratios(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(rates.size());
    std::lock_guard<std::mutex> guard(ratesLock);
    const auto rate = [](const std::string& name) {
        const auto found = rates.find(name);
        return found == rates.end() ? 0.0 : found->second;
    };
    state.counters["raw_per_s"] = rate("raw");
    std::printf("\nMars positions per second (this run):\n");
    std::printf("  raw ephemeris (Mars - Earth, geometric), one thread: %.0f\n", rate("raw"));
    std::printf("  apparent topocentric one thread, evaluation memos off: %.0f\n",
                rate("engine topocentric 1 memo off"));
    state.counters["topocentric_1_memo_off_per_s"] = rate("engine topocentric 1 memo off");
    for (const char* earth : {"", " 2000B"})
        for (const char* form : {"geocentric", "topocentric"})
            for (const char* where : {"1", "all"}) {
                const double ours = rate(std::string("engine ") + form + " " + where + earth);
                const double swe = rate(std::string("swe ") + form + " " + where);
                std::printf("  apparent %-11s %-12s engine%-6s %10.0f   Swiss Ephemeris %10.0f   engine/swe %.3f\n",
                            form, where[0] == '1' ? "one thread" : "all cores", earth, ours, swe,
                            swe > 0 ? ours / swe : 0.0);
                const std::string key = std::string(form) + "_" + (where[0] == '1' ? "1" : "all") +
                                        (earth[0] ? "_2000B" : "");
                state.counters[key + "_engine_per_s"] = ours;
                state.counters[key + "_swe_per_s"] = swe;
                state.counters[key + "_ratio"] = swe > 0 ? ours / swe : 0.0;
            }
    state.SetLabel("load " + bench::machineLoad());
#if AMBRIX_HAVE_SWE
    checkAnswers(state);
#endif
}
BENCHMARK(Ratios)->Iterations(1);

} // namespace
