// Two-part Julian days: normal form, shifts, differences, the check and the text form.
#include "timescale/julianday.h"

#include "../units/throwtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

namespace ambrix {
namespace {

using JD = JulianDay<double, TT>;
// Cases needing a NaN use this, and results are tested with std::isnan: EXPECT_EQ on two NaNs
// fails, since NaN is unequal to itself.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Compares both words exactly, with no tolerance, so callers pass fractions that binary holds
// exactly, such as 0.1875. Since -0.0 == 0.0, the sign of a zero goes unnoticed here; the byte
// comparison in shiftOutcome catches it.
void expectParts(const std::array<double, 2>& jd, double whole, double fraction)
{
    EXPECT_EQ(jd[0], whole);
    EXPECT_EQ(jd[1], fraction);
}

struct NormalCase {
    double a, b, whole, fraction;
};

TEST(JulianDayNormalForm, SplitsIntoWholeDaysAndAFraction)
{
    const NormalCase cases[] = {
        {10.75, 0.5, 11, 0.25},
        {0, 10.25, 10, 0.25},
        {0, -0.25, -1, 0.75},
        {-0.25, 0, -1, 0.75},
        {0.5, 0.5, 1, 0},
        {2451545, -0.25, 2451544, 0.75},
        {2451545.0, 0.75, 2451545, 0.75},
        {2451544.75, 1.0, 2451545, 0.75},
        // tiny negative parts: each remainder rounds to 1, the second correction gives {0, 0}
        {-1e-20, -1e-20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " + " << c.b);
        expectParts(JD(c.a, c.b).data(), c.whole, c.fraction);
        expectParts(makeJulianDayRaw(c.a, c.b), c.whole, c.fraction);
        // The long double run must give the same numbers, because the expected values are exact in
        // both types. The tiny case still bites there: just below 1 the 64-bit significand has a
        // spacing of 5.4e-20, so 1 - 1e-20 rounds to 1 as it does in double.
        const auto wide = JulianDay<long double, TT>(c.a, c.b).data();
        EXPECT_EQ(wide[0], static_cast<long double>(c.whole));
        EXPECT_EQ(wide[1], static_cast<long double>(c.fraction));
    }
    // Here the sum of the fractions carries: 0.6 + 0.7 = 1.3 gives one more day and 0.3. The
    // tolerance is needed because doubles near 2451545 are 4.7e-10 apart, so the 0.6 is already
    // off by up to half of that.
    const auto rounded = makeJulianDayRaw(2451545.6, 0.7);
    EXPECT_EQ(rounded[0], 2451546);
    EXPECT_NEAR(rounded[1], 0.3, 1e-9);
    // A fraction left at exactly 1 would be refused by the check, and the exception would fail the
    // test.
    ensureWellFormated(JD(-1e-20, -1e-20).data());
}

TEST(JulianDayNormalForm, NaNAndInfinityPropagate)
{
    // A NaN in one argument must reach both words, so that neither half looks like a usable date.
    const auto n = makeJulianDayRaw(nan, 0.5);
    EXPECT_TRUE(std::isnan(n[0]) && std::isnan(n[1]));
    // The whole part stays infinite, but the remainder of an infinity is inf - inf, which is NaN.
    const auto i = makeJulianDayRaw(inf, 0.5);
    EXPECT_EQ(i[0], inf);
    EXPECT_TRUE(std::isnan(i[1]));
}

TEST(JulianDayConstruction, PairStoredUncheckedTagAndAccessors)
{
    // The brace pair with a scale tag is stored word for word, while the constructor from two
    // numbers normalises. Later tests rely on this to build malformed dates: here {10.5, 0.2}
    // keeps its fractional whole part.
    const JD raw({10.5, 0.2}, TT());
    EXPECT_EQ(raw.date1(), 10.5);
    EXPECT_EQ(raw.date2(), 0.2);
    EXPECT_EQ(static_cast<short>(raw.cunit<0>().getId()), 30);
    // A default-constructed date is a pair of NaNs rather than day zero, so an unset date shows up
    // in any arithmetic.
    const JD unset;
    EXPECT_TRUE(std::isnan(unset.date1()) && std::isnan(unset.date2()));
    EXPECT_FALSE(unset.isFinite());
    // Unlike the unset date, a NaN whole part beside a finite fraction passes isFinite: a NaN
    // there does not by itself decide the answer.
    EXPECT_TRUE(JD({nan, 0.5}, TT()).isFinite());
    EXPECT_EQ(static_cast<double>(JD(2451545, 0.5)), 2451545.5);
    const auto made = makeJulianDay(2451545.0, 0.5, TT());
    expectParts(made.data(), 2451545, 0.5);
    EXPECT_EQ(static_cast<short>(JulianDay<double, TDB>().cunit<0>().getId()), 33);
    EXPECT_EQ(static_cast<short>(JulianDay<double, UT1>().cunit<0>().getId()), 27);
    EXPECT_EQ(static_cast<short>(JulianDay<long double, TAI>().cunit<0>().getId()), 29);
}

TEST(JulianDayShift, ByDaysMinutesAndSeconds)
{
    // Carry upwards: 0.75 + 0.5 = 1.25, so the whole part gains a day and 0.25 remains.
    expectParts((JD({10, 0.75}, TT()) + ScalarQuantity<double, Day>(0.5, Day())).data(), 11, 0.25);
    // Borrow on a negative date: -3 + 0.5 - 1.75 = -4.25, written as -5 + 0.75 because the
    // fraction may not be negative.
    expectParts((JD({-3, 0.5}, TT()) - ScalarQuantity<double, Day>(1.75, Day())).data(), -5, 0.75);
    // 90 minutes are 0.0625 day, which stays inside the day: 0.25 - 0.0625 = 0.1875.
    expectParts((JD({10, 0.25}, TT()) - ScalarQuantity<double, Minute>(90, Minute())).data(), 10, 0.1875);
    expectParts((JD({10, 0}, TT()) - ScalarQuantity<double, Day>(1, Day())).data(), 9, 0);
    expectParts((JD({10, 0.125}, TT()) - ScalarQuantity<double, Day>(0.25, Day())).data(), 9, 0.875);
    expectParts((JD({10, 0.75}, TT()) + ScalarQuantity<double, Second>(43200, Second())).data(), 11, 0.25);
    // The same shift on the bare array, without a scale tag: 43200 s is half a day, so the result
    // must match the line above.
    expectParts(std::array<double, 2>{10, 0.75} + ScalarQuantity<double, Second>(43200, Second()), 11, 0.25);
    const JulianDay<double, TDB> tdb({100, 0.5}, TDB());
    const auto shifted = tdb - ScalarQuantity<double, Day>(0.75, Day());
    expectParts(shifted.data(), 99, 0.75);
    const JulianDay<long double, TDB> wide({100, 0.5L}, TDB());
    const auto wideShifted = wide - ScalarQuantity<long double, Day>(0.75L, Day());
    EXPECT_EQ(wideShifted.date1(), 99.0L);
    EXPECT_EQ(wideShifted.date2(), 0.75L);
}

TEST(JulianDayShift, KeepsTheTimeOfDayResolution)
{
    // 1 ns at the epoch: a single double would round it away (spacing 4.7e-10 day).
    const JD jd = JD(2451545, 0.25) + ScalarQuantity<double, Second>(1e-9, Second());
    // The shift, 1e-9 / 86400 = 1.16e-14 day, must land entirely in the fraction, where it is
    // about 208 steps of the spacing; the whole part may not move.
    EXPECT_EQ(jd.date1(), 2451545);
    // the fraction near 0.25 is resolved to 5.6e-17 day, 4.8e-12 s
    EXPECT_NEAR((jd.date2() - 0.25) * 86400, 1e-9, 5e-12);
}

TEST(JulianDayShift, NaNAndInfinity)
{
    const JD unset;
    // NaN parts are not refused as malformed: an unset date passes through the shift and the
    // difference and comes out as NaN.
    const JD moved = unset + ScalarQuantity<double, Day>(1, Day());
    EXPECT_TRUE(std::isnan(moved.date1()) && std::isnan(moved.date2()));
    EXPECT_TRUE(std::isnan((unset - JD(2451545, 0)).data()));
    // An infinite shift loses both words, unlike makeJulianDayRaw(inf, 0.5), which keeps an
    // infinite whole part. Splitting the shift gives inf - inf = NaN as its fraction, and that NaN
    // then spreads to the whole part.
    const JD far = JD(2451545, 0) + ScalarQuantity<double, Day>(inf, Day());
    EXPECT_TRUE(std::isnan(far.date1()) && std::isnan(far.date2()));
}

TEST(JulianDayShift, RefusesAMalformedOperand)
{
    // The unchecked constructor accepts this pair, so the refusal comes from the shift itself, and
    // even though carrying the 1.5 would give a valid date.
    const JD fraction({10, 1.5}, TT());
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [&] { (void)(fraction + ScalarQuantity<double, Day>(1, Day())); },
        "include/timescale/juliandayraw (83): jdr[1]=1.500000 is not in range [0.0:1.0["));
    const JD whole({10.5, 0.2}, TT());
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [&] { (void)(whole - ScalarQuantity<double, Minute>(1, Minute())); },
        "include/timescale/juliandayraw (78): jdr[0]=10.500000 is not an integer"));
}

