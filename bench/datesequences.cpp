// Lists of one million row dates made by the table date-list generator, in
// the Julian-day, TT calendar and UTC calendar forms (1-minute steps), each
// converted to TT as a table request's dates are.
#include "config/appliedmodel.h"
#include "config/modelbase.h"
#include "tablegenerator/generatorvectordate.h"
#include "timescale/taimutcmodels.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using ambrix::tablegenerator::GeneratorVectorDate;

constexpr int millionDates = 1'000'000;

void makeList(benchmark::State& state, const GeneratorVectorDate::StartDate& start)
{
    const ambrix::AppliedModel models({ambrix::Model(std::make_shared<ambrix::TAImUTC_SOFA>())});
    const GeneratorVectorDate::Step step{1.0, "Minute", std::nullopt};
    for (auto _ : state) {
        GeneratorVectorDate generator;
        const auto dates = generator.getVectorDates(start, step, GeneratorVectorDate::EndDate(millionDates), models);
        benchmark::DoNotOptimize(dates.data());
    }
    state.SetItemsProcessed(state.iterations() * millionDates);
}

void julianDays(benchmark::State& state) { makeList(state, {"2460310.5", "JD", "TT"}); }
void ttCalendarDates(benchmark::State& state) { makeList(state, {"2024-01-01T00:00:00", "Iso8601", "TT"}); }
void utcCalendarDates(benchmark::State& state) { makeList(state, {"2024-01-01T00:00:00", "Iso8601", "UTC"}); }

} // namespace

BENCHMARK(julianDays)->Unit(benchmark::kMillisecond);
BENCHMARK(ttCalendarDates)->Unit(benchmark::kMillisecond);
BENCHMARK(utcCalendarDates)->Unit(benchmark::kMillisecond);
