// Writing of a hand-built 100,000-row result as the JSON table document with
// the desktop application's options (every value quoted, invalid values as
// empty strings, scattered rows): a UTC date column rounded with the leap
// seconds of the TAI-UTC model, azimuth and elevation in DMS360 / DMS180 and a
// Cartesian position in km. At a concurrency budget of 1 (the rows printed on
// the calling thread) and of the machine's hardware threads.
#include "tablegenerator/formattabletextjson.h"

#include "config/modelbase.h"
#include "timescale/taimutcmodels.h"
#include "../tests/support/budgetscope.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using ambrix::tablegenerator::ResultCell;

constexpr std::size_t rows = 100000;

ambrix::TableGenerator::Result buildResult()
{
    using namespace ambrix;
    TableGenerator::Result r;
    r.columns.resize(3);
    for (auto& column : r.columns)
        column.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const int minute = static_cast<int>(i % 1440);
        const double second = static_cast<double>(i % 6000) / 100.0 + 0.004;
        r.columns[0].push_back(Date<double>(GregorianDate<UTC>(
            GregorianCalendarDateRaw{2020 + static_cast<int>(i / 525600), 1 + static_cast<int>(i / 43200) % 12,
                                     1 + static_cast<int>(i / 1440) % 28, minute / 60, minute % 60, second},
            UTC())));
        r.columns[1].push_back(Pos<double>(
            Pos<double>::AzEl(AngleXMSRaw(static_cast<int>(i % 360), static_cast<int>(i % 60), second),
                              AngleXMSRaw(static_cast<int>(i % 90) - 45 < 0 ? -(static_cast<int>(i % 45)) : static_cast<int>(i % 45),
                                          0, static_cast<int>(i % 90) - 45 < 0 ? -second : second),
                              UnitAngle(Unit::eUnit::DMS360), UnitAngle(Unit::eUnit::DMS180)),
            Frame(LocalCelestiodeticENU{})));
        const double x = 1.0e8 + static_cast<double>(i) * 1234.56789;
        r.columns[2].push_back(Pos<double>(
            Pos<double>::Cartesian(x, -0.5 * x, 0.25 * x, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{})));
    }
    r.names = {"Date", "PosAzEl-Azimuth", "PosAzEl-Elevation", "PosCartesian-X", "PosCartesian-Y", "PosCartesian-Z"};
    r.units = {"YMDhms", "DMS360", "DMS180", "Km", "Km", "Km"};
    r.timeScales = {"UTC", "UTC", "UTC"};
    r.formats = {{"%4dY %2dM %2dD %2dh %2dm %5.2fs "},
                 {"%3dd %2dm %5.2fs    ", "%3dd %2dm %5.2fs    "},
                 {"%18.8fN", "   %18.8fN", "    %18.8fN"}};
    r.types = {"YMDhms", "PosAzEl", "PosCartesian"};
    r.roundValues = {1, 1, 1};
    r.invalidCells = {ResultCell(), ResultCell(), ResultCell()};
    r.rowsPerDate.assign(rows, 1);
    r.hasDateColumn = true;
    r.appliedModel = AppliedModel({Model(std::make_shared<TAImUTC_SOFA>())});
    return r;
}

void BM_WriteJsonTable100k(benchmark::State& state)
{
    const ambrix::TableGenerator::Result result = buildResult();
    const ambrix::testing::BudgetScope budget(static_cast<std::int32_t>(state.range(0)));
    ambrix::FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        out << ambrix::FormatTableTextJson(options, result);
        bytes = static_cast<std::size_t>(out.tellp());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_WriteJsonTable100k)
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
