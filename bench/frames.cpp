// Rotation matrices per second: BCRF to TrueOfDate (IAU 2006A) beside ERFA's
// pnm06a, and BCRF to LocalCelestiodeticENU for an Earth place given by its MPC
// code with the C04 Earth orientation parameters beside ERFA's c2t06a, in the
// same run. Counters: the TT-TDB evaluations and the heap allocations each
// matrix makes (the first call of a thread fills its buffers and is not timed).
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"
#include "models/orientationbodyearthiau.h"
#include "timescale/ttmtdbmodels.h"

#include "../tests/support/countingallocator.h"

#include <benchmark/benchmark.h>
#include <erfa.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace ambrix;

// SOFA's TT-TDB, counting its evaluations.
class CountingTTmTDB : public GeocentricTTmTDBModelChild<CountingTTmTDB> {
public:
    // Static, so runMatrices can read the count without reaching the instance held inside a Model;
    // it is one running total for the process, and callers take differences.
    static inline std::atomic<long> evaluations{0};
    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TDB>& date) const
    {
        // Relaxed order is enough: only the total matters, and no other data is published through
        // it.
        evaluations.fetch_add(1, std::memory_order_relaxed);
        return sofa_.compute(date);
    }

private:
    GeocentricTTmTDB_SOFA sofa_;
};

// The engine is declared before the models taken from it, so the models are destroyed first.
struct Setup {
    Ambrix engine;
    AppliedModel models;

    Setup()
    {
        const std::string data = AMBRIX_SHARED_DATA_DIR;
        // The data directory is pasted into the JSON as it stands, so it must hold no character
        // that JSON would need escaped.
        std::istringstream config(R"({"data": {"eopprovider": {"fileSolution": ")" + data +
                                  R"(/eop/eopc04_IAU2000.62-now", "filePrediction": "", "interpolationPoints": 4,
                                  "interpolationMethod": "Lagrange"},
                                  "observatorycodeprovider": {"file": ")" + data +
                                  R"(/observatories/mpc_obscodes_excerpt.json", "format": "MPCjson"}},
            "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": true},
            "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184}})");
        ConfigReader reader;
        config >> reader;
        engine.loadConfig(reader);
        // The models are fetched only after loadConfig has given the engine their settings. The
        // counting model is built here instead, so TT-TDB evaluations made through these models
        // are counted.
        models = AppliedModel({engine.getModel("OrientationBody-Earth-IAU2006A"),
                               engine.getModel("TimeScale-UT1mTT-FixedDifference"),
                               Model(std::make_shared<CountingTTmTDB>())});
    }
};

Setup& setup()
{
    // Built on the first call and then shared by both engine benchmarks, so the files are loaded
    // once.
    static Setup s;
    return s;
}

// Dates of 2003-2004 (inside the EOP table), a new one at each matrix.
constexpr double firstDay = 2452640.0;

// The callable receives a two-part Julian date, day and fraction. Both counters are read before
// and after the loop, and their differences are divided by the iterations.
template <class Run>
void runMatrices(benchmark::State& state, Run&& run)
{
    double fraction = 0.0;
    // Must stay ahead of the two snapshots below, or the first call's buffer allocations would be
    // counted.
    run(firstDay, 0.123);
    const long allocationsBefore = test::allocations.load();
    const long evaluationsBefore = CountingTTmTDB::evaluations.load();
    for (auto _ : state) {
        fraction += 0.37;
        // One subtraction keeps the fraction in [0, 1), since the step is below 1: 0.37, 0.74,
        // then 1.11 becomes 0.11.
        if (fraction >= 1.0)
            fraction -= 1.0;
        run(firstDay + static_cast<double>(state.iterations() % 700), fraction);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["matrices"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["TTmTDB/matrix"] = static_cast<double>(CountingTTmTDB::evaluations.load() - evaluationsBefore) / n;
    state.counters["allocs/matrix"] = static_cast<double>(test::allocations.load() - allocationsBefore) / n;
}

void BCRFToTrueOfDate(benchmark::State& state)
{
    // Fetched before runMatrices, so loading the configuration stays out of the timed loop.
    Setup& s = setup();
    const Observer observer(ObservatoryCode{"005"}, TrueOfDate{});
    runMatrices(state, [&](double d1, double d2) {
        benchmark::DoNotOptimize(
            s.engine.getCoordinateTransformationMatrix(JulianDay<double, TT>({d1, d2}, TT()), BCRF{}, observer, s.models));
    });
}
BENCHMARK(BCRFToTrueOfDate);

void ErfaPnm06a(benchmark::State& state)
{
    runMatrices(state, [](double d1, double d2) {
        double r[3][3];
        eraPnm06a(d1, d2, r);
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(ErfaPnm06a);

void BCRFToLocalCelestiodeticENU(benchmark::State& state)
{
    Setup& s = setup();
    // Unlike TrueOfDate, this frame depends on the site itself, so the observatory code affects
    // the matrix.
    const Observer observer(ObservatoryCode{"005"}, LocalCelestiodeticENU{});
    runMatrices(state, [&](double d1, double d2) {
        benchmark::DoNotOptimize(
            s.engine.getCoordinateTransformationMatrix(JulianDay<double, TT>({d1, d2}, TT()), BCRF{}, observer, s.models));
    });
}
BENCHMARK(BCRFToLocalCelestiodeticENU);

void ErfaC2t06a(benchmark::State& state)
{
    runMatrices(state, [](double d1, double d2) {
        double r[3][3];
        // UT1 is TT minus 69.184 s, the offset configured in Setup, about 0.0008 day; it is taken
        // from the small part of the date to keep precision. The pole coordinates are fixed values
        // in radians, so no table is read here.
        eraC2t06a(d1, d2, d1, d2 - 69.184 / 86400.0, 1e-6, 2e-6, r);
        benchmark::DoNotOptimize(r);
    });
}
BENCHMARK(ErfaC2t06a);

} // namespace
