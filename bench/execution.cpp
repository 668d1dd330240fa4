// A per-date transform through the block-parallel loop against the plain
// sequential transform, over lists of dates of growing length. The operation
// stands for a light per-date computation (a few microseconds).
#include "base/execution.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

double perDate(double jd)
{
    double value = jd;
    for (int i = 0; i < 200; ++i) {
        value = std::sin(value) + jd * 1e-7;
    }
    return value;
}

void sequentialTransform(benchmark::State& state)
{
    std::vector<double> dates(static_cast<std::size_t>(state.range(0)));
    std::iota(dates.begin(), dates.end(), 2451545.0);
    std::vector<double> out(dates.size());
    for (auto _ : state) {
        std::transform(dates.begin(), dates.end(), out.begin(), perDate);
        benchmark::DoNotOptimize(out.data());
    }
}

void parallelTransform(benchmark::State& state)
{
    std::vector<double> dates(static_cast<std::size_t>(state.range(0)));
    std::iota(dates.begin(), dates.end(), 2451545.0);
    std::vector<double> out(dates.size());
    for (auto _ : state) {
        ambrix::transformException(ambrix::execution::parallel_policy{}, dates.begin(), dates.end(), out.begin(),
                                   perDate);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(sequentialTransform)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime();
BENCHMARK(parallelTransform)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime();
