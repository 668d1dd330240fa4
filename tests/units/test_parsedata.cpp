/*
 * Checks the parser that turns a format name and a text into an angle with its unit. Two tables
 * drive parameterised suites: accepted texts are compared field by field down to the sign of zero,
 * and refused texts must throw a given exception type and message and leave the output angle
 * untouched. Separate tests cover the length limit, the typed parsers, the readings before and
 * after the range check, and the pattern search beneath them. The accepted table is used again by
 * eight threads at once, and one angle is parsed during static initialisation.
 */
#include "units/parsedata.h"

#include "casename.h"
#include "sexagesimal_helpers.h"
#include "throwtext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

namespace ambrix {
namespace {

using test::bits;
using test::sameFields;
using test::xmFields;
using test::xmsFields;
using test::throwsWithText;
using Value = std::variant<double, AngleXMRaw, AngleXMSRaw>;
using E = Unit::eUnit;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Exact comparison of a parsed angle: alternative, every field's bits, unit id and name.
::testing::AssertionResult sameAngle(const Angle<double>& got, E unit, const Value& expected)
{
    // The checks run from unit to name to alternative to fields, so the first difference found is
    // the one reported and the later steps can rely on the earlier ones.
    if (got.getUnit().getUnit() != unit)
        return ::testing::AssertionFailure() << "unit " << static_cast<int>(got.getUnit().getUnit());
    const char* name = got.getUnit().getUnitName();
    // The null test must come first, because strcmp may not be given a null pointer.
    if (name == nullptr || std::strcmp(name, internal::unitNameOrNull(static_cast<short>(unit))) != 0)
        return ::testing::AssertionFailure() << "unit name " << (name ? name : "(none)");
    // The switch below picks std::get by the expected index. Without this check, a result in
    // another alternative would throw std::bad_variant_access instead of giving a readable
    // failure.
    if (got.getValue().index() != expected.index())
        return ::testing::AssertionFailure() << "alternative " << got.getValue().index();
    switch (expected.index()) {
    case 0: {
        const double g = std::get<0>(got.getValue());
        const double e = std::get<0>(expected);
        // Comparing bits tells -0.0 from 0.0, which == would not. NaN is unequal to itself, so the
        // second half accepts a NaN wherever one is expected, whatever its sign or payload.
        if (bits(g) == bits(e) || (g != g && e != e))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << g << ", expected " << e;
    }
    case 1: {
        const auto& e = std::get<1>(expected);
        return sameFields(std::get<1>(got.getValue()), e.whole, e.minutes);
    }
    // Index 2 is the one alternative left, and writing it as default gives the function a return
    // on each path.
    default: {
        const auto& e = std::get<2>(expected);
        return sameFields(std::get<2>(got.getValue()), e.whole, e.minutes, e.seconds);
    }
    }
}

// ---------------------------------------------------------------- accepted texts

struct ParseCase {
    // The format name is matched exactly, including case, and is not the same as the unit's own
    // name: "Degree" leads to Deg.
    const char* format;
    std::string text;
    E unit;
    // The alternative chosen here is part of the expectation: a bare double, xmFields for two
    // parts or xmsFields for three.
    Value expected;
};

// gtest prints parameters through this operator, so a failure shows the format and the text
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.format << " '" << c.text << "'"; }

// The table is a local static, built on the first call and shared by reference afterwards. C++
// makes that first construction safe between threads, and it also works when the call comes from
// another static initialiser.
const std::vector<ParseCase>& acceptedTexts()
{
    // The upper limit is treated differently by format. Deg360 folds 360 to 0 and Deg180 folds 180
    // to -180, but Hour24 keeps 24. DMS360 also carries: "10 60 00" becomes 11 0 0 and "359 59 60"
    // becomes 0 0 0, while DMS180 keeps 10 60 0 and DM360 keeps 360 0 as read. A leading minus
    // reaches each field, so "-0 30 15" gives 0, -30, -15.0 and keeps its sign although the whole
    // part is zero; zero seconds after a minus become -0.0.
    static const std::vector<ParseCase> cases{
        // one number
        {"Degree", " 12.5", E::Deg, 12.5},
        {"Degree", "+12.5", E::Deg, 12.5},
        {"Degree", "-1e3", E::Deg, -1000.0},
        {"Degree", "0x1p3", E::Deg, 8.0},
        {"Degree", "nan", E::Deg, nan},
        {"Degree", "-inf", E::Deg, -inf},
        {"Deg360", "360", E::Deg360, 0.0},
        {"Deg360", "360.0", E::Deg360, 0.0},
        {"Deg360", "-0.0", E::Deg360, -0.0},
        {"Deg360", "359.99", E::Deg360, 359.99},
        {"Deg180", "180", E::Deg180, -180.0},
        {"Deg180", "-180", E::Deg180, -180.0},
        {"Deg180", "-0.1", E::Deg180, -0.1},     // kept as read
        {"Deg180", "-1e-20", E::Deg180, -1e-20}, // kept as read
        {"Deg180", "-0.0", E::Deg180, -0.0},
        {"Deg180", "179.5", E::Deg180, 179.5},
        {"Arcminute", "-30.5", E::Arcmin, -30.5},
        {"Arcsecond", "1e-3", E::Arcsec, 1e-3},
        {"Arcsecond", "inf", E::Arcsec, inf},
        {"Hour", "25.5", E::Hour, 25.5},
        {"Hour24", "24", E::Hour24, 24.0},
        {"Hour24", "0", E::Hour24, 0.0},
        // three parts
        {"DMS360", "360 00 00", E::DMS360, xmsFields(0, 0, 0.0)},
        {"DMS360", "10 60 00", E::DMS360, xmsFields(11, 0, 0.0)},
        {"DMS360", "359 59 60", E::DMS360, xmsFields(0, 0, 0.0)},
        {"DMS360", "12 30 15.5", E::DMS360, xmsFields(12, 30, 15.5)},
        {"DMS180", "180 00 00", E::DMS180, xmsFields(180, 0, 0.0)},
        {"DMS180", "-180 00 00", E::DMS180, xmsFields(-180, 0, -0.0)},
        {"DMS180", "- 12 30 15.5", E::DMS180, xmsFields(-12, -30, -15.5)},
        {"DMS180", "-0 30 15", E::DMS180, xmsFields(0, -30, -15.0)},
        {"DMS180", "10 60 00", E::DMS180, xmsFields(10, 60, 0.0)},
        {"DMS180", "10 00 60", E::DMS180, xmsFields(10, 0, 60.0)},
        {"DMS180", "12 30 15.", E::DMS180, xmsFields(12, 30, 15.0)},
        {"DMS180", "+12 30 15", E::DMS180, xmsFields(12, 30, 15.0)},
        {"DMS180", " 12 30 15", E::DMS180, xmsFields(12, 30, 15.0)},
        {"DMS180", "\t12\t30\t15", E::DMS180, xmsFields(12, 30, 15.0)},
        {"DMS180", "007 08 09.250", E::DMS180, xmsFields(7, 8, 9.25)},
        {"HMS", "100 00 00", E::HMS, xmsFields(100, 0, 0.0)},
        {"HMS", "-2147483648 00 00", E::HMS, xmsFields(INT_MIN, 0, -0.0)},
        {"HMS", "2147483647 00 00", E::HMS, xmsFields(INT_MAX, 0, 0.0)},
        {"HMS12", "-1 00 00", E::HMS12, xmsFields(-1, 0, -0.0)},
        {"HMS12", "-11 59 59.5", E::HMS12, xmsFields(-11, -59, -59.5)},
        {"HMS12", "12 00 00", E::HMS12, xmsFields(12, 0, 0.0)},
        {"HMS12", "-12 00 00", E::HMS12, xmsFields(-12, 0, -0.0)},
        {"HMS24", "24 00 00", E::HMS24, xmsFields(24, 0, 0.0)},
        {"HMS24", "23 59 59.999", E::HMS24, xmsFields(23, 59, 59.999)},
        // two parts
        {"DM360", "12 30.5", E::DM360, xmFields(12, 30.5)},
        {"DM360", "360 0", E::DM360, xmFields(360, 0.0)},
        {"DM360", "10 60", E::DM360, xmFields(10, 60.0)},
        {"DM180", "-180 0", E::DM180, xmFields(-180, -0.0)},
        {"DM180", "-0 30", E::DM180, xmFields(0, -30.0)},
        {"HM", "-5 12.25", E::HM, xmFields(-5, -12.25)},
        {"HM12", "-1 30", E::HM12, xmFields(-1, -30.0)},
        {"HM12", "12 0", E::HM12, xmFields(12, 0.0)},
        {"HM24", "24 0", E::HM24, xmFields(24, 0.0)},
        {"HM24", "23 59.9", E::HM24, xmFields(23, 59.9)},
    };
    return cases;
}

// An empty fixture that gives the accepted table a suite of its own, apart from the refused one.
class ParseAccepted : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseAccepted, GivesTheAngle)
{
    const auto& c = GetParam();
    Angle<double> out;
    const Angle<double>& returned = ParseData::parseData(c.format, c.text, out);
    // The returned reference must be the caller's own object, not a copy or a temporary.
    EXPECT_EQ(&returned, &out);
    EXPECT_TRUE(sameAngle(out, c.unit, c.expected));
    // The overload that returns a new angle has to agree with the one that fills an existing
    // angle.
    EXPECT_TRUE(sameAngle(ParseData::parseDataAngle(c.format, c.text), c.unit, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseAccepted, ::testing::ValuesIn(acceptedTexts()), test::StreamedCaseName{});

// ---------------------------------------------------------------- refused texts

enum class Kind { Runtime, InvalidArgument, OutOfRange };

// Names the exception type as well as the text, because failures raised by the standard number
// conversions have other types than the parser's own.
struct RefusedCase {
    const char* format;
    std::string text;
    // Needed as a run-time value because the table cannot hold a type; the test maps it back to a
    // template argument.
    Kind kind;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.format << " '" << c.text << "'"; }

// The refused text stands twice in this message, so both places must follow it, blanks and line
// ends included.
std::string notIntIntDouble(const std::string& t) { return "The angle " + t + " int,int,double " + t + " is not in a valid format"; }
std::string notIntDouble(const std::string& t) { return "The angle " + t + " int,double is not in a valid format"; }
// Bounds are passed as text and end up inside the brackets: outside3("13 00 00", "-12", "12")
// names the set [-12, 12[, [0, 60[, [0, 60[.
std::string outside3(const std::string& t, const std::string& lo, const std::string& hi)
{
    return "The angle (" + t + ") should be in a limited set ([" + lo + ", " + hi + "[, [0, 60[, [0, 60[)";
}
std::string outside2(const std::string& t, const std::string& lo, const std::string& hi)
{
    return "The angle (" + t + ") should be in a limited set ([" + lo + ", " + hi + "[0, 60[)";
}
std::string deg360(const std::string& t) { return "The angle " + t + " should be in a limited set [0, 360["; }
std::string deg180(const std::string& t) { return "The angle " + t + " should be in a limited set [-180, 180["; }
// The interval is closed at 24, in line with "24" being accepted and kept as 24.0, unlike the
// half-open degree ranges.
std::string hour24(const std::string& t) { return "The angle (" + t + ") should be in a limited set ([0, 24])"; }

// One run of 300 digits, with no separator at which a two- or three-part form could split it.
const std::string longDigits(300, '1');

class ParseRefused : public ::testing::TestWithParam<RefusedCase> {};

// Each case must fail completely: the right type, the right message, and no partial write to the
// angle passed in.
TEST_P(ParseRefused, ThrowsAndLeavesTheAngle)
{
    const auto& c = GetParam();
    // The angle starts with a value and unit that none of the refused texts spells, so a write
    // made before the throw would show up in the last check.
    Angle<double> out(Value(xmsFields(1, 2, 3.0)), UnitAngle(E::DMS180));
    // Wrapped in a lambda so that throwsWithText can make the call itself and catch what it
    // throws.
    const auto call = [&] { ParseData::parseData(c.format, c.text, out); };
    // Template arguments are fixed at compile time, hence one branch for each kind.
    // std::invalid_argument and std::out_of_range derive from std::logic_error, so a caller that
    // catches just std::runtime_error does not see them.
    switch (c.kind) {
    case Kind::Runtime:
        EXPECT_TRUE(throwsWithText<std::runtime_error>(call, c.message));
        break;
    case Kind::InvalidArgument:
        EXPECT_TRUE(throwsWithText<std::invalid_argument>(call, c.message));
        break;
    case Kind::OutOfRange:
        EXPECT_TRUE(throwsWithText<std::out_of_range>(call, c.message));
        break;
    }
    EXPECT_TRUE(sameAngle(out, E::DMS180, xmsFields(1, 2, 3.0)));
}

// The limit itself passes only when nothing follows it: "360 00 00" is accepted for DMS360 but
// "360 00 01" is refused. Minutes and seconds may reach 60 but not pass it, so "10 61 00" and "10
// 00 60.5" fail. "-0 10 00" lies below zero in DMS360 although its whole part is zero. The form is
// strict too: one separator between fields, a digit before the point, no exponent and no trailing
// blank. A whole part beyond int, such as 2147483648, has a valid form and fails later, in the
// integer conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRefused,
    ::testing::Values(
        // format names are exact
        RefusedCase{"deg360", "10", Kind::Runtime, "ParseData : Unkown type deg360"},
        RefusedCase{"", "10", Kind::Runtime, "ParseData : Unkown type "},
        RefusedCase{"Rad", "1", Kind::Runtime, "ParseData : Unkown type Rad"},
        // one number
        RefusedCase{"Degree", "12.5 ", Kind::Runtime, "The angle 12.5  should be a floating-point number"},
        RefusedCase{"Hour", "12h", Kind::Runtime, "The angle 12h should be a floating-point number"},
        RefusedCase{"Degree", "abc", Kind::InvalidArgument, "stod"},
        RefusedCase{"Arcminute", "", Kind::InvalidArgument, "stod"},
        RefusedCase{"Arcsecond", "1e400", Kind::OutOfRange, "stod"},
        RefusedCase{"Deg360", "360.5", Kind::Runtime, deg360("360.5")},
        RefusedCase{"Deg360", "360.0001", Kind::Runtime, deg360("360.0001")},
        RefusedCase{"Deg360", "-0.1", Kind::Runtime, deg360("-0.1")},
        RefusedCase{"Deg360", "nan", Kind::Runtime, deg360("nan")},
        RefusedCase{"Deg360", "inf", Kind::Runtime, deg360("inf")},
        RefusedCase{"Deg360", "12 ", Kind::Runtime, "The angle 12  should be a floating-point number"},
        RefusedCase{"Deg180", "180.5", Kind::Runtime, deg180("180.5")},
        RefusedCase{"Deg180", "-180.5", Kind::Runtime, deg180("-180.5")},
        RefusedCase{"Deg180", "-nan", Kind::Runtime, deg180("-nan")},
        RefusedCase{"Deg180", "-infinity", Kind::Runtime, deg180("-infinity")},
        RefusedCase{"Hour24", "24.5", Kind::Runtime, hour24("24.5")},
        RefusedCase{"Hour24", "-1", Kind::Runtime, hour24("-1")},
        RefusedCase{"Hour24", "NAN", Kind::Runtime, hour24("NAN")},
        RefusedCase{"Hour24", "inf", Kind::Runtime, hour24("inf")},
        // three-part bounds
        RefusedCase{"DMS360", "360 00 01", Kind::Runtime, outside3("360 00 01", "0", "360")},
        RefusedCase{"DMS360", "361 00 00", Kind::Runtime, outside3("361 00 00", "0", "360")},
        RefusedCase{"DMS360", "-0 10 00", Kind::Runtime, outside3("-0 10 00", "0", "360")},
        RefusedCase{"DMS180", "-180 30 00", Kind::Runtime, outside3("-180 30 00", "-180", "180")},
        RefusedCase{"DMS180", "180 00 00.5", Kind::Runtime, outside3("180 00 00.5", "-180", "180")},
        RefusedCase{"DMS180", "10 61 00", Kind::Runtime, outside3("10 61 00", "-180", "180")},
        RefusedCase{"DMS180", "10 00 60.5", Kind::Runtime, outside3("10 00 60.5", "-180", "180")},
        RefusedCase{"HMS", "-5 70 10", Kind::Runtime, outside3("-5 70 10", "-2147483648", "2147483647")},
        RefusedCase{"HMS", "-2147483648 00 01", Kind::Runtime, outside3("-2147483648 00 01", "-2147483648", "2147483647")},
        RefusedCase{"HMS", "2147483647 01 00", Kind::Runtime, outside3("2147483647 01 00", "-2147483648", "2147483647")},
        RefusedCase{"HMS12", "13 00 00", Kind::Runtime, outside3("13 00 00", "-12", "12")},
        RefusedCase{"HMS12", "-12 00 01", Kind::Runtime, outside3("-12 00 01", "-12", "12")},
        RefusedCase{"HMS24", "-1 00 00", Kind::Runtime, outside3("-1 00 00", "0", "24")},
        RefusedCase{"HMS24", "24 00 00.001", Kind::Runtime, outside3("24 00 00.001", "0", "24")},
        // three-part form
        RefusedCase{"DMS360", "12 30", Kind::Runtime, notIntIntDouble("12 30")},
        RefusedCase{"DMS180", "12  30 15", Kind::Runtime, notIntIntDouble("12  30 15")},
        RefusedCase{"DMS180", "12 30 .5", Kind::Runtime, notIntIntDouble("12 30 .5")},
        RefusedCase{"DMS180", "12 30 1e1", Kind::Runtime, notIntIntDouble("12 30 1e1")},
        RefusedCase{"DMS180", " -12 30 15", Kind::Runtime, notIntIntDouble(" -12 30 15")},
        RefusedCase{"HMS", "12 30 15 ", Kind::Runtime, notIntIntDouble("12 30 15 ")},
        RefusedCase{"HMS", "12 30 15\n", Kind::Runtime, notIntIntDouble("12 30 15\n")},
        RefusedCase{"HMS24", "12 -30 15", Kind::Runtime, notIntIntDouble("12 -30 15")},
        RefusedCase{"HMS12", "", Kind::Runtime, notIntIntDouble("")},
        RefusedCase{"HMS", longDigits, Kind::Runtime, notIntIntDouble(longDigits)},
        RefusedCase{"DMS360", "12 30 15" + std::string(300, '0'), Kind::Runtime,
                    notIntIntDouble("12 30 15" + std::string(300, '0'))},
        // two-part form and bounds
        RefusedCase{"DM360", "12 30 15", Kind::Runtime, notIntDouble("12 30 15")},
        RefusedCase{"HM", "12", Kind::Runtime, notIntDouble("12")},
        RefusedCase{"HM12", "12 1e1", Kind::Runtime, notIntDouble("12 1e1")},
        RefusedCase{"DM180", longDigits, Kind::Runtime, notIntDouble(longDigits)},
        RefusedCase{"HM24", "24 0.5", Kind::Runtime, outside2("24 0.5", "0", "24")},
        RefusedCase{"DM360", "10 60.5", Kind::Runtime, outside2("10 60.5", "0", "360")},
        RefusedCase{"DM360", "-1 0", Kind::Runtime, outside2("-1 0", "0", "360")},
        RefusedCase{"DM180", "-180 0.5", Kind::Runtime, outside2("-180 0.5", "-180", "180")},
        RefusedCase{"HM12", "-13 0", Kind::Runtime, outside2("-13 0", "-12", "12")},
        RefusedCase{"HM", "2147483647 0.5", Kind::Runtime, outside2("2147483647 0.5", "-2147483648", "2147483647")},
        // integer fields the conversion cannot read
        RefusedCase{"DMS180", "-\t12 30 15", Kind::InvalidArgument, "stoi"},
        RefusedCase{"HM", "-\t12 30", Kind::InvalidArgument, "stoi"},
        RefusedCase{"HMS", "2147483648 00 00", Kind::OutOfRange, "stoi"},
        RefusedCase{"HMS", "-2147483649 00 00", Kind::OutOfRange, "stoi"},
        RefusedCase{"HMS", "1 99999999999 0", Kind::OutOfRange, "stoi"}),
    test::StreamedCaseName{});

// Pins the limit from both sides, for the three-part and the two-part form, with texts that differ
// by one character.
TEST(ParseData, LengthLimitKeepsTextsUpToIt)
{
    std::string text = "12 30 15.";
    // Fills the text up to exactly the limit. Zeros after "15." leave the seconds at 15.0, so
    // length is the one thing that changes.
    text.resize(ParseData::maxSexagesimalTextLength, '0');
    EXPECT_TRUE(sameAngle(ParseData::parseDataAngle("DMS180", text), E::DMS180, xmsFields(12, 30, 15.0)));
    // One more zero would not alter the value, yet the text is now too long and gets the same
    // message as a malformed one.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { ParseData::parseDataAngle("DMS180", text + "0"); },
                                                   notIntIntDouble(text + "0")));
    std::string two = "-12 30.";
    // Padding with 5 gives minutes of 30.555 and so on, whose value depends on the limit. That is
    // why the next check looks at the whole part alone.
    two.resize(ParseData::maxSexagesimalTextLength, '5');
    EXPECT_EQ(std::get<1>(ParseData::parseDataAngle("HM", two).getValue()).whole, -12);
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { ParseData::parseDataAngle("HM", two + "5"); },
                                                   notIntDouble(two + "5")));
    // numbers are not read by a regular expression and have no limit
    EXPECT_EQ(std::get<0>(ParseData::parseDataAngle("Degree", "1." + std::string(2000, '0')).getValue()), 1.0);
}

