/*
 * Checks angles held as a whole part plus decimal minutes: wrapping into a range, the
 * constructor's sign rule, comparison, printing, the tagged factories and conversion between the
 * two degree forms. Results go through sameFields, which compares the minutes by bit pattern, so
 * -0.0 differs from 0.0 and a NaN can match itself. The wrapping rows live in a parameterized
 * table; the other rules have tests of their own.
 */
#include "units/anglexm.h"

#include "casename.h"
#include "sexagesimal_helpers.h"
#include "throwtext.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <sstream>
#include <tuple>

namespace ambrix {
namespace {

using test::sameFields;
using test::throwsWithText;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// With the full int range no wrapping takes place and only the carry out of the minutes remains:
// 19 and 90 give 20 and 30.
constexpr std::tuple<int, int> hmRange{INT_MIN, INT_MAX};

// Input fields and range come first, then the expected fields. The range is half-open: 180 in
// {-180, 180} becomes -180.
struct NormalizeCase {
    int w;
    double m;
    std::tuple<int, int> range;
    int ew;
    double em;
};

class NormalizeXM : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeXM, GivesTheFields)
{
    const auto& c = GetParam();
    EXPECT_TRUE(sameFields(normalizeAngleXMRaw(c.w, c.m, c.range), c.ew, c.em));
}

// The result carries one sign in both fields. For 400 and 13.456 in {-12, 12}, 400 leaves 16 after
// whole turns of 24, and 16 - 24 = -8; -8 hours plus 13.456 minutes is then written as -7 and
// -46.544. Minutes below zero borrow from the whole part: 5 and -90 give 3 and 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeXM,
    ::testing::Values(NormalizeCase{10, 30.5, {0, 360}, 10, 30.5}, NormalizeCase{-10, -30.5, {0, 360}, 349, 29.5},
                      NormalizeCase{-10, -30.5, {-180, 180}, -10, -30.5},
                      NormalizeCase{0, -0.5, {-180, 180}, 0, -0.5}, NormalizeCase{0, -0.5, {0, 360}, 359, 59.5},
                      NormalizeCase{180, 0, {-180, 180}, -180, 0}, NormalizeCase{23, 60, {0, 24}, 0, 0},
                      NormalizeCase{5, -90, {0, 360}, 3, 30}, NormalizeCase{-1, 15, {-180, 180}, 0, -45},
                      NormalizeCase{19, 90, hmRange, 20, 30}, NormalizeCase{359, 60.0, {0, 360}, 0, 0.0},
                      NormalizeCase{11, 60.0, {-12, 12}, -12, 0.0}, NormalizeCase{-12, -0.5, {-12, 12}, 11, 59.5},
                      NormalizeCase{-25, -60.0, hmRange, -26, 0.0}, NormalizeCase{7, 75.5, hmRange, 8, 15.5},
                      NormalizeCase{12, 0, {-12, 12}, -12, 0}, NormalizeCase{400, 13.456, {-12, 12}, -7, -46.544},
                      NormalizeCase{0, -0.0, {0, 360}, 0, -0.0}),
    [](const auto& info) {
        const NormalizeCase& c = info.param;
        return test::caseName(info.index, c.w, c.m, "in", std::get<0>(c.range), std::get<1>(c.range));
    });

TEST(NormalizeXM, NonFiniteMinutesSetTheWholePart)
{
    // Minutes that are not finite cannot be reduced, so the 3 is dropped and the whole part marks
    // the kind: INT_MAX for NaN and +inf, INT_MIN for -inf.
    EXPECT_TRUE(sameFields(normalizeAngleXMRaw(3, nan, {0, 360}), INT_MAX, nan));
    EXPECT_TRUE(sameFields(normalizeAngleXMRaw(3, inf, {0, 360}), INT_MAX, inf));
    EXPECT_TRUE(sameFields(normalizeAngleXMRaw(3, -inf, {0, 360}), INT_MIN, -inf));
}

