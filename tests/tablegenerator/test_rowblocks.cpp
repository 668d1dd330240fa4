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

// One run of the loop and the number of blocks it must make. The budget is a ceiling, not the
// block count.
struct Case {
    std::int32_t budget;
    bool policy;
    std::size_t rows;
    std::size_t blocks;
};

TEST(RowBlocks, EveryRowOnceInContiguousBlocks)
{
    // With a budget of 15, 10000 rows fill 15 blocks, but 1000 rows make 3 and 511 stay in one.
    // Zero rows still call the body once, so a body must accept an empty range.
    const Case cases[] = {{15, true, 10000, 15}, {4, true, 10001, 4},  {15, true, 1000, 3},
                          {15, true, 511, 1},    {1, true, 10000, 1},  {15, false, 10000, 1},
                          {2, true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.budget) + " " + std::to_string(c.rows));
        // Named, so that it lives to the end of the iteration; an unnamed temporary would be
        // destroyed at once.
        const testing::BudgetScope budget(c.budget);
        std::vector<int> seen(c.rows, 0);
        std::mutex lock;
        std::vector<std::pair<std::size_t, std::size_t>> parts;
        std::vector<std::thread::id> threads;
        const std::optional<execution::parallel_policy> policy =
            c.policy ? std::optional<execution::parallel_policy>(execution::parallel_policy{}) : std::nullopt;
        forRowBlocks(policy, c.rows, [&](std::size_t begin, std::size_t end) {
            // No lock is needed here while blocks are disjoint, since each row has its own int. A
            // row skipped or visited twice shows as a value other than 1.
            for (std::size_t k = begin; k < end; ++k)
                ++seen[k];
            // The two lists grow from several threads at once, so their appends are serialised.
            const std::lock_guard<std::mutex> guard(lock);
            parts.emplace_back(begin, end);
            threads.push_back(std::this_thread::get_id());
        });
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<std::ptrdiff_t>(c.rows));
        // Stops the test on a mismatch, so the front() calls below never meet an empty list.
        ASSERT_EQ(parts.size(), c.blocks);
        if (c.blocks == 1) {
            EXPECT_EQ(threads.front(), std::this_thread::get_id());
        }
        // Blocks append in the order they finish. Sorting by begin puts neighbours side by side
        // and the first block, one of the longest, in front: 10001 rows in 4 blocks are 2501,
        // 2500, 2500 and 2500.
        std::sort(parts.begin(), parts.end());
        for (std::size_t b = 0; b < parts.size(); ++b) {
            // Sizes differ by at most one row, the longer ones first.
            EXPECT_LE(parts[b].second - parts[b].first, parts.front().second - parts.front().first);
            // The 1 is added on the left because the sizes are unsigned: with zero rows, 0 - 1
            // would wrap to a huge value.
            EXPECT_GE(parts[b].second - parts[b].first + 1, parts.front().second - parts.front().first);
            if (b > 0) {
                EXPECT_EQ(parts[b].first, parts[b - 1].second);
            }
        }
        EXPECT_EQ(execution::getConcurrency(), c.budget);
    }
}

