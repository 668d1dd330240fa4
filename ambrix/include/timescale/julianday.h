// Two-part Julian day tagged with its time scale.
//
// JulianDay<T, TS> (T double or long double; TS one of TT, TDB, UT1, TAI)
// holds element 0, a whole number of days, and element 1, the fraction of the
// day in [0, 1); 00:00 has the fraction 0.5 (2000-01-01 12:00 is {2451545, 0}).
// The parts are merged into one number only by the explicit conversion to T,
// so the time of day keeps the full resolution of T at any epoch. The unset
// Julian day (default construction) holds NaN in both parts.
//
// The normalising constructor and every shift give well-formed values; the
// constructor from a pair stores it unchecked, and a shift checks its operand
// with ensureWellFormated first. Shifts split the duration into whole days,
// added to element 0, and a fraction, added to element 1, then normalise.
// Nothing here allocates (except the text of a failure).
#pragma once

#include "timescale/juliandayraw.h"
#include "timescale/timescaletags.h"
#include "units/quantity.h"

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <tuple>
#include <type_traits>

namespace ambrix {

template <class TS>
inline constexpr bool isJulianDayScale =
    std::is_same_v<TS, TT> || std::is_same_v<TS, TDB> || std::is_same_v<TS, UT1> || std::is_same_v<TS, TAI>;

template <class T, class TS>
class JulianDay : public Quantity<std::tuple<std::array<T, 2>>, QuantityUnit<TS>> {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, long double>, "JulianDay is double or long double");
    static_assert(isJulianDayScale<TS>, "Julian days exist in TT, TDB, UT1 and TAI only");
    using Base = Quantity<std::tuple<std::array<T, 2>>, QuantityUnit<TS>>;

public:
    using float_type = T;

    // The unset Julian day: NaN in both parts.
    JulianDay()
        : Base(std::tuple<std::array<T, 2>>(std::array<T, 2>{std::numeric_limits<T>::quiet_NaN(),
                                                              std::numeric_limits<T>::quiet_NaN()}),
               QuantityUnit<TS>())
    {
    }
    // The parts and the tag as given, neither normalised nor checked.
    JulianDay(const std::array<T, 2>& parts, const TS& tag)
        : Base(std::tuple<std::array<T, 2>>(parts), QuantityUnit<TS>(tag))
    {
    }
    // The Julian day a + b in normal form (makeJulianDayRaw).
    JulianDay(T a, T b) : Base(std::tuple<std::array<T, 2>>(makeJulianDayRaw(a, b)), QuantityUnit<TS>()) {}

    std::array<T, 2> data() const { return this->template cvalue<0>(); }
    T date1() const { return this->template cvalue<0>()[0]; }
    T date2() const { return this->template cvalue<0>()[1]; }

    // True when the fraction is finite (element 0 is not examined).
    bool isFinite() const { return std::isfinite(date2()); }

    // The Julian day as one number: element 0 + element 1, one rounding.
    explicit operator T() const { return date1() + date2(); }
};

// The Julian day of makeJulianDayRaw(a, b) with the given tag.
template <class T, class TS>
JulianDay<T, TS> makeJulianDay(T a, T b, TS tag)
{
    return JulianDay<T, TS>(makeJulianDayRaw(a, b), tag);
}

namespace internal {

// A duration in U as days: Day unchanged, Minute / 1440, Second / 86400.
template <class U, class T>
T durationInDays(T value)
{
    if constexpr (std::is_same_v<U, Day>)
        return value;
    else if constexpr (std::is_same_v<U, Minute>)
        return value / T(1440);
    else {
        static_assert(std::is_same_v<U, Second>, "durations in Day, Minute or Second");
        return value / T(86400);
    }
}

// Check, split the shift x (days) into floor(x) and its remainder, normalise:
// makeJulianDayRaw(jd[0] + floor(x), jd[1] + (x - floor(x))). When both sums
// are finite the pair was well formed and x finite, so the first sum is a
// whole number (its floor itself, its remainder +0) and the second lies in
// [0, 2] (its floor 0, 1 or 2, its remainder exact and below 1): the carry
// below gives the same two words as makeJulianDayRaw without its floors.
// Infinities and NaN take makeJulianDayRaw itself.
template <class T>
std::array<T, 2> shiftJulianDayRaw(const std::array<T, 2>& jd, T x)
{
    ensureWellFormated(jd);
    const T n = std::floor(x);
    const T whole = jd[0] + n;
    const T fraction = jd[1] + (x - n);
    if (std::isfinite(whole) && std::isfinite(fraction)) [[likely]] {
        const T carry = fraction >= T(1) ? (fraction >= T(2) ? T(2) : T(1)) : T(0);
        return {whole + carry, fraction - carry};
    }
    return makeJulianDayRaw(whole, fraction);
}

} // namespace internal

