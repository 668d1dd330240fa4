// Conversions of angles in a run-time unit into the decimal units: the values
// the formulas must give bit for bit, the reductions and the failures.
#include "units/angle.h"
#include "units/angleconstants.h"
#include "units/convertunitdyntostatic.h"

#include "casename.h"
#include "longdoublenear.h"
#include "sexagesimal_helpers.h"
#include "throwtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

namespace ambrix {
namespace {

using test::throwsWithText;
using E = Unit::eUnit;
using Value = Angle<double>::value_type;
using ValueL = Angle<long double>::value_type;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Written to the digits that select the double nearest to pi, so rows such as Rad pi to Hour24 can
// expect exactly 12.0.
constexpr double pi = 3.141592653589793;

// Shared tail of the messages for a unit that is known but is no angle unit. The names and their
// order are part of the expected text, so a unit added to the supported list has to be added here
// at the same place.
const std::string angleList =
    "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, HM12, HM24, DM360, DM180, "
    "Hour, Hour24, Second";

// Comparing patterns separates 0.0 from -0.0 and lets a NaN equal itself, neither of which ==
// does.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The visitor prints whichever alternative is held. Seventeen digits are enough to tell
// neighbouring doubles apart, so an input like -180.00000000000003 does not show up as -180.
std::string describe(const Value& v)
{
    std::ostringstream out;
    out.precision(17);
    std::visit([&](const auto& x) { out << x; }, v);
    return out.str();
}

// The alternative in value has to fit source: a double for the decimal units, AngleXMRaw for the
// HM and DM units, AngleXMSRaw for the HMS and DMS units. Any other pairing makes convertTo throw
// std::logic_error.
struct ExactCase {
    E source;
    Value value;
    E target;
    double expected; // compared bit for bit (NaN: any NaN)
};

// GoogleTest also uses this operator to print the parameter of a failing row.
std::ostream& operator<<(std::ostream& out, const ExactCase& c)
{
    return out << Unit::getUnitFromId(c.source) << " " << describe(c.value) << " -> "
               << Unit::getUnitFromId(c.target);
}

class ExactDouble : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactDouble, ConvertToGivesTheBits)
{
    const auto& c = GetParam();
    const Angle<double> angle(c.value, UnitAngle(c.source));
    const Angle<double> result = angle.convertTo(c.target);
    // ASSERT stops the test here, since std::get<0> on another alternative would throw
    // std::bad_variant_access.
    ASSERT_EQ(result.getValue().index(), 0u);
    const double got = std::get<0>(result.getValue());
    // NaN needs its own branch because the table fixes only that the result is a NaN, not which
    // bit pattern it has.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(got)) << got;
    else
        EXPECT_EQ(bits(got), bits(c.expected)) << std::setprecision(17) << got << " expected " << c.expected;
    EXPECT_EQ(result.getUnit().getUnit(), c.target);
    // The result is again an angle in a run-time unit: its family stays 37 whatever the target,
    // while the unit id and the name after the "Dyn." prefix follow the target.
    EXPECT_EQ(static_cast<short>(result.getUnit().getFamily()), 37);
    EXPECT_EQ(result.getUnit().getName(), "Dyn." + Unit::getUnitFromId(c.target));
    // the source is not changed
    EXPECT_EQ(angle.getUnit().getUnit(), c.source);
}

// Expected values given as expressions repeat the order of operations, because another order may
// round differently. Hour 1.1 to Deg is ((1.1 * 3600) * 15) / 3600 = 16.500000000000004, not 16.5.
// The same path explains the overflow rows: 1e304 * 3600 * 15 = 5.4e308 exceeds the largest double
// before the division can bring it back. At the edge of [0, 360), -1e-20 + 360 rounds to 360,
// which lies outside, so 0.0 is expected.
const ExactCase radiansAndDegrees[] = {
    // reduction into [0, 360)
    {E::Deg, 360.0, E::Deg360, 0.0},
    {E::Deg, -360.0, E::Deg360, 0.0},
    {E::Deg, 720.0, E::Deg360, 0.0},
    {E::Deg, -720.0, E::Deg360, 0.0},
    {E::Deg, -10.0, E::Deg360, 350.0},
    {E::Deg, 400.0, E::Deg360, 40.0},
    {E::Deg, -1e-20, E::Deg360, 0.0},
    {E::Deg, -0.0, E::Deg360, -0.0},
    {E::Deg, nan, E::Deg360, nan},
    {E::Deg, inf, E::Deg360, inf},
    {E::Deg, -inf, E::Deg360, -inf},
    {E::Deg, 1234.5678, E::Deg360, 1234.5678 - 1080},
    {E::Deg, -1.2345678, E::Deg360, -1.2345678 + 360},
    // reduction into [-180, 180)
    {E::Deg, 180.0, E::Deg180, -180.0},
    {E::Deg, -180.0, E::Deg180, -180.0},
    {E::Deg, 540.0, E::Deg180, -180.0},
    {E::Deg, -540.0, E::Deg180, -180.0},
    {E::Deg, 360.0, E::Deg180, 0.0},
    {E::Deg, -360.0, E::Deg180, 0.0},
    {E::Deg, -0.0, E::Deg180, -0.0},
    {E::Deg, -180.00000000000003, E::Deg180, 179.99999999999997},
    {E::Deg, 1e-20, E::Deg180, 1e-20},
    {E::Deg, -1e-20, E::Deg180, -1e-20},
    {E::Deg, -inf, E::Deg180, -inf},
    // same unit: copied without reduction; other degree units are reduced
    {E::Deg360, 400.0, E::Deg360, 400.0},
    {E::Deg360, 400.0, E::Deg180, 40.0},
    {E::Deg360, 400.0, E::Deg, 400.0},
    {E::Deg180, 400.0, E::Deg180, 400.0},
    {E::Deg180, -10.0, E::Deg360, 350.0},
    {E::Rad, 7.0, E::Rad, 7.0},
    {E::Rad, -pi, E::Deg180, -180.0},
    {E::Rad, -pi, E::Deg360, 180.0},
    // hours and seconds of time through seconds of time and of arc
    {E::Hour, 1.1, E::Deg, 16.500000000000004},
    {E::Hour, 1.1, E::Rad, 0.2879793265790644},
    {E::Hour24, 1.1, E::Deg, 16.500000000000004},
    {E::Hour24, 1.1, E::Rad, 0.2879793265790644},
    {E::Hour, 25.0, E::Deg360, 15.0},
    {E::Second, 3600.0, E::Deg, 15.0},
    {E::Second, 43200.0, E::Deg180, -180.0},
    {E::HMS, AngleXMSRaw(1, 30, 0.0), E::Rad, 0.39269908169872414},
    {E::HMS, AngleXMSRaw(1, 30, 0.0), E::Deg, 22.5},
    {E::DMS360, AngleXMSRaw(-10, -30, 0.0), E::Deg360, 349.5},
    {E::DM360, AngleXMRaw(-10, -30.0), E::Deg360, 349.5},
    {E::HM, AngleXMRaw(13, 30.0), E::Deg180, -157.5},
    // the sexagesimal values are joined without being wrapped first
    {E::DMS360, AngleXMSRaw(400, 13, 75.5), E::Deg, (75.5 / 60 + 13) / 60 + 400},
    {E::HMS24, AngleXMSRaw(25, 0, 0.0), E::Deg, 375.0},
    // overflow before the division; non-finite seconds
    {E::Hour, 1e304, E::Deg, inf},
    {E::Hour, 1e304, E::Rad, inf},
    {E::Hour, 1e304, E::Deg360, inf},
    {E::Hour, -1e304, E::Deg180, -inf},
    {E::DMS180, AngleXMSRaw(1, 2, inf), E::Rad, inf},
    {E::DMS180, AngleXMSRaw(1, 2, inf), E::Deg360, inf},
    {E::HMS, AngleXMSRaw(1, 2, -inf), E::Deg, -inf},
    {E::HMS12, AngleXMSRaw(1, 2, nan), E::Deg180, nan},
    {E::DM180, AngleXMRaw(1, inf), E::Rad, inf},
};

// Hours pass through seconds, so a change of unit can alter the last digits: Hour 0.011 to Hour24
// gives 0.010999999999999998, whereas Hour24 to Hour24 copies. Wrapping depends on the source:
// Hour 25 becomes 1, but seconds of time are only divided, so 86400 gives 24.0 and -3600 gives
// -1.0. One second of time equals 15 seconds of arc, hence 1 minute of arc is 60 / 15 = 4 seconds
// of time. For DMS360 -10 30', -10.5 / 15 = -0.7 hours, which wraps to 23.3.
const ExactCase arcAndTime[] = {
    // into [0, 24) hours
    {E::Rad, pi, E::Hour24, 12.0},
    {E::Rad, -pi / 2, E::Hour24, 18.0},
    {E::Deg, -15.0, E::Hour24, 23.0},
    {E::DMS360, AngleXMSRaw(-10, -30, 0.0), E::Hour24, 23.3},
    {E::HMS, AngleXMSRaw(25, 0, 0.0), E::Hour24, 1.0},
    {E::Hour, 25.0, E::Hour24, 1.0},
    {E::Hour24, 25.0, E::Hour24, 25.0},
    {E::Second, 86400.0, E::Hour24, 24.0},
    {E::Second, -3600.0, E::Hour24, -1.0},
    {E::Hour, -100.0, E::Hour24, 20.0},
    {E::Hour, -48.0, E::Hour24, 0.0},
    {E::Hour, -24.0, E::Hour24, 0.0},
    {E::Hour, 24.0, E::Hour24, 0.0},
    {E::Hour, 47.9, E::Hour24, 23.9},
    {E::Hour, -1e-15, E::Hour24, 0.0},
    {E::Hour, -0.0, E::Hour24, -0.0},
    {E::Hour, 23.999999999999996, E::Hour24, 23.999999999999996},
    {E::Hour, nan, E::Hour24, nan},
    {E::Hour, inf, E::Hour24, inf},
    {E::Hour, -inf, E::Hour24, -inf},
    {E::Hour, 0.011, E::Hour24, 0.010999999999999998},
    {E::Hour24, 1234.5678, E::Hour24, 1234.5678},
    // into hours without a range
    {E::Deg, 90.0, E::Hour, 6.0},
    {E::Rad, -pi / 2, E::Hour, -6.0},
    {E::Arcsec, 54000.0, E::Hour, 1.0},
    {E::Hour24, 0.0001, E::Hour, 0.00010000000000000002},
    {E::Hour24, 30.0, E::Hour, 30.0},
    {E::Second, -7200.0, E::Hour, -2.0},
    {E::Hour, -30.0, E::Hour, -30.0},
    // into minutes of arc
    {E::Rad, 1.0, E::Arcmin, 3437.7467707849396},
    {E::Rad, pi, E::Arcmin, 10800.0},
    {E::DMS360, AngleXMSRaw(0, 1, 30.0), E::Arcmin, 1.5},
    {E::HMS, AngleXMSRaw(0, 1, 0.0), E::Arcmin, 15.0},
    {E::HM, AngleXMRaw(0, 20.0), E::Arcmin, 300.0},
    {E::Hour, 1.1, E::Arcmin, 990.0000000000001},
    {E::Arcmin, 0.1, E::Arcmin, 0.1},
    // into seconds of arc
    {E::Rad, 1.0, E::Arcsec, 206264.80624709636},
    {E::DMS360, AngleXMSRaw(0, 1, 30.0), E::Arcsec, 90.0},
    {E::HMS, AngleXMSRaw(0, 1, 0.0), E::Arcsec, 900.0},
    {E::Second, 2.0, E::Arcsec, 30.0},
    {E::Hour, 1.2345678, E::Arcsec, (1.2345678 * 3600) * 15},
    // into seconds of time
    {E::Arcmin, 1.0, E::Second, 4.0},
    {E::Arcsec, 15.0, E::Second, 1.0},
    {E::Hour, 0.1, E::Second, 360.0},
    {E::Second, 0.1, E::Second, 0.1},
};

// Both tables feed the same test body; the differing prefixes keep the generated test names apart.
INSTANTIATE_TEST_SUITE_P(RadiansAndDegrees, ExactDouble, ::testing::ValuesIn(radiansAndDegrees),
                         test::StreamedCaseName{});
INSTANTIATE_TEST_SUITE_P(ArcAndTime, ExactDouble, ::testing::ValuesIn(arcAndTime), test::StreamedCaseName{});

TEST(ExactDouble, ValuesQuotedToFewerDigits)
{
    auto convert = [](E source, Value v, E target) {
        return std::get<0>(Angle<double>(v, UnitAngle(source)).convertTo(target).getValue());
    };
    // These expected values are the results of decimal arithmetic, such as 1234.5678 - 3 * 360 =
    // 154.5678. The computed doubles carry rounding from the input and the steps, so they are
    // compared within 1e-12, while the tables above pin the exact bits.
    EXPECT_NEAR(convert(E::Deg, 1234.5678, E::Deg360), 154.5678, 1e-12);
    EXPECT_NEAR(convert(E::Deg, -1.2345678, E::Deg360), 358.7654322, 1e-12);
    EXPECT_NEAR(convert(E::Hour, 1.2345678, E::Deg), 18.518517, 1e-12);
    EXPECT_NEAR(convert(E::Second, 1.2345678, E::Arcsec), 18.518517, 1e-12);
    EXPECT_NEAR(convert(E::HMS, AngleXMSRaw(7, 13, 21.456), E::Deg), 108.3394, 1e-12);
}

TEST(ExactLongDouble, ConstantsAreThoseOfTheType)
{
    using C = AngleConstants<long double>;
    EXPECT_EQ(C::pi, 3.1415926535897932385L);
    EXPECT_EQ(C::piOver180, 0.017453292519943295769L);
    EXPECT_EQ(C::d180OverPi, 57.295779513082320877L);
    // Hexadecimal literals state the significand digit by digit, so no decimal-to-binary rounding
    // enters the expected value.
    EXPECT_EQ(C::piOver10800, 0x98825abe7cb51a53p-75L);
    EXPECT_EQ(C::piOver648000, 0x515696cbfe3e7471p-80L);
    EXPECT_EQ(C::d648000OverPi, 206264.80624709635515L);
    EXPECT_EQ(C::d10800OverPi, 3437.7467707849392526L);
    using D = AngleConstants<double>;
    // The double constants are pinned separately because the bit-exact rows rest on them:
    // converting 1 radian to Arcsec must give d648000OverPi itself, 206264.80624709636.
    EXPECT_EQ(D::piOver180, 0.017453292519943295);
    EXPECT_EQ(D::d180OverPi, 57.29577951308232);
    EXPECT_EQ(D::piOver10800, 0.0002908882086657216);
    EXPECT_EQ(D::d10800OverPi, 3437.7467707849396);
    EXPECT_EQ(D::piOver648000, 4.84813681109536e-06);
    EXPECT_EQ(D::d648000OverPi, 206264.80624709636);
}

// Long double counterpart of the conversion in the table test. It returns a value, so the fatal
// ASSERT macros, which need a void function, cannot be used; after a failed EXPECT on the index,
// std::get<0> throws.
long double convertL(E source, ValueL v, E target)
{
    const Angle<long double> result = Angle<long double>(v, UnitAngle(source)).convertTo(target);
    EXPECT_EQ(result.getValue().index(), 0u);
    return std::get<0>(result.getValue());
}

TEST(ExactLongDouble, WorksInTheWiderType)
{
    using C = AngleConstants<long double>;
    // Multiplying by 1 leaves the constant itself, so a constant narrowed to double on the way
    // would show up here.
    EXPECT_EQ(convertL(E::Rad, 1.0L, E::Arcsec), 206264.80624709635515L);
    EXPECT_EQ(convertL(E::Rad, 1.0L, E::Arcmin), 3437.7467707849392526L);
    EXPECT_EQ(convertL(E::Arcsec, 1.0L, E::Rad), C::piOver648000);
    // Brackets follow the path hours, seconds of time, seconds of arc, degrees; equality holds
    // only if the conversion rounds at the same steps.
    EXPECT_EQ(convertL(E::Hour, 1.1L, E::Deg), ((1.1L * 3600) * 15) / 3600);
    EXPECT_EQ(convertL(E::Hour, 1.1L, E::Rad), ((1.1L * 3600) * 15) * C::piOver648000);
    // the sexagesimal fields stay double and are widened before any operation
    EXPECT_EQ(convertL(E::HMS, AngleXMSRaw(1, 30, 0.1), E::Rad),
              (((static_cast<long double>(0.1) / 60 + 30) / 60 + 1) * C::pi) / 12);
    // The field is the double -0.7 widened, which differs from -0.7L in its low digits. Minutes
    // are divided by 60 before the whole part is added, giving about -3.0116667.
    EXPECT_EQ(convertL(E::DM180, AngleXMRaw(-3, -0.7), E::Deg), static_cast<long double>(-0.7) / 60 + -3);
    // a value just below zero stays below 24 in long double, where double gives 0
    const long double h = convertL(E::Hour, -1e-15L, E::Hour24);
    // Doubles just below 24 are about 3.6e-15 apart, so 24 - 1e-15 rounds to 24 in double. The
    // strict comparison therefore relies on a long double that is wider than double.
    EXPECT_LT(h, 24.0L);
    EXPECT_EQ(h, (-1e-15L * 3600) / 3600 + 24);
    EXPECT_NEAR_LD(h, 23.999999999999999L, 1e-15L);
    // Seconds of time are not wrapped in this type either: a full day stays 24.0.
    EXPECT_EQ(convertL(E::Second, 86400.0L, E::Hour24), 24.0L);
    EXPECT_EQ(convertL(E::Deg, -360.0L, E::Deg360), 0.0L);
    // The sign bit is tested directly because 0.0L == -0.0L is true. A full turn reduces to a
    // positive zero, while an input of -0.0 keeps its sign.
    EXPECT_FALSE(std::signbit(convertL(E::Deg, -360.0L, E::Deg180)));
    EXPECT_TRUE(std::signbit(convertL(E::Deg, -0.0L, E::Deg180)));
    EXPECT_EQ(convertL(E::Deg, 180.0L, E::Deg180), -180.0L);
    EXPECT_TRUE(std::isnan(convertL(E::Deg, std::numeric_limits<long double>::quiet_NaN(), E::Deg360)));
    // 1e304 hours stay finite in long double
    EXPECT_EQ(convertL(E::Hour, 1e304L, E::Deg), ((1e304L * 3600) * 15) / 3600);
}

// Bit patterns that the conversions pass on without arithmetic.
TEST(NonFinite, PayloadAndSignOfZeroKept)
{
    // A quiet NaN with the sign bit set and a nonzero payload, so it can be told from the default
    // NaN that a conversion might put in its place.
    const double payloadNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000123u});
    auto convert = [](E source, double v, E target) {
        return std::get<0>(Angle<double>(Value(v), UnitAngle(source)).convertTo(target).getValue());
    };
    // a copy in the own unit keeps every bit; the reduction returns NaN unchanged
    EXPECT_EQ(bits(convert(E::Deg360, payloadNaN, E::Deg360)), bits(payloadNaN));
    // Deg has no range, and the own unit is copied, so the payload survives in full.
    EXPECT_EQ(bits(convert(E::Deg, payloadNaN, E::Deg)), bits(payloadNaN));
    EXPECT_EQ(bits(convert(E::Hour24, -0.0, E::Hour24)), bits(-0.0));
    EXPECT_EQ(bits(convert(E::Deg, -0.0, E::Deg360)), bits(-0.0));
    // Here the zero does go through the change of unit; scaling by a positive factor leaves its
    // sign alone.
    EXPECT_EQ(bits(convert(E::Deg, -0.0, E::Rad)), bits(-0.0));
    EXPECT_EQ(bits(convert(E::Rad, -0.0, E::Deg180)), bits(-0.0));
    // Full negative turns must end at +0.0. A bare std::fmod(-720, 360) would return -0.0, since
    // it takes the sign of the dividend.
    EXPECT_EQ(bits(convert(E::Deg, -720.0, E::Deg360)), bits(0.0));
    EXPECT_EQ(bits(convert(E::Deg, -720.0, E::Deg180)), bits(0.0));
    EXPECT_EQ(bits(convert(E::Hour, -48.0, E::Hour24)), bits(0.0));
    // After a change of unit this line asks only for a NaN, not for a particular payload.
    EXPECT_TRUE(std::isnan(convert(E::Deg, payloadNaN, E::Deg360)));
}