// ---------------------------------------------------------------- typed parsers and helpers

TEST(ParseData, TypedParsersCarryTheStaticUnit)
{
    // These are settled at compile time; decltype does not evaluate its operand, so no text is
    // parsed here. The number in each raw unit type is the unit's identifier, which keeps for
    // instance 12-hour and 24-hour values apart as types.
    static_assert(std::is_same_v<decltype(ParseData::parseDegree180("0")), ScalarQuantity<double, DegreeRaw<9>>>);
    static_assert(std::is_same_v<decltype(ParseData::parseHour24("0")), ScalarQuantity<double, HourRaw<22>>>);
    static_assert(std::is_same_v<decltype(ParseData::parseHMS12("0 0 0")), ScalarQuantity<double, HMSRaw<17>>>);
    static_assert(std::is_same_v<decltype(ParseData::parseHM24("0 0")), ScalarQuantity<double, HMRaw<21>>>);
    // The typed parsers fold the limits just as the format names do: 180 becomes -180 and 360
    // becomes 0, while 24 hours stays 24.
    EXPECT_EQ(ParseData::parseDegree180("180").data(), -180.0);
    EXPECT_EQ(ParseData::parseDegree360("360").data(), 0.0);
    EXPECT_EQ(ParseData::parseHour24("24").data(), 24.0);
    // The carry of DMS360 applies here too, so 60 minutes move into the whole part.
    EXPECT_TRUE(sameFields(ParseData::parseDMS360("10 60 00").data(), 11, 0, 0.0));
    EXPECT_TRUE(sameFields(ParseData::parseHMS24("24 00 00").data(), 24, 0, 0.0));
    EXPECT_TRUE(sameFields(ParseData::parseDM180("-0 30").data(), 0, -30.0));
    // The unit in the type can also be read as a run-time identifier.
    EXPECT_EQ(ParseData::parseDMS180("1 2 3").cunit<0>().getId(), E::DMS180);
    EXPECT_EQ(ParseData::parseHM("1 2").cunit<0>().getId(), E::HM);
}

