// The evaluation memos: the per-thread ring and the bounded table shared by the
// threads, alone and through memoised.
#include "base/evaluationmemo.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using Key = std::array<std::uint64_t, 2>;

struct Value {
    double a, b;
};

Value valueOf(const Key& key) { return {static_cast<double>(key[0]) * 0.5, static_cast<double>(key[1]) + 0.25}; }

struct MemoSwitch {
    explicit MemoSwitch(bool on) : before(isEvaluationMemoEnabled()) { setEvaluationMemoEnabled(on); }
    ~MemoSwitch() { setEvaluationMemoEnabled(before); }
    bool before;
};

TEST(EvaluationTableMemo, FindsWhatWasStoredBitForBit)
{
    auto table = std::make_unique<EvaluationTableMemo<Key, Value, 64>>();
    Value found{};
    // An all-zero key is a key like any other; the empty table finds nothing.
    const Key zero{0, 0};
    EXPECT_FALSE(table->find(zero, found));
    table->store(zero, valueOf(zero));
    ASSERT_TRUE(table->find(zero, found));
    EXPECT_EQ(found.b, 0.25);

    const Key key{memoBits(2451545.0), memoBits(0.125)};
    table->store(key, valueOf(key));
    ASSERT_TRUE(table->find(key, found));
    EXPECT_EQ(found.a, valueOf(key).a);
    // One bit of either word, and -0.0 for 0.0, name other keys.
    for (const Key& other : {Key{key[0] ^ 1, key[1]}, Key{key[0], key[1] ^ (1ull << 63)},
                             Key{memoBits(-0.0), memoBits(0.0)}})
        EXPECT_FALSE(table->find(other, found)) << other[0] << " " << other[1];
    EXPECT_EQ(table->size(), 2u);
}

TEST(EvaluationTableMemo, NeverHoldsMoreThanItsCapacityAndDropsTheOldestOfASet)
{
    // One set of four: the fifth and sixth keys replace the first and second.
    auto one = std::make_unique<EvaluationTableMemo<Key, Value, 1, 4>>();
    for (std::uint64_t k = 1; k <= 6; ++k)
        one->store({k, k}, valueOf({k, k}));
    Value found{};
    for (std::uint64_t k = 1; k <= 6; ++k)
        EXPECT_EQ(one->find({k, k}, found), k > 2) << k;
    EXPECT_EQ(one->size(), 4u);

    // Many more keys than entries: the size stays within the capacity, the
    // memory is that of the type, and the last key stored is found.
    using Table = EvaluationTableMemo<Key, Value, 256, 4>;
    auto table = std::make_unique<Table>();
    static_assert(Table::capacity() == 1024);
    static_assert(sizeof(Table) >= Table::bytes() && Table::bytes() >= 1024 * (sizeof(Key) + sizeof(Value)));
    for (std::uint64_t k = 0; k < 10 * Table::capacity(); ++k) {
        const Key key{k, memoBits(0.5 + k)};
        table->store(key, valueOf(key));
        ASSERT_TRUE(table->find(key, found));
        EXPECT_EQ(found.b, valueOf(key).b);
    }
    EXPECT_LE(table->size(), Table::capacity());
    EXPECT_GT(table->size(), Table::capacity() * 9 / 10);
}

// Threads storing and finding overlapping keys: every value found is the one
// of its key (run under the thread sanitizer, no race either).
TEST(EvaluationTableMemo, ThreadsShareEntriesWithoutMixingThem)
{
    auto table = std::make_unique<EvaluationTableMemo<Key, Value, 128, 4>>();
    std::atomic<int> wrong{0}, hits{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            for (std::uint64_t k = 0; k < 4000; ++k) {
                const Key key{(k * 7 + static_cast<std::uint64_t>(t)) % 900, 3};
                Value found{};
                if (table->find(key, found)) {
                    ++hits;
                    if (found.a != valueOf(key).a || found.b != valueOf(key).b)
                        ++wrong;
                } else {
                    table->store(key, valueOf(key));
                }
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(hits.load(), 0);
}

// memoised over a ring and a table: off, every call computes and nothing is
// kept; on, a key computed on one thread is found on another, through the table.
TEST(EvaluationTableMemo, MemoisedThroughTheRingThenTheTable)
{
    static EvaluationTableMemo<Key, Value, 64> table;
    std::atomic<int> computed{0};
    const auto run = [&](const Key& key) {
        thread_local EvaluationMemo<Key, Value> ring;
        return memoised(ring, table, true, key, [&] {
            ++computed;
            return valueOf(key);
        });
    };
    const Key key{11, 12};
    {
        const MemoSwitch off(false);
        EXPECT_EQ(run(key).a, valueOf(key).a);
        EXPECT_EQ(run(key).a, valueOf(key).a);
        EXPECT_EQ(computed.load(), 2);
        Value found{};
        EXPECT_FALSE(table.find(key, found));
    }
    const MemoSwitch on(true);
    EXPECT_EQ(run(key).b, valueOf(key).b);
    EXPECT_EQ(computed.load(), 3);
    std::thread other([&] { EXPECT_EQ(run(key).b, valueOf(key).b); });
    other.join();
    EXPECT_EQ(run(key).a, valueOf(key).a);
    EXPECT_EQ(computed.load(), 3);

    // A model without identity is never memoised.
    const auto unready = [&] {
        thread_local EvaluationMemo<Key, Value> ring;
        return memoised(ring, table, false, Key{21, 22}, [&] {
            ++computed;
            return valueOf(Key{21, 22});
        });
    };
    unready();
    unready();
    EXPECT_EQ(computed.load(), 5);
}

} // namespace
} // namespace ambrix
