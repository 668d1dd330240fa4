// Conversions of angles in a run-time unit into the ten sexagesimal units: the
// documented values bit for bit, in double and long double, the component and
// decimal paths, the non-finite values and the failures.
#include "units/angle.h"
#include "units/convertangletoxms.h"
#include "units/convertunitdyntostatic.h"

#include "casename.h"
#include "sexagesimal_helpers.h"
#include "throwtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using test::bits;
using test::sameFields;
using test::xmFields;
using test::xmsFields;
using test::throwsWithText;
using E = Unit::eUnit;
using Value = Angle<double>::value_type;
using ValueL = Angle<long double>::value_type;

// Tables of source unit, value, target unit and expected fields drive most of the checks. A row
// reaches checkConvertTo through one of four parameterised fixtures, picked by floating type and
// by result shape; it builds an Angle, calls convertTo, and hands the resulting fields to matches,
// which compares bit patterns. The plain tests after the tables call the split functions and
// convertUnitDynToStatic directly, compare the two floating types, and pin error texts and their
// precedence. Nothing mutable is shared between cases, so they can run in any order. Expected
// fractions keep their rounding residue on purpose, which makes a reordering of the arithmetic
// show up as a failure.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The double nearest to the mathematical constant, about 1.2e-16 below it. In double arithmetic
// the shortfall rounds away and pi radians give exactly 180 degrees; widened to long double it
// survives, which is why twoPartLongDouble expects 11 hours 59.99999999999997 minutes rather than
// 12 hours.
constexpr double pi = 3.141592653589793;
// Sign clear, exponent all ones, top fraction bit set and an empty payload. The constant is
// compared with bits(), because a NaN compares unequal even to itself.
constexpr std::uint64_t quietNaNBits = 0x7FF8000000000000u;

// Expected both when the source unit is unsupported (Km) and when the target is (Day), so one
// string serves both messages in Failures. Names and their order are part of the expected text:
// adding or moving a supported unit means editing this string as well.
const std::string angleList =
    "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, HM12, HM24, DM360, DM180, "
    "Hour, Hour24, Second";

// NaNs of other signs and payloads than the default one.
const double negativeNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000u});
// The rows that use these inputs expect plain nan. Arithmetic commonly carries a NaN's sign and
// payload through to the result, so such rows pass only if the conversion produces the default NaN
// itself.
const double payloadNaN = std::bit_cast<double>(std::uint64_t{0x7FF80000DEADBEEFu});
const double negativePayloadNaN = std::bit_cast<double>(std::uint64_t{0xFFFC000000000123u});

// Prints whichever alternative the variant holds, so one template serves both the double and the
// long double value types, for row names and for failure messages.
template <class V>
std::string describe(const V& v)
{
    std::ostringstream out;
    // 21 significant digits are enough to tell apart any two long doubles with a 64-bit
    // significand. With the stream's default of 6, belowOne would print as 1.
    out.precision(21);
    std::visit([&](const auto& x) { out << x; }, v);
    return out.str();
}

// Fields compared bit for bit, except that an expected NaN must be the default quiet NaN.
::testing::AssertionResult matches(const AngleXMSRaw& got, const AngleXMSRaw& want)
{
    // The test is on the expected value, so an unexpected NaN in got still goes to sameFields and
    // is compared with an ordinary number. The bitwise comparison also separates 0.0 from -0.0:
    // -0.0 degrees must give seconds of -0.0, while -360 degrees must give +0.0.
    if (std::isnan(want.seconds)) {
        if (got.whole == want.whole && got.minutes == want.minutes && bits(got.seconds) == quietNaNBits)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << got << " (seconds bits " << std::hex << bits(got.seconds)
                                             << "), expected the default quiet NaN";
    }
    return sameFields(got, want.whole, want.minutes, want.seconds);
}

::testing::AssertionResult matches(const AngleXMRaw& got, const AngleXMRaw& want)
{
    // Same rule as for three parts, but here the minutes are the floating field and carry the NaN
    // or infinity; whole is the one integer left to hold the INT_MAX or INT_MIN marker.
    if (std::isnan(want.minutes)) {
        if (got.whole == want.whole && bits(got.minutes) == quietNaNBits)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << got << " (minutes bits " << std::hex << bits(got.minutes)
                                             << "), expected the default quiet NaN";
    }
    return sameFields(got, want.whole, want.minutes);
}

// One table row. It stays an aggregate so that the tables can be written with braces, and V
// accepts a plain number or either raw struct as the value. Out does more than type the expected
// fields: checkConvertTo derives from it which alternative the result has to hold.
template <class V, class Out>
struct Case {
    E source;
    V value;
    E target;
    Out expected;
};

// Gives a row a readable form such as "Deg -0.5 -> DMS360". The expected fields are left out, so
// two rows that differ only there would read the same.
template <class V, class Out>
std::ostream& operator<<(std::ostream& out, const Case<V, Out>& c)
{
    return out << Unit::getUnitFromId(c.source) << " " << describe(c.value) << " -> "
               << Unit::getUnitFromId(c.target);
}

// Runs one row through convertTo and checks value, unit and name of the result. T sits in a nested
// type name and can't be deduced, so callers must write checkConvertTo<double> or
// checkConvertTo<long double>; Out is deduced from the row.
template <class T, class Out>
void checkConvertTo(const Case<typename Angle<T>::value_type, Out>& c)
{
    const Angle<T> angle(c.value, UnitAngle(c.source));
    const Angle<T> result = angle.convertTo(c.target);
    // Index 0 of the value variant is the plain number, 1 the two-part struct and 2 the three-part
    // struct. Reordering the variant's alternatives would break this line and the literal indices
    // used in later tests.
    constexpr std::size_t index = std::is_same_v<Out, AngleXMSRaw> ? 2 : 1;
    // Has to be an ASSERT placed before std::get: with another alternative active, std::get would
    // throw bad_variant_access and hide the real mismatch. ASSERT returns from the enclosing
    // function, which therefore must return void.
    ASSERT_EQ(result.getValue().index(), index);
    EXPECT_TRUE(matches(std::get<index>(result.getValue()), c.expected));
    EXPECT_EQ(result.getUnit().getUnit(), c.target);
    EXPECT_EQ(static_cast<short>(result.getUnit().getFamily()), 37);
    // The result keeps a run-time unit, so getName has the prefix, as in "Dyn.DMS360". The bare
    // "DMS360" comes from getUnitName, which ResultsConvertOnward checks.
    EXPECT_EQ(result.getUnit().getName(), "Dyn." + Unit::getUnitFromId(c.target));
    // convertTo returns a new Angle, and the source must still report its own unit afterwards.
    EXPECT_EQ(angle.getUnit().getUnit(), c.source);
}

