// Cost of one refraction-like interval: a two-equation system (the harmonic
// oscillator) carried over an interval of length 0.5, by each integrator.
#include "base/odebulirsch1966.h"
#include "base/odedopri8.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Times two integrators on the same start values and interval, so that their costs can be
// compared. Each benchmark builds its integrator and derivative once, outside the timed loop, and
// sets up and integrates inside it, in double and in long double.
template <class T>
void oscillator(std::uint64_t, T, const std::vector<T>& y, std::vector<T>& dydx)
{
    dydx[0] = y[1];
    dydx[1] = -y[0];
}

template <class T>
void dopri8Interval(benchmark::State& state)
{
    const ambrix::OdeDopri8 integrator;
    const ambrix::OdeDerivative<T> derivative = oscillator<T>;
    for (auto _ : state) {
        // Rebuilt in each pass so that all start from (1, 0), which puts these allocations in the
        // measured time; the exact solution at x = 0.5 is (cos 0.5, -sin 0.5), about (0.8776,
        // -0.4794).
        std::vector<T> y{T(1), T(0)};
        T x = T(0);
        T h = T(0.5);
        std::vector<T> work(2);
        std::vector<T> parameters{T(1e-10), T(0.5), T(0.5)};
        integrator.integrate(derivative, 2, y, x, work, h, parameters);
        benchmark::DoNotOptimize(y.data());
    }
}

template <class T>
void bulirschInterval(benchmark::State& state)
{
    const ambrix::OdeBulirsch1966 integrator;
    const ambrix::OdeDerivative<T> derivative = oscillator<T>;
    for (auto _ : state) {
        std::vector<T> y{T(1), T(0)};
        T x = T(0);
        T h = T(0.5);
        std::vector<T> work(2);
        // Zeroed anew, one entry per equation, so that no pass sees values left by the one before.
        std::vector<T> maxima(2, T(0));
        integrator.integrate(derivative, 2, y, x, work, h, maxima);
        benchmark::DoNotOptimize(y.data());
    }
}

} // namespace

BENCHMARK(dopri8Interval<double>);
BENCHMARK(dopri8Interval<long double>);
BENCHMARK(bulirschInterval<double>);
BENCHMARK(bulirschInterval<long double>);
