// Conversion of a value in a run-time angle unit into a static unit.
//
// convertUnitDynToStatic<T, Target>(out, target, value, unit) dispatches the
// current unit of `unit` over the 19 angle units (visitunit.h) to its static
// tag S, checks that `value` holds the storage alternative of S, and writes the
// value converted from S into Target (convertangle.h) into out. Order of the
// failures: an identifier outside the angle list fails in the dispatch,
// whatever the variant holds; then a mismatching (or empty) alternative throws
// std::logic_error "internal error : Unsupported type (function
// convertUnitDynToStatic)". out is written once, at the end, only on success;
// the target tag is neither read nor changed.
#pragma once

#include "units/convertangle.h"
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

template <class T, class Target>
void convertUnitDynToStatic(typename UnitStorage<T, Target>::value_type& out, Target& target,
                            const typename UnitStorage<T, UnitAngle>::value_type& in, const UnitAngle& unit)
{
    using Out = typename UnitStorage<T, Target>::value_type;
    visitUnitAngle(
        [&](auto source) {
            switch (in.index()) {
            case 0:
                convertUnitDynToStaticTmpl<T, Out>(out, target, *std::get_if<0>(&in), source);
                break;
            case 1:
                convertUnitDynToStaticTmpl<T, Out>(out, target, *std::get_if<1>(&in), source);
                break;
            case 2:
                convertUnitDynToStaticTmpl<T, Out>(out, target, *std::get_if<2>(&in), source);
                break;
            default: // valueless
                internal::throwUnsupportedStorage();
            }
        },
        static_cast<short>(unit.getUnit()));
}

} // namespace ambrix
