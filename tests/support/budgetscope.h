// Sets the process-wide concurrency budget to a given value for the lifetime
// of the object and restores it afterwards, so that tests do not depend on the
// number of hardware threads of the machine.
#pragma once

#include "base/execution.h"

#include <cstdint>

namespace ambrix::testing {

class BudgetScope {
public:
    explicit BudgetScope(std::int32_t budget)
    {
        // getConcurrency() reports at least 1: lift the counter far enough to
        // read its raw value exactly.
        constexpr std::int32_t lift = 1 << 20;
        execution::increaseConcurrency(lift);
        const std::int64_t raw = static_cast<std::int64_t>(execution::getConcurrency()) - lift;
        execution::decreaseConcurrency(lift);
        change_ = raw - budget;
        apply(change_);
    }
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;
    ~BudgetScope() { apply(-change_); }

private:
    static void apply(std::int64_t decrease)
    {
        if (decrease >= 0) {
            execution::decreaseConcurrency(static_cast<std::uint64_t>(decrease));
        } else {
            execution::increaseConcurrency(static_cast<std::uint64_t>(-decrease));
        }
    }

    std::int64_t change_ = 0;
};

} // namespace ambrix::testing
