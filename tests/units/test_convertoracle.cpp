// Every source-target pair of the decimal conversions against an independent
// oracle: the value's meaning written out in degrees in 113-bit __float128
// arithmetic with the true pi, then taken into the target's measure. The
// tolerance is a few units in the last place of the working type, so a wrong
// factor, a swapped formula or a missing reduction is caught on random values.
// Also the reductions against the turn-by-turn loop they replace, and huge
// magnitudes against exact integer remainders.
#include "units/angle.h"
#include "units/anglereduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using E = Unit::eUnit;
using Q = __float128;
// pi as the sum of two doubles (about 107 bits), exact in __float128.
const Q piQ = Q(3.141592653589793) + Q(1.2246467991473532e-16);

// The 19 source units, in all three stored forms. The count is repeated in the final check of
// checkAllPairs, so a unit added here must be counted there too.
const E angleUnits[] = {E::Rad,   E::Deg,   E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::DMS360,
                        E::DMS180, E::HMS,  E::HMS24,  E::HMS12,  E::HM,     E::HM12,   E::HM24,
                        E::DM360, E::DM180, E::Hour,   E::Hour24, E::Second};
// The nine targets whose result is a single number; checkAllPairs asserts variant index 0 for
// each.
const E decimalTargets[] = {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24};

// Which alternative of the value variant a unit uses: one number, whole with minutes, or whole
// with minutes and seconds.
enum class Storage { Number, XM, XMS };

Storage storageOf(E u)
{
    switch (u) {
    case E::DMS360: case E::DMS180: case E::HMS: case E::HMS24: case E::HMS12: return Storage::XMS;
    case E::DM360: case E::DM180: case E::HM: case E::HM12: case E::HM24: return Storage::XM;
    default: return Storage::Number;
    }
}

// True for the multi-part units counted in hours, where one whole is 15 degrees. Hour and Hour24
// are plain numbers and get their factor in exactDegrees.
bool countsHours(E u) { return u == E::HMS || u == E::HMS24 || u == E::HMS12 || u == E::HM || u == E::HM12 || u == E::HM24; }

// Takes a value to degrees without any reduction. The parts are added as they are, so a negative
// value needs its sign on each part. For HMS 1, 30, 0 the sum is 1.5 and the result 22.5 degrees.
template <class T>
Q exactDegrees(E source, const typename Angle<T>::value_type& v)
{
    switch (storageOf(source)) {
    case Storage::XMS: {
        const auto& x = std::get<AngleXMSRaw>(v);
        const Q units = Q(x.whole) + Q(x.minutes) / 60 + Q(x.seconds) / 3600;
        return countsHours(source) ? units * 15 : units;
    }
    case Storage::XM: {
        const auto& x = std::get<AngleXMRaw>(v);
        const Q units = Q(x.whole) + Q(x.minutes) / 60;
        return countsHours(source) ? units * 15 : units;
    }
    case Storage::Number: break;
    }
    const Q x = std::get<0>(v);
    switch (source) {
    case E::Rad: return x * 180 / piQ;
    case E::Arcmin: return x / 60;
    case E::Arcsec: return x / 3600;
    case E::Hour: case E::Hour24: return x * 15;
    // Seconds of time: 86400 of them make 360 degrees, hence 240 to the degree.
    case E::Second: return x / 240;
    default: return x; // decimal degrees
    }
}

// Takes unreduced degrees to the target's measure. The result may lie outside the target's range;
// the caller allows for that by removing whole turns.
Q inTargetMeasure(E target, Q degrees)
{
    switch (target) {
    case E::Rad: return degrees * piQ / 180;
    case E::Arcmin: return degrees * 60;
    case E::Arcsec: return degrees * 3600;
    case E::Second: return degrees * 240;
    case E::Hour: case E::Hour24: return degrees / 15;
    default: return degrees;
    }
}

// A half-open interval from lower up to, but not including, lower + period.
struct Range {
    Q period = 0; // 0: none
    Q lower = 0;
};

// Says where a result must lie. Converting a unit to itself leaves the value as it is, so this
// test comes before the others, and Second to Hour24 is not reduced either. Deg180 covers -180 up
// to but not including 180.
Range rangeOf(E source, E target)
{
    if (source == target)
        return {};
    if (target == E::Deg360)
        return {360, 0};
    if (target == E::Deg180)
        return {360, -180};
    if (target == E::Hour24 && source != E::Second)
        return {24, 0};
    return {};
}

Q absQ(Q x) { return x < 0 ? -x : x; }

