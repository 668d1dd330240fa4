#include "units/angle.h"

#include "units/convertunitdyntostatic.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace ambrix {

namespace {

[[noreturn]] void throwTargetNotAvailable(short id)
{
    throw std::logic_error("internal error : conversion of an angle into " + Unit::getUnitFromId(id) +
                           " is not available (function Angle::convertTo)");
}

} // namespace

template <class T>
Angle<T> Angle<T>::convertTo(Unit::eUnit target) const
{
    Angle<T> result;
    visitUnitAngle(
        [&](const auto& tag) {
            using Target = std::decay_t<decltype(tag)>;
            if constexpr (internal::angleunit::isDecimalAngleTarget<Target>) {
                T converted{};
                Target targetTag;
                convertUnitDynToStatic<T, Target>(converted, targetTag, value_, unit_);
                result.value_.template emplace<0>(converted);
                result.unit_.setUnit(static_cast<Unit::eUnit>(Target::id));
            } else {
                // The sexagesimal targets are not built yet.
                throwTargetNotAvailable(Target::id);
            }
        },
        static_cast<short>(target));
    return result;
}

template class Angle<double>;
template class Angle<long double>;

} // namespace ambrix