// The shift as first written: the check with floor, then makeJulianDayRaw of
// the two sums (four floors). The shift now carries into the whole part by
// comparisons; both must give the same words (signs of zero included; NaN
// where the other gives NaN) and the same refusals.
template <class T>
std::array<T, 2> shiftByMakeJulianDayRaw(const std::array<T, 2>& jd, T x)
{
    // A NaN in either word switches off both checks, so {nan, 7.5} is not refused even though 7.5
    // is out of range.
    if (!std::isnan(jd[0]) && !std::isnan(jd[1])) {
        if (std::floor(jd[0]) != jd[0])
            internal::throwWholeNotInteger(jd[0]);
        if (jd[1] >= T(1) || jd[1] < T(0))
            internal::throwFractionOutOfRange(jd[1]);
    }
    // The shift is split before it is added, so its whole days meet the whole part and only its
    // remainder meets the fraction. For {10, 0.125} and x = -0.25, n is -1 and the remainder 0.75,
    // giving 9 and 0.875.
    const T n = std::floor(x);
    return makeJulianDayRaw(jd[0] + n, jd[1] + (x - n));
}

// The bytes of a shift's two words, or the text of its refusal.
template <class T, class F>
std::string shiftOutcome(F shift)
{
    try {
        const std::array<T, 2> r = shift();
        std::ostringstream text;
        for (const T part : r) {
            // A NaN's sign and payload are the compiler's choice (it may swap the
            // operands of a sum): any NaN reads the same.
            if (std::isnan(part)) {
                text << "nan ";
                continue;
            }
            // long double: the 80-bit value, not the padding
            unsigned char bytes[sizeof(T)] = {};
            // Bytes are compared rather than values so that 0.0 and -0.0 differ. A 64-bit
            // significand marks the 80-bit format, whose value fills the first 10 bytes; the rest
            // of the buffer stays zero, so equal values give equal text.
            std::memcpy(bytes, &part, std::numeric_limits<T>::digits == 64 ? 10 : sizeof(T));
            for (const unsigned char byte : bytes)
                text << int(byte) << '.';
            text << ' ';
        }
        return text.str();
    } catch (const std::logic_error& e) {
        // The prefix keeps refusals apart from results, whose text starts with a digit or "nan".
        // Exceptions other than std::logic_error are not caught and fail the test.
        return std::string("refused: ") + e.what();
    }
}

