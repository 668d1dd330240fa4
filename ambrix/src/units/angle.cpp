/*
 * Converts an angle to a unit chosen at run time: the visitor turns the target id into a unit
 * type, which selects the static conversion that fills the result.
 */
#include "units/angle.h"

#include "units/convertunitdyntostatic.h"

#include <type_traits>

namespace ambrix {

template <class T>
Angle<T> Angle<T>::convertTo(Unit::eUnit target) const
{
    Angle<T> result;
    visitUnitAngle(
        [&](const auto& tag) {
            using Target = std::decay_t<decltype(tag)>;
            internal::convertIntoTarget<T, Target>(result.value_, result.unit_, value_, unit_);
        },
        static_cast<short>(target));
    return result;
}

template class Angle<double>;
template class Angle<long double>;

} // namespace ambrix
