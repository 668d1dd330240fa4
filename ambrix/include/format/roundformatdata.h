// Rounding of values to the precision that their format prints.
//
// A value is rounded on the finest field of its unit that the format prints,
// with that field's effective precision, and the carries run into the coarser
// fields and wrap into the unit's range (units/roundangle.h for angles and
// durations, timescale/rounddate.h for calendar dates); the printers then print
// the rounded value field by field. The fields a unit can print are its
// compile-time list UnitRound<U>::roundPriority ("dims", "hims", "dm", "hm",
// "YMDhms" or 'N' alone); getUnitPrecision (formatdataspecifier.h) gives the
// rounding request of one component from that list and one entry of the
// specifier's precisions: (coarsest printed key, finest printed key,
// precision), empty when the format prints no field of the unit, in which case
// the component is left as it is. Component i uses entry i; a specifier with no
// entry i leaves component i as it is.
//
// roundFormatData returns a FormatData holding a copy of the specifier and the
// rounded value (the caller's value is never changed):
//   double                       not rounded (the element's precision rounds it
//                                when it is printed)
//   distance (ScalarQuantity)    decimal rule, round(v * 10^p) / 10^p, halves
//                                away from zero
//   ScalarQuantity<AngleXMSRaw, DMS180>, Angle<double>, ElapsedTime<double>
//                                the rule of the unit (roundangle.h)
//   differences in longitude and latitude, Pos<double>
//                                every component by its own format: angles by
//                                their unit, distances, heights and the three
//                                Cartesian coordinates by the decimal rule
//   Date<double>                 Julian days: the day fraction by the decimal
//                                rule when a field of "YMDhms" is printed (a
//                                Julian-day format prints 'T' only, so never);
//                                calendar dates in TDB, TT, UT1 with minutes of
//                                60 s; in UTC, at a UTC offset and in local time
//                                with the minute lengths of the applied TAI-UTC
//                                model, which is asked for first (so its absence
//                                fails whatever the format prints)
//   GregorianDate<TT>            roundSingle
//   UTC-family dates             with a given TAI-UTC model
// A date whose seconds are not finite (the unset date) is returned unchanged.
//
// Failures: a unit outside its family (std::runtime_error "Unit <name> is not
// in the list <list>", "Invalid unit identifier  <id>"); a stored alternative
// that is not the storage of its unit (std::bad_variant_access); a date format
// whose finest field is the year or the month (std::range_error "Invalid round
// field : 'M' (ascii code : 77)"); a UTC-family date without a TAI-UTC model in
// the applied model ("A TimeScale-TAImUTC model should be provided."); the
// format errors when a format text is parsed here. handleRoundMulti may leave
// earlier components rounded when a later one fails.
// Pure functions: callable from any thread.
#pragma once

