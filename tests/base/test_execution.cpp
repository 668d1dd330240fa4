/*
 * Checks the parallel loops and the process-wide concurrency budget they draw on. A typical test
 * sets the budget with a BudgetScope, runs a loop whose callback records its thread id or a
 * counter, and then compares the blocks, the threads and the budget left afterwards. The budget
 * decides between blocks on other threads and a plain run on the caller, so the recorded ids show
 * which path was taken. As the budget is shared state, a loop that failed to give its units back
 * would upset later tests too; many tests therefore end by reading it again. The last tests cover
 * thread reuse, fork and the locked writer that collects results from several blocks.
 */
#include "base/concurrentwriter.h"
#include "base/execution.h"

#include "budgetscope.h"
#include "casename.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <mutex>
#include <set>
#include <system_error>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ambrix {
namespace {

using testing::BudgetScope;
constexpr execution::parallel_policy par{};

// A type of its own lets the catch clauses tell a failure thrown by a block from one of the loop
// itself: std::system_error, for instance, is a std::runtime_error too.
class BlockFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

TEST(ConcurrencyBudget, StartsAtTwiceTheHardwareThreadsWhenNoLoopRuns)
{
    // hardware_concurrency may return 0 when the number is unknown; the expected budget is then 1
    // through the max. The test also relies on earlier tests having put the budget back.
    const auto hardware = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    EXPECT_EQ(execution::getConcurrency(), std::max(1, 2 * hardware));
}

TEST(ConcurrencyBudget, NeverReportsLessThanOne)
{
    // Zero and negative budgets are legal states, as nested loops can take more than is left. The
    // reading is clamped: -7, -1 and 0 are reported as 1, while 16 is reported as 16.
    for (const std::int32_t budget : {-7, -1, 0, 1, 2, 16}) {
        const BudgetScope scope(budget);
        EXPECT_EQ(execution::getConcurrency(), std::max(1, budget)) << budget;
    }
}

TEST(ConcurrencyBudget, CountsModulo32Bits)
{
    const BudgetScope scope(10);
    // The 64-bit argument is cut to its low 32 bits: 2^32 + 3 counts as 3, so 10 becomes 7, and
    // the matching increase brings back 10.
    execution::decreaseConcurrency((std::uint64_t{1} << 32) + 3);
    EXPECT_EQ(execution::getConcurrency(), 7);
    execution::increaseConcurrency((std::uint64_t{1} << 32) + 3);
    EXPECT_EQ(execution::getConcurrency(), 10);
}

TEST(ConcurrencyBudget, ScopeRestoresTheBudget)
{
    const std::int32_t before = execution::getConcurrency();
    {
        const BudgetScope scope(-3);
        EXPECT_EQ(execution::getConcurrency(), 1);
    }
    EXPECT_EQ(execution::getConcurrency(), before);
}

// One output element of a recorded transform: the value and who computed it.
struct Computed {
    // No result of the test's function is negative, as it computes 3x + 1 for x from 0, so -1
    // marks an element the loop did not write.
    long value = -1;
    std::thread::id thread;
};

// Sizes of the runs of consecutive elements computed by the same thread.
std::vector<std::size_t> blockSizes(const std::vector<Computed>& out)
{
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The test for i == 0 comes first for two reasons: it keeps out[i - 1] within the vector,
        // and it opens the first run so that sizes.back() exists. Neighbouring blocks that ran on
        // the same thread would merge into one run.
        if (i == 0 || out[i].thread != out[i - 1].thread) {
            sizes.push_back(0);
        }
        ++sizes.back();
    }
    return sizes;
}

// One input size and budget with the block sizes expected from them, in the order of the elements.
struct SplitCase {
    std::size_t count;
    std::int32_t budget;
    std::vector<std::size_t> blocks; // empty: sequential on the calling thread
};

class TransformSplit : public ::testing::TestWithParam<SplitCase> {
};

