// Values paired with unit tags.
//
// Quantity<std::tuple<V...>, QuantityUnit<U...>> holds a tuple of values and a
// tuple of units, element i of the one paired with element i of the other; each
// value type is the storage of its unit (unitstorage.h). ScalarQuantity<T, U>
// is a quantity of one value, of type UnitStorage<T, U>::value_type, in the
// static unit U. Both are plain values.
//
// convertFrom sets every value from the same element of another quantity,
// converted from that quantity's unit into this one's, first element first:
// when an element fails, the earlier ones keep their new values and the later
// ones their old values. An element converts by the convertUnit overload of its
// (target unit, source unit) pair, or by convertUnitDynToStatic for a source in
// a run-time angle unit (include units/convertunitdyntostatic.h for that).
#pragma once

#include "units/unitstorage.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ambrix {

template <class... U>
using QuantityUnit = std::tuple<U...>;

template <class T, class Target>
void convertUnitDynToStatic(typename UnitStorage<T, Target>::value_type& out, Target& target,
                            const typename UnitStorage<T, UnitAngle>::value_type& in, const UnitAngle& unit);

namespace internal {

template <class Out, class OutUnit, class In, class InUnit>
void convertQuantityElement(Out& out, OutUnit& outUnit, const In& in, const InUnit& inUnit)
{
    if constexpr (std::is_same_v<InUnit, UnitAngle>)
        convertUnitDynToStatic<Out, OutUnit>(out, outUnit, in, inUnit);
    else if constexpr (std::is_same_v<InUnit, OutUnit>)
        out = in;
    else
        convertUnit(out, outUnit, in, inUnit);
}

} // namespace internal

template <class Values, class Units>
class Quantity;

template <class... V, class... U>
class Quantity<std::tuple<V...>, QuantityUnit<U...>> {
    static_assert(sizeof...(V) == sizeof...(U), "one unit per value");

public:
    using values_type = std::tuple<V...>;
    using units_type = QuantityUnit<U...>;

    Quantity() = default;
    Quantity(values_type values, units_type units) : values_(std::move(values)), units_(std::move(units)) {}

    values_type& values() { return values_; }
    units_type& units() { return units_; }
    const values_type& cvalues() const { return values_; }
    const units_type& cunits() const { return units_; }

    template <std::size_t I>
    auto& value() { return std::get<I>(values_); }
    template <std::size_t I>
    const auto& cvalue() const { return std::get<I>(values_); }
    template <std::size_t I>
    auto& unit() { return std::get<I>(units_); }
    template <std::size_t I>
    const auto& cunit() const { return std::get<I>(units_); }

    template <class OtherValues, class OtherUnits>
    void convertFrom(const Quantity<OtherValues, OtherUnits>& other)
    {
        convertElements(other, std::index_sequence_for<V...>{});
    }

private:
    template <class Other, std::size_t... I>
    void convertElements(const Other& other, std::index_sequence<I...>)
    {
        (internal::convertQuantityElement(std::get<I>(values_), std::get<I>(units_), other.template cvalue<I>(),
                                          other.template cunit<I>()),
         ...);
    }

    values_type values_{};
    units_type units_{};
};

template <class T, class U>
class ScalarQuantity : public Quantity<std::tuple<typename UnitStorage<T, U>::value_type>, QuantityUnit<U>> {
    using Base = Quantity<std::tuple<typename UnitStorage<T, U>::value_type>, QuantityUnit<U>>;

public:
    using value_type = typename UnitStorage<T, U>::value_type;

    ScalarQuantity() = default;
    ScalarQuantity(const value_type& value, const U& unit)
        : Base(std::tuple<value_type>(UnitStorage<T, U>::normalize(value)), QuantityUnit<U>(unit))
    {
    }

    // A zero value in U into which other is converted (seconds to days: / 86400).
    template <class T2, class U2>
        requires(!std::is_same_v<U2, U>)
    explicit ScalarQuantity(const ScalarQuantity<T2, U2>& other)
    {
        this->convertFrom(other);
    }

    const value_type& data() const { return this->template cvalue<0>(); }
    value_type& data() { return this->template value<0>(); }
};

} // namespace ambrix