TEST(ParseData, ReadingsAndChecks)
{
    // The plain reading keeps the sign apart from the magnitudes. A whole part of -0 could not
    // hold the minus, so the sign field is what later makes the minutes and seconds negative.
    const auto r = ParseData::parseIntIntDouble("-0 30 15");
    EXPECT_EQ(r.sign, -1);
    EXPECT_EQ(r.whole, 0);
    EXPECT_EQ(r.minutes, 30);
    EXPECT_EQ(r.seconds, 15.0);
    const auto big = ParseData::parseIntIntDouble("-2147483648 0 0");
    // The magnitude of the smallest int is one more than the largest int, so whole has to be wider
    // than int. That lets "-2147483648 00 00" be read first and given its sign afterwards.
    EXPECT_EQ(big.whole, 2147483648LL);
    // The checked reading applies the sign to the fields: -1 with 0, 30, 0 gives 0, -30, -0.0.
    const auto f = ParseData::parseIntIntDoubleWithCheck("-0 30 0", -1, 1);
    EXPECT_EQ(f.whole, 0);
    EXPECT_EQ(f.minutes, -30);
    // Compared by bits because -0.0 == 0.0 holds, and a lost sign would go unnoticed.
    EXPECT_EQ(bits(f.seconds), bits(-0.0));
    // the bounds are those given, not a format's
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { ParseData::parseIntIntDoubleWithCheck("5 0 0", -3, 4); },
                                                   outside3("5 0 0", "-3", "4")));
    // An explicit plus sign is accepted and leaves the fields positive.
    const auto two = ParseData::parseIntDoubleWithCheck("+7 59.5", 0, 10);
    EXPECT_EQ(two.whole, 7);
    EXPECT_EQ(two.minutes, 59.5);
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { ParseData::parseIntDoubleWithCheck("-1 0", 0, 10); },
                                                   outside2("-1 0", "0", "10")));
}