TEST_P(TransformSplit, MakesBudgetBlocksOfAtLeastThirtyElements)
{
    // The expected split is as even as possible, with the larger blocks first: 100 elements on a
    // budget of 3 give 34, 33 and 33. If that would leave fewer than 30 per block the loop does
    // not settle for fewer blocks but runs sequentially: 89 elements on 3 stay on the caller,
    // though two blocks of 44 or more would fit.
    const SplitCase& c = GetParam();
    const BudgetScope scope(c.budget);
    std::vector<long> in(c.count);
    std::iota(in.begin(), in.end(), 0L);
    std::vector<Computed> out(c.count);
    transformException(par, in.begin(), in.end(), out.begin(),
                       [](long x) { return Computed{3 * x + 1, std::this_thread::get_id()}; });

    for (std::size_t i = 0; i < c.count; ++i) {
        ASSERT_EQ(out[i].value, 3 * static_cast<long>(i) + 1) << i;
    }
    const std::vector<std::size_t> sizes = blockSizes(out);
    std::set<std::thread::id> threads;
    for (const Computed& element : out) {
        threads.insert(element.thread);
    }
    // An empty input has no run at all and a sequential one has a single run, hence "at most one".
    // The inner check on the count keeps front() from being called on an empty vector.
    if (c.blocks.empty()) {
        EXPECT_LE(sizes.size(), 1U);
        if (c.count > 0) {
            EXPECT_EQ(out.front().thread, std::this_thread::get_id());
        }
    } else {
        EXPECT_EQ(sizes, c.blocks);
        // Run lengths alone would not notice a thread that came back for a later, non-adjacent
        // block. Counting the distinct ids as well proves that no two blocks shared a thread.
        EXPECT_EQ(threads.size(), c.blocks.size());
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0U);
    }
    EXPECT_EQ(execution::getConcurrency(), std::max(1, c.budget));
}

// Expands pairs of (count, size) into a flat list. For 1000 elements in 16 blocks, 1000 / 16 is 62
// with 8 left over, so eight blocks of 63 are followed by eight of 62: 504 + 496 = 1000.
std::vector<std::size_t> repeat(std::vector<std::pair<std::size_t, std::size_t>> runs)
{
    std::vector<std::size_t> sizes;
    for (const auto& [count, size] : runs) {
        sizes.insert(sizes.end(), count, size);
    }
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, TransformSplit,
    ::testing::Values(SplitCase{100, 3, {34, 33, 33}}, SplitCase{89, 3, {}}, SplitCase{59, 2, {}},
                      SplitCase{60, 2, {30, 30}}, SplitCase{1000, 16, repeat({{8, 63}, {8, 62}})},
                      SplitCase{61, 2, {31, 30}}, SplitCase{1000, 1, {}}, SplitCase{1000, 0, {}},
                      SplitCase{1000, -4, {}}, SplitCase{0, 16, {}}),
    [](const auto& info) {
        return test::caseName(info.index, info.param.count, "budget", info.param.budget);
    });

TEST(TransformException, EmptyRangeLeavesTheOutputUntouched)
{
    // The budget is ample, so it is the empty input, not a lack of threads, that keeps the two
    // output values as they were.
    const BudgetScope scope(16);
    const std::vector<int> in;
    std::vector<int> out{7, 8};
    transformException(par, in.begin(), in.end(), out.begin(), [](int x) { return x; });
    EXPECT_EQ(out, (std::vector<int>{7, 8}));
}

TEST(TransformException, NestedLoopRunsSequentiallyWhenTheBudgetIsUsedUp)
{
    // The 60 outer elements make two blocks of 30, which use up the budget of 2. The inner loops
    // have 100 elements, enough for several blocks, so it is the spent budget and not their size
    // that keeps them on the thread of their outer block.
    const BudgetScope scope(2);
    std::vector<int> outer(60);
    std::iota(outer.begin(), outer.end(), 0);
    std::vector<long> sums(outer.size());
    // The flags are int and not bool: the elements of a std::vector<bool> share words, and two
    // blocks writing neighbouring flags at once would race.
    std::vector<int> nestedOnOwnThread(outer.size(), 0);
    transformException(par, outer.begin(), outer.end(), sums.begin(), [&nestedOnOwnThread](int x) {
        std::vector<long> in(100);
        std::iota(in.begin(), in.end(), 0L);
        std::vector<std::pair<long, std::thread::id>> out(in.size());
        transformException(par, in.begin(), in.end(), out.begin(), [x](long v) {
            return std::make_pair(v * x, std::this_thread::get_id());
        });
        const std::thread::id self = std::this_thread::get_id();
        nestedOnOwnThread[static_cast<std::size_t>(x)] =
            std::all_of(out.begin(), out.end(), [self](const auto& e) { return e.second == self; });
        long sum = 0;
        for (const auto& e : out) {
            sum += e.first;
        }
        return sum;
    });
    for (int x = 0; x < 60; ++x) {
        // The inner inputs 0 to 99 add up to 4950, and each is multiplied by x: for x = 2 the sum
        // is 9900.
        EXPECT_EQ(sums[static_cast<std::size_t>(x)], 4950L * x);
        EXPECT_EQ(nestedOnOwnThread[static_cast<std::size_t>(x)], 1);
    }
    EXPECT_EQ(execution::getConcurrency(), 2);
}

