/*
 * Keeps an angle as whole part, minutes and seconds that share one sign, and orders, prints and
 * normalises such triples. Input from the factories passes the sign check of the public
 * constructor, while normalised results are built unchecked, their signs having been settled by
 * the normaliser. That function carries seconds into minutes and minutes into the whole part,
 * turns the whole part into the range, then gives the three fields a common sign. The degree
 * conversions are calls to it with the target range.
 */
#include "units/anglexms.h"

#include "units/floatdiv60.h"
#include "units/isfinite.h"
#include "units/texthelpers.h"

#include <climits>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

// The comparisons are strict, so a zero agrees with either sign.
bool oppositeSigns(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

std::string fieldsText(int whole, int minutes, double seconds)
{
    return std::to_string(whole) + ", " + std::to_string(minutes) + ", " +
           internal::stringnumbers::toString(seconds, 6) + " ]";
}

void checkIfSameSign(int whole, int minutes, double seconds)
{
    // All three pairs are needed: 1, 0, -5 has a zero between its ends and is caught only by the
    // last test.
    if (oppositeSigns(whole, minutes) || oppositeSigns(minutes, seconds) || oppositeSigns(whole, seconds))
        throw std::runtime_error("the three components of Angle?MS should be of the same sign: [ " +
                                 fieldsText(whole, minutes, seconds));
}

int sign(double x) { return (x > 0) - (x < 0); }

} // namespace

AngleXMSRaw::AngleXMSRaw(int w, int m, double s) : whole(w), minutes(m), seconds(s)
{
    if (isFinite(s)) {
        checkIfSameSign(w, m, s);
    } else {
        // NaN fails the comparison, so it takes INT_MAX just as plus infinity does.
        const int fill = (s < 0) ? INT_MIN : INT_MAX;
        whole = fill;
        minutes = fill;
    }
}

AngleXMSRaw AngleXMSRaw::notSet() noexcept
{
    return AngleXMSRaw(Unchecked{}, INT_MAX, INT_MAX, std::numeric_limits<double>::quiet_NaN());
}

bool operator==(const AngleXMSRaw& a, const AngleXMSRaw& b)
{
    return a.whole == b.whole && a.minutes == b.minutes && a.seconds == b.seconds;
}

bool operator!=(const AngleXMSRaw& a, const AngleXMSRaw& b) { return !(a == b); }

bool operator<(const AngleXMSRaw& a, const AngleXMSRaw& b)
{
    if (a.whole != b.whole)
        return a.whole < b.whole;
    if (a.minutes != b.minutes)
        return a.minutes < b.minutes;
    return a.seconds < b.seconds;
}

bool operator>(const AngleXMSRaw& a, const AngleXMSRaw& b) { return b < a; }
bool operator<=(const AngleXMSRaw& a, const AngleXMSRaw& b) { return a == b || a < b; }
bool operator>=(const AngleXMSRaw& a, const AngleXMSRaw& b) { return a == b || a > b; }

std::ostream& operator<<(std::ostream& stream, const AngleXMSRaw& value)
{
    return stream << "[ " << value.whole << ", " << value.minutes << ", " << value.seconds << " ]";
}

bool isFinite(const AngleXMSRaw& value) { return isFinite(value.seconds); }

AngleXMSRaw normalizeAngleXMSRaw(int whole, int minutes, double seconds, std::tuple<int, int> range)
{
    if (!isFinite(seconds)) {
        const int fill = (seconds < 0) ? INT_MIN : INT_MAX;
        return AngleXMSRaw(AngleXMSRaw::Unchecked{}, fill, fill, seconds);
    }
    auto [s, carry] = floatDiv60(seconds);
    // 64-bit integers throughout: sums at the int limits and the width of the
    // unbounded range (2^32 - 1) stay exact.
    const std::int64_t t = static_cast<std::int64_t>(minutes) + carry;
    // Integer division truncates toward zero, so m keeps the sign of t: t = -61 gives q = -1 and m
    // = -1.
    const std::int64_t q = t / 60;
    std::int64_t m = t - 60 * q;
    const std::int64_t w0 = static_cast<std::int64_t>(whole) + q;
    // Sign of everything after the whole part. The seconds count only when the minutes are zero,
    // because a nonzero minute outweighs a rest below 60 seconds.
    const int sigma = (m != 0) ? ((m > 0) - (m < 0)) : sign(s);

    std::int64_t w = stepWholeIntoRange(w0, sigma, range);

    const bool negative = w < 0 || (w == 0 && sigma < 0);
    // Seconds are settled before minutes, because the minute borrowed or returned can change the
    // sign of m. In [0, 360] the input 0, 0, -30 arrives here as 360, -1, 30 and leaves as 359,
    // 59, 30; in [-180, 180] it arrives as 0, -1, 30 and leaves as 0, 0, -30.
    if (negative) {
        if (s > 0) {
            s -= 60;
            m += 1;
        }
        if (m > 0) {
            m -= 60;
            w += 1;
        }
    } else {
        if (s < 0) {
            s += 60;
            m -= 1;
        }
        if (m < 0) {
            m += 60;
            w -= 1;
        }
    }
    return AngleXMSRaw(AngleXMSRaw::Unchecked{}, static_cast<int>(w), static_cast<int>(m), s);
}

ScalarQuantity<AngleXMSRaw, HMSRaw<16>> makeAngleHMS(int whole, int minutes, double seconds)
{
    return {AngleXMSRaw(whole, minutes, seconds), HMSRaw<16>()};
}

ScalarQuantity<AngleXMSRaw, DMS360> makeAngleDMS360(int whole, int minutes, double seconds)
{
    return {AngleXMSRaw(whole, minutes, seconds), DMS360()};
}

ScalarQuantity<AngleXMSRaw, DMS180> makeAngleDMS180(int whole, int minutes, double seconds)
{
    return {AngleXMSRaw(whole, minutes, seconds), DMS180()};
}

ScalarQuantity<AngleXMSRaw, HMSRaw<17>> makeAngleHMS12(int whole, int minutes, double seconds)
{
    return {AngleXMSRaw(whole, minutes, seconds), HMSRaw<17>()};
}

ScalarQuantity<AngleXMSRaw, HMSRaw<18>> makeAngleHMS24(int whole, int minutes, double seconds)
{
    // Only negative parts are refused here; no upper limit is applied, and the constructor adds
    // none.
    if (whole < 0 || minutes < 0 || seconds < 0)
        throw std::runtime_error("the three components of AngleHMS24 should be positive : [ " +
                                 fieldsText(whole, minutes, seconds));
    return {AngleXMSRaw(whole, minutes, seconds), HMSRaw<18>()};
}

void convertUnit(AngleXMSRaw& out, DMS180&, const AngleXMSRaw& in, const DMS360&)
{
    out = normalizeAngleXMSRaw(in.whole, in.minutes, in.seconds, {-180, 180});
}

void convertUnit(AngleXMSRaw& out, DMS360&, const AngleXMSRaw& in, const DMS180&)
{
    out = normalizeAngleXMSRaw(in.whole, in.minutes, in.seconds, {0, 360});
}

double convertToSecondOfHour(const ScalarQuantity<AngleXMSRaw, HMSRaw<18>>& value)
{
    const AngleXMSRaw& v = value.data();
    // The integer part is formed in 64 bits, since whole * 3600 can overflow int. For 1, 2, 3.5
    // the result is 3723.5.
    return static_cast<double>((static_cast<std::int64_t>(v.whole) * 60 + v.minutes) * 60) + v.seconds;
}

} // namespace ambrix
