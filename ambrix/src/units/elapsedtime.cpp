/*
 * Converts an elapsed time to a unit chosen at run time, by turning the unit id into a type for
 * the static conversion; it is available for double values only.
 */
#include "units/elapsedtime.h"

#include "units/convertunitdyntostatic.h"

#include <type_traits>

namespace ambrix {

template <class T>
ElapsedTime<T> ElapsedTime<T>::convertTo(Unit::eUnit target) const
    requires std::is_same_v<T, double>
{
    ElapsedTime<T> result;
    visitUnitElapsedTime(
        [&](const auto& tag) {
            using Target = std::decay_t<decltype(tag)>;
            internal::convertIntoTarget<T, Target>(result.value_, result.unit_, value_, unit_);
        },
        static_cast<short>(target));
    return result;
}

template class ElapsedTime<double>;

} // namespace ambrix
