/*
 * Tests the rounding of angles and durations at a chosen printed field, for plain numbers,
 * two-part and three-part values. Table rows go through roundIn, which builds the unit object from
 * a family and an identifier, and the tests then take the expected alternative out of the returned
 * variant. The tables pin one order of work: round the chosen field, carry into the coarser ones,
 * then wrap if the unit has a range. Two random tests compare the same calls with a sum kept in
 * long double. The rest covers NaN, exceptions, units given as types and the field list of each
 * unit.
 */
#include "units/roundangle.h"
#include "units/roundpriority.h"

#include "casename.h"
#include "sexagesimal_helpers.h"
#include "throwtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using test::bits;
using test::sameFields;
using test::throwsWithText;
using Value = std::variant<double, AngleXMRaw, AngleXMSRaw>;
using E = Unit::eUnit;

constexpr double inf = std::numeric_limits<double>::infinity();

// One identifier can belong to both families, as E::HMS and E::Hour do, so a row has to say
// whether UnitAngle or UnitElapsedTime is built from it. Others fit one family only: E::Day is
// refused as an angle and E::Deg as a duration.
enum class Family { Angle, Duration };

const char* familyName(Family family) { return family == Family::Angle ? "angle" : "duration"; }

// The coarsest field stands last here so that it can have a default, while round takes it before
// the finest. Both are char, so swapping them in a call would still compile.
Value roundIn(Family family, E unit, const Value& value, char finest, int precision, char coarsest = 'd')
{
    if (family == Family::Angle)
        return round<double>(value, UnitAngle(unit), coarsest, finest, precision);
    return round<double>(value, UnitElapsedTime(unit), coarsest, finest, precision);
}

// ---------------------------------------------------------------- plain numbers

struct NumberCase {
    Family family;
    E unit;
    double x;
    int precision;
    // The sign of a zero counts, because the test compares bits.
    double expected;
};

class RoundNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RoundNumber, GivesTheNumber)
{
    const auto& c = GetParam();
    const Value r = roundIn(c.family, c.unit, c.x, 'N', c.precision);
    // The index is asserted before the value is read, since std::get on another alternative would
    // throw and hide which one came back.
    ASSERT_EQ(r.index(), 0u);
    // Comparing doubles with == would take -0.0 for 0.0. With bits the rows can tell -0.0004 in
    // Deg360, which rounds to -0.0 and stays there, from 720.2, which rounds to 720 and wraps to
    // 0.0.
    EXPECT_EQ(bits(std::get<0>(r)), bits(c.expected)) << c.x << " gave " << std::get<0>(r);
}

