#include "base/execution.h"

#include <atomic>

namespace ambrix::execution {

namespace {

// The budget. Set once by this static initialiser, then only lowered and raised
// by equal amounts by the loops.
std::atomic<std::int32_t> curThreads{static_cast<std::int32_t>(2U * std::thread::hardware_concurrency())};

} // namespace

std::int32_t getConcurrency()
{
    const std::int32_t budget = curThreads.load();
    return budget < 1 ? 1 : budget;
}

void decreaseConcurrency(std::uint64_t n)
{
    curThreads.fetch_sub(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
}

void increaseConcurrency(std::uint64_t n)
{
    curThreads.fetch_add(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
}

} // namespace ambrix::execution
