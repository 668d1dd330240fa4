/*
 * Checks angles held as whole part, minutes and decimal seconds, together with floatDiv60, which
 * splits a number into a rest and a carry of sixties. The tests cover wrapping into a range, the
 * constructor's sign rule, field-wise comparison, printing, the tagged factories, conversion
 * between the degree forms and the seconds counted from an hour value. Most results are compared
 * by bit pattern, so the sign of a zero and the non-finite conventions are part of what is pinned.
 */
#include "units/anglexms.h"
#include "units/floatdiv60.h"

#include "casename.h"
#include "sexagesimal_helpers.h"
#include "throwtext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <tuple>

namespace ambrix {
namespace {

using test::bits;
using test::sameFields;
using test::throwsWithText;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// A range this wide switches wrapping off, so 25 hours stay 25 and only the carries from seconds
// and minutes act.
constexpr std::tuple<int, int> hmsRange{INT_MIN, INT_MAX};

TEST(FloatDiv60, RestAndCarry)
{
    // In ordinary rows x equals 60 * carry + rest with the rest in [0, 60), so -30 gives 30 and
    // -1. Tiny negatives are the edge: -1e-20 + 60 rounds to 60, which is outside the interval, so
    // rest 0 and carry 0 are expected. For -1e-323 the quotient by 60 already rounds to zero, and
    // x comes back unchanged with carry 0.
    struct Case {
        double x, rest;
        int carry;
    };
    const Case cases[] = {
        {-30, 30, -1}, {125.5, 5.5, 2}, {60, 0, 1},   {-60, 0, -1}, {179.5, 59.5, 2},
        {-1e-20, 0, 0}, {0, 0, 0},      {59.999999999999993, 59.999999999999993, 0},
        {-0.0, -0.0, 0}, {-1e-323, -1e-323, 0},
    };
    for (const auto& c : cases) {
        const auto [rest, carry] = floatDiv60(c.x);
        // The rest is compared by bits because == would accept 0.0 where -0.0 is expected.
        EXPECT_EQ(bits(rest), bits(c.rest)) << c.x << " gave " << rest;
        EXPECT_EQ(carry, c.carry) << c.x;
    }
}

// The struct shares its name with the one in the decimal-minutes tests; the unnamed namespace
// keeps the two definitions apart at link time.
struct NormalizeCase {
    int w, m;
    double s;
    std::tuple<int, int> range;
    int ew, em;
    double es;
};

class NormalizeXMS : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeXMS, GivesTheFields)
{
    const auto& c = GetParam();
    EXPECT_TRUE(sameFields(normalizeAngleXMSRaw(c.w, c.m, c.s, c.range), c.ew, c.em, c.es));
}

// Carries run from seconds to minutes to the whole part before wrapping. For 370, 125, -726.5 the
// seconds are -13 * 60 + 53.5, the minutes become 112 = 60 + 52, and 371 wraps to 11, giving 11,
// 52, 53.5. In a range with negative values the fields share one sign: -1, 0, 15 is -3585 seconds,
// so 0, -59, -45. The large rows follow the same arithmetic: -2000000000 leaves -8 after whole
// turns of 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeXMS,
    ::testing::Values(NormalizeCase{10, 30, 0, {0, 360}, 10, 30, 0}, NormalizeCase{-10, -30, 0, {0, 360}, 349, 30, 0},
                      NormalizeCase{-10, -30, 0, {-180, 180}, -10, -30, 0},
                      NormalizeCase{360, 0, 0, {0, 360}, 0, 0, 0}, NormalizeCase{180, 0, 0, {-180, 180}, -180, 0, 0},
                      NormalizeCase{-180, 0, 0, {-180, 180}, -180, 0, 0},
                      NormalizeCase{-181, 30, 0, {-180, 180}, 179, 30, 0},
                      NormalizeCase{-720, 0, 0, {0, 360}, 0, 0, 0}, NormalizeCase{0, 0, -1, {0, 360}, 359, 59, 59},
                      NormalizeCase{0, 0, -1, {-180, 180}, 0, 0, -1}, NormalizeCase{23, 59, 60, {0, 24}, 0, 0, 0},
                      NormalizeCase{0, 0, 61, {0, 24}, 0, 1, 1}, NormalizeCase{0, 0, 360, {0, 24}, 0, 6, 0},
                      NormalizeCase{12, 0, 0, {-12, 12}, -12, 0, 0},
                      NormalizeCase{11, 59, 59.5, {-12, 12}, 11, 59, 59.5},
                      NormalizeCase{5, -90, 30, {0, 360}, 3, 30, 30}, NormalizeCase{10, -30, 0, {0, 360}, 9, 30, 0},
                      NormalizeCase{370, 125, -726.5, {0, 360}, 11, 52, 53.5},
                      NormalizeCase{-1, 0, 15, {-180, 180}, 0, -59, -45},
                      NormalizeCase{0, -30, 15, {-180, 180}, 0, -29, -45},
                      NormalizeCase{25, 0, 0, hmsRange, 25, 0, 0}, NormalizeCase{-25, 0, 0, hmsRange, -25, 0, 0},
                      NormalizeCase{0, 0, -0.0, {0, 360}, 0, 0, -0.0},
                      // the same rule seen from its users
                      NormalizeCase{359, 59, 60.0, {0, 360}, 0, 0, 0.0},
                      NormalizeCase{-10, -30, -15.5, {0, 360}, 349, 29, 44.5},
                      NormalizeCase{179, 59, 60.0, {-180, 180}, -180, 0, 0.0},
                      NormalizeCase{-25, -59, -60.0, hmsRange, -26, 0, 0.0},
                      NormalizeCase{0, 0, -60.0, hmsRange, 0, -1, 0.0},
                      NormalizeCase{-180, 0, -0.5, {-180, 180}, 179, 59, 59.5},
                      NormalizeCase{7, 13, 75.5, hmsRange, 7, 14, 15.5},
                      NormalizeCase{-7, -13, -21.5, {0, 24}, 16, 46, 38.5},
                      // many turns away, far from the range: no turn-by-turn loop
                      NormalizeCase{2000000000, 0, 0, {0, 360}, 2000000000 % 360, 0, 0},
                      NormalizeCase{-2000000000, 0, 0, {-12, 12}, -8, 0, 0},
                      NormalizeCase{-2000000000, 0, -1, {0, 24}, 15, 59, 59}),
    [](const auto& info) {
        const NormalizeCase& c = info.param;
        // GoogleTest needs a distinct name for each row of a suite, so the row index is passed
        // along with the inputs.
        return test::caseName(info.index, c.w, c.m, c.s, "in", std::get<0>(c.range), std::get<1>(c.range));
    });