// Rounding comes before wrapping. In Deg180 at precision 0, 359.5 becomes 360 and then 0, where
// wrapping first would give -0.5 and then -1. In Deg360 at precision 3, 359.9996 becomes 360 and
// then 0, so the excluded upper end does not come out. A negative precision rounds to the left of
// the point: 1234.5 at -2 is 12.345 hundreds, which gives 12 and so 1200.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundNumber,
    ::testing::Values(
        // halves away from zero, plain double products
        NumberCase{Family::Angle, E::Deg, 2.5, 0, 3.0}, NumberCase{Family::Angle, E::Deg, -2.5, 0, -3.0},
        NumberCase{Family::Angle, E::Deg, 0.285, 2, 0.28}, // 0.285 * 100 is 28.499999999999996
        NumberCase{Family::Angle, E::Rad, 1.23456, 2, 1.23}, NumberCase{Family::Angle, E::Arcsec, 1234.5, -2, 1200.0},
        NumberCase{Family::Angle, E::Arcmin, -0.4, 0, -0.0},
        // Deg360 wraps into [0, 360), -0 stays -0
        NumberCase{Family::Angle, E::Deg360, 359.9996, 3, 0.0}, NumberCase{Family::Angle, E::Deg360, -0.0004, 3, -0.0},
        NumberCase{Family::Angle, E::Deg360, -0.0006, 3, 359.999}, NumberCase{Family::Angle, E::Deg360, 720.2, 0, 0.0},
        NumberCase{Family::Angle, E::Deg360, -360.0, 0, 0.0}, NumberCase{Family::Angle, E::Deg360, -700.3, 1, 19.700000000000045}, // (-700.3 + 360) + 360
        // many turns: fmod(1e17, 360) = 280, fmod(-1e17, 360) + 360 = 80
        NumberCase{Family::Angle, E::Deg360, 1e17, 0, 280.0}, NumberCase{Family::Angle, E::Deg360, -1e17, 0, 80.0},
        NumberCase{Family::Angle, E::Deg360, 1e300, 0, 0.0}, // fmod(1e300, 360) is 0
        // Deg180 wraps into [-180, 180)
        NumberCase{Family::Angle, E::Deg180, 179.99996, 4, -180.0}, NumberCase{Family::Angle, E::Deg180, 179.9996, 3, -180.0},
        NumberCase{Family::Angle, E::Deg180, -180.00004, 4, -180.0}, NumberCase{Family::Angle, E::Deg180, 540.0, 0, -180.0},
        NumberCase{Family::Angle, E::Deg180, -540.0, 0, -180.0}, NumberCase{Family::Angle, E::Deg180, -0.0, 3, -0.0},
        NumberCase{Family::Angle, E::Deg180, 359.5, 0, 0.0},
        // Hour24 and the durations are never wrapped
        NumberCase{Family::Angle, E::Hour24, 23.9996, 3, 24.0}, NumberCase{Family::Angle, E::Hour, 25.55, 1, 25.6},
        NumberCase{Family::Angle, E::Second, 86399.9996, 3, 86400.0},
        NumberCase{Family::Duration, E::Hour, 23.9996, 3, 24.0}, NumberCase{Family::Duration, E::Second, 86399.9996, 3, 86400.0},
        NumberCase{Family::Duration, E::Day, -1.23456, 3, -1.235}, NumberCase{Family::Duration, E::Minute, 1439.96, 1, 1440.0},
        // non-finite values pass unchanged, not wrapped
        NumberCase{Family::Angle, E::Deg360, inf, 2, inf}, NumberCase{Family::Angle, E::Deg180, -inf, 2, -inf},
        NumberCase{Family::Duration, E::Day, -inf, -400, -inf},
        // extreme precisions: a product that overflows keeps the value, a step
        // beyond the double range rounds everything to zero
        NumberCase{Family::Angle, E::Deg, 1e300, 10, 1e300}, NumberCase{Family::Angle, E::Deg, 0.1, 400, 0.1},
        NumberCase{Family::Angle, E::Deg, 0.0, 400, 0.0}, NumberCase{Family::Angle, E::Deg, 12.5, -400, 0.0},
        NumberCase{Family::Angle, E::Deg, -12.5, -400, -0.0}, NumberCase{Family::Angle, E::Deg, 1e300, -310, 0.0}),
    [](const auto& info) {
        const NumberCase& c = info.param;
        return test::caseName(info.index, familyName(c.family), Unit::getUnitFromId(c.unit), c.x, "precision",
                              c.precision);
    });

TEST(RoundNumber, NanComesBackWithItsBits)
{
    // The low bits mark this NaN. Another NaN returned in its place would still pass std::isnan,
    // but not the comparison of bits.
    const double payload = std::bit_cast<double>(std::uint64_t{0xFFF800000000ABCDull});
    for (const E unit : {E::Deg, E::Deg360, E::Deg180, E::Hour24}) {
        // The field 'x' is in no field list, and 's' below is not in the list of a plain number,
        // which is just "N". A NaN has to come back all the same.
        const Value r = roundIn(Family::Angle, unit, payload, 'x', 3);
        EXPECT_EQ(bits(std::get<0>(r)), bits(payload));
    }
    const Value d = roundIn(Family::Duration, E::Second, payload, 's', 0);
    EXPECT_EQ(bits(std::get<0>(d)), bits(payload));
}

// ---------------------------------------------------------------- three-part values

struct XMSCase {
    Family family;
    E unit;
    // Each field carries the sign itself: a negative value is written (-10, -30, -15.5). With a
    // whole part of 0 only the other fields can show it, as in (0, -31, -15.5).
    AngleXMSRaw value;
    char finest;
    int precision;
    // The expected fields after carry and wrap. For infinite seconds both integers are expected at
    // INT_MAX or INT_MIN, although the input holds zeros there.
    int ew, em;
    double es;
};

class RoundXMS : public ::testing::TestWithParam<XMSCase> {};

TEST_P(RoundXMS, CarriesAndWraps)
{
    const auto& c = GetParam();
    const Value r = roundIn(c.family, c.unit, c.value, c.finest, c.precision);
    ASSERT_EQ(r.index(), 2u);
    EXPECT_TRUE(sameFields(std::get<2>(r), c.ew, c.em, c.es)) << c.value << " at '" << c.finest << "'";
}

AngleXMSRaw xms(int w, int m, double s) { return AngleXMSRaw(w, m, s); }

