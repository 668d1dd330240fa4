// The date value carried by table cells: one of fourteen date forms.
//
// Date<T> (T double) is a quantity of one std::variant, paired with a UnitDate
// run-time unit that starts with no unit chosen. Alternatives by index:
//   0 JulianDay<T, TDB>          1 JulianDay<T, TT>           2 JulianDay<T, UT1>
//   3 GregorianDate<TDB>         4 GregorianDate<TT>          5 GregorianDate<UTC>
//   6 GregorianDate<UT1>         7 GregorianDate<UTCOffset>   8 GregorianDate<LocalTime>
//   9 JulianCalendarDate<TDB>   10 JulianCalendarDate<TT>    11 JulianCalendarDate<UTC>
//  12 JulianCalendarDate<UT1>   13 JulianCalendarDate<UTCOffset>
// The local-time form owns its zone name, so a Date holding index 8 owns heap storage.
#pragma once

#include "timescale/gregoriandate.h"
#include "timescale/julianday.h"
#include "timescale/juliandate.h"
#include "units/unitruntime.h"

#include <tuple>
#include <utility>
#include <variant>

namespace ambrix {

template <class T>
using DateVariant = std::variant<JulianDay<T, TDB>, JulianDay<T, TT>, JulianDay<T, UT1>, GregorianDate<TDB>,
                                 GregorianDate<TT>, GregorianDate<UTC>, GregorianDate<UT1>, GregorianDate<UTCOffset>,
                                 GregorianDate<LocalTime>, JulianCalendarDate<TDB>, JulianCalendarDate<TT>,
                                 JulianCalendarDate<UTC>, JulianCalendarDate<UT1>, JulianCalendarDate<UTCOffset>>;

template <class T>
class Date : public Quantity<std::tuple<DateVariant<T>>, QuantityUnit<UnitDate>> {
    using Base = Quantity<std::tuple<DateVariant<T>>, QuantityUnit<UnitDate>>;

public:
    // The date copied into the variant unchanged; the unit has none chosen.
    template <class TS>
    Date(JulianDay<T, TS> date) : Base(std::tuple<DateVariant<T>>(std::move(date)), QuantityUnit<UnitDate>())
    {
    }
    template <class TS>
    Date(GregorianDate<TS> date) : Base(std::tuple<DateVariant<T>>(std::move(date)), QuantityUnit<UnitDate>())
    {
    }
    template <class TS>
    Date(JulianCalendarDate<TS> date) : Base(std::tuple<DateVariant<T>>(std::move(date)), QuantityUnit<UnitDate>())
    {
    }
};

} // namespace ambrix