using ThreePart = Case<Value, AngleXMSRaw>;
using TwoPart = Case<Value, AngleXMRaw>;
using ThreePartL = Case<ValueL, AngleXMSRaw>;
using TwoPartL = Case<ValueL, AngleXMRaw>;

// googletest ties a fixture to a single parameter type, so the two result shapes in two floating
// types need four classes. A new table must be instantiated on the fixture that matches its row
// type.
class ThreePartDouble : public ::testing::TestWithParam<ThreePart> {};
class TwoPartDouble : public ::testing::TestWithParam<TwoPart> {};
class ThreePartLongDouble : public ::testing::TestWithParam<ThreePartL> {};
class TwoPartLongDouble : public ::testing::TestWithParam<TwoPartL> {};

// Runs once for each row of the tables instantiated on this fixture, so a failing row is reported
// by itself and doesn't stop the others.
TEST_P(ThreePartDouble, ConvertToGivesTheFields) { checkConvertTo<double>(GetParam()); }
TEST_P(TwoPartDouble, ConvertToGivesTheFields) { checkConvertTo<double>(GetParam()); }
TEST_P(ThreePartLongDouble, ConvertToGivesTheFields) { checkConvertTo<long double>(GetParam()); }
TEST_P(TwoPartLongDouble, ConvertToGivesTheFields) { checkConvertTo<long double>(GetParam()); }

// DMS360 results lie in [0, 360) and DMS180 results in [-180, 180), so 180 becomes -180. The
// exception is a source already in the target unit, whose fields are copied: 400 0 0 stays 400 0
// 0. For DMS360, -0.5 wraps to 359.5 and splits into 359 30 0. For DMS180 it needs no wrap and
// truncates toward zero to 0 -30 0, so the sign sits on the nonzero fields. Adding 360 to -1e-300
// rounds to 360 itself, which must fold to 0 and not come out as 360 0 0.
const ThreePart degreeMinuteSecond[] = {
    // reduction and split
    {E::Deg, -0.5, E::DMS360, xmsFields(359, 30, 0.0)},
    {E::Deg, -0.5, E::DMS180, xmsFields(0, -30, 0.0)},
    {E::Deg, -10.5, E::DMS180, xmsFields(-10, -30, 0.0)},
    {E::Deg, 180.0, E::DMS180, xmsFields(-180, 0, 0.0)},
    {E::Deg, -180.0, E::DMS180, xmsFields(-180, 0, 0.0)},
    {E::Deg, 360.0, E::DMS360, xmsFields(0, 0, 0.0)},
    {E::Deg, -1e-300, E::DMS360, xmsFields(0, 0, 0.0)},
    {E::Deg, -1e-300, E::DMS180, xmsFields(0, 0, -3.6e-297)},
    {E::Deg, -0.0, E::DMS360, xmsFields(0, 0, -0.0)},
    {E::Deg, -0.0, E::DMS180, xmsFields(0, 0, -0.0)},
    {E::Deg, -360.0, E::DMS360, xmsFields(0, 0, 0.0)},
    {E::Deg, -360.0, E::DMS180, xmsFields(0, 0, 0.0)},
    {E::Deg, 10.2, E::DMS360, xmsFields(10, 11, 59.99999999999744)},
    {E::Deg, 10.2, E::DMS180, xmsFields(10, 11, 59.99999999999744)},
    {E::Deg, 359.9999999999999, E::DMS360, xmsFields(359, 59, 59.99999999959073)},
    {E::Deg, 359.9999999999999, E::DMS180, xmsFields(0, 0, -4.092726157978177e-10)},
    {E::Deg360, 400.0, E::DMS360, xmsFields(40, 0, 0.0)}, // no test against the source's own range
    // non-finite values
    {E::Deg, nan, E::DMS360, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Deg, negativeNaN, E::DMS180, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Rad, payloadNaN, E::DMS360, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Hour, negativePayloadNaN, E::DMS180, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Deg, inf, E::DMS360, xmsFields(INT_MAX, INT_MAX, inf)},
    {E::Deg, -inf, E::DMS180, xmsFields(INT_MIN, INT_MIN, -inf)},
    {E::Hour, 1e304, E::DMS360, xmsFields(INT_MAX, INT_MAX, inf)}, // the product with 3600 and 15 overflows
    {E::HMS, AngleXMSRaw(1, 2, -inf), E::DMS360, xmsFields(INT_MIN, INT_MIN, -inf)},
    {E::DM180, AngleXMRaw(0, nan), E::DMS180, xmsFields(INT_MAX, INT_MAX, nan)},
    // sources
    {E::Rad, 1.0, E::DMS360, xmsFields(57, 17, 44.80624709636231)},
    {E::Rad, pi, E::DMS360, xmsFields(180, 0, 0.0)},
    {E::Rad, pi, E::DMS180, xmsFields(-180, 0, 0.0)},
    // 59.99979... (the seconds from the same steps in Python's IEEE doubles)
    {E::Rad, -1e-9, E::DMS360, xmsFields(359, 59, 59.99979373519636)},
    {E::Arcmin, 90.0, E::DMS360, xmsFields(1, 30, 0.0)},
    {E::Arcsec, 1.0, E::DMS360, xmsFields(0, 0, 1.0)},
    {E::Second, 1.0, E::DMS360, xmsFields(0, 0, 15.0)},
    {E::Second, -1.0, E::DMS180, xmsFields(0, 0, -15.0)},
    {E::Second, -1.0, E::DMS360, xmsFields(359, 59, 45.00000000001364)},
    {E::Hour, 1.1, E::DMS360, xmsFields(16, 30, 1.2789769243681803e-11)},
    {E::Hour24, 25.0, E::DMS360, xmsFields(15, 0, 0.0)},
    {E::HMS12, AngleXMSRaw(-1, -30, 0.0), E::DMS180, xmsFields(-22, -30, 0.0)},
    {E::HMS12, AngleXMSRaw(-1, -30, 0.0), E::DMS360, xmsFields(337, 30, 0.0)},
    {E::HM, AngleXMRaw(12, 30.0), E::DMS180, xmsFields(-172, -30, 0.0)},
    {E::DM360, AngleXMRaw(10, 30.5), E::DMS360, xmsFields(10, 30, 29.999999999998295)},
    // degree-minute-second sources: copied, or normalised field by field
    {E::DMS360, AngleXMSRaw(400, 0, 0.0), E::DMS360, xmsFields(400, 0, 0.0)},
    {E::DMS360, AngleXMSRaw(400, 13, 21.456), E::DMS360, xmsFields(400, 13, 21.456)},
    {E::DMS180, AngleXMSRaw(400, 70, 75.0), E::DMS180, xmsFields(400, 70, 75.0)},
    {E::DMS360, AngleXMSRaw(400, 0, 0.0), E::DMS180, xmsFields(40, 0, 0.0)},
    {E::DMS360, AngleXMSRaw(190, 0, 0.0), E::DMS180, xmsFields(-170, 0, 0.0)},
    {E::DMS360, AngleXMSRaw(359, 59, 59.5), E::DMS180, xmsFields(0, 0, -0.5)},
    {E::DMS180, AngleXMSRaw(-10, -30, 0.0), E::DMS360, xmsFields(349, 30, 0.0)},
    {E::DMS180, AngleXMSRaw(-7, -13, -21.456), E::DMS360, xmsFields(352, 46, 60 - 21.456)},
    {E::DMS180, AngleXMSRaw(1, 2, inf), E::DMS360, xmsFields(INT_MAX, INT_MAX, inf)},
};
// The first argument is a prefix that must be unique within the fixture, because hourMinuteSecond
// is instantiated on ThreePartDouble too.
INSTANTIATE_TEST_SUITE_P(DegreeMinuteSecond, ThreePartDouble, ::testing::ValuesIn(degreeMinuteSecond),
                         test::StreamedCaseName{});

