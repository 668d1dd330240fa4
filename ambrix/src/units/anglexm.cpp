/*
 * Keeps an angle as a signed whole part plus signed minutes, and orders, prints and normalises
 * such pairs. The factories go through the checking constructor, which refuses finite parts of
 * opposite sign; the normaliser and notSet use the unchecked one, because they settle the fields
 * themselves. A conversion between the two degree ranges is simply a normalisation into the target
 * range. Whether the value is finite is read from the minutes alone.
 */
#include "units/anglexm.h"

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

std::string fieldsText(int whole, double minutes)
{
    return std::to_string(whole) + ", " + internal::stringnumbers::toString(minutes, 6) + " ]";
}

void checkIfSameSign(int whole, double minutes)
{
    if (static_cast<double>(whole) * minutes < 0)
        throw std::runtime_error("the two components of AngleDM should be of the same sign: [ " +
                                 fieldsText(whole, minutes));
}

} // namespace

AngleXMRaw::AngleXMRaw(int w, double m) : whole(w), minutes(m)
{
    // With infinite or NaN minutes the whole part is replaced by an int limit, INT_MIN for minus
    // infinity and INT_MAX otherwise, so that an ordering that looks at the whole part first still
    // puts infinities at the ends.
    if (isFinite(m))
        checkIfSameSign(w, m);
    else
        whole = (m < 0) ? INT_MIN : INT_MAX;
}

AngleXMRaw AngleXMRaw::notSet() noexcept
{
    // The NaN minutes make this value unequal to everything, itself included.
    return AngleXMRaw(Unchecked{}, INT_MAX, std::numeric_limits<double>::quiet_NaN());
}

bool operator==(const AngleXMRaw& a, const AngleXMRaw& b) { return a.whole == b.whole && a.minutes == b.minutes; }
bool operator!=(const AngleXMRaw& a, const AngleXMRaw& b) { return !(a == b); }

bool operator<(const AngleXMRaw& a, const AngleXMRaw& b)
{
    if (a.whole != b.whole)
        return a.whole < b.whole;
    return a.minutes < b.minutes;
}

bool operator>(const AngleXMRaw& a, const AngleXMRaw& b) { return b < a; }
bool operator<=(const AngleXMRaw& a, const AngleXMRaw& b) { return a == b || a < b; }
bool operator>=(const AngleXMRaw& a, const AngleXMRaw& b) { return a == b || a > b; }

std::ostream& operator<<(std::ostream& stream, const AngleXMRaw& value)
{
    return stream << "[ " << value.whole << ", " << value.minutes << " ]";
}

bool isFinite(const AngleXMRaw& value) { return isFinite(value.minutes); }

AngleXMRaw normalizeAngleXMRaw(int whole, double minutes, std::tuple<int, int> range)
{
    if (!isFinite(minutes))
        return AngleXMRaw(AngleXMRaw::Unchecked{}, (minutes < 0) ? INT_MIN : INT_MAX, minutes);
    auto [m, carry] = floatDiv60(minutes);
    // Summed in 64 bits, since whole plus carry can leave the int range before the step brings it
    // back.
    const std::int64_t w0 = static_cast<std::int64_t>(whole) + carry;
    const int sigma = (m > 0) - (m < 0);

    std::int64_t w = stepWholeIntoRange(w0, sigma, range);

    // Whole part and rest must end with one sign, and a zero whole part takes its sign from the
    // rest. For 190 and 15 in [-180, 180] the step gives -170 with rest 15, which becomes -169 and
    // -45.
    const bool negative = w < 0 || (w == 0 && sigma < 0);
    if (negative && m > 0) {
        m -= 60;
        w += 1;
    } else if (!negative && m < 0) {
        m += 60;
        w -= 1;
    }
    return AngleXMRaw(AngleXMRaw::Unchecked{}, static_cast<int>(w), m);
}

ScalarQuantity<AngleXMRaw, DM360> makeAngleDM360(int whole, double minutes)
{
    return {AngleXMRaw(whole, minutes), DM360()};
}

ScalarQuantity<AngleXMRaw, DM180> makeAngleDM180(int whole, double minutes)
{
    return {AngleXMRaw(whole, minutes), DM180()};
}

ScalarQuantity<AngleXMRaw, HMRaw<19>> makeAngleHM(int whole, double minutes)
{
    return {AngleXMRaw(whole, minutes), HMRaw<19>()};
}

ScalarQuantity<AngleXMRaw, HMRaw<20>> makeAngleHM12(int whole, double minutes)
{
    return {AngleXMRaw(whole, minutes), HMRaw<20>()};
}

ScalarQuantity<AngleXMRaw, HMRaw<21>> makeAngleHM24(int whole, double minutes)
{
    // Tested here because the constructor only compares the two signs and would accept two
    // negative parts.
    if (whole < 0 || minutes < 0)
        throw std::runtime_error("the two components of AngleHM24 should be positive : [ " +
                                 fieldsText(whole, minutes));
    return {AngleXMRaw(whole, minutes), HMRaw<21>()};
}

void convertUnit(AngleXMRaw& out, DM360&, const AngleXMRaw& in, const DM180&)
{
    out = normalizeAngleXMRaw(in.whole, in.minutes, {0, 360});
}

void convertUnit(AngleXMRaw& out, DM180&, const AngleXMRaw& in, const DM360&)
{
    out = normalizeAngleXMRaw(in.whole, in.minutes, {-180, 180});
}

} // namespace ambrix