TEST(TransformException, RethrowsOneBlockFailureAfterEveryBlockFinished)
{
    const BudgetScope scope(3);
    std::vector<int> in(100);
    std::iota(in.begin(), in.end(), 0);
    std::vector<int> out(in.size(), -1);
    std::atomic<bool> lastBlockFinished{false};
    // Blocks [0, 34), [34, 67), [67, 100): the first two fail, the last is slow.
    const auto op = [&lastBlockFinished](int x) {
        if (x == 10) {
            throw BlockFailure("first block fails");
        }
        if (x == 50) {
            throw BlockFailure("second block fails");
        }
        // The pause at the start of the last block lets the other two fail well before it ends. A
        // loop that rethrew without waiting would reach the handler with lastBlockFinished still
        // false.
        if (x == 67) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (x == 99) {
            lastBlockFinished = true;
        }
        return 2 * x;
    };
    std::string message;
    try {
        transformException(par, in.begin(), in.end(), out.begin(), op);
        FAIL() << "no exception";
    } catch (const BlockFailure& e) {
        message = e.what();
        EXPECT_TRUE(lastBlockFinished.load());
    }
    // Both failing blocks run at the same time, so either message may be the one kept; the test
    // must not depend on which.
    EXPECT_TRUE(message == "first block fails" || message == "second block fails") << message;
    EXPECT_EQ(execution::getConcurrency(), 3);
    // What the blocks wrote before failing, and the whole successful block, stays.
    for (int x = 0; x < 100; ++x) {
        // Each block writes in order and stops at its throwing element: 0 to 9 are written, then
        // 34 to 49, then all of 67 to 99. The elements from 10 to 33 and from 50 to 66 keep their
        // -1.
        const bool written = x < 10 || (x >= 34 && x < 50) || x >= 67;
        EXPECT_EQ(out[static_cast<std::size_t>(x)], written ? 2 * x : -1) << x;
    }
}

TEST(TransformException, SequentialPathPassesTheFailureStraightThrough)
{
    const BudgetScope scope(1);
    std::vector<int> in(100, 1);
    std::vector<int> out(in.size(), 0);
    // A plain int is enough as a counter because a budget of 1 keeps the calls on this thread. The
    // count of 5 also shows that no element after the failing one is visited.
    int calls = 0;
    EXPECT_THROW(transformException(par, in.begin(), in.end(), out.begin(),
                                    [&calls](int) {
                                        if (++calls == 5) {
                                            throw BlockFailure("fifth");
                                        }
                                        return 1;
                                    }),
                 BlockFailure);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(execution::getConcurrency(), 1);
}

TEST(ForEachException, RunsOneThreadPerElement)
{
    // Unlike the transform, the for-each has no minimum block size and does not limit its threads
    // to the budget: four elements get four threads on a budget of 2. The budget needs to be at
    // least 2 only to choose the parallel path.
    const BudgetScope scope(2);
    std::vector<std::thread::id> threads(4);
    std::vector<std::size_t> indices{0, 1, 2, 3};
    for_eachException(par, indices.begin(), indices.end(),
                      [&threads](std::size_t i) { threads[i] = std::this_thread::get_id(); });
    const std::set<std::thread::id> distinct(threads.begin(), threads.end());
    EXPECT_EQ(distinct.size(), 4U);
    EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0U);
    EXPECT_EQ(execution::getConcurrency(), 2);
}