// HMS24 reduces to [0, 24) and HMS12 to [-12, 12), while HMS isn't reduced: 360 degrees stay 24
// hours. The decimal path turns the source into a number first: 195 degrees / 15 = 13 hours, then
// 13 - 24 = -11 for HMS12. Residue shows there, as in 180 30 0 degrees giving 12 1
// 59.999999999999574. Hour-minute-second sources are normalised field by field instead, so 7 13
// 75.5 carries to exactly 7 14 15.5, and -7 -13 -21.5 plus 24 hours is 16 46 38.5. Equal source
// and target units copy the fields, even 30 70 0.
const ThreePart hourMinuteSecond[] = {
    // decimal path
    {E::Deg, 195.0, E::HMS12, xmsFields(-11, 0, 0.0)},
    {E::Deg, 195.0, E::HMS24, xmsFields(13, 0, 0.0)},
    {E::Deg, 195.0, E::HMS, xmsFields(13, 0, 0.0)},
    {E::Deg, 180.0, E::HMS12, xmsFields(-12, 0, 0.0)},
    {E::Deg, 180.0, E::HMS24, xmsFields(12, 0, 0.0)},
    {E::Deg, -15.0, E::HMS24, xmsFields(23, 0, 0.0)},
    {E::Deg, 360.0, E::HMS24, xmsFields(0, 0, 0.0)},
    {E::Deg, 360.0, E::HMS, xmsFields(24, 0, 0.0)},
    {E::Deg, -0.0, E::HMS, xmsFields(0, 0, -0.0)},
    {E::Deg, -0.0, E::HMS12, xmsFields(0, 0, -0.0)},
    {E::Deg, -0.0, E::HMS24, xmsFields(0, 0, -0.0)},
    {E::Rad, pi, E::HMS, xmsFields(12, 0, 0.0)},
    {E::Rad, -pi / 2, E::HMS24, xmsFields(18, 0, 0.0)},
    {E::Second, 5400.0, E::HMS, xmsFields(1, 30, 0.0)},
    {E::Hour, 1.5, E::HMS, xmsFields(1, 30, 0.0)},
    {E::Hour, 25.5, E::HMS, xmsFields(25, 30, 0.0)},
    {E::Hour, -0.5, E::HMS, xmsFields(0, -30, 0.0)},
    {E::Hour, -0.5, E::HMS24, xmsFields(23, 30, 0.0)},
    {E::Hour, 12.0, E::HMS12, xmsFields(-12, 0, 0.0)},
    {E::Hour, -1.0, E::HMS24, xmsFields(23, 0, 0.0)},
    {E::Hour24, 25.5, E::HMS24, xmsFields(1, 30, 0.0)},
    {E::Hour, 1.1, E::HMS, xmsFields(1, 6, 1.1191048088221578e-12)},
    {E::HM, AngleXMRaw(12, 30.0), E::HMS12, xmsFields(-11, -30, 0.0)},
    {E::DMS360, AngleXMSRaw(180, 30, 0.0), E::HMS, xmsFields(12, 1, 59.999999999999574)},
    {E::Deg, nan, E::HMS, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Deg, negativePayloadNaN, E::HMS24, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Arcsec, -inf, E::HMS12, xmsFields(INT_MIN, INT_MIN, -inf)},
    // component path
    {E::HMS, AngleXMSRaw(25, 0, 0.0), E::HMS24, xmsFields(1, 0, 0.0)},
    {E::HMS, AngleXMSRaw(-1, 0, 0.0), E::HMS24, xmsFields(23, 0, 0.0)},
    {E::HMS, AngleXMSRaw(12, 0, 0.0), E::HMS12, xmsFields(-12, 0, 0.0)},
    {E::HMS24, AngleXMSRaw(23, 30, 0.0), E::HMS12, xmsFields(0, -30, 0.0)},
    {E::HMS12, AngleXMSRaw(-3, -15, 0.0), E::HMS24, xmsFields(20, 45, 0.0)},
    {E::HMS24, AngleXMSRaw(25, 0, 0.0), E::HMS24, xmsFields(25, 0, 0.0)},
    {E::HMS24, AngleXMSRaw(25, 0, 0.0), E::HMS12, xmsFields(1, 0, 0.0)},
    {E::HMS, AngleXMSRaw(-7, -13, -21.5), E::HMS24, xmsFields(16, 46, 38.5)},
    {E::HMS24, AngleXMSRaw(7, 13, 75.5), E::HMS, xmsFields(7, 14, 15.5)},
    {E::HMS12, AngleXMSRaw(30, 70, 0.0), E::HMS, xmsFields(31, 10, 0.0)}, // carries only, no wrap
    {E::HMS, AngleXMSRaw(30, 70, 0.0), E::HMS, xmsFields(30, 70, 0.0)},
    {E::HMS12, AngleXMSRaw(0, 0, nan), E::HMS24, xmsFields(INT_MAX, INT_MAX, nan)},
};
INSTANTIATE_TEST_SUITE_P(HourMinuteSecond, ThreePartDouble, ::testing::ValuesIn(hourMinuteSecond),
                         test::StreamedCaseName{});