// (a[1] - b[1]) + (a[0] - b[0]) days; neither operand is checked.
template <class T>
ScalarQuantity<T, Day> operator-(const std::array<T, 2>& a, const std::array<T, 2>& b)
{
    return ScalarQuantity<T, Day>((a[1] - b[1]) + (a[0] - b[0]), Day());
}

template <class T, class TS>
ScalarQuantity<T, Day> operator-(const JulianDay<T, TS>& a, const JulianDay<T, TS>& b)
{
    return a.data() - b.data();
}

// The pair shifted by d seconds, normalised (the pair is checked first).
template <class T>
std::array<T, 2> operator+(const std::array<T, 2>& jd, const ScalarQuantity<T, Second>& d)
{
    return internal::shiftJulianDayRaw(jd, internal::durationInDays<Second>(d.data()));
}

template <class T, class TS, class U>
    requires(std::is_same_v<U, Day> || std::is_same_v<U, Minute> || std::is_same_v<U, Second>)
JulianDay<T, TS> operator+(const JulianDay<T, TS>& jd, const ScalarQuantity<T, U>& d)
{
    return JulianDay<T, TS>(internal::shiftJulianDayRaw(jd.data(), internal::durationInDays<U>(d.data())),
                            jd.template cunit<0>());
}

// The negation comes after the conversion into days and before the split.
template <class T, class TS, class U>
    requires(std::is_same_v<U, Day> || std::is_same_v<U, Minute> || std::is_same_v<U, Second>)
JulianDay<T, TS> operator-(const JulianDay<T, TS>& jd, const ScalarQuantity<T, U>& d)
{
    return JulianDay<T, TS>(internal::shiftJulianDayRaw(jd.data(), -internal::durationInDays<U>(d.data())),
                            jd.template cunit<0>());
}

// Order by element 0, then element 1; a NaN part makes every comparison false
// (but !=).
template <class T, class TS>
bool operator==(const JulianDay<T, TS>& a, const JulianDay<T, TS>& b)
{
    return a.date1() == b.date1() && a.date2() == b.date2();
}

template <class T, class TS>
bool operator<(const JulianDay<T, TS>& a, const JulianDay<T, TS>& b)
{
    return a.date1() < b.date1() || (a.date1() == b.date1() && a.date2() < b.date2());
}

template <class T, class TS>
bool operator>(const JulianDay<T, TS>& a, const JulianDay<T, TS>& b)
{
    return b < a;
}

template <class T, class TS>
bool operator<=(const JulianDay<T, TS>& a, const JulianDay<T, TS>& b)
{
    return a < b || a == b;
}

template <class T, class TS>
bool operator>=(const JulianDay<T, TS>& a, const JulianDay<T, TS>& b)
{
    return b < a || a == b;
}

// "( [ [ " + whole + ", " + fraction + " ] , " + scale name + " ] )"; the whole
// part is written as an integer when it has no fraction, numbers otherwise in
// the stream's current format: {2451545, 0.25} in TT reads
// ( [ [ 2451545, 0.25 ] , TT ] ).
template <class T, class TS>
std::ostream& operator<<(std::ostream& stream, const JulianDay<T, TS>& jd)
{
    static constexpr const char* names[] = {"UT1", "UTC", "TAI", "TT"};
    const char* name = TS::id == 33 ? "TDB" : names[TS::id - 27];
    const T whole = jd.date1();
    stream << "( " << "[ " << "[ ";
    if (std::isfinite(whole) && std::floor(whole) == whole && std::fabs(whole) < T(9.0e18))
        stream << static_cast<long long>(whole);
    else
        stream << whole;
    stream << ", " << jd.date2() << " ]" << " , " << name << " ] " << ")";
    return stream;
}

} // namespace ambrix
