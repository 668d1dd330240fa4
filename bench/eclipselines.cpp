// The central line of the total eclipse of 2024-04-08 (the ground-line search
// on WGS84 with stepLine 1 and 0.25 degree: its Besselian grid, its samples
// and the central line, no shadow worker), and all its lines (both shadows'
// workers as well), on one thread and on the process budget, beside Swiss Ephemeris's swe_sol_eclipse_where (lnxp1959p2060.405,
// SEFLG_JPLEPH, in process, when libswe-dev is installed) at the dates of
// the central line's points; the last entry gives the peer's time over the
// engine's (one thread against one process, all cores against one process
// per hardware thread) and compares the central points date by date.
#include "benchengine.h"
#include "peerpairs.h"

#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/solareclipse.h"
#include "base/celestiodeticframeproperty.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if AMBRIX_HAVE_SWE
#include "swisseph.h"
#endif

namespace {

using namespace ambrix;
using LineSearch = EclipseLineSearch<SolarEclipseSearch>;

const CelestiodeticFrameProperty<double> kWgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));

Ambrix& engine() { return bench::solarEclipseEngine(); }
const AppliedModel& models() { return bench::solarEclipseModels(); }

const LineSearch::Record& eclipse()
{
    static const LineSearch::Record record =
        engine()
            .getSolarEclipse(JulianDay<double, TT>({2460405.0, 0.0}, TT()), JulianDay<double, TT>({2460412.0, 0.0}, TT()),
                             kWgs84, ScalarQuantity<double, Second>(0.1, Second()), Frame(TrueOfDate{}), models())
            .at(0);
    return record;
}

// A point of the central line: its date (TT Julian day), longitude and
// latitude (degrees).
struct CentralPoint {
    double date, longitude, latitude;
};

// The points of the central line traced at stepLine degrees, filed in
// points when given.
std::size_t centralLine(double stepDegrees, std::vector<CentralPoint>* points = nullptr)
{
    LineSearch search(engine(), createSolarEclipseSearch(engine(), kWgs84, Frame(TrueOfDate{}), models()), eclipse(),
                      ScalarQuantity<double, Radian>(stepDegrees * std::numbers::pi / 180, Radian()), models());
    const auto lines = search.computeDateStampLines(
        [](const std::vector<EclipseLinePrecomputedData>&, EclipseShadow, LineSearch::EclipseDateStampLines&) {});
    std::size_t count = 0;
    if (points)
        points->clear();
    for (const auto& piece : lines.datedLines.at({EclipseShadow::Umbra, EclipseLineType::Central})) {
        count += piece.size();
        if (points)
            for (const auto& [date, place] : piece)
                points->push_back({static_cast<double>(date), place.cvalue<0>() * 180 / std::numbers::pi,
                                   place.cvalue<1>() * 180 / std::numbers::pi});
    }
    return count;
}

// The points of every dated line and shadow path traced at stepLine degrees.
std::size_t allLines(double stepDegrees)
{
    LineSearch search(engine(), createSolarEclipseSearch(engine(), kWgs84, Frame(TrueOfDate{}), models()), eclipse(),
                      ScalarQuantity<double, Radian>(stepDegrees * std::numbers::pi / 180, Radian()), models());
    const auto lines = search.computeDateStampLines();
    std::size_t points = 0;
    for (const auto& [key, pieces] : lines.datedLines)
        for (const auto& piece : pieces)
            points += piece.size();
    for (const auto& [shadow, ring] : lines.areas)
        points += ring.size();
    return points;
}

std::size_t& centralPoints()
{
    static std::size_t n = 0;
    return n;
}

// The points of the central line at 1 degree, of this run.
std::vector<CentralPoint>& centralLinePoints()
{
    static std::vector<CentralPoint> points;
    return points;
}

// Swiss Ephemeris's central points (longitude and latitude, degrees) at the
// dates of centralLinePoints, NaN where it finds no central eclipse.
std::vector<std::pair<double, double>>& swissEphemerisPoints()
{
    static std::vector<std::pair<double, double>> points;
    return points;
}

void BM_CentralLine1Deg(benchmark::State& state)
{
    engine();
    models();
    eclipse();
    bench::runEngine(state, "centralline1deg",
                     [] { return centralPoints() = centralLine(1.0, &centralLinePoints()); });
}

void BM_CentralLineQuarterDeg(benchmark::State& state)
{
    eclipse();
    bench::runEngine(state, "centralline025deg", [] { return centralLine(0.25); });
}

void BM_AllLines1Deg(benchmark::State& state)
{
    eclipse();
    bench::runEngine(state, "alllines1deg", [] { return allLines(1.0); });
}