// The row (-12, -34, -56.5) in DMS360 at precision 0 shows the order of the steps. The seconds
// round to -57, and adding 360 degrees gives 347 25 3. Wrapping first would give 347 25 3.5, which
// rounds to 4. At the lower end of HMS12, -0.4 seconds round to -0 and the value stays at -12,
// while -0.5 rounds to -1 and wraps to 11 59 59. Both 'i' and 'm' round at the minutes of a
// three-part value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundXMS,
    ::testing::Values(
        XMSCase{Family::Angle, E::DMS360, xms(359, 59, 59.996), 's', 2, 0, 0, 0.0},
        XMSCase{Family::Angle, E::DMS360, xms(359, 59, 59.9996), 's', 3, 0, 0, 0.0},
        XMSCase{Family::Angle, E::DMS360, xms(359, 59, 59.9), 's', 3, 359, 59, 59.9},
        XMSCase{Family::Angle, E::DMS360, xms(-10, -30, -15.5), 's', 1, 349, 29, 44.5},
        XMSCase{Family::Angle, E::DMS360, xms(0, -31, -15.5), 's', 1, 359, 28, 44.5},
        XMSCase{Family::Angle, E::DMS360, xms(359, 30, 0), 'd', 3, 0, 0, 0.0},
        XMSCase{Family::Angle, E::DMS360, xms(10, 30, 0), 'd', 0, 11, 0, 0.0},
        XMSCase{Family::Angle, E::DMS360, xms(10, 29, 59.9), 'd', 0, 10, 0, 0.0}, // seconds not looked at
        XMSCase{Family::Angle, E::DMS360, xms(12, 34, 56.5), 's', 0, 12, 34, 57.0},
        XMSCase{Family::Angle, E::DMS360, xms(-12, -34, -56.5), 's', 0, 347, 25, 3.0},
        XMSCase{Family::Angle, E::DMS360, xms(10, 20, 30), 'i', 0, 10, 21, 0.0},
        XMSCase{Family::Angle, E::DMS360, xms(10, 20, 29.99), 'm', 0, 10, 20, 0.0},
        XMSCase{Family::Angle, E::DMS360, xms(359, 59, 30), 'i', 0, 0, 0, 0.0},
        XMSCase{Family::Angle, E::DMS180, xms(179, 59, 59.9996), 's', 3, -180, 0, 0.0},
        XMSCase{Family::Angle, E::DMS180, xms(-10, -30, -15.5), 's', 1, -10, -30, -15.5},
        XMSCase{Family::Angle, E::DMS180, xms(-10, -29, -59.9), 'd', 0, -10, 0, 0.0},
        XMSCase{Family::Angle, E::DMS180, xms(-10, -30, 0), 'd', 0, -11, 0, 0.0},
        XMSCase{Family::Angle, E::DMS180, xms(-10, -20, -30), 'i', 0, -10, -21, 0.0},
        XMSCase{Family::Angle, E::DMS180, xms(-180, 0, -0.5), 's', 1, 179, 59, 59.5},
        XMSCase{Family::Angle, E::DMS180, xms(-180, 0, 0), 's', 1, -180, 0, 0.0},
        XMSCase{Family::Angle, E::HMS24, xms(23, 59, 59.9996), 's', 3, 0, 0, 0.0},
        XMSCase{Family::Angle, E::HMS24, xms(23, 59, 30), 'm', 0, 0, 0, 0.0},
        XMSCase{Family::Angle, E::HMS24, xms(23, 30, 0), 'h', 0, 0, 0, 0.0},
        XMSCase{Family::Angle, E::HMS12, xms(11, 59, 59.9995), 's', 3, -12, 0, 0.0},
        XMSCase{Family::Angle, E::HMS12, xms(-12, 0, -0.4), 's', 0, -12, 0, -0.0},
        XMSCase{Family::Angle, E::HMS12, xms(-12, 0, -0.5), 's', 0, 11, 59, 59.0},
        XMSCase{Family::Angle, E::HMS, xms(25, 59, 59.999), 's', 2, 26, 0, 0.0},
        XMSCase{Family::Angle, E::HMS, xms(25, 59, 59.9996), 's', 3, 26, 0, 0.0},
        XMSCase{Family::Angle, E::HMS, xms(-25, -59, -59.9996), 's', 3, -26, 0, 0.0},
        XMSCase{Family::Angle, E::HMS, xms(-12, -34, -56.5), 's', 0, -12, -34, -57.0},
        XMSCase{Family::Angle, E::HMS, xms(100, 29, 0), 'h', 0, 100, 0, 0.0},
        XMSCase{Family::Duration, E::HMS, xms(25, 59, 59.999), 's', 2, 26, 0, 0.0},
        XMSCase{Family::Duration, E::HMS, xms(47, 30, 0), 'h', 0, 48, 0, 0.0},
        XMSCase{Family::Duration, E::HMS, xms(-1, -59, -30), 'm', 0, -2, 0, 0.0},
        // infinite seconds stay infinite whatever field is printed
        XMSCase{Family::Angle, E::DMS360, xms(0, 0, inf), 's', 2, INT_MAX, INT_MAX, inf},
        XMSCase{Family::Angle, E::DMS360, xms(0, 0, inf), 'd', 0, INT_MAX, INT_MAX, inf},
        XMSCase{Family::Angle, E::DMS180, xms(0, 0, -inf), 'i', 0, INT_MIN, INT_MIN, -inf},
        XMSCase{Family::Duration, E::HMS, xms(0, 0, -inf), 'h', 0, INT_MIN, INT_MIN, -inf}),
    [](const auto& info) {
        const XMSCase& c = info.param;
        return test::caseName(info.index, familyName(c.family), Unit::getUnitFromId(c.unit), c.value.whole,
                              c.value.minutes, c.value.seconds, "at", c.finest, c.precision);
    });

