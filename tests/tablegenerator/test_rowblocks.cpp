// The table generator's block loop over rows: every row once in contiguous
// blocks, on the calling thread without a policy, and the failure of the
// first failing row rethrown as the rows in order would meet it.
#include "budgetscope.h"
#include "tablegenerator/rowblocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

struct Case {
    std::int32_t budget;
    bool policy;
    std::size_t rows;
    std::size_t blocks;
};

TEST(RowBlocks, EveryRowOnceInContiguousBlocks)
{
    const Case cases[] = {{15, true, 10000, 15}, {4, true, 10001, 4},  {15, true, 1000, 3},
                          {15, true, 511, 1},    {1, true, 10000, 1},  {15, false, 10000, 1},
                          {2, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.budget) + " " + std::to_string(c.rows));
        const testing::BudgetScope budget(c.budget);
        std::vector<int> seen(c.rows, 0);
        std::mutex lock;
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        std::vector<std::thread::id> threads;
        const std::optional<execution::parallel_policy> policy =
            c.policy ? std::optional<execution::parallel_policy>(execution::parallel_policy{}) : std::nullopt;
        forRowBlocks(policy, c.rows, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                ++seen[k];
            const std::lock_guard<std::mutex> guard(lock);
            parts.emplace_back(begin, end);
            threads.push_back(std::this_thread::get_id());
        });
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<std::ptrdiff_t>(c.rows));
        ASSERT_EQ(parts.size(), c.blocks);
        if (c.blocks == 1)
            EXPECT_EQ(threads.front(), std::this_thread::get_id());
        std::sort(parts.begin(), parts.end());
        for (std::size_t b = 0; b < parts.size(); ++b) {
            // Sizes differ by at most one row, the longer ones first.
            EXPECT_LE(parts[b].second - parts[b].first, parts.front().second - parts.front().first);
            EXPECT_GE(parts[b].second - parts[b].first + 1, parts.front().second - parts.front().first);
            if (b > 0)
                EXPECT_EQ(parts[b].first, parts[b - 1].second);
        }
        EXPECT_EQ(execution::getConcurrency(), c.budget);
    }
}

TEST(RowBlocks, FirstFailingRowIsRethrown)
{
    for (const std::int32_t n : {1, 4, 15}) {
        SCOPED_TRACE(n);
        const testing::BudgetScope budget(n);
        std::string message;
        try {
            forRowBlocks(execution::parallel_policy{}, 10000, [](std::size_t begin, std::size_t end) {
                for (std::size_t k = begin; k < end; ++k)
                    if (k == 4321 || k == 9000 || k == 9999)
                        throw std::runtime_error("row " + std::to_string(k));
            });
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "row 4321");
        EXPECT_EQ(execution::getConcurrency(), n);
    }
}

} // namespace
} // namespace ambrix::tablegenerator
