#include "units/roundangle.h"

#include "units/anglereduction.h"
#include "units/isfinite.h"
#include "units/visitunit.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace internal {

namespace {

[[noreturn]] void throwInvalidRoundField(char field)
{
    throw std::range_error("Invalid round field : '" + std::to_string(static_cast<int>(field)) + "'");
}

} // namespace

double roundDecimal(double x, int precision)
{
    if (!isFinite(x))
        return x;
    const double f = std::pow(10.0, static_cast<double>(precision));
    const double scaled = x * f;
    if (!isFinite(scaled)) // x * f overflowed, or f is infinite: x is far coarser than the step
        return x;
    if (f == 0) // a step beyond the largest double: everything rounds to zero
        return scaled;
    return std::round(scaled) / f;
}

double wrapRoundedDeg360(double r) { return reduceIntoPositiveRange(r, 360.0); }

double wrapRoundedDeg180(double r) { return reduceIntoCenteredRange(r, 360.0); }

// The carries of 'd'/'h' and 'i'/'m' are handed to the normaliser as 60 units
// of the next finer field (60 minutes for one degree, 60 seconds for one
// minute), so that they are added in its 64-bit arithmetic: the result is the
// one of adding 1 to the coarser field, and no int overflows at the limits.
AngleXMSRaw roundAngleXMSRaw(const AngleXMSRaw& value, char finest, int precision, std::tuple<int, int> range)
{
    const double s = value.seconds;
    if (std::isnan(s))
        return value;
    switch (finest) {
    case 'd':
    case 'h':
        if (!isFinite(s))
            break;
        return normalizeAngleXMSRaw(value.whole, value.minutes >= 30 ? 60 : (value.minutes <= -30 ? -60 : 0), 0.0,
                                    range);
    case 'i':
    case 'm':
        if (!isFinite(s))
            break;
        return normalizeAngleXMSRaw(value.whole, value.minutes, s >= 30 ? 60.0 : (s <= -30 ? -60.0 : 0.0), range);
    case 's':
        return normalizeAngleXMSRaw(value.whole, value.minutes, roundDecimal(s, precision), range);
    default:
        throwInvalidRoundField(finest);
    }
    // Infinite seconds: an infinite value stays infinite whatever field is printed.
    return normalizeAngleXMSRaw(value.whole, value.minutes, s, range);
}

AngleXMRaw roundAngleXMRaw(const AngleXMRaw& value, char finest, int precision, std::tuple<int, int> range)
{
    const double m = value.minutes;
    if (std::isnan(m))
        return value;
    switch (finest) {
    case 'm':
        return normalizeAngleXMRaw(value.whole, roundDecimal(m, precision), range);
    case 'd':
    case 'h':
        if (!isFinite(m)) // an infinite value stays infinite
            return normalizeAngleXMRaw(value.whole, m, range);
        return normalizeAngleXMRaw(value.whole, m >= 30.0 ? 60.0 : (m <= -30.0 ? -60.0 : 0.0), range);
    default:
        throwInvalidRoundField(finest);
    }
}

} // namespace internal

namespace {

// The result starts as the number 0; the unit's static rounding writes it.
template <class Visit, class T>
std::variant<T, AngleXMRaw, AngleXMSRaw> roundRuntime(Visit visit, const std::variant<T, AngleXMRaw, AngleXMSRaw>& value,
                                                      short id, char coarsest, char finest, int precision)
{
    static_assert(std::is_same_v<T, double>, "values are rounded in double");
    std::variant<T, AngleXMRaw, AngleXMSRaw> result{T(0)};
    visit(
        [&](const auto& tag) {
            using U = std::decay_t<decltype(tag)>;
            constexpr std::size_t kind = storageIndex<U>();
            result.template emplace<kind>(round<U>(std::get<kind>(value), tag, coarsest, finest, precision));
        },
        id);
    return result;
}

} // namespace

template <class T>
std::variant<T, AngleXMRaw, AngleXMSRaw> round(const std::variant<T, AngleXMRaw, AngleXMSRaw>& value, UnitAngle unit,
                                              char coarsest, char finest, int precision)
{
    return roundRuntime([](auto&& f, short id) { visitUnitAngle(f, id); }, value,
                        static_cast<short>(unit.getUnit()), coarsest, finest, precision);
}

template <class T>
std::variant<T, AngleXMRaw, AngleXMSRaw> round(const std::variant<T, AngleXMRaw, AngleXMSRaw>& value,
                                              UnitElapsedTime unit, char coarsest, char finest, int precision)
{
    return roundRuntime([](auto&& f, short id) { visitUnitElapsedTime(f, id); }, value,
                        static_cast<short>(unit.getUnit()), coarsest, finest, precision);
}

template std::variant<double, AngleXMRaw, AngleXMSRaw>
round<double>(const std::variant<double, AngleXMRaw, AngleXMSRaw>&, UnitAngle, char, char, int);
template std::variant<double, AngleXMRaw, AngleXMSRaw>
round<double>(const std::variant<double, AngleXMRaw, AngleXMSRaw>&, UnitElapsedTime, char, char, int);

} // namespace ambrix
