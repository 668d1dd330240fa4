// One IAU 2000A nutation evaluation: ERFA's eraNut00a beside the whole-array
// series on its scalar and vector paths (the series that builds the nutation
// Chebyshev segments' nodes), at dates one hour apart.
#include "../ambrix/src/frames/nutation2000aseries.h"

#include <benchmark/benchmark.h>
#include <erfa.h>

namespace {

using ambrix::internal::SeriesPath;

template <class F>
void run(benchmark::State& state, F f)
{
    double d2 = 0;
    for (auto _ : state) {
        double psi, eps;
        f(2460000.5, d2, psi, eps);
        benchmark::DoNotOptimize(psi);
        benchmark::DoNotOptimize(eps);
        d2 += 1.0 / 24;
    }
}

void Erfa(benchmark::State& state)
{
    run(state, [](double d1, double d2, double& psi, double& eps) { eraNut00a(d1, d2, &psi, &eps); });
}

void Scalar(benchmark::State& state)
{
    run(state, [](double d1, double d2, double& psi, double& eps) {
        ambrix::internal::nutation2000A(d1, d2, psi, eps, SeriesPath::Scalar);
    });
}

void Vector(benchmark::State& state)
{
    if (!ambrix::internal::hasVectorSeriesPath()) {
        state.SkipWithError("no AVX2 and FMA on this processor");
        return;
    }
    run(state, [](double d1, double d2, double& psi, double& eps) {
        ambrix::internal::nutation2000A(d1, d2, psi, eps, SeriesPath::Vector);
    });
}

BENCHMARK(Erfa)->Unit(benchmark::kMicrosecond);
BENCHMARK(Scalar)->Unit(benchmark::kMicrosecond);
BENCHMARK(Vector)->Unit(benchmark::kMicrosecond);

} // namespace