// --- failures and their order -------------------------------------------------

TEST(ConvertFailures, TargetIsCheckedFirst)
{
    const Angle<double> deg30(30.0, UnitAngle(E::Deg));
    // Building an angle with identifier 43 does not throw; the bad unit is reported only when a
    // conversion is attempted.
    const Angle<double> invalid(30.0, UnitAngle(static_cast<E>(43)));
    struct Case {
        const Angle<double>* angle;
        short target;
        std::string text;
    };
    // The last two rows fix the order. With a bad source and target 0 the message names 0, the
    // target; with the acceptable target 7 it names 43, the source. The other rows separate three
    // failures of the target: an identifier reported as invalid, a known unit outside the list,
    // and 37, which is reported as unknown.
    const Case cases[] = {
        {&deg30, 0, "Invalid unit identifier  0"},
        {&deg30, 43, "Invalid unit identifier  43"},
        {&deg30, -1, "Invalid unit identifier  -1"},
        {&deg30, 23, "Unit Day is not in the list " + angleList},
        {&deg30, 1, "Unit Km is not in the list " + angleList},
        {&deg30, 37, "In Unit::getUnitFromId : Unknown unit '37'"},
        {&invalid, 0, "Invalid unit identifier  0"},
        {&invalid, 7, "Invalid unit identifier  43"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { c.angle->convertTo(static_cast<E>(c.target)); }, c.text))
            << c.target;
}