TEST(RowBlocks, FirstFailingRowIsRethrown)
{
    // In one block the loop stops at row 4321 by itself. With 4 blocks of 2500 rows, rows 4321 and
    // 9000 fail in blocks 1 and 3, so the rethrown failure must be chosen by row order, not by
    // time.
    for (const std::int32_t n : {1, 4, 15}) {
        SCOPED_TRACE(n);
        const testing::BudgetScope budget(n);
        // Stays empty if nothing is thrown, which then fails the comparison below.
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

// The threads kept between loops: loops one after the other, a loop inside a
// block, and loops of two threads at once each run every block once, the
// calling thread taking block 0, and give the whole budget back.
TEST(RowBlocks, KeptThreadsAcrossNestedAndSimultaneousLoops)
{
    const testing::BudgetScope budget(15);
    const auto sumOfSquares = [](std::size_t rows) {
        std::vector<std::uint64_t> squares(rows, 0);
        // Each row writes its own slot and the sum is taken after the loop returns, so a block
        // missed or still running would change the result.
        forRowBlocks(execution::parallel_policy{}, rows, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                squares[k] = static_cast<std::uint64_t>(k) * k;
        });
        std::uint64_t sum = 0;
        for (const std::uint64_t s : squares)
            sum += s;
        return sum;
    };
    // Sum of k * k for k from 0 to n - 1; for n = 4, 3 * 4 * 7 / 6 = 14 = 0 + 1 + 4 + 9.
    const auto expected = [](std::uint64_t n) { return (n - 1) * n * (2 * n - 1) / 6; };
    for (int repeat = 0; repeat < 50; ++repeat)
        ASSERT_EQ(sumOfSquares(4000), expected(4000)) << repeat;

    std::vector<std::uint64_t> inner(8, 0);
    std::vector<std::thread::id> owners(8);
    forEachBlock(8, [&](std::size_t b) {
        owners[b] = std::this_thread::get_id();
        // A different row count in each block gives each its own expected sum, so results stored
        // under the wrong block would show.
        inner[b] = sumOfSquares(3000 + b);
    });
    for (std::size_t b = 0; b < 8; ++b)
        EXPECT_EQ(inner[b], expected(3000 + b)) << b;
    EXPECT_EQ(owners[0], std::this_thread::get_id());
    EXPECT_EQ(execution::getConcurrency(), 15);

    std::uint64_t other = 0;
    std::thread second([&] {
        for (int repeat = 0; repeat < 20; ++repeat)
            other += sumOfSquares(5000);
    });
    std::uint64_t first = 0;
    for (int repeat = 0; repeat < 20; ++repeat)
        first += sumOfSquares(5000);
    // The join comes before other and the budget are read: until then the second thread may still
    // be writing its sum or running a loop.
    second.join();
    EXPECT_EQ(first, 20 * expected(5000));
    EXPECT_EQ(other, 20 * expected(5000));
    EXPECT_EQ(execution::getConcurrency(), 15);
}

// More blocks than units of the budget: no more threads than the budget.
TEST(RowBlocks, SeveralBlocksPerUnitStayOnTheBudgetsThreads)
{
    for (const std::int32_t n : {2, 4, 15}) {
        SCOPED_TRACE(n);
        const testing::BudgetScope budget(n);
        std::mutex lock;
        std::vector<std::thread::id> threads;
        std::size_t blocks = 0;
        std::vector<int> seen(9000, 0);
        // The last argument asks for four blocks per unit of the budget: with 15 units, 60 blocks
        // of 150 rows.
        forRowBlocks(
            execution::parallel_policy{}, seen.size(),
            [&](std::size_t begin, std::size_t end) {
                for (std::size_t k = begin; k < end; ++k)
                    ++seen[k];
                const std::lock_guard<std::mutex> guard(lock);
                ++blocks;
                if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end())
                    threads.push_back(std::this_thread::get_id());
            },
            30, 4);
        EXPECT_EQ(blocks, static_cast<std::size_t>(4 * n));
        // An upper bound only, as a fast thread may take several blocks and leave others none.
        EXPECT_LE(threads.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 9000);
        EXPECT_EQ(execution::getConcurrency(), n);
    }
}

// Every block runs, also after a failing one, and the lowest failing block's
// failure is the one rethrown.
TEST(RowBlocks, EveryBlockRunsAndTheLowestFailureIsRethrown)
{
    const testing::BudgetScope budget(15);
    std::vector<int> ran(12, 0);
    std::string message;
    try {
        forEachBlock(12, [&](std::size_t b) {
            // Set before the throw, so the two failing blocks count among the 12 as well.
            ran[b] = 1;
            if (b == 5 || b == 9)
                throw std::runtime_error("block " + std::to_string(b));
        });
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "block 5");
    EXPECT_EQ(std::count(ran.begin(), ran.end(), 1), 12);
    // A loop that ends in an exception must give its share of the budget back too.
    EXPECT_EQ(execution::getConcurrency(), 15);
}

} // namespace
} // namespace ambrix::tablegenerator
