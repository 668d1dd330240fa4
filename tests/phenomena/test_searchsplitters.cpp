// The span and range splitters of the parallel searches, the default
// callbacks and the date order and trimming of the result set.
#include "phenomena/searcheventdiscretefunction.h"
#include "phenomena/searcheventfunctions.h"
#include "phenomena/splitrange.h"
#include "searchtestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace ambrix::test {
namespace {

// One row: a span in days, the requested number of chunks n, and the expected chunk lengths in
// order. An empty list marks the row whose lengths the test builds itself.
struct SpanCase {
    double span;
    std::uint32_t n;
    std::vector<double> lengths;
};

TEST(SplitRangeJulianDay, ChunkLengthsOfThePartsSpans)
{
    // The expected length of a chunk is (span + n - 1) / n days, and the last chunk takes what is
    // left: for 3 days and n = 16 that is 18 / 16 = 1.125, twice, then 0.75. The rows of 2 days
    // and of n = 1 or 0 expect the span whole, so n = 0 must not reach a division.
    const SpanCase cases[] = {
        {3.0, 16, {1.125, 1.125, 0.75}},
        {365.0, 16, {23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75, 23.75,
                     23.75, 23.75, 8.75}},
        {100.0, 32, {}},
        {2.5, 2, {1.75, 0.75}},
        {2.0, 16, {2.0}},
        {50.0, 1, {50.0}},
        {50.0, 0, {50.0}},
    };
    for (const SpanCase& c : cases) {
        const Time t0(kEpoch, 0.25);
        const Time t1 = t0 + days(c.span);
        const auto chunks = splitRangeJulianDay(t0, t1, c.n);
        std::vector<double> expected = c.lengths;
        if (c.span == 100.0) {
            // (100 + 31) / 32 = 4.09375; 24 such chunks cover 98.25 days and leave 1.75, so 25
            // chunks come out although 32 were requested.
            expected.assign(24, 4.09375);
            expected.push_back(1.75);
        }
        // A fatal check, because the loop below indexes the expected lengths by chunk number.
        ASSERT_EQ(chunks.size(), expected.size()) << "span " << c.span << " n " << c.n;
        EXPECT_TRUE(std::get<0>(chunks.front()) == t0);
        EXPECT_TRUE(std::get<1>(chunks.back()) == t1);
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_NEAR((std::get<1>(chunks[i]) - std::get<0>(chunks[i])).data(), expected[i], 1e-9)
                << "span " << c.span << " chunk " << i;
            if (i + 1 < chunks.size()) {
                // Neighbours must share the identical date, without a tolerance, since a gap
                // between chunks could lose an event and an overlap could report it twice.
                EXPECT_TRUE(std::get<1>(chunks[i]) == std::get<0>(chunks[i + 1]));
            }
        }
    }
}

TEST(SplitRangeJulianDay, EmptyOrReversedSpanIsOneChunk)
{
    const auto chunks = splitRangeJulianDay(day(10), day(0), 16);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_TRUE(std::get<0>(chunks[0]) == day(10));
}

TEST(SearchChunkCount, FollowsTheSpanOnly)
{
    struct Case {
        double span, shortest;
        std::uint32_t count;
    };
    const double nan = std::nan("");
    // The expected count is the whole part of span / shortest, held between 1 and 32: 127.9 / 64
    // stays at 1, 128 / 64 gives 2, and 11000 / 64 is capped. NaN in either argument gives 1,
    // while a shortest length of 0 gives the cap.
    const Case cases[] = {{10, 64, 1}, {127.9, 64, 1}, {128, 64, 2}, {11000, 64, 32}, {1e9, 16, 32},
                          {-5, 16, 1}, {nan, 16, 1},   {100, nan, 1}, {100, 0, 32}};
    for (const Case& c : cases)
        EXPECT_EQ(searchChunkCount(c.span, c.shortest), c.count) << c.span << " " << c.shortest;
}

struct BlockCase {
    std::size_t size;
    std::uint32_t n;
    std::vector<std::size_t> blocks;
};

TEST(SplitRangeIterators, BlockSizes)
{
    std::vector<std::size_t> of100(14, 7);
    of100.push_back(2);
    // The same rounding up in whole numbers: 10 elements with n = 4 give (10 + 3) / 4 = 3, hence
    // 3, 3, 3, 1. Two elements stay together, and an empty range still yields one empty block.
    const BlockCase cases[] = {
        {2, 8, {2}}, {3, 2, {2, 1}}, {5, 8, {1, 1, 1, 1, 1}}, {9, 1, {9}}, {9, 0, {9}},
        {10, 4, {3, 3, 3, 1}}, {100, 16, of100}, {0, 4, {0}},
    };
    for (const BlockCase& c : cases) {
        std::vector<int> v(c.size);
        const auto blocks = splitRangeIterators(v.begin(), v.end(), c.n);
        ASSERT_EQ(blocks.size(), c.blocks.size()) << "size " << c.size << " n " << c.n;
        auto expectedBegin = v.begin();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(std::get<0>(blocks[i]) == expectedBegin);
            EXPECT_EQ(static_cast<std::size_t>(std::get<1>(blocks[i]) - std::get<0>(blocks[i])), c.blocks[i]);
            // Following each block's end to the next begin, up to v.end(), proves that every
            // element is covered exactly once.
            expectedBegin = std::get<1>(blocks[i]);
        }
        EXPECT_TRUE(expectedBegin == v.end());
    }
}