TEST(ConvertFailures, SourceUnitThenVariantAlternative)
{
    // The flag logic selects the exception type. std::logic_error and std::runtime_error are
    // unrelated classes, so the kind of failure is checked along with its text: a bad unit is a
    // runtime error, a value that does not fit its unit is a logic error.
    struct Case {
        Angle<double> angle;
        std::string text;
        bool logic;
    };
    const std::string internalText = "internal error : Unsupported type (function convertUnitDynToStatic)";
    // A default-constructed angle fails with unit 37. The Minute row combines two faults, an
    // unsupported unit and a sexagesimal value, and must report the unit.
    const Case cases[] = {
        {Angle<double>(), "In Unit::getUnitFromId : Unknown unit '37'", false},
        {Angle<double>(1.0, UnitAngle(E::Day)), "Unit Day is not in the list " + angleList, false},
        // the source dispatch fails before the alternative is looked at
        {Angle<double>(AngleXMRaw(1, 0.0), UnitAngle(E::Minute)), "Unit Minute is not in the list " + angleList,
         false},
        {Angle<double>(1.0, UnitAngle(static_cast<E>(0))), "Invalid unit identifier  0", false},
        {Angle<double>(1.0, UnitAngle(static_cast<E>(2))), "In Unit::getUnitFromId : Unknown unit '2'", false},
        {Angle<double>(1.0, UnitAngle(E::DM360)), internalText, true},
        {Angle<double>(1.0, UnitAngle(E::DMS360)), internalText, true},
        {Angle<double>(AngleXMRaw(1, 0.0), UnitAngle(E::Deg)), internalText, true},
        {Angle<double>(AngleXMSRaw(1, 0, 0.0), UnitAngle(E::HM)), internalText, true},
        {Angle<double>(AngleXMRaw(1, 0.0), UnitAngle(E::Arcsec)), internalText, true},
    };
    // Each target here is a supported decimal unit, so a failure can only come from the source
    // side. Ten cases times nine targets make 90 conversions, which shows that the message does
    // not depend on the target.
    const E targets[] = {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24};
    for (const auto& c : cases) {
        for (E target : targets) {
            if (c.logic)
                EXPECT_TRUE(throwsWithText<std::logic_error>([&] { c.angle.convertTo(target); }, c.text));
            else
                EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { c.angle.convertTo(target); }, c.text));
        }
    }
    // a mismatching alternative fails in the own unit as well
    for (E unit : {E::Deg, E::Arcsec, E::Hour24}) {
        // Copying within one unit must not skip the check of the alternative, or a sexagesimal
        // value would leave under a decimal unit.
        const Angle<double> wrong(AngleXMSRaw(1, 0, 0.0), UnitAngle(unit));
        EXPECT_TRUE(throwsWithText<std::logic_error>([&] { wrong.convertTo(unit); },
                                                     "internal error : Unsupported type (function convertUnitDynToStatic)"));
    }
}