// Draws a value in the form the unit stores. One sign is drawn and applied to all parts, as
// exactDegrees expects.
template <class T>
typename Angle<T>::value_type randomValue(E unit, std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> unit01(0, 1);
    const bool negative = unit01(rng) < 0.5;
    const int sign = negative ? -1 : 1;
    switch (storageOf(unit)) {
    case Storage::XMS: {
        // Wholes run from 0 to 499, well past one turn in degrees as in hours, so the reductions
        // have work to do. Minutes and seconds stay below 60.
        const int w = static_cast<int>(unit01(rng) * 500);
        const int m = static_cast<int>(unit01(rng) * 60);
        return AngleXMSRaw(sign * w, sign * m, sign * unit01(rng) * 60);
    }
    case Storage::XM: {
        const int w = static_cast<int>(unit01(rng) * 500);
        return AngleXMRaw(sign * w, sign * unit01(rng) * 60);
    }
    case Storage::Number: break;
    }
    // half spread over twelve decades, half in a plain interval
    T x;
    // The first half spreads magnitudes from 1e-6 to 1e6 evenly by exponent; the second half lies
    // below 1000.
    if (unit01(rng) < 0.5)
        x = static_cast<T>(std::pow(10.0L, -6 + 12 * static_cast<long double>(unit01(rng))));
    else
        x = static_cast<T>(unit01(rng)) * 1000;
    return typename Angle<T>::value_type(std::in_place_index<0>, negative ? -x : x);
}

// Runs samplesPerPair random values through each of the 171 pairs, comparing the library's result
// with the __float128 value. Where the target has a range, it checks separately that the result
// lies in it and that it differs from the oracle by whole turns.
template <class T>
void checkAllPairs(int samplesPerPair)
{
    std::mt19937_64 rng(20261221);
    const Q eps = std::numeric_limits<T>::epsilon();
    int checked = 0;
    for (E source : angleUnits) {
        for (E target : decimalTargets) {
            int failures = 0;
            for (int i = 0; i < samplesPerPair; ++i) {
                const auto value = randomValue<T>(source, rng);
                const Angle<T> result = Angle<T>(value, UnitAngle(source)).convertTo(target);
                ASSERT_EQ(result.getValue().index(), 0u);
                const Q got = std::get<0>(result.getValue());
                const Q exact = inTargetMeasure(target, exactDegrees<T>(source, value));
                const Range range = rangeOf(source, target);
                Q diff = got - exact;
                // Relative to the exact value, plus the smallest normal T so that the bound is not
                // zero when the exact value is.
                Q tolerance = 8 * eps * absQ(exact) + Q(std::numeric_limits<T>::min());
                if (range.period != 0) {
                    // The nearest whole number of turns: half is added away from zero and the cast
                    // truncates. With got 10 and exact 370, diff is -360, turns is -1 and the
                    // difference left is 0.
                    const long long turns = static_cast<long long>(diff / range.period + (diff > 0 ? Q(0.5) : Q(-0.5)));
                    diff -= turns * range.period;
                    // A reduced result can be close to zero while its rounding error is on the
                    // scale of a full turn, so the period adds its own share.
                    tolerance += 8 * eps * range.period;
                    const bool inRange = got >= range.lower && got < range.lower + range.period;
                    // Both checks share one counter, which limits the output to three messages per
                    // pair.
                    if (!inRange && failures++ < 3)
                        ADD_FAILURE() << Unit::getUnitFromId(source) << " -> " << Unit::getUnitFromId(target)
                                      << " out of range: " << static_cast<double>(got);
                }
                // Written as a negated <= so that a NaN result counts as a failure.
                if (!(absQ(diff) <= tolerance) && failures++ < 3)
                    ADD_FAILURE() << Unit::getUnitFromId(source) << " -> " << Unit::getUnitFromId(target)
                                  << ": got " << static_cast<long double>(got) << ", oracle "
                                  << static_cast<long double>(exact) << ", difference "
                                  << static_cast<double>(diff);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 19 * 9 * samplesPerPair);
}

TEST(ConversionOracle, EveryPairInDouble) { checkAllPairs<double>(400); }
TEST(ConversionOracle, EveryPairInLongDouble) { checkAllPairs<long double>(400); }

// The reductions as the range loops define them: one whole turn per step.
template <class T>
T loopIntoPositive(T x, T period)
{
    // Infinities and NaN go back unchanged. Without this, an infinity would keep a loop below
    // running forever, as adding or subtracting a period does not change it.
    if (!(std::fabs(x) <= std::numeric_limits<T>::max()))
        return x;
    // The order of the loops matters. -1e-20 + 360 rounds to 360 itself, which is outside the
    // range, and the second loop then brings it to 0.
    while (x < 0)
        x += period;
    while (x >= period)
        x -= period;
    return x;
}

// The same for the range from -period / 2 up to but not including period / 2, so 180 becomes -180.
template <class T>
T loopIntoCentered(T x, T period)
{
    if (!(std::fabs(x) <= std::numeric_limits<T>::max()))
        return x;
    while (x < -period / 2)
        x += period;
    while (x >= period / 2)
        x -= period;
    return x;
}

// Requires the closed reductions to agree with the loops exactly, the sign of zero included, on
// random values and on values around the range limits.
template <class T>
void compareWithLoop()
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit01(0, 1);
    std::vector<T> values;
    // Magnitudes stay below 1e5, which keeps the loops to a few thousand steps at most.
    for (int i = 0; i < 3000; ++i)
        values.push_back(static_cast<T>((unit01(rng) - 0.5) * 2e5));
    // Multiples of a full turn from -50 to 50, with tiny offsets and the neighbouring
    // representable numbers on both sides, where rounding may push a result onto the excluded
    // limit.
    for (int k = -50; k <= 50; ++k) {
        for (T turn : {T(360), T(24)}) {
            const T base = k * turn;
            for (T d : {T(0), T(1e-20), T(-1e-20), T(1e-15), T(-1e-15), T(1e-9), T(-1e-9)})
                values.push_back(base + d);
            values.push_back(std::nextafter(base, T(-1e9)));
            values.push_back(std::nextafter(base, T(1e9)));
            // Half turns are the limits of the centred range.
            values.push_back(base + turn / 2);
            values.push_back(std::nextafter(base + turn / 2, T(-1e9)));
        }
    }
    // == treats 0.0 and -0.0 as equal, so the sign bits are compared as well.
    auto same = [](T a, T b) { return a == b && std::signbit(a) == std::signbit(b); };
    for (T x : values) {
        EXPECT_TRUE(same(reduceIntoPositiveRange<T>(x, 360), loopIntoPositive<T>(x, 360))) << static_cast<double>(x);
        EXPECT_TRUE(same(reduceIntoPositiveRange<T>(x, 24), loopIntoPositive<T>(x, 24))) << static_cast<double>(x);
        EXPECT_TRUE(same(reduceIntoCenteredRange<T>(x, 360), loopIntoCentered<T>(x, 360))) << static_cast<double>(x);
        // Through the conversions: degrees into both degree ranges.
        const Angle<T> deg(x, UnitAngle(E::Deg));
        EXPECT_TRUE(same(std::get<0>(deg.convertTo(E::Deg360).getValue()), loopIntoPositive<T>(x, 360)));
        EXPECT_TRUE(same(std::get<0>(deg.convertTo(E::Deg180).getValue()), loopIntoCentered<T>(x, 360)));
    }
}

TEST(Reduction, SameAsTheTurnByTurnLoopDouble) { compareWithLoop<double>(); }
TEST(Reduction, SameAsTheTurnByTurnLoopLongDouble) { compareWithLoop<long double>(); }

// x mod n, exactly, for a finite x = mantissa * 2^exponent of any magnitude.
template <class T>
std::uint64_t exactRemainder(T x, std::uint64_t n)
{
    int exponent = 0;
    // Splits |x| into a fraction from 0.5 up to 1 and a power of two. Scaling by the digit count
    // makes the fraction a whole number: 2^56 in double gives mantissa 2^52 and a remaining
    // exponent of 4. The sign is dropped, so callers must handle it.
    const T fraction = std::frexp(std::fabs(x), &exponent);
    const int digits = std::numeric_limits<T>::digits;
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, digits));
    exponent -= digits;
    if (exponent < 0) { // an integer with trailing zero bits in its mantissa
        mantissa >>= -exponent;
        exponent = 0;
    }
    // Reducing after each doubling keeps r below n, so nothing overflows for the small n used
    // here, however large the exponent.
    std::uint64_t r = mantissa % n;
    for (int i = 0; i < exponent; ++i)
        r = (r * 2) % n;
    return r;
}