// The fraction stays in the minutes, with the same ranges as for the degree-minute-second targets.
// Degree-minute sources are normalised by field: 359 60.0 carries to 360 and folds to 0 0.0, and
// -10 -30.5 plus 360 is exactly 349 29.5. A three-part source passes through decimal degrees even
// when its range matches the target's, so DMS180 10 30 30 gives 30.49999999999997 minutes rather
// than 30.5.
const TwoPart degreeMinute[] = {
    {E::Deg, -0.5, E::DM360, xmFields(359, 30.0)},
    {E::Deg, -0.5, E::DM180, xmFields(0, -30.0)},
    {E::Deg, 180.0, E::DM180, xmFields(-180, 0.0)},
    {E::Deg, -180.0, E::DM180, xmFields(-180, 0.0)},
    {E::Deg, 360.0, E::DM360, xmFields(0, 0.0)},
    {E::Deg, 720.5, E::DM360, xmFields(0, 30.0)},
    {E::Deg, 720.5, E::DM180, xmFields(0, 30.0)},
    {E::Deg, -1e-20, E::DM360, xmFields(0, 0.0)},
    {E::Deg, -1e-20, E::DM180, xmFields(0, -6e-19)},
    {E::Deg, 359.9999999999999, E::DM360, xmFields(359, 59.99999999999318)},
    {E::Deg, 359.9999999999999, E::DM180, xmFields(0, -6.821210263296962e-12)},
    {E::Rad, 1.5707963267948966, E::DM360, xmFields(90, 0.0)},
    {E::Rad, 1.0, E::DM360, xmFields(57, 17.746770784939372)},
    {E::Hour, 25.0, E::DM360, xmFields(15, 0.0)},
    {E::Hour, -1.0, E::DM360, xmFields(345, 0.0)},
    {E::Hour, -1.0, E::DM180, xmFields(-15, 0.0)},
    {E::Second, 86400.0, E::DM360, xmFields(0, 0.0)},
    {E::Second, 1.0, E::DM360, xmFields(0, 0.25)},
    {E::DMS180, AngleXMSRaw(10, 30, 30.0), E::DM180, xmFields(10, 30.49999999999997)},
    {E::HMS12, AngleXMSRaw(-1, -30, 0.0), E::DM180, xmFields(-22, -30.0)},
    {E::HMS12, AngleXMSRaw(-1, -30, 0.0), E::DM360, xmFields(337, 30.0)},
    {E::HM, AngleXMRaw(23, 59.9), E::DM360, xmFields(359, 58.500000000001364)},
    // degree-minute sources
    {E::DM180, AngleXMRaw(200, 0.0), E::DM180, xmFields(200, 0.0)},
    {E::DM360, AngleXMRaw(-10, -30.5), E::DM360, xmFields(-10, -30.5)},
    {E::DM180, AngleXMRaw(-10, -30.5), E::DM360, xmFields(349, 29.5)},
    {E::DM360, AngleXMRaw(359, 60.0), E::DM180, xmFields(0, 0.0)},
    {E::DM360, AngleXMRaw(190, 0.0), E::DM180, xmFields(-170, 0.0)},
    // non-finite values and -0
    {E::Deg, nan, E::DM360, xmFields(INT_MAX, nan)},
    {E::Deg, negativeNaN, E::DM180, xmFields(INT_MAX, nan)},
    {E::Arcmin, payloadNaN, E::DM360, xmFields(INT_MAX, nan)},
    {E::Deg, inf, E::DM360, xmFields(INT_MAX, inf)},
    {E::Deg, -inf, E::DM180, xmFields(INT_MIN, -inf)},
    {E::Deg, -0.0, E::DM360, xmFields(0, -0.0)},
    {E::Deg, -0.0, E::DM180, xmFields(0, -0.0)},
    {E::DMS360, AngleXMSRaw(1, 1, inf), E::DM360, xmFields(INT_MAX, inf)},
};
INSTANTIATE_TEST_SUITE_P(DegreeMinute, TwoPartDouble, ::testing::ValuesIn(degreeMinute), test::StreamedCaseName{});