TEST(ForEachException, RunsOnTheCallingThreadForOneElementOrABudgetBelowTwo)
{
    struct Case {
        std::size_t count;
        std::int32_t budget;
    };
    for (const Case c : {Case{1, 64}, Case{5, 1}, Case{5, 0}, Case{0, 64}}) {
        const BudgetScope scope(c.budget);
        // A default-constructed id stands for no thread, so an element that was skipped would fail
        // the comparison below just like one that ran elsewhere.
        std::vector<std::thread::id> threads(c.count);
        std::vector<std::size_t> indices(c.count);
        std::iota(indices.begin(), indices.end(), std::size_t{0});
        for_eachException(par, indices.begin(), indices.end(),
                          [&threads](std::size_t i) { threads[i] = std::this_thread::get_id(); });
        for (const std::thread::id id : threads) {
            EXPECT_EQ(id, std::this_thread::get_id()) << c.count << " elements, budget " << c.budget;
        }
    }
}

TEST(ForEachException, TwoFailingBlocksGiveExactlyOneExceptionAndRestoreTheBudget)
{
    const BudgetScope scope(6);
    std::vector<int> kinds{0, 1, 2, 3};
    std::atomic<int> finished{0};
    int caught = 0;
    try {
        // The counter goes up before the throw, so the failing kinds 1 and 3 count as well. Kind 2
        // is delayed, which means that finished can be 4 in the handler only if the loop waited
        // for it.
        for_eachException(par, kinds.begin(), kinds.end(), [&finished](int kind) {
            if (kind == 2) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            ++finished;
            if (kind % 2 == 1) {
                throw BlockFailure("kind " + std::to_string(kind));
            }
        });
    } catch (const BlockFailure& e) {
        ++caught;
        EXPECT_EQ(finished.load(), 4);
        const std::string message = e.what();
        EXPECT_TRUE(message == "kind 1" || message == "kind 3") << message;
    }
    // The expectations in the handler do not run if nothing is thrown; this count makes a lost
    // exception fail the test.
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(execution::getConcurrency(), 6);
}

// Splits [first, last) into n parts of equal length.
std::vector<std::pair<double, double>> splitEvenly(double first, double last, std::uint32_t n)
{
    std::vector<std::pair<double, double>> parts;
    const double width = (last - first) / n;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The last part ends at last itself and not at first + n * width, which rounding could put
        // slightly beside it. A part's end and the next one's start come from the same expression,
        // so they meet without a gap or overlap.
        parts.emplace_back(first + i * width, i + 1 == n ? last : first + (i + 1) * width);
    }
    return parts;
}

TEST(ForBlock, RunsEveryPartOfTheSplitterOnItsOwnThread)
{
    const BudgetScope scope(5);
    std::uint32_t askedFor = 0;
    const auto split = [&askedFor](double first, double last, std::uint32_t n) {
        askedFor = n;
        return splitEvenly(first, last, n);
    };
    std::vector<std::pair<double, double>> done;
    ConcurrentWriter<std::vector<std::pair<double, double>>> writer(done);
    std::vector<std::thread::id> threads;
    std::mutex mutex;
    forBlock(par, 2451545.0, 2451555.0, split, [&](double begin, double end) {
        writer.push_back({begin, end});
        // push_back on the writer does its own locking, but the vector of thread ids is a plain
        // one shared by all the blocks and needs this mutex.
        const std::lock_guard<std::mutex> lock(mutex);
        threads.push_back(std::this_thread::get_id());
    });
    EXPECT_EQ(askedFor, 5U);
    // The blocks finish in no fixed order, so the parts are sorted by their begin first. The exact
    // comparison of doubles holds because both sides come from splitEvenly with the same
    // arguments: five parts of width 2.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, splitEvenly(2451545.0, 2451555.0, 5));
    const std::set<std::thread::id> distinct(threads.begin(), threads.end());
    EXPECT_EQ(distinct.size(), 5U);
    EXPECT_EQ(distinct.count(std::this_thread::get_id()), 0U);
    EXPECT_EQ(execution::getConcurrency(), 5);
}