TEST(ConvertFailures, OutputUntouchedOnFailure)
{
    // An arbitrary start value that no conversion here produces, so a write before the throw would
    // be visible.
    double out = 123.5;
    DegreeRaw<8> target;
    const Value plain(10.0);
    // The two failures arise at different stages: here the unit is supported but a plain double
    // does not fit DM360, while below Day is rejected as a unit. The output has to survive both.
    EXPECT_THROW(convertUnitDynToStatic<double>(out, target, plain, UnitAngle(E::DM360)), std::logic_error);
    EXPECT_EQ(out, 123.5);
    EXPECT_THROW(convertUnitDynToStatic<double>(out, target, plain, UnitAngle(E::Day)), std::runtime_error);
    EXPECT_EQ(out, 123.5);
    long double outL = 9.0L;
    Radian rad;
    EXPECT_THROW(convertUnitDynToStatic<long double>(outL, rad, ValueL(AngleXMSRaw(1, 0, 0.0)), UnitAngle(E::Deg)),
                 std::logic_error);
    EXPECT_EQ(outL, 9.0L);
    // A matching unit with the same output, target and value succeeds, which shows that the
    // earlier calls failed because of the unit alone.
    convertUnitDynToStatic<double>(out, target, plain, UnitAngle(E::Deg));
    EXPECT_EQ(out, 10.0);
}

