// Memory of a big cheap table: 10^6 rows, one a minute, of the day of week
// and the day of year beside the date column, from the JSON
// request through TableGenerator::compute and the JSON table document with the
// desktop application's options, into a string.
// Every allocation through operator new is counted; the counters give the
// peak of the bytes held during one run, per row, with the document's own
// bytes per row beside it (the floor of any writer that keeps the document).
#include "benchengine.h"

#include "config/configreader.h"
#include "engine/ambrix.h"
#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/tablegenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

namespace {

// The bytes held now and the most held since the last reset; every block
// carries its size in a header of the strictest fundamental alignment.
std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* countedAllocate(std::size_t size)
{
    void* block = std::malloc(size + kHeader);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    const std::size_t now = heldBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void countedRelease(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    void* block = static_cast<char*>(pointer) - kHeader;
    heldBytes.fetch_sub(*static_cast<std::size_t*>(block), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept { countedRelease(pointer); }
void operator delete[](void* pointer) noexcept { countedRelease(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { countedRelease(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { countedRelease(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { countedRelease(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { countedRelease(pointer); }

namespace {

using namespace ambrix;

constexpr int kRows = 1000000;

using bench::readerOf;

const char* const engineConfiguration = R"({"data": {}, "TimeScale-TAImUTC-SOFA": {},
    "TimeScale-GeocentricTTmTDB-SOFA": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.25}})";

std::string request()
{
    return R"({"defaultModels": ["TimeScale-TAImUTC-SOFA", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference"], "aliasModels": {},
        "startDate": {"value": "2021-01-01T00:00:00", "unit": "Iso8601", "timescale": "UTC"},
        "step": {"value": 1, "unit": "Minute"}, "countStep": )" + std::to_string(kRows) +
           R"(, "outputFormat": {"date": "YMDhms"},
        "table": {"content": [{"output": [{"type": "DayOfWeek"}, {"type": "DayOfYear"}]}]}})";
}

void BM_CalendarTableMillionRowsMemory(benchmark::State& state)
{
    Ambrix engine;
    engine.loadConfig(readerOf(engineConfiguration));
    const std::string text = request();
    std::size_t documentBytes = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = heldBytes.load();
        peakBytes.store(before);
        {
            ConfigReader reader = readerOf(text);
            const TableGenerator::Result result = TableGenerator::compute(engine, reader);
            FormatTableTextJsonOptions options;
            options.setStringify(true).setInvalidAsNullValue(false);
            std::ostringstream document;
            document << FormatTableTextJson(options, result);
            documentBytes = static_cast<std::size_t>(document.tellp());
            benchmark::DoNotOptimize(documentBytes);
        }
        peak = std::max(peak, peakBytes.load() - before);
    }
    state.counters["peakBytesPerRow"] = static_cast<double>(peak) / kRows;
    state.counters["documentBytesPerRow"] = static_cast<double>(documentBytes) / kRows;
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_CalendarTableMillionRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
