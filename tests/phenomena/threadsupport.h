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

// Same kinds in the same order; the same dates to the last bit (a search
// cuts its span into the same chunks whatever the threads), or within twice
// the tolerance when tolerance is given: with the memos off the series are
// evaluated in full instead of through their Chebyshev segments, and the
// refinement may end on another date of its last bracket.
template <class List>
void expectSame(const List& found, const List& reference, const std::string& what, double tolerance = 0)
{
    ASSERT_EQ(found.size(), reference.size()) << what;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(eventKind(found[i]), eventKind(reference[i])) << what << " " << i;
        if (tolerance == 0)
            EXPECT_TRUE(eventDate(found[i]) == eventDate(reference[i]))
                << what << " " << i << ": " << secondsBetween(eventDate(found[i]), eventDate(reference[i])) << " s";
        else
            EXPECT_NEAR(secondsBetween(eventDate(found[i]), eventDate(reference[i])), 0.0, 2 * tolerance)
                << what << " " << i;
    }
}

template <class Search>
void expectSameEverywhere(Ambrix& parallel, Ambrix& sequential, Search search)
{
    const auto reference = search(sequential);
    ASSERT_FALSE(reference.empty());
    {
        testing::BudgetScope scope(1);
        expectSame(search(parallel), reference, "budget 1");
    }
    {
        testing::BudgetScope scope(16);
        expectSame(search(parallel), reference, "budget 16");
        Ambrix::setEvaluationMemo(false);
        const auto withoutMemo = search(parallel);
        Ambrix::setEvaluationMemo(true);
        expectSame(withoutMemo, reference, "memo off", 0.1);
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
