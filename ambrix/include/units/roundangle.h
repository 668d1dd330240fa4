// Rounding of angles and durations to a printed precision, with carries.
//
// A value is rounded in its own unit and stored form, so that a carry produced
// by rounding reaches the coarser fields and a value reaching the end of its
// unit's range wraps to its start: DMS360 (359, 59, 59.9996) rounded to three
// decimals of seconds is (0, 0, 0.000), not (359, 59, 60.000).
//
// Arguments: `finest` is the key of the field rounded ('d' degrees, 'h' hours,
// 'i' or 'm' minutes, 's' seconds; not examined by plain numbers), `precision`
// the number of decimals kept at that field (0 whole units, negative tens,
// hundreds...), `coarsest` the most significant field printed, which never
// changes the result.
//
// Plain numbers: r = round(x * 10^precision) / 10^precision, halves away from
// zero, plain double operations (so 0.285 at 2 decimals is 0.28). "Deg360" is
// then wrapped into [0, 360) and "Deg180" into [-180, 180) (finite r only,
// -0 stays -0); "Hour24" is not wrapped (23.9996 at 3 decimals gives 24).
// Non-finite numbers come back unchanged (same bits).
//
// Three-part values (w, m, s): NaN seconds give the value unchanged, whatever
// the key; 'd'/'h' carry one unit when m >= 30 (or m <= -30) and zero m and s,
// the seconds not looked at; 'i'/'m' carry one minute when s >= 30 (s <= -30)
// and zero s; 's' rounds s as a plain number. The triple is then normalised
// into the unit's range by normalizeAngleXMSRaw (integer carries, one sign).
// Two-part values (w, m): NaN minutes unchanged; 'm' rounds m as a plain
// number; 'd'/'h' carry one unit when m >= 30 (m <= -30) and zero m; 'i' and
// 's' are refused; then normalizeAngleXMRaw.
// Infinite seconds or minutes keep their infinity with any accepted key, the
// integer fields becoming INT_MAX (+infinity) or INT_MIN (-infinity).
//
// Ranges: DMS360, DM360 [0, 360); DMS180, DM180 [-180, 180); HMS12, HM12
// [-12, 12); HMS24, HM24 [0, 24); HMS, HM (angles and durations) unbounded.
//
// Failures: a key the sexagesimal form does not accept throws std::range_error
// "Invalid round field : '<decimal code of the key>'" ('x' gives 120); a value
// whose variant alternative is not the storage of its unit throws
// std::bad_variant_access; a unit outside the family fails in the dispatch
// (visitunit.h). Pure functions, callable from any thread.
#pragma once

#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/unitruntime.h"
#include "units/unitstorage.h"
#include "units/unittags.h"

#include <climits>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <variant>

namespace ambrix {

namespace internal {

// round(x * 10^precision) / 10^precision; non-finite x unchanged. A product
// that overflows (a finite x far beyond the rounding step) gives x unchanged,
// a step beyond the double range (precision below -323) gives a signed zero.
double roundDecimal(double x, int precision);

// The wrap of a rounded "Deg360" / "Deg180" number: what adding or removing
// 360 one turn at a time gives, without the loop (exact remainder).
double wrapRoundedDeg360(double r);
double wrapRoundedDeg180(double r);

AngleXMSRaw roundAngleXMSRaw(const AngleXMSRaw& value, char finest, int precision, std::tuple<int, int> range);
AngleXMRaw roundAngleXMRaw(const AngleXMRaw& value, char finest, int precision, std::tuple<int, int> range);

// The (lower, upper) pair handed to the normaliser for a sexagesimal unit.
template <class U>
constexpr std::tuple<int, int> roundRange()
{
    switch (U::id) {
    case 12: case 13: return {0, 360};
    case 14: case 15: return {-180, 180};
    case 17: case 20: return {-12, 12};
    case 18: case 21: return {0, 24};
    default: return {INT_MIN, INT_MAX}; // HMS, HM: no wrap
    }
}

} // namespace internal

// Rounding of a value in the static unit U (its storage type: a double for the
// plain units, AngleXMSRaw or AngleXMRaw for the sexagesimal ones).
template <class U>
typename UnitStorage<double, U>::value_type round(const typename UnitStorage<double, U>::value_type& value, U,
                                                  char coarsest, char finest, int precision)
{
    (void)coarsest;
    constexpr std::size_t kind = storageIndex<U>();
    if constexpr (kind == 2) {
        return internal::roundAngleXMSRaw(value, finest, precision, internal::roundRange<U>());
    } else if constexpr (kind == 1) {
        return internal::roundAngleXMRaw(value, finest, precision, internal::roundRange<U>());
    } else {
        const double r = internal::roundDecimal(value, precision);
        if constexpr (U::id == 8)
            return internal::wrapRoundedDeg360(r);
        else if constexpr (U::id == 9)
            return internal::wrapRoundedDeg180(r);
        else
            return r;
    }
}

// Rounding of an angle value in a run-time angle unit (one of the 19 angle
// units) and of a duration value in a run-time duration unit ("HMS", "HM",
// "Day", "Hour", "Minute", "Second"). The result has the value's alternative.
// T is double.
template <class T>
std::variant<T, AngleXMRaw, AngleXMSRaw> round(const std::variant<T, AngleXMRaw, AngleXMSRaw>& value, UnitAngle unit,
                                              char coarsest, char finest, int precision);
template <class T>
std::variant<T, AngleXMRaw, AngleXMSRaw> round(const std::variant<T, AngleXMRaw, AngleXMSRaw>& value,
                                              UnitElapsedTime unit, char coarsest, char finest, int precision);

extern template std::variant<double, AngleXMRaw, AngleXMSRaw>
round<double>(const std::variant<double, AngleXMRaw, AngleXMSRaw>&, UnitAngle, char, char, int);
extern template std::variant<double, AngleXMRaw, AngleXMSRaw>
round<double>(const std::variant<double, AngleXMRaw, AngleXMSRaw>&, UnitElapsedTime, char, char, int);

} // namespace ambrix
