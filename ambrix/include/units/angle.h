// An angle in a unit chosen at run time.
//
// Angle<T> (T double or long double) holds its value as
// std::variant<T, AngleXMRaw, AngleXMSRaw> and a UnitAngle. The alternative is
// expected to be the storage of the current unit: a number for "Rad", "Deg",
// "Deg360", "Deg180", "Arcmin", "Arcsec", "Hour", "Hour24", "Second"; an
// AngleXMRaw for "DM360", "DM180", "HM", "HM12", "HM24"; an AngleXMSRaw for
// "DMS360", "DMS180", "HMS", "HMS12", "HMS24". The constructor stores what it
// is given; the conversions check the pair and fail with std::logic_error
// "internal error : Unsupported type (function convertUnitDynToStatic)".
// The sexagesimal fields stay int and double also when T is long double.
#pragma once

#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/unitruntime.h"
#include "units/unitstorage.h"

#include <utility>

namespace ambrix {

template <class T>
class Angle {
public:
    using value_type = typename UnitStorage<T, UnitAngle>::value_type;

    // The number 0 with the unit unset (37, no name).
    Angle() = default;
    Angle(value_type value, UnitAngle unit) : value_(std::move(value)), unit_(unit) {}

    const value_type& getValue() const { return value_; }
    value_type& getValue() { return value_; }
    const UnitAngle& getUnit() const { return unit_; }
    UnitAngle& getUnit() { return unit_; }

    // The same angle in the angle unit target: a new angle whose unit is the
    // target's identifier and name; this one is not changed. The target is
    // dispatched first, then this angle's unit, then its value's alternative;
    // the first failure is thrown and no result is made.
    Angle convertTo(Unit::eUnit target) const;

private:
    value_type value_{};
    UnitAngle unit_{};
};

extern template class Angle<double>;
extern template class Angle<long double>;

} // namespace ambrix
