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
            using Out = typename UnitStorage<T, Target>::value_type;
            Out converted = internal::preparedValue<Out>();
            Target targetTag;
            convertUnitDynToStatic<T, Target>(converted, targetTag, value_, unit_);
            result.value_.template emplace<storageIndex<Target>()>(converted);
            result.unit_.setUnit(static_cast<Unit::eUnit>(Target::id));
        },
        static_cast<short>(target));
    return result;
}

template class ElapsedTime<double>;

} // namespace ambrix
