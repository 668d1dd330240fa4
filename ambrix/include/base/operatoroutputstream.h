// Text form of a quantity: every component written as
// "[ " + value + " , " + unit name + " ] " (each group ends with a blank).
//
// Values: a plain floating component in a static unit or a run-time distance
// unit with printf's "%23.16E" (a long double converted to double first); a
// component in a run-time angle or duration unit with the stream's current
// floating format, or a sexagesimal record by its own text form; a static
// sexagesimal component by its own text form; a three-vector as
// "[ x, y, z ]" with the stream's current format. Unit names: "Dyn." + the
// current unit's name for a run-time unit, the fixed name for a static one.
#pragma once

#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/quantity.h"
#include "units/unitruntime.h"

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace ambrix {

namespace internal {

// "%23.16E" of value.
void writeScientific(std::ostream& stream, double value);

template <class U>
std::string quantityUnitName(const U& unit)
{
    if constexpr (requires { U::family; })
        return unit.getName();
    else
        return Unit::getUnitFromId(U::id);
}

template <class T>
void writeQuantityValue(std::ostream& stream, const T& value)
{
    if constexpr (std::is_same_v<T, AngleXMRaw> || std::is_same_v<T, AngleXMSRaw>) {
        stream << value;
    } else if constexpr (requires { std::variant_size<T>::value; }) {
        std::visit([&](const auto& held) { stream << held; }, value);
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        stream << "[ " << value[0] << ", " << value[1] << ", " << value[2] << " ]";
    } else {
        writeScientific(stream, static_cast<double>(value));
    }
}

template <class Q, std::size_t... I>
void writeQuantity(std::ostream& stream, const Q& quantity, std::index_sequence<I...>)
{
    ((stream << "[ ", writeQuantityValue(stream, quantity.template cvalue<I>()),
      stream << " , " << quantityUnitName(quantity.template cunit<I>()) << " ] "),
     ...);
}

} // namespace internal

template <class... V, class... U>
std::ostream& operatorOutputStream(std::ostream& stream, const Quantity<std::tuple<V...>, QuantityUnit<U...>>& quantity)
{
    internal::writeQuantity(stream, quantity, std::index_sequence_for<V...>{});
    return stream;
}

} // namespace ambrix
