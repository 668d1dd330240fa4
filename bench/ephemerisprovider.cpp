// Queries per second of the ephemeris provider against the raw library call it
// makes, in one run, on the prefetched DE405 SPK (with pck00010.tpc and the
// DE405 constants kernel): the geocentric Moon and heliocentric Mars at dates
// drawn at random over the span, positions (flags 38, order 0) and velocities
// (flags 42, order 1), and the Earth from the barycentre, position then velocity
// at each date. Every operator new of the program is counted: the
// "allocs/query" counter of the provider must stay 0. The raw calls use the
// provider's own handle.
#include "base/observer.h"
#include "config/configreader.h"
#include "data/tabulixprovider.h"
#include "engine/init.h"
#include "tabulix.h"

#include "../tests/support/countingallocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ambrix;

const std::string kData = AMBRIX_SHARED_DATA_DIR;
const std::vector<std::string> kFiles = {kData + "/ephemeris/de405_1959_2060.bsp", kData + "/spice/pck00010.tpc",
                                         std::string(AMBRIX_SOURCE_DIR) + "/data/spice/de405_constants.tpc"};

// Two date patterns: a table-like walk (0.25-day steps) and dates drawn at
// random over the span (a record change at almost every query, so the memory
// traffic of the machine weighs on the figures).
const std::vector<JulianDay<double, TDB>>& dates(bool random)
{
    static const std::vector<JulianDay<double, TDB>> walk = [] {
        std::vector<JulianDay<double, TDB>> d;
        for (double t = 2436913.0; t < 2473487.0; t += 0.25)
            d.push_back(JulianDay<double, TDB>({std::floor(t), t - std::floor(t)}, TDB()));
        return d;
    }();
    static const std::vector<JulianDay<double, TDB>> drawn = [] {
        std::mt19937 generator(405);
        std::uniform_real_distribution<double> day(2436913.0, 2473487.0);
        std::uniform_real_distribution<double> fraction(0.0, 1.0);
        std::vector<JulianDay<double, TDB>> d;
        for (int k = 0; k < 65536; ++k)
            d.push_back(JulianDay<double, TDB>({std::floor(day(generator)), fraction(generator)}, TDB()));
        return d;
    }();
    return random ? drawn : walk;
}

// The provider, with its library handle reachable so that the raw calls read
// the very same prefetched data.
struct MeasuredProvider : TabulixProvider {
    t_tabulixbin* rawHandle() const { return handle(); }
};

MeasuredProvider& provider()
{
    static const std::unique_ptr<MeasuredProvider> p = [] {
        std::string files;
        for (const std::string& f : kFiles)
            files += (files.empty() ? "\"" : ", \"") + f + "\"";
        std::istringstream text(R"({"prefetch": true, "files": [)" + files + R"(], "planetcenter": []})");
        ConfigReader reader;
        text >> reader;
        auto made = std::make_unique<MeasuredProvider>();
        made->loadConfig(reader);
        return made;
    }();
    return *p;
}

// Runs query on the dates in turn, one per iteration, then sets the counters
// from the allocations and iterations of the loop.
template <class Query>
void measure(benchmark::State& state, bool random, Query&& query)
{
    const std::vector<JulianDay<double, TDB>>& d = dates(random);
    std::size_t i = 0;
    const long before = test::allocations.load();
    for (auto _ : state) {
        query(d[i]);
        if (++i == d.size())
            i = 0;
    }
    state.counters["allocs/query"] =
        benchmark::Counter(static_cast<double>(test::allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["queries/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void raw(benchmark::State& state, int target, int centre, int order, bool random)
{
    t_tabulixbin* handle = provider().rawHandle();
    if (handle == nullptr) {
        state.SkipWithError("cannot open and prefetch the DE405 SPK");
        return;
    }
    const int flags = order == 0 ? 38 : 42;
    double pv[6];
    measure(state, random, [&](const JulianDay<double, TDB>& date) {
        tabulix_compute_order(handle, date.date1(), date.date2(), target, centre, flags, order, pv);
        benchmark::DoNotOptimize(pv);
    });
}

void position(benchmark::State& state, int target, int centre, bool random)
{
    TabulixProvider& p = provider();
    const Observer observer{NaifIdBody(centre), Frame(BCRF())};
    measure(state, random, [&](const JulianDay<double, TDB>& date) {
        benchmark::DoNotOptimize(p.getPos(date, target, observer, Km()));
    });
}

void velocity(benchmark::State& state, int target, int centre, bool random)
{
    TabulixProvider& p = provider();
    const Observer observer{NaifIdBody(centre), Frame(BCRF())};
    measure(state, random, [&](const JulianDay<double, TDB>& date) {
        benchmark::DoNotOptimize(p.getVel(date, target, observer, Km(), Second()));
    });
}

// The observer's road at each date: the position of the body, then its velocity at
// the same date (the Earth from the barycentre: two segments of records of other spans).
void positionThenVelocity(benchmark::State& state, int target, int centre, bool random)
{
    TabulixProvider& p = provider();
    const Observer observer{NaifIdBody(centre), Frame(BCRF())};
    measure(state, random, [&](const JulianDay<double, TDB>& date) {
        benchmark::DoNotOptimize(p.getPos(date, target, observer, Km()));
        benchmark::DoNotOptimize(p.getVel(date, target, observer, Km(), Second()));
    });
}

BENCHMARK_CAPTURE(raw, MoonFromEarth_Position_Walk, 301, 399, 0, false);
BENCHMARK_CAPTURE(position, MoonFromEarth_Position_Walk, 301, 399, false);
BENCHMARK_CAPTURE(raw, MoonFromEarth_Velocity_Walk, 301, 399, 1, false);
BENCHMARK_CAPTURE(velocity, MoonFromEarth_Velocity_Walk, 301, 399, false);
BENCHMARK_CAPTURE(raw, MarsFromSun_Position_Walk, 499, 10, 0, false);
BENCHMARK_CAPTURE(position, MarsFromSun_Position_Walk, 499, 10, false);
BENCHMARK_CAPTURE(raw, MarsFromSun_Velocity_Walk, 499, 10, 1, false);
BENCHMARK_CAPTURE(velocity, MarsFromSun_Velocity_Walk, 499, 10, false);
BENCHMARK_CAPTURE(raw, MoonFromEarth_Position_Random, 301, 399, 0, true);
BENCHMARK_CAPTURE(position, MoonFromEarth_Position_Random, 301, 399, true);
BENCHMARK_CAPTURE(raw, MoonFromEarth_Velocity_Random, 301, 399, 1, true);
BENCHMARK_CAPTURE(velocity, MoonFromEarth_Velocity_Random, 301, 399, true);
BENCHMARK_CAPTURE(raw, MarsFromSun_Position_Random, 499, 10, 0, true);
BENCHMARK_CAPTURE(position, MarsFromSun_Position_Random, 499, 10, true);
BENCHMARK_CAPTURE(raw, MarsFromSun_Velocity_Random, 499, 10, 1, true);
BENCHMARK_CAPTURE(velocity, MarsFromSun_Velocity_Random, 499, 10, true);
BENCHMARK_CAPTURE(positionThenVelocity, EarthFromBarycentre_Walk, 399, 0, false);
BENCHMARK_CAPTURE(positionThenVelocity, EarthFromBarycentre_Random, 399, 0, true);

} // namespace

int main(int argc, char** argv)
{
    ambrix::init();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
