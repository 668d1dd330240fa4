// Durations converted among "HMS", "HM", "Day", "Hour", "Minute" and "Second":
// the documented values, no wrapping into a day, non-finite values, failures.
#include "units/elapsedtime.h"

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
using test::throwsWithText;
using E = Unit::eUnit;
using Value = ElapsedTime<double>::value_type;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Sign bit clear, quiet bit set, payload zero. The tests compare against these bits because NaN is
// unequal to itself.
constexpr std::uint64_t quietNaNBits = 0x7FF8000000000000u;
// The names stand in the order in which the error text lists them, so reordering them breaks the
// failure tests.
const std::string durationList = "HMS, HM, Day, Hour, Minute, Second";

// One expected field: its value, and the allowed difference (0: the same bits;
// an expected NaN must be the default quiet NaN when `canonical`).
struct Field {
    double value;
    // Left out in most rows of the table, which therefore demand identical bits; 0.0 and -0.0 then
    // count as different. An infinite tolerance accepts whatever is not NaN.
    double tolerance = 0;
};

// One row of the table. The target decides which of the expected fields are read: HMS reads all
// three, HM reads whole and last, and the plain units read last alone. The unread ones are filled
// with 0.
struct DurationCase {
    E source;
    Value value;
    E target;
    int whole;        // sexagesimal targets
    int minutes;      // three-part targets
    Field last;       // the number, or the last field
};

// Prints a row as source unit, value and target unit. Seventeen significant digits are enough to
// tell any two doubles apart, so rows with close values still print differently.
std::ostream& operator<<(std::ostream& out, const DurationCase& c)
{
    out.precision(17);
    out << Unit::getUnitFromId(c.source) << " ";
    std::visit([&](const auto& x) { out << x; }, c.value);
    return out << " -> " << Unit::getUnitFromId(c.target);
}