// A starting pair and whether the check must refuse it. The flag is set by hand, so the reference
// function is itself tested and the two shifts cannot agree on a wrong refusal.
template <class T>
struct ShiftOperand {
    std::array<T, 2> jd;
    bool refused;
};

// Runs each operand against each shift and compares the outcome of internal::shiftJulianDayRaw
// with that of the reference above, to the byte.
template <class T>
void expectShiftsAsMakeJulianDayRaw()
{
    const T big = std::numeric_limits<T>::max();
    const T tiny = std::numeric_limits<T>::denorm_min();
    // The largest value below 1, half an epsilon away. As a fraction it sits at the edge of a
    // carry: almost any positive shift rounds it up to 1.
    const T belowOne = T(1) - std::numeric_limits<T>::epsilon() / 2;
    // From 2^52 on, neighbouring doubles are at least 1 apart and hold integers only; just below,
    // they are 0.5 apart. So twoTo52 - 0.5 is the largest double that is not a whole number.
    const T twoTo52 = T(4503599627370496.0);
    // The pair of negative zeros is well formed because -0.0 < 0 is false, and an infinite whole
    // part passes because floor(inf) == inf. An infinite fraction fails the range test.
    const ShiftOperand<T> operands[] = {
        {{2451545, 0}, false},
        {{2451545, 0.25}, false},
        {{2451545, belowOne}, false},
        {{-3, 0.5}, false},
        {{-3, belowOne}, false},
        {{0, 0}, false},
        {{-0.0, -0.0}, false},
        {{-0.0, 0.5}, false},
        {{twoTo52, 0.5}, false},
        {{twoTo52 * 2, 0.75}, false},
        {{T(1e300), 0.5}, false},
        {{T(-1e300), belowOne}, false},
        {{inf, 0.5}, false},
        {{-inf, 0.25}, false},
        {{nan, 0.5}, false},
        {{nan, 7.5}, false},
        {{2451545, nan}, false},
        // not a whole number (just below 2^52 too), a fraction out of [0, 1)
        {{10.5, 0.2}, true},
        {{twoTo52 - T(0.5), 0}, true},
        {{-(twoTo52 - T(0.5)), 0}, true},
        {{T(-0.25), 0}, true},
        {{10, 1}, true},
        {{10, -0.25}, true},
        {{10, inf}, true},
        {{10, -inf}, true},
    };
    // Days: zero of both signs, within a day, crossing a day either way, the
    // tiny shifts whose remainder rounds to 1, huge and infinite shifts, NaN.
    const T shifts[] = {0,
                        -0.0,
                        0.5,
                        -0.5,
                        0.75,
                        -0.25,
                        1,
                        -1,
                        belowOne,
                        -belowOne,
                        T(1) - belowOne,
                        -(T(1) - belowOne),
                        T(1e-20),
                        T(-1e-20),
                        T(1e-300),
                        T(-1e-300),
                        tiny,
                        -tiny,
                        T(1.0 / 86400),
                        T(-1.0 / 86400),
                        T(0.000789 / 86400),
                        T(36525.123456789),
                        T(-36525.123456789),
                        T(-2451545.75),
                        T(1e15) + T(0.3),
                        T(-1e15) - T(0.3),
                        twoTo52 - T(0.5),
                        -(twoTo52 - T(0.5)),
                        twoTo52 * 4 + 4,
                        T(1e300),
                        T(-1e300),
                        big,
                        -big,
                        inf,
                        -inf,
                        nan};
    for (const auto& operand : operands)
        for (const T x : shifts) {
            const std::array<T, 2>& jd = operand.jd;
            // Hexadecimal floats show the exact bits of a failing case; in the long double run the
            // values are rounded to double for this message only.
            SCOPED_TRACE(::testing::Message() << std::hexfloat << "{" << double(jd[0]) << ", " << double(jd[1])
                                              << "} + " << double(x));
            const std::string expected = shiftOutcome<T>([&] { return shiftByMakeJulianDayRaw(jd, x); });
            EXPECT_EQ(shiftOutcome<T>([&] { return internal::shiftJulianDayRaw(jd, x); }), expected);
            // rfind with position 0 can match only at the start, so this asks whether the text
            // begins with the prefix. Refusal depends on the operand alone: a NaN or infinite
            // shift neither causes nor prevents it.
            EXPECT_EQ(expected.rfind("refused: ", 0) == 0, operand.refused);
        }
}