TEST(ForBlock, OnePartOrABudgetBelowTwoRunsOnceOnTheCallingThread)
{
    struct Case {
        std::int32_t budget;
        std::uint32_t parts;
    };
    // The first two cases have budget enough, but the splitter returns one part or none; the last
    // two have too little budget, and the splitter is not even asked. An empty split does not mean
    // that there is nothing to do: the block still gets the whole range from 0 to 1.
    for (const Case c : {Case{8, 1}, Case{8, 0}, Case{1, 4}, Case{-2, 4}}) {
        const BudgetScope scope(c.budget);
        bool splitCalled = false;
        const auto split = [&](double first, double last, std::uint32_t) {
            splitCalled = true;
            return c.parts == 0 ? std::vector<std::pair<double, double>>{} : splitEvenly(first, last, c.parts);
        };
        std::vector<std::pair<double, double>> calls;
        std::thread::id thread;
        forBlock(par, 0.0, 1.0, split, [&](double begin, double end) {
            calls.emplace_back(begin, end);
            thread = std::this_thread::get_id();
        });
        EXPECT_EQ(calls, (std::vector<std::pair<double, double>>{{0.0, 1.0}})) << c.budget << " " << c.parts;
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_EQ(splitCalled, c.budget >= 2);
    }
}

TEST(ForBlock, OverIteratorRanges)
{
    const BudgetScope scope(3);
    std::vector<int> samples(90);
    std::iota(samples.begin(), samples.end(), 1);
    using It = std::vector<int>::const_iterator;
    const auto split = [](It first, It last, std::uint32_t n) {
        std::vector<std::pair<It, It>> parts;
        // The width is an integer division and the last part takes what is left over. Here 90 / 3
        // gives three parts of 30; 91 samples would give 30, 30 and 31.
        const auto width = (last - first) / n;
        for (std::uint32_t i = 0; i < n; ++i) {
            parts.emplace_back(first + i * width, i + 1 == n ? last : first + (i + 1) * width);
        }
        return parts;
    };
    std::atomic<long> sum{0};
    forBlock(par, samples.cbegin(), samples.cend(), split, [&sum](It begin, It end) {
        sum += std::accumulate(begin, end, 0L);
    });
    // The sum of 1 to 90 is 4095. A part that was left out or run twice would change it, since all
    // the samples are positive.
    EXPECT_EQ(sum.load(), 90L * 91 / 2);
}

// A block whose copy fails for one index: the loop cannot start that block.
struct UnstartableBlock {
    int index;
    explicit UnstartableBlock(int i) : index(i) {}
    UnstartableBlock(const UnstartableBlock& other) : index(other.index)
    {
        if (index == 2) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "cannot start block");
        }
    }
    // The noexcept move matters when the test fills its vector: on growing, std::vector moves
    // elements whose move cannot throw and copies them otherwise, and copying index 2 would throw
    // before the loop is reached.
    UnstartableBlock(UnstartableBlock&&) noexcept = default;
};

// Every index runs once, on at most min(budget, hardware threads, count)
// threads, none of them the caller's; fewer than two run on the calling
// thread, in order. An item sees no budget left (a loop inside it runs on
// its thread), and the budget comes back whole.
TEST(ForIndexOnCores, RunsEveryIndexOnceOnNoMoreThreadsThanCores)
{
    const auto hardware = static_cast<std::int32_t>(std::max(1U, std::thread::hardware_concurrency()));
    struct Case {
        std::int32_t budget;
        std::size_t count;
    };
    for (const Case c : {Case{1, 50}, Case{0, 50}, Case{64, 1}, Case{64, 0}, Case{2, 50}, Case{3, 50},
                         Case{2 * hardware, 500}, Case{2 * hardware, 3}}) {
        const BudgetScope scope(c.budget);
        // On eight cores, for example, a budget of 16 with 500 indices gives 8 threads, with 3
        // indices it gives 3, and a budget of 2 with 50 indices gives 2.
        const std::size_t threads =
            std::min({static_cast<std::size_t>(std::max(1, c.budget)), static_cast<std::size_t>(hardware), c.count});
        std::vector<std::atomic<int>> runs(c.count);
        std::vector<std::thread::id> by(c.count);
        std::vector<std::int32_t> seen(c.count);
        // Filled only when a single thread is expected, because a plain vector cannot take
        // push_back from several threads. The other records have one slot per index, so they need
        // no lock.
        std::vector<std::size_t> sequence;
        forIndexOnCores(par, c.count, [&](std::size_t i) {
            runs[i].fetch_add(1);
            by[i] = std::this_thread::get_id();
            seen[i] = execution::getConcurrency();
            if (threads < 2)
                sequence.push_back(i);
        });
        const std::set<std::thread::id> distinct(by.begin(), by.end());
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(runs[i].load(), 1) << c.budget << " " << c.count << " " << i;
            if (threads >= 2) {
                EXPECT_NE(by[i], std::this_thread::get_id()) << c.budget << " " << c.count;
                EXPECT_EQ(seen[i], 1) << c.budget << " " << c.count;
            }
        }
        // This is an upper bound and not an equality: the indices are not dealt out in advance in
        // any way the test relies on, and a fast thread may take more of them. With no indices the
        // bound is 0, and a sequential run allows one id, the caller's.
        EXPECT_LE(distinct.size(), std::max<std::size_t>(threads, c.count == 0 ? 0 : 1)) << c.budget << " " << c.count;
        if (threads < 2) {
            std::vector<std::size_t> inOrder(c.count);
            std::iota(inOrder.begin(), inOrder.end(), std::size_t{0});
            EXPECT_EQ(sequence, inOrder) << c.budget << " " << c.count;
        }
        EXPECT_EQ(execution::getConcurrency(), std::max(1, c.budget));
    }
}

