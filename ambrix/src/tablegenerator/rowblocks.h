// The block-parallel loop of the table generator's per-row work (date lists,
// date cells, cell conversions): rows that do not depend on one another,
// each written to a slot of its own.
#pragma once

#include "base/execution.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace ambrix::tablegenerator {

// Rows per block below which a thread's start outweighs the work.
inline constexpr std::size_t kMinimumBlockRows = 256;

// Runs f(begin, end) over [0, count) in contiguous blocks of rows, one thread
// per block, as many blocks as the concurrency budget allows (at least
// kMinimumBlockRows rows each); in one call on the calling thread when policy
// is empty, the budget is under 2 or the rows are too few. A failing block
// stops at its failing row; the failure of the first failing block is
// rethrown once every block is joined, so a failure is the one the rows in
// order would have met first.
template <class F>
void forRowBlocks(const std::optional<execution::parallel_policy>& policy, std::size_t count, F f)
{
    const std::int32_t budget = execution::getConcurrency();
    const std::size_t blocks =
        policy && budget >= 2 ? std::min<std::size_t>(static_cast<std::size_t>(budget), count / kMinimumBlockRows) : 1;
    if (blocks < 2) {
        f(std::size_t{0}, count);
        return;
    }
    struct Block {
        std::size_t begin;
        std::size_t end;
        std::exception_ptr* failure;
    };
    std::vector<std::exception_ptr> failures(blocks);
    std::vector<Block> parts;
    parts.reserve(blocks);
    const std::size_t size = count / blocks;
    const std::size_t longer = count % blocks;
    for (std::size_t b = 0, begin = 0; b < blocks; ++b) {
        const std::size_t end = begin + size + (b < longer ? 1 : 0);
        parts.push_back(Block{begin, end, &failures[b]});
        begin = end;
    }
    forBockVector(*policy, parts, [&f](const Block& block) {
        try {
            f(block.begin, block.end);
        } catch (...) {
            *block.failure = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace ambrix::tablegenerator