#include "base/pos.h"
#include "format/formatdata.h"
#include "format/formatdatacell.h"
#include "format/formatdataspecifier.h"
#include "timescale/date.h"
#include "timescale/gregoriandate.h"
#include "timescale/juliandate.h"
#include "timescale/taimutcmodel.h"
#include "units/angle.h"
#include "units/elapsedtime.h"
#include "units/isfinite.h"
#include "units/quantity.h"
#include "units/roundangle.h"
#include "units/unitruntime.h"

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix {

class AppliedModel;

using RoundRequest = std::optional<std::tuple<char, char, int>>;

// The priority list of the run-time unit's current unit.
std::vector<char> getUnitRoundPriority(const UnitAngle& unit);
std::vector<char> getUnitRoundPriority(const UnitElapsedTime& unit);
std::vector<char> getUnitRoundPriority(const UnitSignedDistance& unit);

// Appends the list of each unit, in index order.
template <class Units, std::size_t... I>
void handleGetQuantityRoundPriority(const Units& units, std::index_sequence<I...>,
                                    std::vector<std::vector<char>>& lists)
{
    (lists.push_back(getUnitRoundPriority(std::get<I>(units))), ...);
}

// One list per component of the quantity, in component order.
template <class Values, class Units>
std::vector<std::vector<char>> getQuantityRoundPriority(const Quantity<Values, Units>& quantity)
{
    std::vector<std::vector<char>> lists;
    handleGetQuantityRoundPriority(quantity.cunits(), std::make_index_sequence<std::tuple_size_v<Units>>{}, lists);
    return lists;
}

// The request of component i: its priority list against entry i of the
// specifier's precisions (empty without entry i).
RoundRequest getComponentRequest(const FormatDataSpecifier& specifier, std::size_t i, const std::vector<char>& priority);

namespace internal {

double roundComponent(double value, const UnitSignedDistance& unit, char coarsest, char finest, int precision);
std::variant<double, AngleXMRaw, AngleXMSRaw> roundComponent(const std::variant<double, AngleXMRaw, AngleXMSRaw>& value,
                                                             const UnitAngle& unit, char coarsest, char finest,
                                                             int precision);

} // namespace internal

// Rounds in place every component i whose request i is present, component 0
// first (angles by their unit, distances by the decimal rule).
template <class Values, class Units, std::size_t... I>
void handleRoundMulti(Values& values, const Units& units, const std::vector<RoundRequest>& requests,
                      std::index_sequence<I...>)
{
    const auto one = [&](auto& value, const auto& unit, std::size_t i) {
        if (i < requests.size() && requests[i]) {
            const auto& [coarsest, finest, precision] = *requests[i];
            value = internal::roundComponent(value, unit, coarsest, finest, precision);
        }
    };
    (one(std::get<I>(values), std::get<I>(units), I), ...);
}

// True when every component is finite (a sexagesimal value by its seconds or minutes).
template <class Values, class Units>
bool isFiniteN(const Quantity<Values, Units>& quantity)
{
    return std::apply([](const auto&... v) { return (... && internal::isFiniteComponent(v)); }, quantity.cvalues());
}

// The date with its raw fields rounded for the TT scale; unchanged for an
// empty request or non-finite seconds.
GregorianDate<TT> roundSingle(const GregorianDate<TT>& date, const RoundRequest& request);

FormatData<double> roundFormatData(const char* format, const double& value);
FormatData<double> roundFormatData(const std::vector<std::string>& formats, const double& value);

FormatData<ScalarQuantity<double, UnitSignedDistance>>
roundFormatData(const FormatDataSpecifier& specifier, const ScalarQuantity<double, UnitSignedDistance>& value);

FormatData<ScalarQuantity<AngleXMSRaw, DMS180>> roundFormatData(const FormatDataSpecifier& specifier,
                                                                const ScalarQuantity<AngleXMSRaw, DMS180>& value);
FormatData<ScalarQuantity<AngleXMSRaw, DMS180>> roundFormatData(const char* format,
                                                                const ScalarQuantity<AngleXMSRaw, DMS180>& value);

FormatData<Angle<double>> roundFormatData(const FormatDataSpecifier& specifier, const Angle<double>& value);
FormatData<Angle<double>> roundFormatData(const FormatDataSpecifier& specifier, const Angle<double>& value,
                                          const AppliedModel& models);
FormatData<ElapsedTime<double>> roundFormatData(const FormatDataSpecifier& specifier, const ElapsedTime<double>& value);
FormatData<ElapsedTime<double>> roundFormatData(const FormatDataSpecifier& specifier, const ElapsedTime<double>& value,
                                                const AppliedModel& models);

FormatData<DiffLonLatValue> roundFormatData(const FormatDataSpecifier& specifier, const DiffLonLatValue& value,
                                            const AppliedModel& models);
FormatData<Pos<double>> roundFormatData(const FormatDataSpecifier& specifier, const Pos<double>& value,
                                        const AppliedModel& models);
FormatData<Date<double>> roundFormatData(const FormatDataSpecifier& specifier, const Date<double>& value,
                                         const AppliedModel& models);

FormatData<GregorianDate<TT>> roundFormatData(const FormatDataSpecifier& specifier, const GregorianDate<TT>& value);
FormatData<GregorianDate<TT>> roundFormatData(const char* format, const GregorianDate<TT>& value);
FormatData<GregorianDate<TT>> roundFormatData(const std::vector<std::string>& formats, const GregorianDate<TT>& value);

FormatData<GregorianDate<UTC>> roundFormatData(const FormatDataSpecifier& specifier, const GregorianDate<UTC>& value,
                                               const TAImUTCModel& model);
FormatData<GregorianDate<UTCOffset>> roundFormatData(const FormatDataSpecifier& specifier,
                                                     const GregorianDate<UTCOffset>& value, const TAImUTCModel& model);
FormatData<GregorianDate<LocalTime>> roundFormatData(const FormatDataSpecifier& specifier,
                                                     const GregorianDate<LocalTime>& value, const TAImUTCModel& model);
FormatData<JulianCalendarDate<UTC>> roundFormatData(const FormatDataSpecifier& specifier,
                                                    const JulianCalendarDate<UTC>& value, const TAImUTCModel& model);
FormatData<JulianCalendarDate<UTCOffset>> roundFormatData(const FormatDataSpecifier& specifier,
                                                          const JulianCalendarDate<UTCOffset>& value,
                                                          const TAImUTCModel& model);

// The value rounded in place (no specifier copy): what roundFormatData stores.
Angle<double> roundValue(const FormatDataSpecifier& specifier, const Angle<double>& value);
ElapsedTime<double> roundValue(const FormatDataSpecifier& specifier, const ElapsedTime<double>& value);
DiffLonLatValue roundValue(const FormatDataSpecifier& specifier, const DiffLonLatValue& value);
Pos<double> roundValue(const FormatDataSpecifier& specifier, const Pos<double>& value);
Date<double> roundValue(const FormatDataSpecifier& specifier, const Date<double>& value, const AppliedModel& models);

} // namespace ambrix