void BM_AllLinesQuarterDeg(benchmark::State& state)
{
    eclipse();
    bench::runEngine(state, "alllines025deg", [] { return allLines(0.25); });
}

void BM_SwissEphemeris(benchmark::State& state)
{
#if AMBRIX_HAVE_SWE
    bench::useSwissEphemerisDe405(state);
    const double c1 = eclipse().events.at(EclipseEvent::C1).first.data()[0] + eclipse().events.at(EclipseEvent::C1).first.data()[1];
    const double c2 = eclipse().events.at(EclipseEvent::C2).first.data()[0] + eclipse().events.at(EclipseEvent::C2).first.data()[1];
    // The dates (TT) of the engine's central points, or as many from C1 to C2
    // when the engine's entry did not run; Swiss Ephemeris takes UT, with its
    // own Delta T, so that its TT is the date.
    std::vector<double> dates;
    for (const CentralPoint& point : centralLinePoints())
        dates.push_back(point.date);
    if (dates.size() < 2) {
        const std::size_t n = centralPoints() > 1 ? centralPoints() : 2000;
        for (std::size_t i = 0; i < n; ++i)
            dates.push_back(c1 + (c2 - c1) * static_cast<double>(i) / static_cast<double>(n - 1));
    }
    std::vector<double> uts;
    char deltaTError[AS_MAXCH];
    for (const double tt : dates)
        uts.push_back(tt - swe_deltat_ex(tt, SEFLG_JPLEPH, deltaTError));
    const std::size_t n = dates.size();
    // The points [first, last) of the line, filed in found when given; false with error after a failure.
    const auto points = [&](std::size_t first, std::size_t last, char* error,
                            std::vector<std::pair<double, double>>* found = nullptr) {
        double geopos[10], attr[20];
        for (std::size_t i = first; i < last; ++i) {
            const int32 flags = swe_sol_eclipse_where(uts[i], SEFLG_JPLEPH, geopos, attr, error);
            if (flags < 0)
                return false;
            benchmark::DoNotOptimize(geopos);
            if (found)
                found->emplace_back((flags & SE_ECL_CENTRAL) ? geopos[0] : std::nan(""),
                                    (flags & SE_ECL_CENTRAL) ? geopos[1] : std::nan(""));
        }
        return true;
    };
    bench::runInProcessPeer(state, "SwissEphemeris/centralline1deg", [&]() -> std::optional<int> {
        char error[AS_MAXCH];
        swissEphemerisPoints().clear();
        if (!points(0, n, error, &swissEphemerisPoints())) {
            state.SkipWithError(error);
            return std::nullopt;
        }
        return static_cast<int>(n);
    });
    if (state.error_occurred())
        return;
    // The points shared out among one process per hardware thread.
    bench::fileSwissEphemerisProcesses(state, "SwissEphemeris/centralline1deg", static_cast<int>(n),
                                       [&](int first, int last) -> std::int64_t {
                                           char error[AS_MAXCH];
                                           return points(static_cast<std::size_t>(first),
                                                         static_cast<std::size_t>(last), error)
                                                      ? last - first
                                                      : -1;
                                       });
#else
    state.SkipWithError("libswe-dev not installed");
#endif
}

// The exact Besselian elements at as many dates from C1 to C2 as the central
// line has points, on the calling thread, with mu (Arg 1: UT1 and the
// Greenwich apparent sidereal time, its nutation and CIO series from the
// Chebyshev segments while the evaluation memo switch is on) and without
// (Arg 0): the difference is the sidereal time's share of every grid date and
// central point.
void BM_BesselianElements(benchmark::State& state)
{
    const SolarEclipseSearch search = createSolarEclipseSearch(engine(), kWgs84, Frame(TrueOfDate{}), models());
    const JulianDay<double, TT> c1 = eclipse().events.at(EclipseEvent::C1).first;
    const JulianDay<double, TT> c2 = eclipse().events.at(EclipseEvent::C2).first;
    const std::size_t n = centralPoints() > 1 ? centralPoints() : 498;
    const bool withMu = state.range(0) == 1;
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            const ScalarQuantity<double, Second> offset(
                (c2 - c1).data() * 86400.0 * static_cast<double>(i) / static_cast<double>(n - 1), Second());
            benchmark::DoNotOptimize(search.computeBesselianElements(c1 + offset, withMu));
        }
    }
    state.counters["events"] = static_cast<double>(n);
}

