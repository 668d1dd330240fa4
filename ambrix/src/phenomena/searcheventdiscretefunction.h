// The result set of an event search and the two operations every caller
// relies on: sortResult (ascending date) and removeOutsideRange (trimming to a
// span). The search objects built on it (SearchEventLocalZero,
// SearchEventLocalMinMax) add their searches; they keep, after the result set,
// the writer through which every thread appends, a copy of the engine's
// parallel switch taken when built, and the tolerance in days.
//
// Result is a tuple whose first element is the event date (a two-part Julian
// day); the other elements are carried along and never compared.
//
// The object refers to itself through its writer: it is neither copied nor
// moved. The results are read, sorted and trimmed only after every thread of
// the search has been joined.
#pragma once

#include "base/concurrentwriter.h"
#include "base/execution.h"
#include "engine/ambrix.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

namespace internal {

// Refuses a tolerance or step that is not positive and finite (a zero would
// make the refinement or the stepping loop forever): std::runtime_error
// "The <name> of an event search should be positive and finite : '<value>'".
void checkSearchSetting(const char* name, double value);

} // namespace internal

template <class Float, class Value, class Result, class Step>
class SearchEventDiscreteFunction {
public:
    // The engine's parallel switch (engaged: threads allowed) and the
    // tolerance, in days.
    SearchEventDiscreteFunction(std::optional<execution::parallel_policy> policy, Step tolerance)
        : policy_(policy), tolerance_(tolerance)
    {
    }
    SearchEventDiscreteFunction(const Ambrix& engine, Step tolerance)
        : SearchEventDiscreteFunction(engine.getParallelPolicy(), tolerance)
    {
    }
    SearchEventDiscreteFunction(const SearchEventDiscreteFunction&) = delete;
    SearchEventDiscreteFunction& operator=(const SearchEventDiscreteFunction&) = delete;

    const std::vector<Result>& getResult() const { return results_; }
    const Step& getTolerance() const { return tolerance_; }
    const std::optional<execution::parallel_policy>& getParallelPolicy() const { return policy_; }

    // Ascending date (whole-day part, then fraction), by an unstable sort:
    // results with identical dates come in no defined order.
    void sortResult()
    {
        std::sort(results_.begin(), results_.end(),
                  [](const Result& a, const Result& b) { return std::get<0>(a) < std::get<0>(b); });
    }

    // Drops the results dated before t0 or after t1 (both bounds kept), the
    // others keeping their order.
    template <class Time>
    void removeOutsideRange(const Time& t0, const Time& t1)
    {
        results_.erase(std::remove_if(results_.begin(), results_.end(),
                                      [&](const Result& r) { return std::get<0>(r) < t0 || t1 < std::get<0>(r); }),
                       results_.end());
    }

protected:
    void append(Result&& result) { writer_.push_back(std::move(result)); }
    void checkTolerance() const { internal::checkSearchSetting("tolerance", tolerance_.data()); }

    std::vector<Result> results_;
    ConcurrentWriter<std::vector<Result>> writer_{results_};
    std::optional<execution::parallel_policy> policy_;
    Step tolerance_;
};

} // namespace ambrix