TEST(NormalizeXMS, NonFiniteSecondsSetTheIntegers)
{
    // Both integer fields are overwritten, not just the whole part, so the 3 and the 4 are lost.
    EXPECT_TRUE(sameFields(normalizeAngleXMSRaw(3, 4, nan, {0, 360}), INT_MAX, INT_MAX, nan));
    EXPECT_TRUE(sameFields(normalizeAngleXMSRaw(3, 4, inf, {0, 360}), INT_MAX, INT_MAX, inf));
    EXPECT_TRUE(sameFields(normalizeAngleXMSRaw(3, 4, -inf, {0, 360}), INT_MIN, INT_MIN, -inf));
}

TEST(AngleXMS, ConstructorSignRule)
{
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { AngleXMSRaw(1, -2, 0.0); }, "the three components of Angle?MS should be of the same sign: [ 1, -2, 0.000000 ]"));
    // A zero whole part does not end the check: minutes and seconds must still agree with each
    // other.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { AngleXMSRaw(0, -2, 3.0); }, "the three components of Angle?MS should be of the same sign: [ 0, -2, 3.000000 ]"));
    // Zero minutes are passed over, so the whole part is held against the seconds.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { AngleXMSRaw(-1, 0, 1.5); }, "the three components of Angle?MS should be of the same sign: [ -1, 0, 1.500000 ]"));
    EXPECT_TRUE(sameFields(AngleXMSRaw(-1, 0, -0.5), -1, 0, -0.5));
    EXPECT_TRUE(sameFields(AngleXMSRaw(0, 0, -0.5), 0, 0, -0.5));
    EXPECT_TRUE(sameFields(AngleXMSRaw(1, 0, -0.0), 1, 0, -0.0));
    // The constructor checks signs but does not normalize: 60 minutes stay 60 instead of carrying
    // into the whole part.
    EXPECT_TRUE(sameFields(AngleXMSRaw(10, 60, 0.0), 10, 60, 0.0));
    EXPECT_TRUE(sameFields(AngleXMSRaw(5, 6, inf), INT_MAX, INT_MAX, inf));
    // NaN seconds lift the sign rule, so 5 and -6 are accepted and then replaced.
    EXPECT_TRUE(sameFields(AngleXMSRaw(5, -6, nan), INT_MAX, INT_MAX, nan));
    EXPECT_TRUE(sameFields(AngleXMSRaw(5, 6, -inf), INT_MIN, INT_MIN, -inf));
    const AngleXMSRaw notSet = AngleXMSRaw::notSet();
    EXPECT_EQ(notSet.whole, INT_MAX);
    EXPECT_EQ(notSet.minutes, INT_MAX);
    EXPECT_EQ(bits(notSet.seconds), 0x7FF8000000000000u);
}

