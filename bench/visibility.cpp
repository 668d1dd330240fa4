// The engine's visibility query over 10,000 one-minute samples of Venus from
// 2021-12-01 12:00 TT at 52.5 N 13.4 E with each of the six criteria, on one
// thread (budget 1) and on all cores (the process budget), beside Swiss
// Ephemeris (Debian libswe-dev: swe_vis_limit_mag on lnxp1959p2060.405 with
// SEFLG_JPLEPH, 1013.25 hPa, 15 degrees C, 40 %, observer aged 36, Snellen 1)
// on the same samples in the same run. No peer computes the other criteria.
//
// The engine: the prefetched DE405 SPK with pck00010.tpc and the authored
// constants, C04 with the long-term UT1-TT spline, SOFA TT-TDB, the Earth by
// IAU 2006A, the other bodies' orientation from the kernels, light time,
// deflection and aberration, "Refraction-Bennett-G", "AirMass-Pickering2002",
// the Almanac and Allen magnitude laws, "RiseSet-SearchZero" with
// "Refraction-Nautical" for the delay criterion. The last entry, Ratios, gives
// Swiss Ephemeris' time over the Schaefer criterion's of this run (one thread
// against one process, all cores against one process per hardware thread)
// and compares their answers sample by sample (notComparable, kMarginMagnitudes).
#include "benchengine.h"
#include "peerpairs.h"

#include "base/celestiodeticframeproperty.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "units/angle.h"

#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ambrix;

using bench::data;

constexpr int kSamples = 10000;
constexpr double kLonDeg = 13.4;
constexpr double kLatDeg = 52.5;

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> e = bench::makeEngine(bench::eventEngineConfiguration(R"(,
            "OrientationBody-Tabulixprovider": {},
            "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                           "default": "OrientationBody-Tabulixprovider"},
            "SubSolarPoint-Center": {}, "SubObserverPoint-Center": {},
            "Magnitude-AstronomicalAlmanac-2013": {}, "Magnitude-Allen-1976": {},
            "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1},
            "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
            "AirMass-Pickering2002": {}, "RiseSet-SearchZero": {},
            "Visibility-MagnitudeArcusVisionis": {"arcusVisionis": [-2.47, -1.23], "minimalElevation": 0},
            "Visibility-FixedArcusVisionis": {"arcusVisionis": {}, "default": 8, "minimalElevation": 0,
                                              "minimalElongation": 0},
            "Visibility-Elongation": {"elongationCriterion": {}, "default": 10, "minimalElevation": 0},
            "Visibility-Time": {"accuracy": 1, "delayCriterion": {}, "default": 15},
            "Visibility-Belokrylov2011": {"extinctionCoefficient": 0.25},
            "Visibility-Schaefer1993": {"relativeHumidity": 0.4, "bCity": 0})"));
    return *e;
}

AppliedModel modelsWith(const std::string& criterion)
{
    const std::string refraction = criterion == "Visibility-Time" ? "Refraction-Nautical" : "Refraction-Bennett-G";
    return AppliedModel(engine().getModels(
        {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
         "Aberration-ProperDirection-Relativity1", "SubSolarPoint-Center", "SubObserverPoint-Center",
         "Magnitude-AstronomicalAlmanac-2013", "Magnitude-Allen-1976", refraction, "AirMass-Pickering2002",
         "RiseSet-SearchZero", criterion}));
}

Observer observer() { return bench::surfaceObserver(kLonDeg, kLatDeg); }

// 2021-12-01 12:00 TT and every minute after it.
const std::vector<JulianDay<double, TT>>& samples()
{
    static const std::vector<JulianDay<double, TT>> dates = [] {
        std::vector<JulianDay<double, TT>> d;
        const JulianDay<double, TT> start({2459550.0, 0.0}, TT());
        for (int k = 0; k < kSamples; ++k)
            d.push_back(start + ScalarQuantity<double, Minute>(k, Minute()));
        return d;
    }();
    return dates;
}

std::map<std::string, double>& seconds() { return bench::entrySeconds(); }

// The samples seen, by criterion (and "SwissEphemeris"), of this run.
std::map<std::string, std::vector<int>>& visibleSamples()
{
    static std::map<std::string, std::vector<int>> seen;
    return seen;
}

// Swiss Ephemeris's limiting magnitude less Venus's at each sample (seen
// where above 0), NaN below the horizon.
std::vector<double>& swissEphemerisMargins()
{
    static std::vector<double> margins(kSamples, std::nan(""));
    return margins;
}