// HM isn't reduced, HM12 covers [-12, 12) and HM24 covers [0, 24). The step just past a boundary
// matters: -180.00000000000003 degrees lies below -12 hours, so HM12 wraps it to 11
// 59.99999999999989 while HM keeps -12 and a tiny negative minute. In the two-part path, 400
// 13.456 into HM12 reduces 400 to 16, then to -8; -8 hours plus 13.456 minutes must have one sign
// throughout, hence -7 and 13.456 - 60. Only two-part hour sources take that path; three-part ones
// go through the decimal path here.
const TwoPart hourMinute[] = {
    // decimal path
    {E::Deg, 195.0, E::HM, xmFields(13, 0.0)},
    {E::Deg, 195.0, E::HM24, xmFields(13, 0.0)},
    {E::Deg, 195.0, E::HM12, xmFields(-11, 0.0)},
    {E::Deg, 180.0, E::HM12, xmFields(-12, 0.0)},
    {E::Deg, -180.0, E::HM12, xmFields(-12, 0.0)},
    {E::Deg, 180.0, E::HM24, xmFields(12, 0.0)},
    {E::Deg, -180.0, E::HM24, xmFields(12, 0.0)},
    {E::Deg, 180.0, E::HM, xmFields(12, 0.0)},
    {E::Deg, -180.0, E::HM, xmFields(-12, 0.0)},
    {E::Deg, -15.0, E::HM24, xmFields(23, 0.0)},
    {E::Deg, 360.0, E::HM, xmFields(24, 0.0)},
    {E::Deg, 360.0, E::HM12, xmFields(0, 0.0)},
    {E::Deg, 360.0, E::HM24, xmFields(0, 0.0)},
    {E::Deg, -0.5, E::HM, xmFields(0, -2.0)},
    {E::Deg, -0.5, E::HM12, xmFields(0, -2.0)},
    {E::Deg, -0.5, E::HM24, xmFields(23, 57.9999999999999)},
    {E::Deg, -1e-20, E::HM, xmFields(0, -4e-20)},
    {E::Deg, -1e-20, E::HM12, xmFields(0, -4e-20)},
    {E::Deg, -1e-20, E::HM24, xmFields(0, 0.0)},
    {E::Deg, -0.0, E::HM, xmFields(0, -0.0)},
    {E::Deg, -0.0, E::HM12, xmFields(0, -0.0)},
    {E::Deg, -0.0, E::HM24, xmFields(0, -0.0)},
    {E::Deg, -180.00000000000003, E::HM12, xmFields(11, 59.99999999999989)},
    {E::Deg, -180.00000000000003, E::HM, xmFields(-12, -1.0658141036401503e-13)},
    {E::Rad, pi, E::HM, xmFields(12, 0.0)},
    {E::Rad, pi, E::HM24, xmFields(12, 0.0)},
    {E::Rad, pi, E::HM12, xmFields(-12, 0.0)},
    {E::Rad, -1.5707963267948966, E::HM24, xmFields(18, 0.0)},
    {E::Rad, -1.5707963267948966, E::HM, xmFields(-6, 0.0)},
    {E::Rad, 1.0, E::HM, xmFields(3, 49.183118052329284)},
    {E::Second, 5400.0, E::HM, xmFields(1, 30.0)},
    {E::Hour, 1.5, E::HM, xmFields(1, 30.0)},
    {E::Second, 86400.0, E::HM, xmFields(24, 0.0)},
    {E::Second, 86400.0, E::HM24, xmFields(0, 0.0)},
    {E::Hour, 1.1, E::HM, xmFields(1, 6.000000000000019)},
    {E::Hour24, 25.5, E::HM, xmFields(25, 30.0)},
    {E::Hour24, 25.5, E::HM12, xmFields(1, 30.0)},
    {E::Hour24, 25.5, E::HM24, xmFields(1, 30.0)},
    {E::Hour, -1.0, E::HM24, xmFields(23, 0.0)},
    {E::Hour, 12.0, E::HM12, xmFields(-12, 0.0)},
    {E::Hour, -0.5, E::HM24, xmFields(23, 30.0)},
    {E::Arcmin, 90.0, E::HM, xmFields(0, 6.0)},
    {E::Arcsec, 54000.0, E::HM, xmFields(1, 0.0)},
    {E::HMS, AngleXMSRaw(25, 0, 0.0), E::HM, xmFields(25, 0.0)},
    {E::HMS, AngleXMSRaw(25, 0, 0.0), E::HM12, xmFields(1, 0.0)},
    {E::HMS, AngleXMSRaw(25, 0, 0.0), E::HM24, xmFields(1, 0.0)},
    {E::HMS12, AngleXMSRaw(-1, -30, 0.0), E::HM24, xmFields(22, 30.0)},
    {E::DMS360, AngleXMSRaw(180, 30, 0.0), E::HM, xmFields(12, 1.999999999999993)},
    {E::DMS360, AngleXMSRaw(180, 30, 0.0), E::HM12, xmFields(-11, -58.00000000000001)},
    {E::DMS180, AngleXMSRaw(10, 30, 30.0), E::HM, xmFields(0, 42.03333333333333)},
    {E::DM360, AngleXMRaw(15, 30.0), E::HM, xmFields(1, 2.000000000000006)},
    {E::DM180, AngleXMRaw(-10, -30.0), E::HM, xmFields(0, -42.0)},
    {E::DM180, AngleXMRaw(-10, -30.0), E::HM24, xmFields(23, 18.000000000000043)},
    {E::Deg, nan, E::HM, xmFields(INT_MAX, nan)},
    {E::Second, negativePayloadNaN, E::HM12, xmFields(INT_MAX, nan)},
    {E::Deg, inf, E::HM24, xmFields(INT_MAX, inf)},
    {E::Deg, -inf, E::HM, xmFields(INT_MIN, -inf)},
    {E::HMS, AngleXMSRaw(1, 2, inf), E::HM, xmFields(INT_MAX, inf)},
    {E::HMS, AngleXMSRaw(1, 2, -inf), E::HM12, xmFields(INT_MIN, -inf)},
    // two-part path
    {E::HM, AngleXMRaw(12, 30.0), E::HM12, xmFields(-11, -30.0)},
    {E::HM, AngleXMRaw(12, 30.0), E::HM24, xmFields(12, 30.0)},
    {E::HM, AngleXMRaw(12, 30.0), E::HM, xmFields(12, 30.0)},
    {E::HM, AngleXMRaw(12, 0.0), E::HM12, xmFields(-12, 0.0)},
    {E::HM12, AngleXMRaw(-3, -15.0), E::HM24, xmFields(20, 45.0)},
    {E::HM24, AngleXMRaw(23, 30.0), E::HM12, xmFields(0, -30.0)},
    {E::HM, AngleXMRaw(-1, 0.0), E::HM24, xmFields(23, 0.0)},
    {E::HM, AngleXMRaw(19, 90.0), E::HM, xmFields(19, 90.0)},
    {E::HM, AngleXMRaw(19, 90.0), E::HM24, xmFields(20, 30.0)},
    {E::HM12, AngleXMRaw(19, 90.0), E::HM, xmFields(20, 30.0)},
    {E::HM24, AngleXMRaw(25, 0.0), E::HM24, xmFields(25, 0.0)},
    {E::HM24, AngleXMRaw(25, 0.0), E::HM12, xmFields(1, 0.0)},
    {E::HM24, AngleXMRaw(7, 75.5), E::HM, xmFields(8, 15.5)},
    {E::HM, AngleXMRaw(400, 13.456), E::HM12, xmFields(-7, 13.456 - 60)},
    {E::HM12, AngleXMRaw(5, nan), E::HM24, xmFields(INT_MAX, nan)},
    {E::HM12, AngleXMRaw(5, -inf), E::HM, xmFields(INT_MIN, -inf)},
};
INSTANTIATE_TEST_SUITE_P(HourMinute, TwoPartDouble, ::testing::ValuesIn(hourMinute), test::StreamedCaseName{});

