// The central line of the total eclipse of 2024-04-08 (the ground-line search
// on WGS84 with stepLine 1 and 0.25 degree: its Besselian grid, its samples
// and the central line, no shadow worker), and all its lines (both shadows'
// workers as well), on one thread and on the process budget, beside Swiss Ephemeris's swe_sol_eclipse_where (lnxp1959p2060.405,
// SEFLG_JPLEPH, in process, when libswe-dev is installed) at as many dates
// from C1 to C2 as the central line has points; the last entry gives the
// peer's time over the engine's.
#include "benchengine.h"

#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/solareclipse.h"
#include "base/celestiodeticframeproperty.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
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

// The points of the central line traced at stepLine degrees.
std::size_t centralLine(double stepDegrees)
{
    LineSearch search(engine(), createSolarEclipseSearch(engine(), kWgs84, Frame(TrueOfDate{}), models()), eclipse(),
                      ScalarQuantity<double, Radian>(stepDegrees * std::numbers::pi / 180, Radian()), models());
    const auto lines = search.computeDateStampLines(
        [](const std::vector<EclipseLinePrecomputedData>&, EclipseShadow, LineSearch::EclipseDateStampLines&) {});
    std::size_t points = 0;
    for (const auto& piece : lines.datedLines.at({EclipseShadow::Umbra, EclipseLineType::Central}))
        points += piece.size();
    return points;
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

void BM_CentralLine1Deg(benchmark::State& state)
{
    engine();
    models();
    eclipse();
    bench::runEngine(state, "centralline1deg", [] { return centralPoints() = centralLine(1.0); });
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
    const std::size_t n = centralPoints() > 1 ? centralPoints() : 2000;
    // The points [first, last) of the line; false with error after a failure.
    const auto points = [&](std::size_t first, std::size_t last, char* error) {
        double geopos[10], attr[20];
        for (std::size_t i = first; i < last; ++i) {
            const double ut = c1 + (c2 - c1) * static_cast<double>(i) / static_cast<double>(n - 1) - 69.184 / 86400;
            if (swe_sol_eclipse_where(ut, SEFLG_JPLEPH, geopos, attr, error) < 0)
                return false;
            benchmark::DoNotOptimize(geopos);
        }
        return true;
    };
    bench::runInProcessPeer(state, "SwissEphemeris/centralline1deg", [&]() -> std::optional<int> {
        char error[AS_MAXCH];
        if (!points(0, n, error)) {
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

// Peer time over engine time (above 1: the engine is faster).
void BM_Ratios(benchmark::State& state)
{
    for (auto _ : state) {
    }
    bench::setPeerRatios(state, "centralline1deg", {"SwissEphemeris"});
}

} // namespace

BENCHMARK(BM_CentralLine1Deg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CentralLineQuarterDeg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllLines1Deg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllLinesQuarterDeg)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SwissEphemeris)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Ratios)->Iterations(1);
BENCHMARK(BM_BesselianElements)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
