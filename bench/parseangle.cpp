// Reading of a batch of 10,000 angle texts by format name: the sexagesimal
// formats (regular-expression reading of the fields) against the one-number
// decimal format, and a refused sexagesimal text (its message built and thrown).
#include "units/parsedata.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t batchSize = 10000;

// Texts of one, two or three fields with the leading field in [lower, upper),
// the fields varying from text to text.
std::vector<std::string> texts(int parts, int lower, int upper)
{
    std::vector<std::string> out;
    out.reserve(batchSize);
    for (std::size_t i = 0; i < batchSize; ++i) {
        const int whole = lower + static_cast<int>(i % static_cast<std::size_t>(upper - lower));
        const int minutes = static_cast<int>(i % 60);
        const double seconds = static_cast<double>(i % 6000) / 100.0;
        std::string text = std::to_string(whole);
        if (parts == 1) {
            text += "." + std::to_string(i % 1000);
        } else {
            text += " " + std::to_string(minutes);
            if (parts == 3)
                text += " " + std::to_string(seconds).substr(0, 5);
        }
        out.push_back(text);
    }
    return out;
}

void parseBatch(benchmark::State& state, const std::string& format, int parts, int lower, int upper)
{
    const std::vector<std::string> batch = texts(parts, lower, upper);
    for (auto _ : state) {
        for (const std::string& text : batch) {
            ambrix::Angle<double> angle = ambrix::ParseData::parseDataAngle(format, text);
            benchmark::DoNotOptimize(angle);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch.size()));
}

void parseDMS180(benchmark::State& state) { parseBatch(state, "DMS180", 3, -179, 180); }
void parseHMS24(benchmark::State& state) { parseBatch(state, "HMS24", 3, 0, 24); }
void parseDM180(benchmark::State& state) { parseBatch(state, "DM180", 2, -179, 180); }
void parseDegree(benchmark::State& state) { parseBatch(state, "Degree", 1, -179, 180); }

void parseRefusedDMS180(benchmark::State& state)
{
    const std::vector<std::string> batch(batchSize, "12 30 x");
    for (auto _ : state) {
        for (const std::string& text : batch) {
            try {
                benchmark::DoNotOptimize(ambrix::ParseData::parseDataAngle("DMS180", text));
            } catch (const std::runtime_error& e) {
                benchmark::DoNotOptimize(e.what());
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch.size()));
}

} // namespace

BENCHMARK(parseDMS180)->Unit(benchmark::kMillisecond);
BENCHMARK(parseHMS24)->Unit(benchmark::kMillisecond);
BENCHMARK(parseDM180)->Unit(benchmark::kMillisecond);
BENCHMARK(parseDegree)->Unit(benchmark::kMillisecond);
BENCHMARK(parseRefusedDMS180)->Unit(benchmark::kMillisecond);