TEST(SearchEventFunctionsDefaults, ConvertCheckAndResults)
{
    using Deg180 = ScalarQuantity<double, DegreeRaw<9>>;
    using FDeg = SearchEventFunctions<double, int, Deg180, std::tuple<Time, int>, Time>;
    EXPECT_EQ(FDeg::defaultConvertToFloat(Deg180(179.5, DegreeRaw<9>())), 179.5);

    using FPlain = SearchEventFunctions<double, int, double, std::tuple<Time, int>, Time>;
    const double negativeZero = FPlain::defaultConvertToFloat(-0.0);
    EXPECT_EQ(negativeZero, 0.0);
    // The sign needs its own test because -0.0 == 0.0 holds.
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(FPlain::defaultCheck(2.0, 2.0), 1);
    // No ordering comparison holds for NaN, so rewriting the check as "first <= second gives 1"
    // would break this case.
    EXPECT_EQ(FPlain::defaultCheck(NAN, NAN), 1);

    const auto noValue = FPlain::defaultConvertNoValueToResult(day(1.5), 2, 99.0);
    static_assert(std::tuple_size_v<decltype(noValue)> == 2);
    EXPECT_TRUE(std::get<0>(noValue) == day(1.5));
    EXPECT_EQ(std::get<1>(noValue), 2);

    using Distance = ScalarQuantity<double, Km>;
    using FKm = SearchEventFunctions<double, int, Distance, std::tuple<Time, int, Distance>, Time>;
    const auto withValue = FKm::defaultConvertToResult(day(2), 1, Distance(384400.0, Km()));
    // The decay removes the const of withValue, which tuple_element_t would otherwise pass on to
    // the element type.
    static_assert(std::is_same_v<std::tuple_element_t<2, std::decay_t<decltype(withValue)>>, Distance>);
    EXPECT_EQ(std::get<2>(withValue).data(), 384400.0);
}

// A result set filled by hand.
class FilledResults : public SearchEventDiscreteFunction<double, double, std::tuple<Time, int>, Days> {
public:
    FilledResults() : SearchEventDiscreteFunction(threadsOff(), days(1e-6)) {}
    void add(Time t, int k) { append({t, k}); }
};

TEST(SearchEventDiscreteFunction, SortsByWholeDayThenFraction)
{
    FilledResults set;
    set.add(Time({kEpoch + 1, 0.1}, TT()), 0);
    set.add(Time({kEpoch, 0.9}, TT()), 1);
    set.add(Time({kEpoch, 0.2}, TT()), 2);
    set.add(Time({kEpoch + 1, 0.05}, TT()), 3);
    set.sortResult();
    std::vector<int> kinds;
    for (const auto& r : set.getResult())
        kinds.push_back(std::get<1>(r));
    // Sorting by the fraction alone would put entry 3 (0.05) first, although it falls on the later
    // day.
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 3, 0}));
}

TEST(SearchEventDiscreteFunction, TrimKeepsBothBoundsAndOrder)
{
    FilledResults set;
    const Time t0({kEpoch, 0.5}, TT());
    const Time t1({kEpoch + 3, 0.5}, TT());
    // Entries 0 and 4 lie one representable double outside the bounds, and entries 1 and 3 exactly
    // on them, so both comparisons must be inclusive and exact.
    set.add(Time({kEpoch, std::nextafter(0.5, 0.0)}, TT()), 0);
    set.add(t0, 1);
    // Its fraction is below that of t0 but its day is later, so the day has to decide first.
    set.add(Time({kEpoch + 2, 0.0}, TT()), 2);
    set.add(t1, 3);
    set.add(Time({kEpoch + 3, std::nextafter(0.5, 1.0)}, TT()), 4);
    set.removeOutsideRange(t0, t1);
    std::vector<int> kinds;
    for (const auto& r : set.getResult())
        kinds.push_back(std::get<1>(r));
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3}));

    FilledResults empty;
    empty.sortResult();
    empty.removeOutsideRange(t0, t1);
    EXPECT_TRUE(empty.getResult().empty());
}

} // namespace
} // namespace ambrix::test