// The result is one flat list, match after match, without the whole-match text. A caller finds
// group g of match m, both counted from zero, at m times the number of groups plus g.
TEST(ParseData, FindReturnsTheGroupsOfEveryMatch)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(ParseData::find("a1 b2 c3", "([a-z])(\\d)"), (V{"a", "1", "b", "2", "c", "3"}));
    // A group that took no part in a match still adds an empty string. Here two matches of two
    // groups give four entries, which keeps the positions regular.
    EXPECT_EQ(ParseData::find("x y", "(x)|(y)"), (V{"x", "", "", "y"}));
    // The first group matches "- 12" but comes back as "-12", so the blank after the sign is gone
    // before the integer conversion sees it. A tab in that place ends in a stoi error, as the
    // refused cases show.
    EXPECT_EQ(ParseData::find("- 12 30", "^([+-]?\\s*?\\d+)\\s(\\d+)$"), (V{"-12", "30"}));
    // No match gives an empty list and does not throw.
    EXPECT_EQ(ParseData::find("abc", "\\d"), V{});
    // a pattern that matches the empty text moves on and ends
    EXPECT_EQ(ParseData::find("aa", "(b*)"), (V{"", "", ""}));
}

// ---------------------------------------------------------------- static initialisation

// Parsed by a static initialiser of this file, whose order against the
// parser's own is not fixed: the format table must already be usable.
const Angle<double> parsedBeforeMain = ParseData::parseDataAngle("DMS360", "10 60 00");

