/*
 * Rounds values to the decimals their column format will print, so that a carry reaches the larger
 * units before printing. For each component the key list of its unit is matched against the keys
 * of the format with the same index, giving an optional request of coarsest key, finest key and
 * precision; without a request the component stays as it is. The roundValue functions return the
 * rounded value, and the roundFormatData functions wrap it with the specifier for the stream
 * operators. Calendar dates in UTC, at an offset or in local time also need a TAI-UTC model.
 */
#include "format/roundformatdata.h"

#include "config/appliedmodel.h"
#include "timescale/rounddate.h"
#include "units/visitunit.h"

#include <array>

namespace ambrix {

namespace {

// Turns a unit known only by its run-time id into its compile-time key list. The visitor calls the
// lambda with a tag whose type selects UnitRound; the tag's value is not used.
template <class Visit>
std::vector<char> priorityOf(Visit visit, short id)
{
    std::vector<char> keys;
    visit(
        [&keys](const auto& tag) {
            constexpr std::string_view list = UnitRound<std::decay_t<decltype(tag)>>::roundPriority;
            keys.assign(list.begin(), list.end());
        },
        id);
    return keys;
}

// Serves angles and elapsed times, which hold a variant and a run-time unit. The copy keeps the
// unit, and just the stored alternative is replaced.
template <class T>
T roundVariantValue(const FormatDataSpecifier& specifier, const T& value)
{
    T result = value;
    const RoundRequest request = getComponentRequest(specifier, 0, getUnitRoundPriority(value.getUnit()));
    if (request) {
        const auto& [coarsest, finest, precision] = *request;
        result.getValue() = round<double>(value.getValue(), value.getUnit(), coarsest, finest, precision);
    }
    return result;
}

// Requests of components 0 to N - 1 from the quantity's units.
template <class Q>
std::vector<RoundRequest> componentRequests(const FormatDataSpecifier& specifier, const Q& quantity)
{
    const std::vector<std::vector<char>> lists = getQuantityRoundPriority(quantity);
    // One entry for each component, even when the specifier has fewer formats; the surplus entries
    // are empty requests.
    std::vector<RoundRequest> requests;
    requests.reserve(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
        requests.push_back(getComponentRequest(specifier, i, lists[i]));
    return requests;
}

// The components are rounded in place in a copy, so units and further members keep their values.
// The index sequence lets handleRoundMulti reach the tuple elements, whose types may differ.
template <class Q>
Q roundMulti(const FormatDataSpecifier& specifier, const Q& quantity)
{
    Q result = quantity;
    const std::vector<RoundRequest> requests = componentRequests(specifier, quantity);
    handleRoundMulti(result.values(), result.cunits(), requests,
                     std::make_index_sequence<std::tuple_size_v<typename Q::units_type>>{});
    return result;
}

// Infinite or NaN seconds cannot be rounded or carried into minutes, so callers return such a date
// unchanged.
template <class D>
bool hasFiniteSeconds(const D& date)
{
    return isFinite(date.data().second);
}

// A calendar date of a uniform scale (minutes of 60 s).
template <class D>
D roundUniformDate(const FormatDataSpecifier& specifier, const D& date)
{
    // The keys of TT stand for the other scales too, as the calendar keys are the same.
    const RoundRequest request = getComponentRequest(specifier, 0, getUnitRoundPriority(TT()));
    if (!request || !hasFiniteSeconds(date))
        return date;
    const auto& [coarsest, finest, precision] = *request;
    return round(date, coarsest, finest, precision);
}

// A UTC minute can last 61 seconds, so whether 59.97 s rounded to one decimal becomes 60.0 or
// moves on to the next minute depends on the date. The model is passed to round for that decision.
template <class D>
D roundModelDate(const FormatDataSpecifier& specifier, const D& date, const TAImUTCModel& model)
{
    const RoundRequest request = getComponentRequest(specifier, 0, getUnitRoundPriority(TT()));
    if (!request || !hasFiniteSeconds(date))
        return date;
    const auto& [coarsest, finest, precision] = *request;
    return round(date, coarsest, finest, precision, model);
}

} // namespace

std::vector<char> getUnitRoundPriority(const UnitAngle& unit)
{
    // The lambda wraps the visitor, which is called with whatever function object priorityOf
    // supplies, so that it can be passed as an argument.
    return priorityOf([](auto&& f, short id) { visitUnitAngle(f, id); }, static_cast<short>(unit.getUnit()));
}

std::vector<char> getUnitRoundPriority(const UnitElapsedTime& unit)
{
    return priorityOf([](auto&& f, short id) { visitUnitElapsedTime(f, id); }, static_cast<short>(unit.getUnit()));
}

std::vector<char> getUnitRoundPriority(const UnitSignedDistance& unit)
{
    return priorityOf([](auto&& f, short id) { visitUnitDistance(f, id); }, static_cast<short>(unit.getUnit()));
}

// An empty result means no rounding. It arises when there are fewer formats than components, or
// when the format has none of the unit's keys, as with an empty or a "%s" format.
RoundRequest getComponentRequest(const FormatDataSpecifier& specifier, std::size_t i, const std::vector<char>& priority)
{
    const auto& precisions = specifier.getPrecisions();
    if (i >= precisions.size())
        return std::nullopt;
    return getUnitPrecision(priority, precisions[i]);
}

namespace internal {

// A distance is a single number, so the keys play no part and the precision alone decides.
double roundComponent(double value, const UnitSignedDistance& unit, char, char, int precision)
{
    (void)unit;
    return roundDecimal(value, precision);
}

// The same signature as for distances, so that components of either kind can be rounded alike.
// Here the keys matter, because a value in minutes or seconds carries into larger units.
std::variant<double, AngleXMRaw, AngleXMSRaw> roundComponent(const std::variant<double, AngleXMRaw, AngleXMSRaw>& value,
                                                             const UnitAngle& unit, char coarsest, char finest,
                                                             int precision)
{
    return round<double>(value, unit, coarsest, finest, precision);
}

} // namespace internal

// Takes a finished request, unlike the helpers above that derive it from the specifier. The date
// is rebuilt with its own scale object.
GregorianDate<TT> roundSingle(const GregorianDate<TT>& date, const RoundRequest& request)
{
    if (!request || !hasFiniteSeconds(date))
        return date;
    const auto& [coarsest, finest, precision] = *request;
    return GregorianDate<TT>(round(date.data(), TT(), coarsest, finest, precision), date.cunit<0>());
}

// The value is passed on unrounded: a lone number has no larger unit to carry into.
FormatData<double> roundFormatData(const char* format, const double& value)
{
    return FormatData<double>(format, value);
}

FormatData<double> roundFormatData(const std::vector<std::string>& formats, const double& value)
{
    return FormatData<double>(formats, value);
}

FormatData<ScalarQuantity<double, UnitSignedDistance>>
roundFormatData(const FormatDataSpecifier& specifier, const ScalarQuantity<double, UnitSignedDistance>& value)
{
    ScalarQuantity<double, UnitSignedDistance> result = value;
    const RoundRequest request = getComponentRequest(specifier, 0, getUnitRoundPriority(value.cunit<0>()));
    // Just the precision of the request is used: 2 decimals turn 1234.5678 into 1234.57.
    if (request)
        result.data() = internal::roundDecimal(value.data(), std::get<2>(*request));
    return FormatData<ScalarQuantity<double, UnitSignedDistance>>(specifier, result);
}

FormatData<ScalarQuantity<AngleXMSRaw, DMS180>> roundFormatData(const FormatDataSpecifier& specifier,
                                                                const ScalarQuantity<AngleXMSRaw, DMS180>& value)
{
    ScalarQuantity<AngleXMSRaw, DMS180> result = value;
    // The unit is fixed by the type, so its key list needs no stored unit from the value.
    const DMS180 unit;
    const RoundRequest request = getComponentRequest(specifier, 0, getUnitRoundPriority(unit));
    if (request) {
        const auto& [coarsest, finest, precision] = *request;
        result.data() = round<DMS180>(value.data(), unit, coarsest, finest, precision);
    }
    return FormatData<ScalarQuantity<AngleXMSRaw, DMS180>>(specifier, result);
}

// Parses the text on each call; code that formats many values can build the specifier once and use
// the overload above.
FormatData<ScalarQuantity<AngleXMSRaw, DMS180>> roundFormatData(const char* format,
                                                                const ScalarQuantity<AngleXMSRaw, DMS180>& value)
{
    return roundFormatData(FormatDataSpecifier(format), value);
}

Angle<double> roundValue(const FormatDataSpecifier& specifier, const Angle<double>& value)
{
    return roundVariantValue(specifier, value);
}

ElapsedTime<double> roundValue(const FormatDataSpecifier& specifier, const ElapsedTime<double>& value)
{
    return roundVariantValue(specifier, value);
}

FormatData<Angle<double>> roundFormatData(const FormatDataSpecifier& specifier, const Angle<double>& value)
{
    return FormatData<Angle<double>>(specifier, roundValue(specifier, value));
}

// The models are ignored, since rounding an angle needs none. The overload lets angles be called
// with the same arguments as dates.
FormatData<Angle<double>> roundFormatData(const FormatDataSpecifier& specifier, const Angle<double>& value,
                                          const AppliedModel&)
{
    return roundFormatData(specifier, value);
}

FormatData<ElapsedTime<double>> roundFormatData(const FormatDataSpecifier& specifier, const ElapsedTime<double>& value)
{
    return FormatData<ElapsedTime<double>>(specifier, roundValue(specifier, value));
}

FormatData<ElapsedTime<double>> roundFormatData(const FormatDataSpecifier& specifier, const ElapsedTime<double>& value,
                                                const AppliedModel&)
{
    return roundFormatData(specifier, value);
}

// Longitude, latitude and any further component are matched with formats 0, 1 and so on in the
// order of the quantity's units.
DiffLonLatValue roundValue(const FormatDataSpecifier& specifier, const DiffLonLatValue& value)
{
    return roundMulti(specifier, value);
}

FormatData<DiffLonLatValue> roundFormatData(const FormatDataSpecifier& specifier, const DiffLonLatValue& value,
                                            const AppliedModel&)
{
    return FormatData<DiffLonLatValue>(specifier, roundValue(specifier, value));
}

// Rounds within the form the position holds and does not convert it to another. Each branch has to
// rebuild Pos from what that form carries.
Pos<double> roundValue(const FormatDataSpecifier& specifier, const Pos<double>& value)
{
    return std::visit(
        [&](const auto& form) -> Pos<double> {
            using F = std::decay_t<decltype(form)>;
            using P = Pos<double>;
            if constexpr (std::is_same_v<F, P::Cartesian>) {
                // Each coordinate by its own format.
                F result = form;
                // The three coordinates share one unit and so one key list, but each has its own
                // format; with two formats the third coordinate stays unrounded.
                const std::vector<char> priority = getUnitRoundPriority(form.getUnit());
                for (std::size_t i = 0; i < 3; ++i) {
                    const RoundRequest request = getComponentRequest(specifier, i, priority);
                    if (request)
                        result.vector()[i] = internal::roundDecimal(form.vector()[i], std::get<2>(*request));
                }
                return P(result, value.getFrame());
            } else if constexpr (std::is_same_v<F, P::Celestiodetic> || std::is_same_v<F, P::Planetographic>) {
                // These two forms are built without a frame.
                return P(roundMulti(specifier, form));
            } else {
                // The frame has to be passed on, as the rounded form does not contain it.
                return P(roundMulti(specifier, form), value.getFrame());
            }
        },
        value.getPos());
}

FormatData<Pos<double>> roundFormatData(const FormatDataSpecifier& specifier, const Pos<double>& value,
                                        const AppliedModel&)
{
    return FormatData<Pos<double>>(specifier, roundValue(specifier, value));
}

// Picks the rounding by the form and the time scale held, both known at compile time inside the
// visitor, and returns a date of the same form and scale.
Date<double> roundValue(const FormatDataSpecifier& specifier, const Date<double>& value, const AppliedModel& models)
{
    return std::visit(
        [&](const auto& date) -> Date<double> {
            using D = std::decay_t<decltype(date)>;
            using TS = std::decay_t<decltype(date.template cunit<0>())>;
            if constexpr (std::is_same_v<D, JulianDay<double, TS>>) {
                const RoundRequest request = getComponentRequest(specifier, 0, getUnitRoundPriority(TT()));
                if (!request)
                    return Date<double>(date);
                // The day fraction alone is rounded, which keeps the digits that a sum with the
                // large day number would lose. For 2451544.5 and 0.123456 at three decimals the
                // parts become 2451544.5 and 0.123.
                const std::array<double, 2> parts{date.date1(), internal::roundDecimal(date.date2(), std::get<2>(*request))};
                return Date<double>(D(parts, date.template cunit<0>()));
            } else if constexpr (std::is_same_v<TS, TT> || std::is_same_v<TS, TDB> || std::is_same_v<TS, UT1>) {
                // These scales have minutes of 60 s, so no model is consulted.
                return Date<double>(roundUniformDate(specifier, date));
            } else {
                // Fetched in this branch alone, so dates in the other scales are rounded without
                // touching the TAI-UTC model.
                const TAImUTCModel& model = models.getSafeTAImUTC();
                return Date<double>(roundModelDate(specifier, date, model));
            }
        },
        std::get<0>(value.cvalues()));
}

FormatData<Date<double>> roundFormatData(const FormatDataSpecifier& specifier, const Date<double>& value,
                                         const AppliedModel& models)
{
    return FormatData<Date<double>>(specifier, roundValue(specifier, value, models));
}

// The key list comes from the date's own units here; at(0) throws std::out_of_range should that
// list of lists be empty.
FormatData<GregorianDate<TT>> roundFormatData(const FormatDataSpecifier& specifier, const GregorianDate<TT>& value)
{
    const std::vector<std::vector<char>> lists = getQuantityRoundPriority(value);
    return FormatData<GregorianDate<TT>>(specifier, roundSingle(value, getComponentRequest(specifier, 0, lists.at(0))));
}

FormatData<GregorianDate<TT>> roundFormatData(const char* format, const GregorianDate<TT>& value)
{
    return roundFormatData(FormatDataSpecifier(format), value);
}

FormatData<GregorianDate<TT>> roundFormatData(const std::vector<std::string>& formats, const GregorianDate<TT>& value)
{
    return roundFormatData(FormatDataSpecifier(formats), value);
}

// Takes the TAI-UTC model directly, for callers that have no AppliedModel. The overloads below do
// the same for offsets, local time and the Julian calendar, and a date with seconds that are not
// finite passes through them unrounded.
FormatData<GregorianDate<UTC>> roundFormatData(const FormatDataSpecifier& specifier, const GregorianDate<UTC>& value,
                                               const TAImUTCModel& model)
{
    return FormatData<GregorianDate<UTC>>(specifier, roundModelDate(specifier, value, model));
}

FormatData<GregorianDate<UTCOffset>> roundFormatData(const FormatDataSpecifier& specifier,
                                                     const GregorianDate<UTCOffset>& value, const TAImUTCModel& model)
{
    return FormatData<GregorianDate<UTCOffset>>(specifier, roundModelDate(specifier, value, model));
}

FormatData<GregorianDate<LocalTime>> roundFormatData(const FormatDataSpecifier& specifier,
                                                     const GregorianDate<LocalTime>& value, const TAImUTCModel& model)
{
    return FormatData<GregorianDate<LocalTime>>(specifier, roundModelDate(specifier, value, model));
}

FormatData<JulianCalendarDate<UTC>> roundFormatData(const FormatDataSpecifier& specifier,
                                                    const JulianCalendarDate<UTC>& value, const TAImUTCModel& model)
{
    return FormatData<JulianCalendarDate<UTC>>(specifier, roundModelDate(specifier, value, model));
}

FormatData<JulianCalendarDate<UTCOffset>> roundFormatData(const FormatDataSpecifier& specifier,
                                                          const JulianCalendarDate<UTCOffset>& value,
                                                          const TAImUTCModel& model)
{
    return FormatData<JulianCalendarDate<UTCOffset>>(specifier, roundModelDate(specifier, value, model));
}

} // namespace ambrix