TEST(JulianDayShift, SameWordsAsMakeJulianDayRawOfTheSums)
{
    // Both types are run because the shifts that round to a full day depend on the width of the
    // significand.
    expectShiftsAsMakeJulianDayRaw<double>();
    expectShiftsAsMakeJulianDayRaw<long double>();
    // Through the operators: seconds become days before the split, negated after.
    const JD jd({2451545, 0.999999999999}, TT());
    // The date lies 1e-12 day, or 8.6e-8 s, before the next whole day, so 1e-9 s stays inside the
    // day while 0.5 s crosses it.
    for (const double seconds : {0.0, 1e-9, -1e-9, 0.5, -86400.0, 86399.99999, 1e12, -1e12}) {
        SCOPED_TRACE(seconds);
        const ScalarQuantity<double, Second> d(seconds, Second());
        EXPECT_EQ(shiftOutcome<double>([&] { return (jd + d).data(); }),
                  shiftOutcome<double>([&] { return shiftByMakeJulianDayRaw(jd.data(), seconds / 86400); }));
        // Subtraction is expected to equal a shift by the negated quotient, so the division by
        // 86400 comes first and the sign change after it.
        EXPECT_EQ(shiftOutcome<double>([&] { return (jd - d).data(); }),
                  shiftOutcome<double>([&] { return shiftByMakeJulianDayRaw(jd.data(), -(seconds / 86400)); }));
    }
}