// ---------------------------------------------------------------- two-part values

struct XMCase {
    Family family;
    E unit;
    AngleXMRaw value;
    char finest;
    int precision;
    // The minutes are the last field of a two-part value, so they hold the fraction and the whole
    // part is the only integer.
    int ew;
    double em;
};

class RoundXM : public ::testing::TestWithParam<XMCase> {};

TEST_P(RoundXM, CarriesAndWraps)
{
    const auto& c = GetParam();
    const Value r = roundIn(c.family, c.unit, c.value, c.finest, c.precision);
    ASSERT_EQ(r.index(), 1u);
    EXPECT_TRUE(sameFields(std::get<1>(r), c.ew, c.em)) << c.value << " at '" << c.finest << "'";
}

AngleXMRaw xm(int w, double m) { return AngleXMRaw(w, m); }

// The value 10 29.96 gives 10 30.0 at 'm' with precision 1 but 10 0 at 'd': the whole part is
// rounded from the minutes as given, not from minutes already rounded to 30. The row (-10, -30.5)
// in DM360 rounds to -31 minutes first and then wraps to 349 29; wrapping first would give 349
// 29.5 and so 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundXM,
    ::testing::Values(XMCase{Family::Angle, E::HM12, xm(-12, -0.5), 'm', 1, 11, 59.5},
                      XMCase{Family::Angle, E::HM12, xm(11, 59.99), 'm', 1, -12, 0.0},
                      XMCase{Family::Angle, E::DM360, xm(359, 59.9996), 'm', 3, 0, 0.0},
                      XMCase{Family::Angle, E::DM360, xm(10, 29.96), 'm', 1, 10, 30.0},
                      XMCase{Family::Angle, E::DM360, xm(10, 29.96), 'd', 0, 10, 0.0},
                      XMCase{Family::Angle, E::DM360, xm(359, 30.0), 'd', 0, 0, 0.0},
                      XMCase{Family::Angle, E::DM360, xm(-10, -30.5), 'm', 0, 349, 29.0},
                      XMCase{Family::Angle, E::DM180, xm(-10, -30.0), 'd', 0, -11, 0.0},
                      XMCase{Family::Angle, E::DM180, xm(179, 59.96), 'm', 1, -180, 0.0},
                      XMCase{Family::Angle, E::HM24, xm(23, 30.0), 'h', 0, 0, 0.0},
                      XMCase{Family::Angle, E::HM24, xm(23, 59.95), 'm', 1, 0, 0.0},
                      XMCase{Family::Angle, E::HM, xm(25, 59.99), 'm', 1, 26, 0.0},
                      XMCase{Family::Angle, E::HM, xm(-25, -59.99), 'm', 1, -26, 0.0},
                      XMCase{Family::Duration, E::HM, xm(47, 30.0), 'h', 0, 48, 0.0},
                      XMCase{Family::Duration, E::HM, xm(1, 2.345), 'm', 2, 1, 2.35},
                      XMCase{Family::Angle, E::DM360, xm(0, inf), 'd', 0, INT_MAX, inf},
                      XMCase{Family::Duration, E::HM, xm(0, -inf), 'm', 2, INT_MIN, -inf}),
    [](const auto& info) {
        const XMCase& c = info.param;
        return test::caseName(info.index, familyName(c.family), Unit::getUnitFromId(c.unit), c.value.whole,
                              c.value.minutes, "at", c.finest, c.precision);
    });

// ---------------------------------------------------------------- NaN, failures

