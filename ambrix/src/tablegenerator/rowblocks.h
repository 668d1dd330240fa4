// The block-parallel loop of the table generator's per-row work (date lists,
// date cells, positions, cell conversions, printed lines): rows that do not
// depend on one another, each written to a slot of its own.
//
// The blocks run on threads kept from one loop to the next (a table runs
// several short loops one after the other, and starting fifteen threads costs
// about a millisecond each time), with the calling thread taking blocks too.
// The budget is taken as by forBockVector: one unit per block for the whole
// loop and one more per running block, so a loop started inside a block sees
// what is left. A loop started while another thread's loop holds the kept
// threads, or from inside a block, starts threads of its own (forBockVector).
#pragma once

#include "base/execution.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace ambrix::tablegenerator {

// Rows per block below which a thread's start outweighs the work.
inline constexpr std::size_t kMinimumBlockRows = 256;

// Runs task(b) for every b of [0, count) on at most threads threads, the
// calling thread and kept threads, each b once, and returns once all have
// returned: b = 0 on the calling thread, b on a kept thread of its own for
// b < threads (up to the hardware threads), the others to whichever of these
// threads is free first. False, with nothing run, when the kept threads are in
// use by another loop or the caller runs inside a loop. task must not throw.
bool runOnKeptThreads(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& task);

// Runs f(b) for every b of [0, count) on at most threads threads of the loop
// (the calling thread among them; all of count when threads is 0), one unit
// of the budget taken per thread for the loop and one more per running call.
// Every call is made and joined; the failure of the lowest failing b is
// rethrown once all have returned.
template <class F>
void forEachBlock(std::size_t count, F f, std::size_t threads = 0)
{
    if (count == 0)
        return;
    if (threads == 0 || threads > count)
        threads = count;
    std::vector<std::exception_ptr> failures(count);
    const auto run = [&f, &failures](std::size_t b) {
        execution::decreaseConcurrency(1);
        try {
            f(b);
        } catch (...) {
            failures[b] = std::current_exception();
        }
        execution::increaseConcurrency(1);
    };
    execution::decreaseConcurrency(threads);
    bool ran = threads == 1;
    try {
        if (ran)
            for (std::size_t b = 0; b < count; ++b)
                run(b);
        else
            ran = runOnKeptThreads(count, threads, run);
    } catch (...) {
        execution::increaseConcurrency(threads);
        throw;
    }
    execution::increaseConcurrency(threads);
    if (!ran) {
        // Threads of its own, each taking its share of the blocks in turn.
        std::vector<std::size_t> starts(threads);
        for (std::size_t t = 0; t < threads; ++t)
            starts[t] = t;
        forBockVector(execution::parallel_policy{}, starts, [&f, &failures, count, threads](std::size_t t) {
            for (std::size_t b = t; b < count; b += threads) {
                try {
                    f(b);
                } catch (...) {
                    failures[b] = std::current_exception();
                }
            }
        });
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// Runs f(begin, end) over [0, count) in contiguous blocks of rows on as many
// threads as the concurrency budget allows (forEachBlock), blocksPerUnit
// blocks per unit of the budget (at least minimumRows rows each); in one call on the calling thread when policy is
// empty, the budget is under 2 or the rows are too few. A failing block
// stops at its failing row; the failure of the first failing block is
// rethrown once every block is joined, so a failure is the one the rows in
// order would have met first.
template <class F>
void forRowBlocks(const std::optional<execution::parallel_policy>& policy, std::size_t count, F f,
                  std::size_t minimumRows = kMinimumBlockRows, std::size_t blocksPerUnit = 1)
{
    const std::int32_t budget = execution::getConcurrency();
    const std::size_t blocks =
        policy && budget >= 2 ? std::min<std::size_t>(static_cast<std::size_t>(budget) * blocksPerUnit,
                                                      count / std::max<std::size_t>(1, minimumRows))
                              : 1;
    if (blocks < 2) {
        f(std::size_t{0}, count);
        return;
    }
    const std::size_t size = count / blocks;
    const std::size_t longer = count % blocks;
    forEachBlock(
        blocks,
        [&](std::size_t b) {
            const std::size_t begin = b * size + std::min(b, longer);
            f(begin, begin + size + (b < longer ? 1 : 0));
        },
        static_cast<std::size_t>(budget));
}

} // namespace ambrix::tablegenerator