void BM_Engine(benchmark::State& state, const std::string& criterion)
{
    engine();
    const AppliedModel models = modelsWith(criterion);
    std::optional<testing::BudgetScope> scope;
    if (state.range(0) > 0)
        scope.emplace(static_cast<std::int32_t>(state.range(0)));
    std::size_t visible = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<bool> flags = engine().isVisible(samples(), Place(NaifIdBody(299)), observer(), models);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        visible = 0;
        for (bool f : flags)
            visible += f;
        std::vector<int>& seen = visibleSamples()[criterion];
        seen.clear();
        for (std::size_t k = 0; k < flags.size(); ++k)
            if (flags[k])
                seen.push_back(static_cast<int>(k));
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = static_cast<double>(visible);
    state.counters["budget"] = execution::getConcurrency();
    seconds()[criterion + (state.range(0) == 1 ? "/1" : "/all")] = total / static_cast<double>(state.iterations());
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    bench::useSwissEphemerisDe405(state);
    double geopos[3] = {kLonDeg, kLatDeg, 0.0};
    double datm[4] = {1013.25, 15.0, 40.0, 0.0};
    double dobs[6] = {36.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    // The visible samples among [first, last).
    const auto visibleIn = [&](std::size_t first, std::size_t last) {
        int visible = 0;
        for (std::size_t k = first; k < last; ++k) {
            const JulianDay<double, TT>& t = samples()[k];
            double dret[50] = {0};
            char serr[AS_MAXCH] = "";
            char name[] = "venus";
            const double ut = t.date1() + t.date2() - 69.184 / 86400.0;
            const int ret = swe_vis_limit_mag(ut, geopos, datm, dobs, name, SEFLG_JPLEPH, dret, serr);
            visible += ret >= 0 && dret[7] < dret[0];
            swissEphemerisMargins()[k] = ret >= 0 ? dret[0] - dret[7] : std::nan("");
        }
        return visible;
    };
    int visible = 0;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        visible = visibleIn(0, samples().size());
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(taken);
        total += taken;
    }
    state.counters["visible"] = visible;
    seconds()["SwissEphemeris"] = total / static_cast<double>(state.iterations());
    std::vector<int>& seen = visibleSamples()["SwissEphemeris"];
    seen.clear();
    for (int k = 0; k < kSamples; ++k)
        if (swissEphemerisMargins()[static_cast<std::size_t>(k)] > 0)
            seen.push_back(k);
    // The samples shared out among one process per hardware thread.
    bench::fileSwissEphemerisProcesses(state, "SwissEphemeris", static_cast<int>(samples().size()),
                                       [&](int first, int last) -> std::int64_t {
                                           return visibleIn(static_cast<std::size_t>(first),
                                                            static_cast<std::size_t>(last));
                                       });
#else
    state.SkipWithError("built without libswe-dev (run scripts/install-deps.sh)");
#endif
}

// The largest margin of Swiss Ephemeris's limiting magnitude over Venus's
// (either way) at a comparable sample where its answer and the Schaefer
// criterion's differ: both are Schaefer's model of the sky and the eye, but
// Swiss Ephemeris's with the observer's age and acuity and an extinction of
// its own, so that they part where Venus is within a few tenths of a
// magnitude of the limit.
constexpr double kMarginMagnitudes = 0.5;

// Why a sample where the two answers differ is not comparable, or nothing:
// the Schaefer criterion sees nothing with the Sun's refracted elevation
// above 0 where Swiss Ephemeris takes the daylight sky ("daylight"), and it
// takes Venus above the horizon by its refracted elevation where Swiss
// Ephemeris takes it below by its true one ("horizon"). The true elevations
// are Swiss Ephemeris's (swe_azalt), the refracted ones by Bennett's formula
// as the engine's "Refraction-Bennett-G" (Swiss Ephemeris's own refraction
// stops half a degree below the horizon).
std::string notComparable(int sample, std::string* elevationsText = nullptr)
{
#if AMBRIX_HAVE_SWE
    const JulianDay<double, TT>& t = samples()[static_cast<std::size_t>(sample)];
    const double ut = t.date1() + t.date2() - 69.184 / 86400.0;
    double geopos[3] = {kLonDeg, kLatDeg, 0.0};
    const auto elevations = [&](int body, double& airless, double& refracted) {
        double x[6], horizontal[3];
        char error[AS_MAXCH];
        if (swe_calc_ut(ut, body, SEFLG_JPLEPH | SEFLG_EQUATORIAL, x, error) < 0)
            return false;
        swe_azalt(ut, SE_EQU2HOR, geopos, 1013.25, 15.0, x, horizontal);
        airless = horizontal[1];
        // Bennett: R = cot(h + 7.31 / (h + 4.4)) arcminutes, h the true elevation in degrees.
        constexpr double degree = 3.14159265358979323846 / 180.0;
        refracted = airless > -2.0
                        ? airless + 1.0 / std::tan((airless + 7.31 / (airless + 4.4)) * degree) / 60.0
                        : airless;
        return true;
    };
    double sunAirless = 0, sunRefracted = 0, venusAirless = 0, venusRefracted = 0;
    if (!elevations(SE_SUN, sunAirless, sunRefracted) || !elevations(SE_VENUS, venusAirless, venusRefracted))
        return "";
    if (elevationsText) {
        char text[160];
        std::snprintf(text, sizeof text, "the Sun at %.3f deg (%.3f refracted), Venus at %.3f deg (%.3f refracted)",
                      sunAirless, sunRefracted, venusAirless, venusRefracted);
        *elevationsText = text;
    }
    if (sunRefracted > -0.2)
        return "daylight";
    if (venusAirless < 0 && venusRefracted > 0)
        return "horizon";
#else
    (void)sample;
    (void)elevationsText;
#endif
    return "";
}