template <class T>
void checkHuge()
{
    // All of these are whole numbers in T, so the integer remainder is exact and the results can
    // be compared without a tolerance.
    const T values[] = {std::ldexp(T(1), 56),  std::ldexp(T(1), 60), std::ldexp(T(3), 80), T(1e300),
                        std::numeric_limits<T>::max(), std::ldexp(T(1), 70) + std::ldexp(T(1), 20),
                        std::ldexp(T(12345), 62)};
    for (T magnitude : values) {
        for (T x : {magnitude, -magnitude}) {
            const std::uint64_t r360 = exactRemainder(x, 360);
            const std::uint64_t r24 = exactRemainder(x, 24);
            // A negative x counts back from the full turn, except that remainder 0 stays 0 and
            // does not become the excluded 360. For 2^56 the remainder is 256: the positive range
            // gives 256 for x and 104 for -x, the centred one -104 and 104.
            const T positive360 = x > 0 ? T(r360) : (r360 == 0 ? T(0) : T(360 - r360));
            T centered360 = x > 0 ? T(r360) : -T(r360);
            if (centered360 >= 180)
                centered360 -= 360;
            else if (centered360 < -180)
                centered360 += 360;
            const T positive24 = x > 0 ? T(r24) : (r24 == 0 ? T(0) : T(24 - r24));
            const Angle<T> deg(x, UnitAngle(E::Deg));
            EXPECT_EQ(std::get<0>(deg.convertTo(E::Deg360).getValue()), positive360) << static_cast<double>(x);
            EXPECT_EQ(std::get<0>(deg.convertTo(E::Deg180).getValue()), centered360 == 0 ? T(0) : centered360);
            EXPECT_EQ(reduceIntoPositiveRange<T>(x, 24), positive24) << static_cast<double>(x);
        }
    }
}

// One turn per step would not end here: subtracting 360 from 1e300 leaves it unchanged.
TEST(Reduction, HugeMagnitudesAreReducedExactlyAndQuickly)
{
    checkHuge<double>();
    checkHuge<long double>();
}

} // namespace
} // namespace ambrix