TEST(RoundSexagesimal, NanComesBackUnchangedBeforeTheFieldCheck)
{
    const double payload = std::bit_cast<double>(std::uint64_t{0x7FF800000000BEEFull});
    // Only the last field is replaced, because the NaN there is what marks the value. The integer
    // fields keep what notSet gave them and are expected back as INT_MAX.
    AngleXMSRaw three = AngleXMSRaw::notSet();
    three.seconds = payload;
    AngleXMRaw two = AngleXMRaw::notSet();
    two.minutes = payload;
    // The field 'x' suits none of these units, and 'i' and 's' don't suit the two-part ones. With
    // a finite value they throw std::range_error, as the RoundFailure rows show, so the NaN has to
    // be handled before the field is looked at. Infinite seconds are different: at 'x' they do
    // throw.
    for (const char field : {'d', 'i', 's', 'x'}) {
        for (const E unit : {E::DMS360, E::DMS180, E::HMS, E::HMS12, E::HMS24})
            EXPECT_TRUE(sameFields(std::get<2>(roundIn(Family::Angle, unit, three, field, 2)), INT_MAX, INT_MAX, payload));
        for (const E unit : {E::DM360, E::DM180, E::HM, E::HM12, E::HM24})
            EXPECT_TRUE(sameFields(std::get<1>(roundIn(Family::Angle, unit, two, field, 2)), INT_MAX, payload));
        EXPECT_TRUE(sameFields(std::get<2>(roundIn(Family::Duration, E::HMS, three, field, 2)), INT_MAX, INT_MAX, payload));
        EXPECT_TRUE(sameFields(std::get<1>(roundIn(Family::Duration, E::HM, two, field, 2)), INT_MAX, payload));
    }
}

struct FailureCase {
    const char* what;
    // The call is stored and not run while the table is built, so its exception arises inside the
    // check in the test body.
    std::function<void()> call;
    std::string text; // empty for std::bad_variant_access
    // Chooses the exception type to look for. std::range_error derives from std::runtime_error, so
    // the two are kept as separate kinds to name the field errors exactly.
    enum Kind { Range, Variant, Runtime } kind;
};

class RoundFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RoundFailure, Throws)
{
    const auto& c = GetParam();
    switch (c.kind) {
    case FailureCase::Range:
        EXPECT_TRUE(throwsWithText<std::range_error>(c.call, c.text));
        break;
    case FailureCase::Runtime:
        EXPECT_TRUE(throwsWithText<std::runtime_error>(c.call, c.text));
        break;
    case FailureCase::Variant:
        // Only the type is checked, since the standard leaves the text of std::bad_variant_access
        // to the library.
        EXPECT_THROW(c.call(), std::bad_variant_access);
        break;
    }
}

// The angle units in the order the message lists them. The text is compared as a whole, so adding,
// renaming or moving a unit in that message means changing this string too.
const std::string angleList = "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, HM12, "
                              "HM24, DM360, DM180, Hour, Hour24, Second";