::testing::AssertionResult fieldMatches(double got, const Field& want)
{
    // NaN has to be handled first, since it fails each comparison below. Only NaN-ness is tested
    // here; the exact bits are checked by the caller.
    if (std::isnan(want.value)) {
        if (std::isnan(got))
            return ::testing::AssertionSuccess();
    } else if (want.tolerance == 0) {
        // Comparing bits instead of using == catches a zero of the wrong sign.
        if (bits(got) == bits(want.value))
            return ::testing::AssertionSuccess();
    } else if (std::fabs(got - want.value) <= want.tolerance) {
        // If got is NaN the comparison is false, so even an infinite tolerance rejects it.
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::setprecision(17) << "got " << got << ", expected " << want.value;
}

class Durations : public ::testing::TestWithParam<DurationCase> {};

// Converts the row's duration, checks the unit attached to the result, then checks the alternative
// held by the variant and its fields. A plain number sits at index 0, whole with minutes at index
// 1, and whole, minutes and seconds at index 2.
TEST_P(Durations, ConvertToGivesTheValue)
{
    const auto& c = GetParam();
    const ElapsedTime<double> duration(c.value, UnitElapsedTime(c.source));
    const ElapsedTime<double> result = duration.convertTo(c.target);
    EXPECT_EQ(result.getUnit().getUnit(), c.target);
    // The result must stay in the duration family, 39, and its name is the target's name behind
    // the prefix "Dyn.".
    EXPECT_EQ(static_cast<short>(result.getUnit().getFamily()), 39);
    EXPECT_EQ(result.getUnit().getName(), "Dyn." + Unit::getUnitFromId(c.target));
    const Value& v = result.getValue();
    if (c.target == E::HMS) {
        // ASSERT and not EXPECT: with another alternative in the variant, the std::get below would
        // throw instead of reporting the index.
        ASSERT_EQ(v.index(), 2u);
        const AngleXMSRaw& x = std::get<2>(v);
        EXPECT_EQ(x.whole, c.whole);
        EXPECT_EQ(x.minutes, c.minutes);
        EXPECT_TRUE(fieldMatches(x.seconds, c.last));
        // Sexagesimal results must carry the default NaN, whatever sign or payload the source NaN
        // had. For a plain number, further down, any NaN is accepted.
        if (std::isnan(c.last.value)) {
            EXPECT_EQ(bits(x.seconds), quietNaNBits);
        }
    } else if (c.target == E::HM) {
        ASSERT_EQ(v.index(), 1u);
        const AngleXMRaw& x = std::get<1>(v);
        EXPECT_EQ(x.whole, c.whole);
        EXPECT_TRUE(fieldMatches(x.minutes, c.last));
        if (std::isnan(c.last.value)) {
            EXPECT_EQ(bits(x.minutes), quietNaNBits);
        }
    } else {
        ASSERT_EQ(v.index(), 0u);
        EXPECT_TRUE(fieldMatches(std::get<0>(v), c.last));
    }
}

// A NaN with its sign bit set and a nonzero payload, so a conversion that merely passes the source
// bits on into the last field is caught.
const double negativePayloadNaN = std::bit_cast<double>(std::uint64_t{0xFFF80000000ABCDEu});

// Negative durations carry their sign in each nonzero field: -90 minutes become -1 h -30 min, with
// seconds of positive zero. Fractions go down to the last field, so 61.5 minutes become 1 h 1 min
// 30 s. The 36.000000000000085 s from 1.51 h is the true floating-point remainder and must not be
// rounded to 36. NaN and positive infinity set the integer fields to INT_MAX, negative infinity to
// INT_MIN.
const DurationCase durations[] = {
    {E::Minute, 90.0, E::HM, 1, 0, {30.0}},
    {E::Minute, 90.0, E::HMS, 1, 30, {0.0}},
    {E::Minute, 90.0, E::Hour, 0, 0, {1.5}},
    {E::Minute, 90.0, E::Second, 0, 0, {5400.0}},
    {E::Minute, 90.0, E::Day, 0, 0, {0.0625}},
    {E::Minute, 90.0, E::Minute, 0, 0, {90.0}},
    {E::Minute, 61.5, E::HMS, 1, 1, {30.0}},
    {E::Minute, -90.0, E::HMS, -1, -30, {0.0}},
    {E::Minute, -90.0, E::HM, -1, 0, {-30.0}},
    {E::Day, 1.5, E::HMS, 36, 0, {0.0}}, // never wrapped into a day
    {E::Day, 1.5, E::HM, 36, 0, {0.0}},
    {E::Day, -0.25, E::HMS, -6, 0, {0.0}},
    {E::Day, 2.0, E::Hour, 0, 0, {48.0}},
    {E::Day, 2.0, E::Minute, 0, 0, {2880.0}},
    {E::HMS, AngleXMSRaw(1, 30, 30.0), E::Second, 0, 0, {5430.0}},
    {E::HMS, AngleXMSRaw(1, 30, 30.0), E::Minute, 0, 0, {90.5}},
    {E::HMS, AngleXMSRaw(1, 30, 30.0), E::Hour, 0, 0, {1.5083333333333333}},
    {E::HMS, AngleXMSRaw(1, 30, 30.0), E::Day, 0, 0, {0.06284722222222222}},
    {E::HMS, AngleXMSRaw(1, 30, 30.0), E::HM, 1, 0, {30.5}},
    {E::HMS, AngleXMSRaw(36, 0, 0.0), E::HM, 36, 0, {0.0}},
    {E::HMS, AngleXMSRaw(1, 90, 75.0), E::HMS, 1, 90, {75.0}}, // copied, no carry
    {E::HM, AngleXMRaw(2, 15.0), E::Day, 0, 0, {0.09375}},
    {E::HM, AngleXMRaw(2, 15.0), E::Second, 0, 0, {8100.0}},
    {E::HM, AngleXMRaw(2, 15.0), E::Minute, 0, 0, {135.0}},
    {E::HM, AngleXMRaw(2, 15.0), E::Hour, 0, 0, {2.25}},
    {E::HM, AngleXMRaw(1, 30.5), E::HMS, 1, 30, {30.0}},
    {E::HM, AngleXMRaw(1, 90.0), E::HM, 1, 0, {90.0}},
    {E::Second, 5400.0, E::HMS, 1, 30, {0.0}},
    {E::Second, 5430.0, E::HM, 1, 0, {30.5}},
    {E::Second, 90000.0, E::HMS, 25, 0, {0.0}},
    {E::Second, 120.0, E::Minute, 0, 0, {2.0}},
    {E::Hour, 1.51, E::HMS, 1, 30, {36.000000000000085}},
    {E::Hour, 1.5, E::Second, 0, 0, {5400.0}},
    {E::Hour, 36.0, E::Day, 0, 0, {1.5}},
    {E::Hour, 36.0, E::HM, 36, 0, {0.0}},
    // values of the duration rules, up to the rounding of their last digits
    {E::Day, 1.2345678, E::Second, 0, 0, {106666.65792, 1e-9}},
    {E::Day, 1.2345678, E::HM, 29, 0, {37.777632, 1e-9}},
    {E::Day, 1234.5678, E::HMS, 29629, 37, {37.92, 1e-6}},
    {E::HMS, AngleXMSRaw(7, 13, 21.456), E::Day, 0, 0, {0.300942777777777778, 1e-16}},
    {E::HM, AngleXMRaw(7, 13.456), E::Minute, 0, 0, {433.456, 1e-12}},
    // non-finite values
    {E::Second, nan, E::HM, INT_MAX, 0, {nan}},
    {E::Minute, nan, E::HMS, INT_MAX, INT_MAX, {nan}},
    {E::Day, negativePayloadNaN, E::HMS, INT_MAX, INT_MAX, {nan}},
    {E::Day, nan, E::HM, INT_MAX, 0, {nan}},
    {E::Hour, negativePayloadNaN, E::HM, INT_MAX, 0, {nan}},
    {E::Day, inf, E::HMS, INT_MAX, INT_MAX, {inf}},
    {E::Minute, -inf, E::HM, INT_MIN, 0, {-inf}},
    {E::Second, -inf, E::HMS, INT_MIN, INT_MIN, {-inf}},
    {E::Day, nan, E::Hour, 0, 0, {nan}},
    {E::Minute, inf, E::Day, 0, 0, {inf}},
    {E::HMS, AngleXMSRaw(1, 2, -inf), E::Minute, 0, 0, {-inf}},
    {E::HM, AngleXMRaw(1, nan), E::HMS, INT_MAX, INT_MAX, {nan}},
    // whole hours beyond an int: saturated, never undefined
    {E::Day, 1e12, E::HMS, INT_MAX, INT_MAX, {0.0, inf}},
    {E::Minute, -1e20, E::HM, INT_MIN, 0, {0.0, inf}},
};
// Each row becomes a test of its own, named by test::StreamedCaseName.
INSTANTIATE_TEST_SUITE_P(Cases, Durations, ::testing::ValuesIn(durations), test::StreamedCaseName{});

TEST(Durations, SexagesimalSourceWithHugeFieldsIsDefined)
{
    // (w 3600 + m 60) beyond an int: formed in 64 bits
    const ElapsedTime<double> big(Value(AngleXMSRaw(2000000000, 59, 0.0)), UnitElapsedTime(E::HMS));
    // 2000000000 h are 7.2e12 s, far past the 2147483647 an int can hold. The expected side is
    // computed in double, where these whole numbers are exact.
    EXPECT_EQ(std::get<0>(big.convertTo(E::Day).getValue()), (2000000000.0 * 3600 + 59 * 60) / 86400);
    EXPECT_EQ(std::get<0>(big.convertTo(E::Minute).getValue()), 2000000000.0 * 60 + 59);
    // The same check for the two-part form and a negative value, whose minutes also keep their
    // fraction.
    const ElapsedTime<double> bigXM(Value(AngleXMRaw(-2000000000, -1.5)), UnitElapsedTime(E::HM));
    EXPECT_EQ(std::get<0>(bigXM.convertTo(E::Minute).getValue()), -2000000000.0 * 60 - 1.5);
}

// Two kinds of error are told apart. A value whose stored form does not fit its unit raises
// std::logic_error, while a unit that is no duration, unset or invalid raises std::runtime_error.
// The loop shows that a bad source gives the same text for each of the six targets.
TEST(Durations, Failures)
{
    const std::string logic = "internal error : Unsupported type (function convertUnitDynToStatic)";
    const E targets[] = {E::HMS, E::HM, E::Day, E::Hour, E::Minute, E::Second};
    // These three are built without complaint although value and unit disagree, for instance three
    // fields labelled Second. The mismatch surfaces in convertTo.
    const ElapsedTime<double> secondAsXMS(Value(AngleXMSRaw(1, 2, 3.0)), UnitElapsedTime(E::Second));
    const ElapsedTime<double> numberAsHMS(Value(5.0), UnitElapsedTime(E::HMS));
    const ElapsedTime<double> xmAsDay(Value(AngleXMRaw(1, 2.0)), UnitElapsedTime(E::Day));
    // Deg and Hour24 are known units, so they are reported by name as missing from the list and
    // not as invalid identifiers.
    const ElapsedTime<double> degree(Value(5.0), UnitElapsedTime(E::Deg));
    const ElapsedTime<double> hour24(Value(5.0), UnitElapsedTime(E::Hour24));
    // Without arguments the unit's id is 39, the number quoted in the expected text.
    const ElapsedTime<double> unset;
    const ElapsedTime<double> invalid(Value(5.0), UnitElapsedTime(static_cast<E>(0)));
    for (const E target : targets) {
        for (const auto* wrong : {&secondAsXMS, &numberAsHMS, &xmAsDay})
            EXPECT_TRUE(throwsWithText<std::logic_error>([&] { wrong->convertTo(target); }, logic));
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { degree.convertTo(target); },
                                                       "Unit Deg is not in the list " + durationList));
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { hour24.convertTo(target); },
                                                       "Unit Hour24 is not in the list " + durationList));
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { unset.convertTo(target); },
                                                       "In Unit::getUnitFromId : Unknown unit '39'"));
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { invalid.convertTo(target); },
                                                       "Invalid unit identifier  0"));
    }
    // A valid source, so the next three errors can come from the target alone.
    const ElapsedTime<double> minutes(Value(90.0), UnitElapsedTime(E::Minute));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { minutes.convertTo(E::Rad); },
                                                   "Unit Rad is not in the list " + durationList));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { minutes.convertTo(E::Hour24); },
                                                   "Unit Hour24 is not in the list " + durationList));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { minutes.convertTo(static_cast<E>(-1)); },
                                                   "Invalid unit identifier  -1"));
    // the target is dispatched before the source
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { invalid.convertTo(E::Rad); },
                                                   "Unit Rad is not in the list " + durationList));
    // the duration itself is not changed
    EXPECT_EQ(std::get<0>(minutes.getValue()), 90.0);
    // convertTo returns a new object; after the failed calls above, the source still has its value
    // and its unit.
    EXPECT_EQ(minutes.getUnit().getUnit(), E::Minute);
}

// A converted duration reads back in days.
TEST(Durations, ConvertedIntoDaysReadsTyped)
{
    // 36 h / 24 = 1.5 days. getTyped<Day> is asked for the unit the result was just converted to.
    const ElapsedTime<double> hours(Value(36.0), UnitElapsedTime(E::Hour));
    EXPECT_EQ(hours.convertTo(E::Day).getTyped<Day>().data(), 1.5);
}

} // namespace
} // namespace ambrix