TEST(JulianDayDifference, PlainDaysNotNormalised)
{
    // 11.25 - 10.75 = 0.5: the difference is a single number of days, not a pair.
    EXPECT_EQ((JD({11, 0.25}, TT()) - JD({10, 0.75}, TT())).data(), 0.5);
    // A negative difference keeps its sign: 10.25 - 11.75 = -1.5, not -2 plus 0.5.
    EXPECT_EQ((std::array<double, 2>{10, 0.25} - std::array<double, 2>{11, 0.75}).data(), -1.5);
    // The difference does not check its operands: the fraction 1.5, which a shift refuses, is
    // simply subtracted.
    EXPECT_EQ((JD({10, 1.5}, TT()) - JD({10, 0}, TT())).data(), 1.5);
}

TEST(JulianDayCompare, WholePartFirst)
{
    // The whole parts decide even when the fractions are ordered the other way; fractions count
    // only when the whole parts are equal.
    EXPECT_TRUE(JD(10, 0.9) < JD(11, 0.1));
    EXPECT_TRUE(JD(10, 0.1) < JD(10, 0.2));
    EXPECT_FALSE(JD(10, 0.2) < JD(10, 0.2));
    EXPECT_TRUE(JD(10, 0.2) <= JD(10, 0.2));
    EXPECT_TRUE(JD(10, 0.2) == JD(10, 0.2));
    EXPECT_TRUE(JD(11, 0.2) > JD(10, 0.9));
    // Unset dates hold NaN, so they are neither equal to themselves nor less than another date.
    // Code that sorts or searches dates must not count on finding them.
    EXPECT_FALSE(JD() == JD());
    EXPECT_FALSE(JD() < JD(10, 0));
}

// A pair handed to the check, with the text of the refusal expected for it.
struct CheckCase {
    double whole, fraction;
    const char* text; // nullptr: passes
};

TEST(JulianDayCheck, WellFormedPairs)
{
    // The range is half open: 0 passes and 1 is refused. A NaN in either word lets the pair
    // through, whatever the other word holds, as {nan, 7.5} and {0.5, nan} show.
    const CheckCase cases[] = {
        {2451545, 0, nullptr},
        {-3, 0.999999, nullptr},
        {nan, 7.5, nullptr},
        {0.5, nan, nullptr},
        {inf, 0.5, nullptr},
        {2451545.5, 0, "include/timescale/juliandayraw (78): jdr[0]=2451545.500000 is not an integer"},
        {2451545, 1, "include/timescale/juliandayraw (83): jdr[1]=1.000000 is not in range [0.0:1.0["},
        {2451545, -0.25, "include/timescale/juliandayraw (83): jdr[1]=-0.250000 is not in range [0.0:1.0["},
        {2451545, inf, "include/timescale/juliandayraw (83): jdr[1]=inf is not in range [0.0:1.0["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.whole << ", " << c.fraction);
        const std::array<double, 2> jd{c.whole, c.fraction};
        if (c.text)
            EXPECT_TRUE(test::throwsWithText<std::logic_error>([&] { ensureWellFormated(jd); }, c.text));
        else
            EXPECT_NO_THROW(ensureWellFormated(jd));
    }
    // A long double pair is refused with the same text, its value also printed with six decimals.
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [] { ensureWellFormated(std::array<long double, 2>{1.25L, 0}); },
        "include/timescale/juliandayraw (78): jdr[0]=1.250000 is not an integer"));
}

TEST(JulianDayText, StreamForm)
{
    // Six significant digits, the default of a stream, could not show 2451545, so this text also
    // pins the precision used by the operator.
    std::ostringstream text;
    text << JD({2451545, 0.25}, TT());
    EXPECT_EQ(text.str(), "( [ [ 2451545, 0.25 ] , TT ] )");
    std::ostringstream raw;
    // The parts are printed as stored: 10.5 is not carried into the fraction.
    raw << JD({10.5, 0.25}, TT());
    EXPECT_EQ(raw.str(), "( [ [ 10.5, 0.25 ] , TT ] )");
}

} // namespace
} // namespace ambrix