// The largest long double below 1 and below 15.
const long double belowOne = 1.0L - 0x1p-64L;
// Both values rely on a 64-bit significand, whose spacing is 2^-64 just below 1 and 2^-60 between
// 8 and 16. Where long double has the precision of double they would round to 1 and 15, and the
// rows built on them would no longer start below the boundary.
const long double belowFifteen = 15.0L - 0x1p-60L;

// The split runs in long double but the fields are doubles, so a field can round up to its limit
// after the split. For belowOne the whole degrees are 0 and the minutes 59; the seconds, 60 - 3600
// * 2^-64, round to 60.0 in double. No carry follows, so code that consumes the fields must accept
// seconds of 60.0.
const ThreePartL threePartLongDouble[] = {
    {E::Deg, ValueL(belowOne), E::DMS360, xmsFields(0, 59, 60.0)},
    {E::Deg, ValueL(-0.5L), E::DMS360, xmsFields(359, 30, 0.0)},
    {E::Deg, ValueL(-0.0L), E::DMS180, xmsFields(0, 0, -0.0)},
    {E::Deg, ValueL(180.0L), E::DMS180, xmsFields(-180, 0, 0.0)},
    {E::Deg, ValueL(180.0L), E::HMS12, xmsFields(-12, 0, 0.0)},
    {E::Deg, ValueL(std::numeric_limits<long double>::quiet_NaN()), E::DMS360, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Deg, ValueL(-std::numeric_limits<long double>::quiet_NaN()), E::HMS, xmsFields(INT_MAX, INT_MAX, nan)},
    {E::Deg, ValueL(-std::numeric_limits<long double>::infinity()), E::HMS24, xmsFields(INT_MIN, INT_MIN, -inf)},
    {E::Deg, ValueL(0x1p70L), E::DMS360, xmsFields(304, 0, 0.0)},
    // sexagesimal sources take the double path
    {E::DMS360, AngleXMSRaw(180, 30, 0.0), E::HMS, xmsFields(12, 1, 59.999999999999574)},
    {E::DM360, AngleXMRaw(10, 30.5), E::DMS360, xmsFields(10, 30, 29.999999999998295)},
    {E::HMS, AngleXMSRaw(-7, -13, -21.5), E::HMS24, xmsFields(16, 46, 38.5)},
    {E::DMS180, AngleXMSRaw(-7, -13, -21.456), E::DMS360, xmsFields(352, 46, 60 - 21.456)},
};
// The prefix Cases can be used again for twoPartLongDouble because that table belongs to another
// fixture.
INSTANTIATE_TEST_SUITE_P(Cases, ThreePartLongDouble, ::testing::ValuesIn(threePartLongDouble),
                         test::StreamedCaseName{});

// Inputs such as pi and 1.1 are doubles widened without gaining accuracy, and long double
// arithmetic then exposes their error: 1.1 hours give 6.000000000000005 minutes here and
// 6.000000000000019 in hourMinute. belowFifteen / 15 is just under 1 hour, so whole is 0 and the
// minutes round to 60.0 with no carry, in either sign. The rows with sexagesimal sources repeat
// the double results digit for digit.
const TwoPartL twoPartLongDouble[] = {
    {E::Deg, ValueL(belowOne), E::DM360, xmFields(0, 60.0)},
    {E::Rad, ValueL(static_cast<long double>(pi)), E::HM, xmFields(11, 59.99999999999997)},
    {E::Rad, ValueL(static_cast<long double>(pi)), E::HM12, xmFields(11, 59.99999999999997)},
    {E::Rad, ValueL(static_cast<long double>(pi)), E::HM24, xmFields(11, 59.99999999999997)},
    {E::Hour, ValueL(1.1), E::HM, xmFields(1, 6.000000000000005)},
    {E::Deg, ValueL(belowFifteen), E::HM, xmFields(0, 60.0)},
    {E::Deg, ValueL(belowFifteen), E::HM12, xmFields(0, 60.0)},
    {E::Deg, ValueL(belowFifteen), E::HM24, xmFields(0, 60.0)},
    {E::Deg, ValueL(-belowFifteen), E::HM, xmFields(0, -60.0)},
    {E::DMS360, AngleXMSRaw(180, 30, 0.0), E::HM, xmFields(12, 1.999999999999993)},
    {E::DM180, AngleXMRaw(-10, -30.0), E::HM24, xmFields(23, 18.000000000000043)},
    {E::HM, AngleXMRaw(19, 90.0), E::HM24, xmFields(20, 30.0)},
    {E::Deg, ValueL(-0.0L), E::HM24, xmFields(0, -0.0)},
    {E::Deg, ValueL(std::numeric_limits<long double>::quiet_NaN()), E::DM180, xmFields(INT_MAX, nan)},
};
INSTANTIATE_TEST_SUITE_P(Cases, TwoPartLongDouble, ::testing::ValuesIn(twoPartLongDouble), test::StreamedCaseName{});

