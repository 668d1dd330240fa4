// UT1-TT and the four Earth orientation columns (x, y, dX, dY) at random dates,
// on an engine configured with the real extended C04 table (Lagrange, 4 points)
// and the real long-term spline. Every allocation of the program is counted:
// the "allocs/eval" counter must stay 0.
#include "config/configreader.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "engine/ambrix.h"
#include "timescale/ut1mttmodels.h"

#include "../tests/support/countingallocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ambrix;

std::string dataPath(const std::string& relative)
{
    // The operator / of std::filesystem drops the left side when the right side is absolute, so
    // callers pass paths relative to the data directory.
    return (std::filesystem::path(AMBRIX_SHARED_DATA_DIR) / relative).string();
}

Ambrix& engine()
{
    // Built on the first call and kept until the program ends, so the tables are loaded once and
    // all the benchmarks share one configured engine. Nothing deletes it.
    static Ambrix* configured = [] {
        auto* e = new Ambrix();
        const std::string json = R"({"data": {
              "eopprovider": {"fileSolution": ")" + dataPath("eop/eopc04_IAU2000_extended.txt") + R"(",
                              "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"},
              "ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + dataPath("time/ut1mtt_spline_s15_2020.txt") + R"("}},
            "TimeScale-UT1mTT-EOPUT1mUTC": {},
            "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {}})";
        std::istringstream stream(json);
        ConfigReader reader;
        stream >> reader;
        e->loadConfig(reader);
        return e;
    }();
    return *configured;
}

std::shared_ptr<UT1mTTModel> model(const char* name)
{
    // The cast gives an empty pointer if the model is not a UT1mTTModel, and callers use the
    // result directly: pass only names of UT1-TT models configured in engine().
    return std::dynamic_pointer_cast<UT1mTTModel>(engine().getModel(name).get());
}

// 4096 random TT dates, uniform in [first, last] (Julian days).
std::vector<JulianDay<double, TT>> randomDates(double first, double last)
{
    // The fixed seed makes the draw repeatable: two calls with the same bounds give the same dates
    // in the same order.
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> jd(first, last);
    std::vector<JulianDay<double, TT>> dates;
    for (int k = 0; k < 4096; ++k)
        dates.emplace_back(jd(random), 0.0);
    return dates;
}

// Callers fetch models and draw dates before calling this, so that setup stays out of both the
// timing and the allocation count.
template <class F>
void run(benchmark::State& state, const std::vector<JulianDay<double, TT>>& dates, F&& evaluate)
{
    std::size_t k = 0;
    long evaluations = 0;
    const long before = test::allocations.load();
    for (auto _ : state) {
        evaluate(dates[k]);
        // The mask wraps 4095 back to 0 without a division. It works because randomDates returns
        // 4096 dates, a power of two; change both numbers together.
        k = (k + 1) & 4095;
        ++evaluations;
    }
    // An average over the loop: one allocation in 1000 evaluations shows as 0.001, not 0.
    state.counters["allocs/eval"] =
        benchmark::Counter(static_cast<double>(test::allocations.load() - before) / static_cast<double>(evaluations));
    state.SetItemsProcessed(evaluations);
}

// 1962-01-01 to 2027-08-21: inside the table.
const double tableFirst = 2437665.5;
const double tableLast = 2461638.5;

void ut1mttTable(benchmark::State& state)
{
    const std::shared_ptr<UT1mTTModel> m = model("TimeScale-UT1mTT-EOPUT1mUTC");
    const auto dates = randomDates(tableFirst, tableLast);
    run(state, dates, [&](const JulianDay<double, TT>& date) { benchmark::DoNotOptimize(m->compute(date)); });
}

void ut1mttLongTermInsideTable(benchmark::State& state)
{
    // Same bounds and seed as ut1mttTable, hence the same dates: the two timings differ by the
    // model alone.
    const std::shared_ptr<UT1mTTModel> m = model("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    const auto dates = randomDates(tableFirst, tableLast);
    run(state, dates, [&](const JulianDay<double, TT>& date) { benchmark::DoNotOptimize(m->compute(date)); });
}

// 1600 to 2200, mostly on the spline (TT dates: fixed-point iteration on UT1).
void ut1mttLongTermSpline(benchmark::State& state)
{
    const std::shared_ptr<UT1mTTModel> m = model("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    // The table covers 23973 of these 219146 days, so about 11% of the dates (some 450 of 4096)
    // still fall inside it.
    const auto dates = randomDates(2305447.5, 2524593.5);
    run(state, dates, [&](const JulianDay<double, TT>& date) { benchmark::DoNotOptimize(m->compute(date)); });
}

void eopColumns(benchmark::State& state)
{
    const std::shared_ptr<EopEvaluator> evaluator = engine().getDataManager().getPtrEopProvider()->getEvaluator();
    const std::vector<EOPColumn> columns{EOPColumn::X, EOPColumn::Y, EOPColumn::DX, EOPColumn::DY};
    std::vector<ScalarQuantity<double, Arcsecond>> out;
    // Room for the four results is taken before run() reads the allocation counter, and the same
    // vector serves every evaluation.
    out.reserve(columns.size());
    const auto dates = randomDates(tableFirst, tableLast);
    run(state, dates, [&](const JulianDay<double, TT>& date) {
        evaluator->interpolate(date, columns, out);
        benchmark::DoNotOptimize(out.data());
    });
}

} // namespace

// The library may call each function several times to settle the iteration count; each call
// redraws the same dates and counts allocations afresh.
BENCHMARK(ut1mttTable);
BENCHMARK(ut1mttLongTermInsideTable);
BENCHMARK(ut1mttLongTermSpline);
BENCHMARK(eopColumns);
