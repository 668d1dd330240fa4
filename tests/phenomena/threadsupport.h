// The check that a phenomenon search gives the same sorted results with the
// parallel switch off, with budgets of 1 and 16, with the evaluation memos
// off and nested in the blocks of another parallel loop. A result is a date
// or a tuple whose first element is the date and second the kind.
#pragma once

#include "budgetscope.h"
#include "eventenginesupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ambrix::test {

inline JulianDay<double, TT> eventDate(const JulianDay<double, TT>& t) { return t; }
inline int eventKind(const JulianDay<double, TT>&) { return 0; }
template <class... T>
JulianDay<double, TT> eventDate(const std::tuple<JulianDay<double, TT>, T...>& e)
{
    return std::get<0>(e);
}
template <class K, class... T>
int eventKind(const std::tuple<JulianDay<double, TT>, K, T...>& e)
{
    return static_cast<int>(std::get<1>(e));
}

// Same kinds in the same order, dates within twice the tolerance (the chunks
// of a parallel search start their sampling at their own borders).
template <class List>
void expectSame(const List& found, const List& reference, const std::string& what)
{
    ASSERT_EQ(found.size(), reference.size()) << what;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(eventKind(found[i]), eventKind(reference[i])) << what << " " << i;
        EXPECT_NEAR(secondsBetween(eventDate(found[i]), eventDate(reference[i])), 0.0, 0.2) << what << " " << i;
    }
}

template <class Search>
void expectSameEverywhere(Ambrix& parallel, Ambrix& sequential, Search search)
{
    const auto reference = search(sequential);
    ASSERT_FALSE(reference.empty());
    {
        testing::BudgetScope scope(1);
        const auto one = search(parallel);
        ASSERT_EQ(one.size(), reference.size());
        for (std::size_t i = 0; i < one.size(); ++i)
            EXPECT_TRUE(eventDate(one[i]) == eventDate(reference[i])) << "budget 1, " << i;
    }
    {
        testing::BudgetScope scope(16);
        expectSame(search(parallel), reference, "budget 16");
        Ambrix::setEvaluationMemo(false);
        const auto withoutMemo = search(parallel);
        Ambrix::setEvaluationMemo(true);
        expectSame(withoutMemo, reference, "memo off");
        // Two searches at once inside the blocks of another loop.
        std::vector<std::decay_t<decltype(reference)>> nested(2);
        std::vector<int> blocks{0, 1};
        for_eachException(execution::parallel_policy{}, blocks.begin(), blocks.end(),
                          [&](int k) { nested[k] = search(parallel); });
        expectSame(nested[0], reference, "nested 0");
        expectSame(nested[1], reference, "nested 1");
        EXPECT_EQ(execution::getConcurrency(), 16);
    }
}

} // namespace ambrix::test