TEST(AngleXMS, Comparisons)
{
    const AngleXMSRaw a(1, 2, 3.0), b(1, 2, 4.0), c(1, 3, 0.0), d(2, 0, 0.0), notNormal(1, 70, 0.0);
    // Ordering goes field by field without normalizing: 1, 70, 0 amounts to 2 10' yet sorts below
    // 2, 0, 0 because its whole part is smaller.
    EXPECT_TRUE(a < b && b < c && c < d && notNormal < d);
    EXPECT_TRUE(d > c && c > b && b > a);
    EXPECT_TRUE(a <= a && a >= a && a == a && !(a != a));
    EXPECT_TRUE(a <= b && !(b <= a) && b >= a && !(a >= b) && a != b);
    // Equality is numeric here, so the two zeros are equal although sameFields would tell them
    // apart.
    EXPECT_TRUE(AngleXMSRaw(0, 0, 0.0) == AngleXMSRaw(0, 0, -0.0));
    const AngleXMSRaw n(1, 2, nan);
    // Both integer fields of n are INT_MAX and tie, so each comparison ends at the NaN seconds,
    // where only != holds.
    EXPECT_FALSE(n == n);
    EXPECT_FALSE(n <= n);
    EXPECT_FALSE(n >= n);
    EXPECT_FALSE(n < n);
    EXPECT_TRUE(n != n);
}

TEST(AngleXMS, Printing)
{
    std::ostringstream out;
    out << AngleXMSRaw(10, 30, 1.5) << '|' << AngleXMSRaw(-1, -2, -3.25) << '|' << AngleXMSRaw(0, 0, 1.0 / 3);
    // Seconds appear with the stream's default six significant digits, so a printed value need not
    // read back to the same double.
    EXPECT_EQ(out.str(), "[ 10, 30, 1.5 ]|[ -1, -2, -3.25 ]|[ 0, 0, 0.333333 ]");
}

TEST(AngleXMS, FactoriesKeepTheFieldsAndTheirTag)
{
    const auto dms = makeAngleDMS360(400, 0, 0.0);
    // Factories attach a unit tag without reducing: 400 degrees stay 400 even under the DMS360
    // tag.
    EXPECT_TRUE(sameFields(dms.data(), 400, 0, 0.0));
    EXPECT_EQ(dms.cunit<0>().getId(), Unit::eUnit::DMS360);
    EXPECT_EQ(makeAngleDMS180(-10, -5, -1.0).cunit<0>().getId(), Unit::eUnit::DMS180);
    EXPECT_EQ(makeAngleHMS(25, 0, 0.0).cunit<0>().getId(), Unit::eUnit::HMS);
    EXPECT_EQ(makeAngleHMS12(-11, 0, 0.0).cunit<0>().getId(), Unit::eUnit::HMS12);
    EXPECT_TRUE(sameFields(makeAngleHMS24(25, 0, 0.0).data(), 25, 0, 0.0));
    EXPECT_EQ(makeAngleHMS24(1, 0, 0.0).cunit<0>().getId(), Unit::eUnit::HMS24);
    EXPECT_TRUE(sameFields(makeAngleHMS24(0, 0, -0.0).data(), 0, 0, -0.0));
    EXPECT_TRUE(sameFields(makeAngleHMS24(3, 0, nan).data(), INT_MAX, INT_MAX, nan));
    // Here the 24-hour factory reports its own positivity message for mixed signs, while
    // makeAngleHMS below lets the shared constructor's message through.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { makeAngleHMS24(1, -1, 0.0); }, "the three components of AngleHMS24 should be positive : [ 1, -1, 0.000000 ]"));
    // The text shows 0, 0 and not INT_MIN, so it is built from the arguments as passed.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { makeAngleHMS24(0, 0, -inf); }, "the three components of AngleHMS24 should be positive : [ 0, 0, -inf ]"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { makeAngleHMS(1, -1, 0.0); }, "the three components of Angle?MS should be of the same sign: [ 1, -1, 0.000000 ]"));
}

TEST(AngleXMS, DegreeFormConversions)
{
    AngleXMSRaw out(1, 1, 1.0);
    DMS360 to360;
    DMS180 to180;
    convertUnit(out, to360, AngleXMSRaw(0, -30, 0.0), to180);
    // Minus 30 minutes plus one turn of 360 degrees is 359 30'.
    EXPECT_TRUE(sameFields(out, 359, 30, 0));
    convertUnit(out, to360, AngleXMSRaw(-7, -13, -21.456), to180);
    EXPECT_EQ(out.whole, 352);
    EXPECT_EQ(out.minutes, 46);
    // The exact result is 60 - 21.456 = 38.544, but neither decimal fraction is a binary number,
    // so a small tolerance replaces the bit comparison.
    EXPECT_NEAR(out.seconds, 38.544, 1e-12);
    convertUnit(out, to180, AngleXMSRaw(359, 59, 59.5), to360);
    EXPECT_TRUE(sameFields(out, 0, 0, -0.5));
    convertUnit(out, to180, AngleXMSRaw(400, 0, 0.0), to360);
    // The source value may lie outside its own unit's range; 400 is still brought into [-180,
    // 180).
    EXPECT_TRUE(sameFields(out, 40, 0, 0));
}

TEST(AngleXMS, SecondOfHour)
{
    // 3600 + 2 * 60 + 3.5 = 3723.5. The fractions used here are exact in binary, which allows
    // plain equality.
    EXPECT_EQ(convertToSecondOfHour(makeAngleHMS24(1, 2, 3.5)), 3723.5);
    EXPECT_EQ(convertToSecondOfHour(makeAngleHMS24(23, 59, 59.75)), 86399.75);
}

} // namespace
} // namespace ambrix
