// Run-time units: a unit family whose current unit is chosen at run time.
//
// A UnitRuntime<Family> is a Unit holding its family identifier (36 distance,
// 37 angle, 38 date, 39 duration), the identifier of its current unit (equal to
// the family identifier while unset) and the current unit's constant name text
// (none while unset or for an unnamed identifier). The current unit is stored
// unchecked: the conversions check it against their family's list.
#pragma once

#include "units/unitbase.h"

#include <string>

namespace ambrix {

template <short Family>
class UnitRuntime : public Unit {
public:
    static constexpr short family = Family;

    constexpr UnitRuntime() noexcept : Unit(Family), current_(static_cast<eUnit>(Family)), name_(nullptr) {}
    constexpr explicit UnitRuntime(eUnit current) noexcept
        : Unit(Family), current_(current), name_(internal::unitNameOrNull(static_cast<short>(current)))
    {
    }

    constexpr eUnit getFamily() const noexcept { return getId(); }
    constexpr eUnit getUnit() const noexcept { return current_; }
    constexpr bool isSet() const noexcept { return static_cast<short>(current_) != Family; }
    // The current unit's name, or nullptr when it has none.
    constexpr const char* getUnitName() const noexcept { return name_; }

    constexpr void setUnit(eUnit current) noexcept
    {
        current_ = current;
        name_ = internal::unitNameOrNull(static_cast<short>(current));
    }

    // "Dyn." followed by the current unit's name; "Dyn." alone when it has none.
    std::string getName() const { return name_ ? std::string("Dyn.") + name_ : std::string("Dyn."); }

private:
    eUnit current_;
    const char* name_;
};

class UnitSignedDistance : public UnitRuntime<36> {
public:
    using UnitRuntime::UnitRuntime;
};

class UnitAngle : public UnitRuntime<37> {
public:
    using UnitRuntime::UnitRuntime;
};

class UnitDate : public UnitRuntime<38> {
public:
    using UnitRuntime::UnitRuntime;
};

class UnitElapsedTime : public UnitRuntime<39> {
public:
    using UnitRuntime::UnitRuntime;
};

} // namespace ambrix
