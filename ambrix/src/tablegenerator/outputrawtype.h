// One column of integers computed from the dates alone (no target, no
// observer): the calendar integers "DayOfWeek", "DayOfYear" (T int) and
// "JulianDayInteger" (T long). The value function is called once with all
// dates; the cells are of the int or long kind, the sample invalid cell holds
// 2147483647 of the same kind, and the column is rounded. A body target is
// ignored (the base hands the call to vcompute); a star target fails with the
// base's star message.
#pragma once

#include "tablegenerator/outputbase.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

template <class T>
class OutputRawType : public OutputBase {
public:
    using ValueFunction =
        std::function<std::vector<T>(Ambrix&, const std::vector<JulianDay<double, TT>>&, const AppliedModel&)>;

    // Note the order: function, unit, format, name.
    OutputRawType(ValueFunction function, std::string unit, std::string format, std::string name)
        : OutputBase({std::move(unit)}, {std::move(format)}, {std::move(name)}), function_(std::move(function))
    {
    }
    ~OutputRawType() override = default;

    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates&, const AppliedModel& models,
                  VectorResultComputation& result) const override
    {
        const std::vector<T> values = function_(engine, dates, models);
        CellColumn cells;
        cells.reserve(values.size());
        for (const T value : values)
            cells.emplace_back(std::in_place_type<T>, value);
        const ResultCell invalid(std::in_place_type<T>, static_cast<T>(std::numeric_limits<int>::max()));
        result.emplaceBack(cells, invalid, std::nullopt, true);
    }

private:
    ValueFunction function_;
};

} // namespace ambrix::tablegenerator