TEST(ConvertFailures, ValuelessVariantIsAnInternalError)
{
    Value value(1.0);
    try {
        // emplace gives up the held double before it builds the new alternative, so an exception
        // from the constructor can leave the variant without a value. Index 2 is the three-field
        // type, whose constructor rejects 1, -2, 0.0.
        value.emplace<2>(1, -2, 0.0); // mixed signs: the constructor throws
    } catch (const std::runtime_error&) {
    }
    // Whether the variant ends up valueless depends on the library, as an implementation may keep
    // the old value; without that state there is nothing to test.
    if (!value.valueless_by_exception())
        GTEST_SKIP() << "this standard library never leaves the variant valueless";
    double out = 4.0;
    Radian rad;
    // Visiting a valueless variant with std::visit would raise std::bad_variant_access, which is
    // not a std::logic_error. Callers are to see the same internal error as for a mismatching
    // alternative.
    EXPECT_TRUE(throwsWithText<std::logic_error>(
        [&] { convertUnitDynToStatic<double>(out, rad, value, UnitAngle(E::Deg)); },
        "internal error : Unsupported type (function convertUnitDynToStatic)"));
    EXPECT_EQ(out, 4.0);
}

TEST(ConvertTo, DoubleAndLongDoubleNameAndFailAlike)
{
    const Angle<double> d(1.0, UnitAngle(E::Rad));
    const Angle<long double> l(1.0L, UnitAngle(E::Rad));
    for (E target : {E::Rad, E::Deg, E::Deg360, E::Deg180, E::Arcmin, E::Arcsec, E::Second, E::Hour, E::Hour24}) {
        EXPECT_EQ(d.convertTo(target).getUnit().getName(), l.convertTo(target).getUnit().getName());
        // The tolerance is absolute and has to suit the largest result, about 206264.8 seconds of
        // arc, where neighbouring doubles are roughly 3e-11 apart.
        EXPECT_NEAR_LD(std::get<0>(l.convertTo(target).getValue()), std::get<0>(d.convertTo(target).getValue()),
                       1e-9L);
    }
    for (short target : {0, 23, 37, 43}) {
        // Declared inside the loop so that both texts start empty for each target and no message
        // carries over from the previous one.
        std::string textD, textL;
        try {
            d.convertTo(static_cast<E>(target));
        } catch (const std::runtime_error& e) {
            textD = e.what();
        }
        try {
            l.convertTo(static_cast<E>(target));
        } catch (const std::runtime_error& e) {
            textL = e.what();
        }
        // Without this check two conversions that both failed to throw would leave two empty
        // strings and pass the comparison below.
        EXPECT_FALSE(textD.empty());
        EXPECT_EQ(textD, textL);
    }
}

TEST(ConvertTo, DirectCallIntoRadians)
{
    double out = 0;
    Radian rad;
    // Calls the conversion without an Angle around it: the caller supplies the output, the static
    // target unit, the variant and its run-time unit.
    convertUnitDynToStatic<double>(out, rad, Value(AngleXMSRaw(-45, 0, 0.0)), UnitAngle(E::DMS180));
    // With zero minutes and seconds the joined value is exactly -45, so a single multiplication by
    // pi / 180 remains and exact equality is justified.
    EXPECT_EQ(out, -45.0 * 0.017453292519943295);
}

} // namespace
} // namespace ambrix