TEST(AngleXM, ConstructorSignRule)
{
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { AngleXMRaw(2, -1.0); }, "the two components of AngleDM should be of the same sign: [ 2, -1.000000 ]"));
    // A zero whole part has no sign, so the minutes alone carry it.
    EXPECT_TRUE(sameFields(AngleXMRaw(0, -1.0), 0, -1.0));
    EXPECT_TRUE(sameFields(AngleXMRaw(-2, 0.0), -2, 0.0));
    EXPECT_TRUE(sameFields(AngleXMRaw(2, -0.0), 2, -0.0));
    // Non-finite minutes are exempt from the sign rule: -2 with +inf does not throw.
    EXPECT_TRUE(sameFields(AngleXMRaw(-2, inf), INT_MAX, inf));
    EXPECT_TRUE(sameFields(AngleXMRaw(2, -inf), INT_MIN, -inf));
    EXPECT_TRUE(sameFields(AngleXMRaw::notSet(), INT_MAX, nan));
    EXPECT_EQ(test::bits(AngleXMRaw::notSet().minutes), 0x7FF8000000000000u);
}

TEST(AngleXM, ComparisonsAndPrinting)
{
    const AngleXMRaw a(1, 2.0), b(1, 2.5), c(2, 0.0);
    EXPECT_TRUE(a < b && b < c && c > a && a <= b && b >= a && a != b && a == AngleXMRaw(1, 2.0));
    const AngleXMRaw n(1, nan);
    // The whole parts tie at INT_MAX, so the NaN minutes decide and <= cannot be written as the
    // negation of >.
    EXPECT_FALSE(n == n || n < n || n > n || n <= n || n >= n);
    EXPECT_TRUE(n != n);
    EXPECT_TRUE(c < n); // a NaN minutes field sets the whole part to INT_MAX
    std::ostringstream out;
    out << AngleXMRaw(10, 30.5);
    EXPECT_EQ(out.str(), "[ 10, 30.5 ]");
}

TEST(AngleXM, Factories)
{
    EXPECT_EQ(makeAngleDM360(400, 0.0).cunit<0>().getId(), Unit::eUnit::DM360);
    EXPECT_TRUE(sameFields(makeAngleDM360(400, 0.0).data(), 400, 0.0));
    EXPECT_EQ(makeAngleDM180(-1, -1.0).cunit<0>().getId(), Unit::eUnit::DM180);
    EXPECT_EQ(makeAngleHM(36, 0.0).cunit<0>().getId(), Unit::eUnit::HM);
    EXPECT_EQ(makeAngleHM12(-3, 0.0).cunit<0>().getId(), Unit::eUnit::HM12);
    // -0.0 passes the check for negative components.
    EXPECT_EQ(makeAngleHM24(3, -0.0).cunit<0>().getId(), Unit::eUnit::HM24);
    EXPECT_TRUE(sameFields(makeAngleHM24(3, nan).data(), INT_MAX, nan));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { makeAngleHM24(-1, 0.0); }, "the two components of AngleHM24 should be positive : [ -1, 0.000000 ]"));
    // The text names AngleDM although hours are built, because it is the message of the shared
    // AngleXMRaw constructor.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { makeAngleHM(-5, 30.0); }, "the two components of AngleDM should be of the same sign: [ -5, 30.000000 ]"));
}

TEST(AngleXM, DegreeFormConversions)
{
    AngleXMRaw out(1, 1.0);
    DM360 to360;
    DM180 to180;
    // The target unit precedes the source value and its unit. 350 30' lies 9 30' short of a full
    // turn, hence -9 and -30.
    convertUnit(out, to180, AngleXMRaw(350, 30.0), to360);
    EXPECT_TRUE(sameFields(out, -9, -30.0));
    convertUnit(out, to360, AngleXMRaw(-9, -30.0), to180);
    EXPECT_TRUE(sameFields(out, 350, 30.0));
}

} // namespace
} // namespace ambrix