// The largest offset accepted between the engine's central point and Swiss
// Ephemeris's at the same date, across the shadow's axis (km: the distance
// on the ground times the sine of the Sun's elevation there, so that the
// points of a grazing axis, which move far on the ground for a small turn of
// the axis, are held to the same measure). Both on DE405; but by Skyfield
// (bench/peers/skyfield_central_separation.py),
// the Moon's and the Sun's topocentric centres are 2" to 4.3" apart at Swiss
// Ephemeris's points, within 0.2" at the engine's: up to 7 km across the
// axis at the Moon's distance. An axis that far off misses the Earth where
// the Sun is within about sqrt(2 x 7 / 6371) rad (2.7 degrees) of the
// horizon: there a point without Swiss Ephemeris's is counted, not failed.
constexpr double kAcrossAxisKm = 7.0, kGrazingDegrees = 2.7;

// The Sun's elevation (degrees, without refraction) at the TT date tt at a
// place (degrees), by Swiss Ephemeris.
double sunElevation(double tt, double longitude, double latitude)
{
#if AMBRIX_HAVE_SWE
    char error[AS_MAXCH];
    const double ut = tt - swe_deltat_ex(tt, SEFLG_JPLEPH, error);
    double x[6], horizontal[3], geopos[3] = {longitude, latitude, 0.0};
    if (swe_calc_ut(ut, SE_SUN, SEFLG_JPLEPH | SEFLG_EQUATORIAL, x, error) < 0)
        return std::nan("");
    swe_azalt(ut, SE_EQU2HOR, geopos, 0.0, 10.0, x, horizontal);
    return horizontal[1];
#else
    (void)tt, (void)longitude, (void)latitude;
    return std::nan("");
#endif
}

// Peer time over engine time (above 1: the engine is faster), and the
// central points compared date by date.
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "centralline1deg", {"SwissEphemeris"});
    const std::vector<CentralPoint>& mine = centralLinePoints();
    const std::vector<std::pair<double, double>>& theirs = swissEphemerisPoints();
    if (mine.empty() || mine.size() != theirs.size()) {
        state.SkipWithError("no central points to compare");
        return;
    }
    double largest = 0, largestOnGround = 0;
    std::size_t missing = 0, grazing = 0, beyond = 0;
    constexpr double degree = std::numbers::pi / 180;
    for (std::size_t k = 0; k < mine.size(); ++k) {
        const auto [lon, lat] = theirs[k];
        const double elevation = sunElevation(mine[k].date, mine[k].longitude, mine[k].latitude);
        if (!std::isfinite(lon) || !std::isfinite(lat)) {
            const bool low = std::fabs(elevation) < kGrazingDegrees;
            ++(low ? grazing : missing);
            std::fprintf(stderr, "central point %s TT, the Sun at %.3f deg: none of Swiss Ephemeris\n",
                         bench::calendarOf(mine[k].date).c_str(), elevation);
            continue;
        }
        // The great-circle distance on a sphere of 6371 km (haversine).
        const double a = std::pow(std::sin((lat - mine[k].latitude) * degree / 2), 2) +
                         std::cos(lat * degree) * std::cos(mine[k].latitude * degree) *
                             std::pow(std::sin((lon - mine[k].longitude) * degree / 2), 2);
        const double km = 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(a)));
        const double across = km * std::sin(std::fabs(elevation) * degree);
        largestOnGround = std::max(largestOnGround, km);
        largest = std::max(largest, std::isfinite(across) ? across : km);
        if (!(across <= kAcrossAxisKm)) {
            ++beyond;
            std::fprintf(stderr,
                         "central point %s TT: the engine %.4f E %.4f N, Swiss Ephemeris %.4f E %.4f N, %.3f km apart, "
                         "the Sun at %.3f deg: %.3f km across the axis\n",
                         bench::calendarOf(mine[k].date).c_str(), mine[k].longitude, mine[k].latitude, lon, lat, km,
                         elevation, across);
        }
    }
    state.counters["SwissEphemeris_central_points"] = static_cast<double>(mine.size());
    state.counters["SwissEphemeris_central_missing"] = static_cast<double>(missing);
    state.counters["SwissEphemeris_central_grazing_without_peer"] = static_cast<double>(grazing);
    state.counters["SwissEphemeris_central_max_across_km"] = largest;
    state.counters["SwissEphemeris_central_max_ground_km"] = largestOnGround;
    if (missing > 0 || beyond > 0) {
        char message[200];
        std::snprintf(message, sizeof message,
                      "the engine's central line and Swiss Ephemeris's disagree: %zu points without a peer's, %zu beyond "
                      "%.3g km across the axis (largest %.3g km)",
                      missing, beyond, kAcrossAxisKm, largest);
        state.SkipWithError(message);
    }
}

} // namespace

BENCHMARK(BM_CentralLine1Deg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CentralLineQuarterDeg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllLines1Deg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllLinesQuarterDeg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
BENCHMARK(BM_BesselianElements)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