// Swiss Ephemeris' time over the Schaefer criterion's (above 1: the engine is
// faster), and the samples seen by both compared one by one.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    for (const std::string threads : {"1", "all"})
        state.counters["SwissEphemeris_over_Schaefer1993_" + threads] =
            bench::ratioOf("SwissEphemeris", "Visibility-Schaefer1993/" + threads);
    state.SetLabel("load " + bench::machineLoad());
    const auto& seen = visibleSamples();
    const auto a = seen.find("Visibility-Schaefer1993"), b = seen.find("SwissEphemeris");
    if (a == seen.end() || b == seen.end()) {
        state.SkipWithError("no samples to compare");
        return;
    }
    // Each sample of one side only, printed with its margin; the comparable
    // ones decide.
    const std::set<int> engineSet(a->second.begin(), a->second.end()), peerSet(b->second.begin(), b->second.end());
    std::size_t engineOnly = 0, peerOnly = 0, daylight = 0, horizon = 0;
    double widest = 0;
    for (int k = 0; k < kSamples; ++k) {
        const bool e = engineSet.count(k) != 0, p = peerSet.count(k) != 0;
        if (e == p)
            continue;
        ++(e ? engineOnly : peerOnly);
        const double margin = swissEphemerisMargins()[static_cast<std::size_t>(k)];
        std::string elevations;
        const std::string why = notComparable(k, &elevations);
        if (why == "daylight")
            ++daylight;
        else if (why == "horizon")
            ++horizon;
        else
            widest = std::max(widest, std::isfinite(margin) ? std::fabs(margin) : 99.0);
        std::fprintf(stderr, "Schaefer1993 sample %d, %s TT, %s, Swiss Ephemeris's limit less Venus %+.3f mag: %s%s\n",
                     k, bench::calendarOf(static_cast<double>(samples()[static_cast<std::size_t>(k)])).c_str(),
                     elevations.c_str(), margin, e ? "the engine's alone" : "Swiss Ephemeris's alone",
                     why.empty() ? "" : (" (" + why + ")").c_str());
    }
    state.counters["SwissEphemeris_Schaefer1993_engine_only"] = static_cast<double>(engineOnly);
    state.counters["SwissEphemeris_Schaefer1993_peer_only"] = static_cast<double>(peerOnly);
    state.counters["SwissEphemeris_Schaefer1993_daylight"] = static_cast<double>(daylight);
    state.counters["SwissEphemeris_Schaefer1993_horizon"] = static_cast<double>(horizon);
    state.counters["SwissEphemeris_Schaefer1993_max_margin_mag"] = widest;
    if (widest > kMarginMagnitudes) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "Swiss Ephemeris and the Schaefer criterion disagree on comparable samples, one %.3g mag from "
                      "the limit (tolerance %.3g)",
                      widest, kMarginMagnitudes);
        state.SkipWithError(message);
    }
}

} // namespace

BENCHMARK(BM_SwissEphemeris)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Engine, MagnitudeArcusVisionis, std::string("Visibility-MagnitudeArcusVisionis"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, FixedArcusVisionis, std::string("Visibility-FixedArcusVisionis"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Elongation, std::string("Visibility-Elongation"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Time, std::string("Visibility-Time"))
    ->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Belokrylov2011, std::string("Visibility-Belokrylov2011"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Engine, Schaefer1993, std::string("Visibility-Schaefer1993"))
    ->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratios)->Iterations(1);
