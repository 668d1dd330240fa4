// A duration in a unit chosen at run time.
//
// ElapsedTime<T> holds its value as std::variant<T, AngleXMRaw, AngleXMSRaw>
// and a UnitElapsedTime whose current unit is one of "HMS" (AngleXMSRaw),
// "HM" (AngleXMRaw), "Day", "Hour", "Minute", "Second" (numbers). Durations are
// never wrapped into a day.
#pragma once

#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/quantity.h"
#include "units/unitruntime.h"
#include "units/unitstorage.h"

#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace ambrix {

template <class T>
class ElapsedTime {
public:
    using value_type = typename UnitStorage<T, UnitElapsedTime>::value_type;

    // The number 0 with the unit unset (39, no name).
    ElapsedTime() = default;
    ElapsedTime(value_type value, UnitElapsedTime unit) : value_(std::move(value)), unit_(unit) {}

    const value_type& getValue() const { return value_; }
    value_type& getValue() { return value_; }
    const UnitElapsedTime& getUnit() const { return unit_; }
    UnitElapsedTime& getUnit() { return unit_; }

    // The same duration in the duration unit target ("HMS", "HM", "Day",
    // "Hour", "Minute", "Second"; convertelapsedtime.h): a new duration whose
    // unit is the target's identifier and name; this one is not changed. The
    // target is dispatched first, then this duration's unit, then its value's
    // alternative; the first failure is thrown (list text "HMS, HM, Day, Hour,
    // Minute, Second") and no result is made. Durations only in double.
    ElapsedTime convertTo(Unit::eUnit target) const
        requires std::is_same_v<T, double>;

    // The held number as days, provided the duration is in "Day": otherwise
    // std::runtime_error "The elapsed time is expressed in Dyn.<name> but request
    // in Day" (no conversion); std::bad_variant_access when a "Day" duration
    // does not hold a number.
    template <class U>
    ScalarQuantity<T, U> getTyped() const
    {
        static_assert(std::is_same_v<U, Day>, "a duration is read typed in days only");
        if (unit_.getUnit() != Unit::eUnit::Day)
            throw std::runtime_error("The elapsed time is expressed in " + unit_.getName() + " but request in " +
                                     "Day");
        return ScalarQuantity<T, Day>(std::get<0>(value_), Day());
    }

private:
    value_type value_{};
    UnitElapsedTime unit_{};
};

extern template class ElapsedTime<double>;

} // namespace ambrix