// The two floating types agree on every sexagesimal source (double path).
TEST(SexagesimalSources, LongDoubleEqualsDouble)
{
    // Some of these values lie outside the range of units they are paired with, such as negative
    // fields under DMS360, so reduction is exercised too. Four sources, five units for each shape
    // and ten targets make 200 comparisons.
    const Value sources[] = {AngleXMSRaw(180, 30, 0.0), AngleXMSRaw(-7, -13, -21.456), AngleXMRaw(10, 30.5),
                             AngleXMRaw(-23, -59.9)};
    const E xmsUnits[] = {E::DMS360, E::DMS180, E::HMS, E::HMS12, E::HMS24};
    const E xmUnits[] = {E::DM360, E::DM180, E::HM, E::HM12, E::HM24};
    const E targets[] = {E::DMS360, E::DMS180, E::HMS, E::HMS12, E::HMS24,
                         E::DM360,  E::DM180,  E::HM,  E::HM12,  E::HM24};
    for (const Value& v : sources) {
        // A source is paired only with units of its own shape, since a mismatch would throw. Both
        // arrays must keep the same length: the conditional then yields an array the loop can
        // walk, whereas arrays of different lengths would decay to pointers and stop compiling.
        for (const E unit : (v.index() == 2 ? xmsUnits : xmUnits)) {
            // Value and ValueL are distinct variant types, so the struct is taken out of one and
            // stored in the other. The two raw structs are the same types in both, so this copy
            // can't round anything.
            ValueL vl;
            if (v.index() == 2)
                vl = std::get<2>(v);
            else
                vl = std::get<1>(v);
            const Angle<double> a(v, UnitAngle(unit));
            const Angle<long double> al(vl, UnitAngle(unit));
            for (const E target : targets) {
                const auto r = a.convertTo(target).getValue();
                const auto rl = al.convertTo(target).getValue();
                // Guards the std::get calls below, which read both results by the alternative of
                // the double one.
                ASSERT_EQ(r.index(), rl.index());
                if (r.index() == 2)
                    EXPECT_TRUE(matches(std::get<2>(rl), std::get<2>(r))) << describe(v) << " -> " << int(target);
                else
                    EXPECT_TRUE(matches(std::get<1>(rl), std::get<1>(r))) << describe(v) << " -> " << int(target);
            }
        }
    }
}