// The message gives the field as its character code: 'i' is 105, 's' is 115, 'x' is 120 and 'N' is
// 78. A field valid for three parts can fail for two, as 'i' does for DM360. The unit decides
// which alternative is read from the variant, so a value of another kind ends in
// std::bad_variant_access. The bare identifiers 0 and 43 are cast to the enum to reach the check
// of the identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundFailure,
    ::testing::Values(
        FailureCase{"DM360 at i", [] { roundIn(Family::Angle, E::DM360, xm(10, 29.96), 'i', 1); },
                    "Invalid round field : '105'", FailureCase::Range},
        FailureCase{"HM12 at s", [] { roundIn(Family::Angle, E::HM12, xm(1, 2.0), 's', 1); },
                    "Invalid round field : '115'", FailureCase::Range},
        FailureCase{"duration HM at i", [] { roundIn(Family::Duration, E::HM, xm(1, 2.0), 'i', 1); },
                    "Invalid round field : '105'", FailureCase::Range},
        FailureCase{"DMS360 at x", [] { roundIn(Family::Angle, E::DMS360, xms(1, 2, 3.0), 'x', 1); },
                    "Invalid round field : '120'", FailureCase::Range},
        FailureCase{"HMS at N", [] { roundIn(Family::Duration, E::HMS, xms(1, 2, 3.0), 'N', 1); },
                    "Invalid round field : '78'", FailureCase::Range},
        FailureCase{"infinite seconds at x", [] { roundIn(Family::Angle, E::HMS24, xms(0, 0, inf), 'x', 1); },
                    "Invalid round field : '120'", FailureCase::Range},
        FailureCase{"number for DMS360", [] { roundIn(Family::Angle, E::DMS360, 1.0, 's', 1); }, "",
                    FailureCase::Variant},
        FailureCase{"AngleXMSRaw for Deg", [] { roundIn(Family::Angle, E::Deg, xms(1, 2, 3.0), 's', 1); }, "",
                    FailureCase::Variant},
        FailureCase{"AngleXMSRaw for HM", [] { roundIn(Family::Duration, E::HM, xms(1, 2, 3.0), 'm', 1); }, "",
                    FailureCase::Variant},
        FailureCase{"Day as an angle", [] { roundIn(Family::Angle, E::Day, 1.0, 'N', 1); },
                    "Unit Day is not in the list " + angleList, FailureCase::Runtime},
        FailureCase{"Deg as a duration", [] { roundIn(Family::Duration, E::Deg, 1.0, 'N', 1); },
                    "Unit Deg is not in the list HMS, HM, Day, Hour, Minute, Second", FailureCase::Runtime},
        FailureCase{"unset angle unit", [] { round<double>(Value(1.0), UnitAngle(), 'd', 'N', 1); },
                    "In Unit::getUnitFromId : Unknown unit '37'", FailureCase::Runtime},
        FailureCase{"identifier 0", [] { roundIn(Family::Angle, static_cast<E>(0), 1.0, 'N', 1); },
                    "Invalid unit identifier  0", FailureCase::Runtime},
        FailureCase{"identifier 43", [] { roundIn(Family::Duration, static_cast<E>(43), 1.0, 'N', 1); },
                    "Invalid unit identifier  43", FailureCase::Runtime}),
    [](const auto& info) {
        // Googletest takes only letters, digits and underscores in a name, so "DM360 at i" becomes
        // DM360_at_i. No index is added, so the texts must stay distinct after this replacement.
        std::string name;
        // The cast matters because std::isalnum is undefined for a negative char.
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(Round, CoarsestFieldNeverChangesTheResult)
{
    // The list holds fields foreign to the units and even '\0', so the coarsest field must not be
    // validated. It must not stop the carry either: with 's' as the coarsest, 359 59 59.9996 still
    // carries through to 0 0 0.
    for (const char coarsest : {'d', 'h', 'i', 'm', 's', 'N', 'x', '\0'}) {
        EXPECT_TRUE(sameFields(std::get<2>(roundIn(Family::Angle, E::DMS360, xms(359, 59, 59.9996), 's', 3, coarsest)),
                               0, 0, 0.0));
        EXPECT_TRUE(sameFields(std::get<1>(roundIn(Family::Angle, E::HM12, xm(11, 59.99), 'm', 1, coarsest)), -12, 0.0));
        EXPECT_EQ(std::get<0>(roundIn(Family::Angle, E::Deg180, 179.9996, 'N', 3, coarsest)), -180.0);
    }
}

TEST(Round, StaticUnitEntries)
{
    // With the unit given as a type, the result is the plain value and not a variant, so no
    // std::get is needed. 25 59 59.999 becomes 26 0 0 and stays above 24, as this unit has no
    // range.
    EXPECT_TRUE(sameFields(round<HMSRaw<16>>(xms(25, 59, 59.999), HMSRaw<16>(), 'h', 's', 2), 26, 0, 0.0));
    EXPECT_TRUE(sameFields(round<HMRaw<19>>(xm(-25, -59.99), HMRaw<19>(), 'h', 'm', 1), -26, 0.0));
    EXPECT_TRUE(sameFields(round(xms(359, 59, 59.996), DMS360(), 'd', 's', 2), 0, 0, 0.0));
    // The value reaches 24.0 and is left there, not wrapped to 0.
    EXPECT_EQ(round(23.9996, HourRaw<22>(), 'N', 'N', 3), 24.0);
}

// ---------------------------------------------------------------- random values against an oracle

// Total seconds of a three-part value, in long double.
long double totalSeconds(const AngleXMSRaw& v)
{
    // The plain sum also holds for negative values because the fields share one sign: (-10, -30,
    // -15.5) gives -37815.5. The whole part is widened before it is multiplied, so the product
    // can't overflow an int.
    return (static_cast<long double>(v.whole) * 60 + v.minutes) * 60 + static_cast<long double>(v.seconds);
}

struct RangeCase {
    E unit;
    // The range is half open, [lo, hi), in whole degrees or hours. For a unit without a range the
    // two only limit the generated input.
    int lo, hi;
};

// Rounding at 's' must give the value with its seconds rounded, moved by whole
// turns into the range, with minutes and seconds below 60 and one sign. The
// oracle works on total seconds in long double, not field by field.
TEST(RoundXMSRandom, MatchesTheRoundedTotalInTheRange)
{
    const RangeCase ranges[] = {{E::DMS360, 0, 360}, {E::DMS180, -180, 180}, {E::HMS24, 0, 24},
                                {E::HMS12, -12, 12},  {E::HMS, -100, 100}};
    // The fixed seed repeats the same values on every run with one standard library. The
    // distributions may give other values with another library.
    std::mt19937_64 gen(20261221);
    for (const auto& rc : ranges) {
        const bool unbounded = rc.unit == E::HMS;
        // One full turn in seconds of the unit: 360 * 3600 = 1296000 for DMS360 and 24 * 3600 =
        // 86400 for HMS24.
        const long double width = static_cast<long double>(rc.hi - rc.lo) * 3600;
        // The distribution includes both ends, hence hi - 1: a whole part of hi with minutes added
        // would already lie beyond the range.
        std::uniform_int_distribution<int> wholeDist(rc.lo, rc.hi - 1);
        std::uniform_int_distribution<int> minuteDist(0, 59);
        std::uniform_real_distribution<double> secondDist(0.0, 60.0);
        std::uniform_int_distribution<int> precisionDist(0, 4);
        for (int i = 0; i < 2000; ++i) {
            const int w = wholeDist(gen);
            int m = minuteDist(gen);
            double s = secondDist(gen);
            // Minutes and seconds take the sign of the whole part. A whole part of 0 has none, so
            // odd rounds make it negative and even ones positive. This also produces input below
            // the range, such as -180 with negative minutes in DMS180, which has to wrap upwards.
            if (w < 0 || (w == 0 && (i & 1))) {
                m = -m;
                s = -s;
            }
            const int p = precisionDist(gen);
            const AngleXMSRaw in(w, m, s);
            const AngleXMSRaw out = std::get<2>(roundIn(Family::Angle, rc.unit, in, 's', p));

            const long double f = std::pow(10.0L, p);
            // Seconds that round up to 60 need no care here, because they simply add a minute to
            // the total. std::round takes halves away from zero for both signs, as the rows of the
            // tables expect.
            long double expected = (static_cast<long double>(w) * 60 + m) * 60 + std::round(s * f) / f;
            if (!unbounded) {
                const long double lo = static_cast<long double>(rc.lo) * 3600;
                // std::fmod keeps the sign of its first argument, so a turn is added and the
                // remainder taken again to land in [0, width). For -180 0 -0.5 in DMS180 the
                // offset from lo is -0.5, which becomes 1295999.5, and adding lo of -648000 gives
                // 647999.5, that is 179 59 59.5.
                expected = lo + std::fmod(std::fmod(expected - lo, width) + width, width);
            }
            // Near the seam a tiny error can put one total at the lower end and the other just
            // under the upper end. The remainder brings a difference of almost a full turn back to
            // almost 0.
            long double diff = totalSeconds(out) - expected;
            if (!unbounded)
                diff = std::remainder(diff, width);
            ASSERT_LT(std::fabs(diff), 1e-9L) << in << " p " << p << " gave " << out;
            ASSERT_LT(std::abs(out.minutes), 60) << out;
            ASSERT_LT(std::fabs(out.seconds), 60.0) << out;
            // Zero fields are allowed beside either sign; what fails is a positive field together
            // with a negative one.
            ASSERT_FALSE((out.whole > 0 || out.minutes > 0 || out.seconds > 0) &&
                         (out.whole < 0 || out.minutes < 0 || out.seconds < 0))
                << out;
            // The remainder above also hides results that are off by whole turns, so the range is
            // checked separately. The upper end is excluded: a total equal to hi should have
            // become lo.
            if (!unbounded) {
                const long double total = totalSeconds(out);
                ASSERT_GE(total, static_cast<long double>(rc.lo) * 3600) << out;
                ASSERT_LT(total, static_cast<long double>(rc.hi) * 3600) << out;
            }
        }
    }
}

// The two-part twin at 'm', on total minutes.
TEST(RoundXMRandom, MatchesTheRoundedTotalInTheRange)
{
    const RangeCase ranges[] = {{E::DM360, 0, 360}, {E::DM180, -180, 180}, {E::HM24, 0, 24},
                                {E::HM12, -12, 12},  {E::HM, -100, 100}};
    std::mt19937_64 gen(20261222);
    for (const auto& rc : ranges) {
        const bool unbounded = rc.unit == E::HM;
        // One turn in minutes this time, 21600 for DM360 and 1440 for HM24.
        const long double width = static_cast<long double>(rc.hi - rc.lo) * 60;
        std::uniform_int_distribution<int> wholeDist(rc.lo, rc.hi - 1);
        std::uniform_real_distribution<double> minuteDist(0.0, 60.0);
        std::uniform_int_distribution<int> precisionDist(0, 4);
        for (int i = 0; i < 2000; ++i) {
            const int w = wholeDist(gen);
            double m = minuteDist(gen);
            // The same sign rule as for three parts: odd rounds turn a whole part of 0 into a
            // negative value through its minutes alone.
            if (w < 0 || (w == 0 && (i & 1)))
                m = -m;
            const int p = precisionDist(gen);
            const AngleXMRaw in(w, m);
            const AngleXMRaw out = std::get<1>(roundIn(Family::Angle, rc.unit, in, 'm', p));

            const long double f = std::pow(10.0L, p);
            // Only the minutes are rounded, so a result of 60 passes into the total as one more
            // degree or hour.
            long double expected = static_cast<long double>(w) * 60 + std::round(m * f) / f;
            if (!unbounded) {
                const long double lo = static_cast<long double>(rc.lo) * 60;
                // For -12 -0.5 in HM12 the offset from lo is -0.5, then 1439.5 after the added
                // turn, and the total is 719.5, that is 11 59.5 as in the table above.
                expected = lo + std::fmod(std::fmod(expected - lo, width) + width, width);
            }
            const long double total = static_cast<long double>(out.whole) * 60 + out.minutes;
            long double diff = total - expected;
            if (!unbounded)
                diff = std::remainder(diff, width);
            ASSERT_LT(std::fabs(diff), 1e-9L) << in << " p " << p << " gave " << out;
            ASSERT_LT(std::fabs(out.minutes), 60.0) << out;
            // The product is negative only when the two fields have opposite signs, so a zero in
            // either one passes.
            ASSERT_FALSE(static_cast<double>(out.whole) * out.minutes < 0) << out;
            if (!unbounded) {
                ASSERT_GE(total, static_cast<long double>(rc.lo) * 60) << out;
                ASSERT_LT(total, static_cast<long double>(rc.hi) * 60) << out;
            }
        }
    }
}

// ---------------------------------------------------------------- printed-field lists

TEST(UnitRound, PriorityLists)
{
    // The characters run from the coarsest field to the finest. The three-part lists hold both 'i'
    // and 'm', which is why either one can be given for the minutes.
    EXPECT_EQ(UnitRound<DMS360>::roundPriority, "dims");
    EXPECT_EQ(UnitRound<DMS180>::roundPriority, "dims");
    EXPECT_EQ(UnitRound<HMSRaw<16>>::roundPriority, "hims");
    EXPECT_EQ(UnitRound<HMSRaw<17>>::roundPriority, "hims");
    EXPECT_EQ(UnitRound<HMSRaw<18>>::roundPriority, "hims");
    // There is no 'i' in the two-part lists, in line with the std::range_error that DM360 and HM
    // give for it.
    EXPECT_EQ(UnitRound<DM360>::roundPriority, "dm");
    EXPECT_EQ(UnitRound<DM180>::roundPriority, "dm");
    EXPECT_EQ(UnitRound<HMRaw<19>>::roundPriority, "hm");
    EXPECT_EQ(UnitRound<HMRaw<20>>::roundPriority, "hm");
    EXPECT_EQ(UnitRound<HMRaw<21>>::roundPriority, "hm");
    // Case matters in this list: 'M' and 'm' are two separate fields.
    EXPECT_EQ(UnitRound<UT1>::roundPriority, "YMDhms");
    EXPECT_EQ(UnitRound<UTC>::roundPriority, "YMDhms");
    EXPECT_EQ(UnitRound<TAI>::roundPriority, "YMDhms");
    EXPECT_EQ(UnitRound<TT>::roundPriority, "YMDhms");
    EXPECT_EQ(UnitRound<TDB>::roundPriority, "YMDhms");
    // A plain number has the single field 'N', which is what RoundNumber passes as the finest.
    EXPECT_EQ(UnitRound<Radian>::roundPriority, "N");
    EXPECT_EQ(UnitRound<DegreeRaw<7>>::roundPriority, "N");
    EXPECT_EQ(UnitRound<DegreeRaw<8>>::roundPriority, "N");
    EXPECT_EQ(UnitRound<DegreeRaw<9>>::roundPriority, "N");
    EXPECT_EQ(UnitRound<Arcminute>::roundPriority, "N");
    EXPECT_EQ(UnitRound<Arcsecond>::roundPriority, "N");
    EXPECT_EQ(UnitRound<HourRaw<22>>::roundPriority, "N");
    EXPECT_EQ(UnitRound<HourRaw<24>>::roundPriority, "N");
    EXPECT_EQ(UnitRound<Day>::roundPriority, "N");
    EXPECT_EQ(UnitRound<Minute>::roundPriority, "N");
    EXPECT_EQ(UnitRound<Second>::roundPriority, "N");
    EXPECT_EQ(UnitRound<Km>::roundPriority, "N");
    EXPECT_EQ(UnitRound<AU>::roundPriority, "N");
    EXPECT_EQ(UnitRound<TenMm>::roundPriority, "N");
    // These lists are looked up by unit identifier instead of through a unit type.
    EXPECT_EQ(internal::roundPriorityOf(31), "YMDhms"); // TCG, TCB, UTC offset, local time
    EXPECT_EQ(internal::roundPriorityOf(32), "YMDhms");
    EXPECT_EQ(internal::roundPriorityOf(34), "YMDhms");
    EXPECT_EQ(internal::roundPriorityOf(35), "YMDhms");
}

} // namespace
} // namespace ambrix
