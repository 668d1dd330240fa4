// Conversion of a value in a run-time angle or duration unit into a static unit.
//
// convertUnitDynToStatic<T, Target>(out, target, value, unit) dispatches the
// current unit of `unit` over the 19 angle units, or for a UnitElapsedTime over
// the six duration units (visitunit.h), to its static tag S, checks that `value`
// holds the storage alternative of S, and writes the value converted from S
// into Target into out: the decimal angle targets by convertangle.h, the
// sexagesimal ones by convertanglesexagesimal.h, durations (T double) by
// convertelapsedtime.h. Order of the failures: an identifier outside the
// family's list fails in the dispatch, whatever the variant holds; then a
// mismatching (or empty) alternative throws std::logic_error "internal error :
// Unsupported type (function convertUnitDynToStatic)". out is written once, at
// the end, only on success; the target tag is neither read nor changed.
#pragma once

#include "units/convertangle.h"
#include "units/convertanglesexagesimal.h"
#include "units/convertelapsedtime.h"
#include "units/unitruntime.h"
#include "units/unitstorage.h"
#include "units/visitunit.h"

#include <type_traits>
#include <variant>

namespace ambrix {

namespace internal {
[[noreturn]] void throwUnsupportedStorage();
} // namespace internal

// The step between the source dispatch and the static conversion: converts
// when V is the storage of the source unit S, throws the internal error otherwise.
template <class T, class Out, class Target, class V, class S>
void convertUnitDynToStaticTmpl(Out& out, Target& target, const V& held, const S& source)
{
    if constexpr (std::is_same_v<V, typename UnitStorage<T, S>::value_type>)
        convertAngleUnit<T>(out, target, held, source);
    else
        internal::throwUnsupportedStorage();
}

namespace internal {

// The value a target's conversion starts from in convertTo: the not-set
// sexagesimal values, or a zero number (which every successful conversion
// overwrites).
template <class Out>
Out preparedValue()
{
    if constexpr (std::is_same_v<Out, AngleXMSRaw> || std::is_same_v<Out, AngleXMRaw>)
        return Out::notSet();
    else
        return Out{};
}

// Calls step(held alternative) for the alternative the variant holds; a
// valueless variant is the internal error.
template <class Variant, class Step>
void withHeldAlternative(const Variant& in, Step&& step)
{
    switch (in.index()) {
    case 0:
        step(*std::get_if<0>(&in));
        break;
    case 1:
        step(*std::get_if<1>(&in));
        break;
    case 2:
        step(*std::get_if<2>(&in));
        break;
    default:
        throwUnsupportedStorage();
    }
}

} // namespace internal

// The same step for a duration source.
template <class T, class Out, class Target, class V, class S>
void convertElapsedTimeDynToStaticTmpl(Out& out, Target& target, const V& held, const S& source)
{
    if constexpr (std::is_same_v<V, typename UnitStorage<T, S>::value_type>)
        convertElapsedTimeUnit(out, target, held, source);
    else
        internal::throwUnsupportedStorage();
}

template <class T, class Target>
void convertUnitDynToStatic(typename UnitStorage<T, Target>::value_type& out, Target& target,
                            const typename UnitStorage<T, UnitAngle>::value_type& in, const UnitAngle& unit)
{
    using Out = typename UnitStorage<T, Target>::value_type;
    visitUnitAngle(
        [&](auto source) {
            internal::withHeldAlternative(
                in, [&](const auto& held) { convertUnitDynToStaticTmpl<T, Out>(out, target, held, source); });
        },
        static_cast<short>(unit.getUnit()));
}

// A duration (T double) into Day, HourRaw<24>, Minute, Second, HMRaw<19> or HMSRaw<16>.
template <class T, class Target>
void convertUnitDynToStatic(typename UnitStorage<T, Target>::value_type& out, Target& target,
                            const typename UnitStorage<T, UnitElapsedTime>::value_type& in,
                            const UnitElapsedTime& unit)
{
    static_assert(std::is_same_v<T, double>, "durations convert in double");
    visitUnitElapsedTime(
        [&](auto source) {
            internal::withHeldAlternative(
                in, [&](const auto& held) { convertElapsedTimeDynToStaticTmpl<T>(out, target, held, source); });
        },
        static_cast<short>(unit.getUnit()));
}

namespace internal {

// One step of Angle::convertTo and ElapsedTime::convertTo: converts the run-time
// value (value, unit) into the storage of the target tag and stores it, with the
// target's identifier, into (outValue, outUnit).
template <class T, class Target, class Storage, class RuntimeUnit>
void convertIntoTarget(Storage& outValue, RuntimeUnit& outUnit, const Storage& value, const RuntimeUnit& unit)
{
    using Out = typename UnitStorage<T, Target>::value_type;
    Out converted = preparedValue<Out>();
    Target targetTag;
    convertUnitDynToStatic<T, Target>(converted, targetTag, value, unit);
    outValue.template emplace<storageIndex<Target>()>(converted);
    outUnit.setUnit(static_cast<Unit::eUnit>(Target::id));
}

} // namespace internal

} // namespace ambrix