// The splits themselves, with every target tag.
TEST(ConvertAngleToXMS, SplitsAfterReduction)
{
    // The number passed in is already in the target's own unit, degrees or hours, and the tag
    // selects the reduction. These calls show HMSRaw<16> leaving 25 as it is, HMSRaw<17> wrapping
    // 12 to -12 and HMSRaw<18> wrapping 25 to 1. For two parts, HMRaw<20> brings -12.5 to 11.5 and
    // HMRaw<21> brings -0.5 to 23.5.
    EXPECT_TRUE(matches(convertAngleToXMS(-30.5, DMS360()), xmsFields(329, 30, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(190.0, DMS180()), xmsFields(-170, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(25.0, HMSRaw<18>()), xmsFields(1, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(12.0, HMSRaw<17>()), xmsFields(-12, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(25.0, HMSRaw<16>()), xmsFields(25, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(-0.5, HMSRaw<16>()), xmsFields(0, -30, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(nan, HMSRaw<16>()), xmsFields(INT_MAX, INT_MAX, nan)));
    EXPECT_TRUE(matches(convertAngleToXMS(25.0L, HMSRaw<18>()), xmsFields(1, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXM(-30.5, DM360()), xmFields(329, 30.0)));
    EXPECT_TRUE(matches(convertAngleToXM(-12.5, HMRaw<20>()), xmFields(11, 30.0)));
    EXPECT_TRUE(matches(convertAngleToXM(-0.5L, HMRaw<21>()), xmFields(23, 30.0)));
}

// Magnitudes far beyond what stepping by whole turns can reduce: the exact
// remainder, in constant time. 2^70 = 1180591620717411303424, whose remainder
// by 360 is 304 and by 24 is 16 (integer arithmetic).
TEST(ConvertAngleToXMS, HugeMagnitudesAreReducedExactly)
{
    // Doubles just below 2^70 are 131072 apart, so subtracting 360 rounds back to the same value
    // and a loop that steps by whole turns would never end. With the remainder 304, the negative
    // input gives 360 - 304 = 56 and DMS180 gives 304 - 360 = -56. With 16 hours, the negative
    // input gives 24 - 16 = 8 and the 12-hour range gives 16 - 24 = -8.
    const double big = 0x1p70;
    EXPECT_TRUE(matches(convertAngleToXMS(big, DMS360()), xmsFields(304, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(-big, DMS360()), xmsFields(56, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(big, DMS180()), xmsFields(-56, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(big, HMSRaw<18>()), xmsFields(16, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(-big, HMSRaw<17>()), xmsFields(8, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXM(big, DM360()), xmFields(304, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXM(-big, HMRaw<21>()), xmFields(8, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXM(static_cast<long double>(big), HMRaw<20>()), xmFields(-8, 0.0)));
    // std::fmod is exact, so reducing the largest double beforehand must not change the result.
    // The expected fields are computed by the same function, which makes this a check of the
    // reduction alone and not of the split.
    EXPECT_TRUE(matches(convertAngleToXMS(std::numeric_limits<double>::max(), DMS360()),
                        convertAngleToXMS(std::fmod(std::numeric_limits<double>::max(), 360.0), DMS360())));
}

// Unreduced targets whose whole part does not fit an int: the whole part
// saturates, minutes and seconds are those of the fraction.
TEST(ConvertAngleToXMS, WholePartBeyondTheIntSaturates)
{
    // Converting a floating value outside int's range to int is undefined behaviour in C++, so the
    // limit has to be applied before the cast. The fraction is split off separately: 2147483648.5
    // gives INT_MAX with 30 minutes, and -2147483649.25 gives INT_MIN with -15. Finite overflow
    // thus stays distinguishable from infinity, which also puts the marker in the minutes and an
    // infinity in the seconds.
    EXPECT_TRUE(matches(convertAngleToXMS(2147483648.5, HMSRaw<16>()), xmsFields(INT_MAX, 30, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(-2147483649.25, HMSRaw<16>()), xmsFields(INT_MIN, -15, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(-2147483648.0, HMSRaw<16>()), xmsFields(INT_MIN, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXMS(1e300, HMSRaw<16>()), xmsFields(INT_MAX, 0, 0.0)));
    // This magnitude is finite in an extended long double but beyond double's range. Narrowing it
    // before the split would make it -inf and yield the fields of an infinity instead of 0 minutes
    // and 0 seconds.
    EXPECT_TRUE(matches(convertAngleToXMS(-1e4000L, HMSRaw<16>()), xmsFields(INT_MIN, 0, 0.0)));
    EXPECT_TRUE(matches(convertAngleToXM(2147483647.75, HMRaw<19>()), xmFields(INT_MAX, 45.0)));
    EXPECT_TRUE(matches(convertAngleToXM(-1e20, HMRaw<19>()), xmFields(INT_MIN, 0.0)));
    // The same saturation reached through convertTo, to show that the dispatch in front of the
    // split doesn't change it.
    const Angle<double> hours(Value(1e12), UnitAngle(E::Hour));
    EXPECT_TRUE(matches(std::get<1>(hours.convertTo(E::HM).getValue()), xmFields(INT_MAX, 0.0)));
}

// The failures: the target list first, then the source list, then the alternative.
TEST(SexagesimalTargets, Failures)
{
    const E targets[] = {E::DMS360, E::DMS180, E::HMS, E::HMS12, E::HMS24,
                         E::DM360,  E::DM180,  E::HM,  E::HM12,  E::HM24};
    const std::string logic = "internal error : Unsupported type (function convertUnitDynToStatic)";
    // Constructing an Angle whose stored alternative doesn't fit its unit is accepted; the
    // mismatch is reported by convertTo. That is why these objects can be built outside the throw
    // checks.
    const Angle<double> numberAsDMS180(Value(12.0), UnitAngle(E::DMS180));
    const Angle<double> numberAsHM(Value(12.0), UnitAngle(E::HM));
    const Angle<double> twoPartAsDeg(Value(AngleXMRaw(1, 2.0)), UnitAngle(E::Deg));
    const Angle<double> threePartAsRad(Value(AngleXMSRaw(1, 2, 3.0)), UnitAngle(E::Rad));
    const Angle<double> twoPartAsHMS(Value(AngleXMRaw(1, 2.0)), UnitAngle(E::HMS));
    const Angle<double> km(Value(1.0), UnitAngle(E::Km));
    const Angle<double> unset;
    const Angle<long double> numberAsDM360L(ValueL(1.0L), UnitAngle(E::DM360));
    for (const E target : targets) {
        // Covers a plain number under three-part and two-part units, parts under decimal units,
        // and two parts under a three-part unit. The loop also meets targets equal to the source
        // unit, such as DMS180 to DMS180, so the shortcut that copies fields must check the
        // alternative before it copies.
        for (const auto* wrong : {&numberAsDMS180, &numberAsHM, &twoPartAsDeg, &threePartAsRad, &twoPartAsHMS})
            EXPECT_TRUE(throwsWithText<std::logic_error>([&] { wrong->convertTo(target); }, logic));
        EXPECT_TRUE(throwsWithText<std::logic_error>([&] { numberAsDM360L.convertTo(target); }, logic));
        // Km is a known unit outside the angle list, so it fails as a runtime_error that names the
        // unit, unlike the logic_error for a wrong alternative.
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { km.convertTo(target); },
                                                       "Unit Km is not in the list " + angleList));
        // A default-constructed Angle has no usable unit and fails with a text of its own,
        // whatever the target.
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { unset.convertTo(target); },
                                                       "In Unit::getUnitFromId : Unknown unit '37'"));
        // Identifiers that name no unit get a third message. They need the cast to be built at
        // all, and the two spaces before the number belong to the expected text.
        for (const short id : {0, 43}) {
            const Angle<double> invalid(Value(1.0), UnitAngle(static_cast<E>(id)));
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { invalid.convertTo(target); },
                                                           "Invalid unit identifier  " + std::to_string(id)));
        }
    }
    // the target is dispatched first, before the angle's own unit
    const Angle<double> invalidSource(Value(1.0), UnitAngle(static_cast<E>(43)));
    // Both ends are unusable here, so the message reveals the order: it names Day, whereas a
    // source checked first would have complained about identifier 43.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { invalidSource.convertTo(E::Day); },
                                                   "Unit Day is not in the list " + angleList));
}

// The output is written only on success.
TEST(SexagesimalTargets, FailedConversionLeavesTheOutput)
{
    // Starts from distinct nonzero fields so that even a partial write or a reset to zero before
    // the throw would be noticed.
    AngleXMSRaw out = xmsFields(1, 2, 3.0);
    DMS360 target;
    const Value plain(5.0);
    // The unit HMS is supported but the value is a plain number, so this failure comes from the
    // alternative. The later call with Day fails already on the source unit, which covers an
    // earlier exit and the two-part output.
    EXPECT_THROW(convertUnitDynToStatic<double>(out, target, plain, UnitAngle(E::HMS)), std::logic_error);
    EXPECT_TRUE(matches(out, xmsFields(1, 2, 3.0)));
    AngleXMRaw outXM = xmFields(4, 5.0);
    HMRaw<20> targetXM;
    EXPECT_THROW(convertUnitDynToStatic<double>(outXM, targetXM, plain, UnitAngle(E::Day)), std::runtime_error);
    EXPECT_TRUE(matches(outXM, xmFields(4, 5.0)));
}

// Into sexagesimal and back into decimal units: the stored alternative and the names.
TEST(SexagesimalTargets, ResultsConvertOnward)
{
    const Angle<double> deg(Value(30.0), UnitAngle(E::Deg));
    const Angle<double> dms = deg.convertTo(E::DMS360);
    ASSERT_EQ(dms.getValue().index(), 2u);
    // Pins the numeric value of the enumerator, so renumbering the units fails here even though
    // the names still agree.
    EXPECT_EQ(static_cast<short>(dms.getUnit().getUnit()), 12);
    EXPECT_STREQ(dms.getUnit().getUnitName(), "DMS360");
    const Angle<double> back = dms.convertTo(E::Deg);
    ASSERT_EQ(back.getValue().index(), 0u);
    // Exact equality is justified for this value: 30 degrees split into 30 0 0.0 and are put
    // together again without any rounding. An angle with a fraction such as 10.2 would not be a
    // fair choice here.
    EXPECT_EQ(std::get<0>(back.getValue()), 30.0);
    EXPECT_STREQ(back.getUnit().getUnitName(), "Deg");
    const Angle<long double> degL(ValueL(30.0L), UnitAngle(E::Deg));
    const Angle<long double> hm = degL.convertTo(E::HM24);
    ASSERT_EQ(hm.getValue().index(), 1u);
    // 30 degrees / 15 = 2 hours. Converting on to Hour must give the plain long double 2 again, so
    // the two-part result works as a source in its turn.
    EXPECT_TRUE(matches(std::get<1>(hm.getValue()), xmFields(2, 0.0)));
    EXPECT_EQ(std::get<0>(hm.convertTo(E::Hour).getValue()), 2.0L);
}

} // namespace
} // namespace ambrix