TEST(ForIndexOnCores, AFailingItemStopsItsThreadAndIsRethrownAfterTheOthers)
{
    const BudgetScope scope(4);
    std::atomic<int> finished{0};
    int caught = 0;
    try {
        forIndexOnCores(par, 40, [&finished](std::size_t i) {
            if (i == 3)
                throw BlockFailure("item 3");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++finished;
        });
    } catch (const BlockFailure& e) {
        ++caught;
        EXPECT_STREQ(e.what(), "item 3");
    }
    EXPECT_EQ(caught, 1);
    // All the items but the failing one must run: 40 - 1 = 39. The indices not yet taken when one
    // thread stops are therefore left to the others, and the exception comes out after they are
    // done.
    EXPECT_EQ(finished.load(), 39);
    EXPECT_EQ(execution::getConcurrency(), 4);
}

TEST(ForBockVector, BlockThatCannotStartJoinsTheStartedOnesAndRestoresTheBudget)
{
    const BudgetScope scope(8);
    std::vector<UnstartableBlock> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.emplace_back(i);
    }
    std::atomic<int> ran{0};
    std::atomic<int> mask{0};
    // Blocks 0 and 1 start, copying block 2 throws, and block 3 is not reached. The started blocks
    // hold references to ran and mask, so the loop has to join them before the exception leaves
    // it. Their 5 ms pause makes a missing join show up as a count below 2.
    EXPECT_THROW(forBockVector(par, blocks,
                               [&](const UnstartableBlock& block) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                   mask |= 1 << block.index;
                                   ++ran;
                               }),
                 std::system_error);
    EXPECT_EQ(ran.load(), 2);
    // Blocks 0 and 1 set the bits 1 and 2, which gives 0b11; the mask tells which blocks ran,
    // where the count tells only how many.
    EXPECT_EQ(mask.load(), 0b11);
    EXPECT_EQ(execution::getConcurrency(), 8);
}

TEST(ForBockVector, EveryBlockCostsOneUnitWhileItRuns)
{
    const BudgetScope scope(20);
    std::vector<int> blocks{0, 1, 2};
    std::atomic<int> arrived{0};
    std::vector<std::int32_t> seen(3);
    forBockVector(par, blocks, [&](int i) {
        ++arrived;
        // First of two meeting points: no block reads the budget until all three are running. It
        // works only if the blocks run at the same time; run one after another, the first would
        // wait forever.
        while (arrived.load() < 3) {
            std::this_thread::yield();
        }
        seen[static_cast<std::size_t>(i)] = execution::getConcurrency();
        // Keep every block running until all have read the budget.
        ++arrived;
        while (arrived.load() < 6) {
            std::this_thread::yield();
        }
    });
    for (const std::int32_t value : seen) {
        // The three running blocks lower the reading by six in total, from 20 to 14. All of them
        // see the same value, since none can finish before the last one has read.
        EXPECT_EQ(value, 20 - 3 - 3);
    }
    EXPECT_EQ(execution::getConcurrency(), 20);
}