// The parsing has already happened when this runs. An exception during that initialisation would
// have ended the program before main, so here the value alone is left to check.
TEST(ParseData, UsableFromStaticInitialisers)
{
    EXPECT_TRUE(sameAngle(parsedBeforeMain, E::DMS360, xmsFields(11, 0, 0.0)));
}

// ---------------------------------------------------------------- several threads

TEST(ParseData, ThreadsParseAtOnce)
{
    // Fetched once before the threads start; they then share the table and just read it.
    const auto& accepted = acceptedTexts();
    // Eight threads add to these counters, so they are atomic. The assertions are made once, on
    // the main thread, after the joins.
    std::atomic<int> mismatches{0};
    std::atomic<int> unexpectedErrors{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs. The
        // rest is captured by reference, which holds because the joins below come before those
        // objects go out of scope.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = 0; i < accepted.size(); ++i) {
                    // Each thread starts seven cases further on, at 0, 7, 14 and so on, and wraps
                    // round at the end, so different formats are likely to be in use at the same
                    // moment.
                    const auto& c = accepted[(i + t * 7) % accepted.size()];
                    if (!sameAngle(ParseData::parseDataAngle(c.format, c.text), c.unit, c.expected))
                        ++mismatches;
                }
                // Mixes a failing parse into each round. Reaching the increment means that no
                // exception came, and one of a type not caught here would leave the thread
                // function and terminate the program.
                try {
                    ParseData::parseDataAngle("DMS360", "-0 10 00");
                    ++unexpectedErrors;
                } catch (const std::runtime_error&) {
                }
            }
        });
    }
    // Joining is required: destroying a std::thread that is still joinable terminates the program,
    // and the counters are final only after this.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(unexpectedErrors.load(), 0);
}

} // namespace
} // namespace ambrix