// The threads that ran the blocks of one for-each run over count elements.
std::set<std::thread::id> blockThreads(std::size_t count)
{
    // Each block writes the slot of its own index, so no lock is needed. The set returned is
    // smaller than count if any thread ran two blocks, and it contains the caller's id if the loop
    // ran sequentially.
    std::vector<std::thread::id> threads(count);
    std::vector<std::size_t> indices(count);
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    for_eachException(par, indices.begin(), indices.end(),
                      [&threads](std::size_t i) { threads[i] = std::this_thread::get_id(); });
    return {threads.begin(), threads.end()};
}

TEST(ForBockVector, TheNextRunTakesTheThreadsOfTheLastOne)
{
    const BudgetScope scope(16);
    const std::set<std::thread::id> first = blockThreads(2);
    ASSERT_EQ(first.size(), 2U);
    // Each block of a run on a thread of its own; a run of more blocks starts
    // threads for the rest.
    const std::set<std::thread::id> second = blockThreads(2);
    EXPECT_EQ(second, first);
    const std::set<std::thread::id> third = blockThreads(3);
    EXPECT_EQ(third.size(), 3U);
    // The third run needs three threads and finds two waiting: both ids of the first run must be
    // among its three, and the remaining one may be any other thread.
    EXPECT_EQ(std::count_if(first.begin(), first.end(), [&](std::thread::id id) { return third.count(id) > 0; }), 2);
    EXPECT_EQ(execution::getConcurrency(), 16);
}

// ThreadSanitizer cannot start threads in the child of a process with threads.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The __has_feature test has an #if of its own, nested in the check that the macro exists: a
// compiler without the macro could not parse the call, even behind a && in the same condition.
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

TEST(ForBockVector, RunsInTheChildOfAFork)
{
    if (kThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer starts no thread in the child of a fork";
    const BudgetScope scope(8);
    // This run comes before the fork on purpose, so that the parent has waiting threads which the
    // child knows of from its copied memory but does not have.
    ASSERT_EQ(blockThreads(4).size(), 4U);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The parent's waiting threads are not in the child: its blocks run on threads of its own.
        const bool ran = blockThreads(4).size() == 4U && blockThreads(4).size() == 4U;
        // The result travels in the exit status, as an expectation that fails in the child would
        // not reach the parent's test run. _exit leaves at once, without running exit handlers or
        // flushing output buffers copied from the parent.
        _exit(ran ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WIFEXITED is checked first because the exit status has a meaning only for a normal end; a
    // child killed by a signal fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The fork must not have disturbed the parent either: its own loop still gets four threads.
    EXPECT_EQ(blockThreads(4).size(), 4U);
}

TEST(ConcurrentWriter, KeepsEveryElementPushedFromManyThreads)
{
    const BudgetScope scope(8);
    std::vector<long> results;
    ConcurrentWriter<std::vector<long>> writer(results);
    std::vector<long> producers(8);
    std::iota(producers.begin(), producers.end(), 0L);
    constexpr long perProducer = 2000;
    for_eachException(par, producers.begin(), producers.end(), [&writer](long producer) {
        for (long i = 0; i < perProducer; ++i) {
            // Producer p writes the numbers from 2000p to 2000p + 1999, so the ranges do not
            // overlap and together cover 0 to 15999. After sorting, element i must be i, which
            // uncovers a lost, doubled or damaged value.
            writer.push_back(producer * perProducer + i);
        }
    });
    ASSERT_EQ(results.size(), static_cast<std::size_t>(8 * perProducer));
    std::sort(results.begin(), results.end());
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_EQ(results[i], static_cast<long>(i));
    }
}

TEST(ConcurrentWriter, MovesTheValueIntoTheTarget)
{
    std::vector<std::vector<int>> target;
    ConcurrentWriter<std::vector<std::vector<int>>> writer(target);
    std::vector<int> value{1, 2, 3};
    // The value is handed over as an rvalue and not read again afterwards; only what arrived in
    // the target is compared.
    writer.push_back(std::move(value));
    ASSERT_EQ(target.size(), 1U);
    EXPECT_EQ(target.front(), (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace ambrix
