/*
 * Turns text into angles, either by a format name looked up in a table or through one typed parser
 * per format. Plain numbers go through a strict floating-point read, followed by a range check
 * where the format is bounded. Sexagesimal text is split by a regular expression into unsigned
 * magnitudes plus a separate sign, checked against the limits of the format, and only then given
 * its sign and passed to the matching factory. The table wraps each typed parser so that its
 * result becomes an angle carrying the run-time unit. Failures are reported as exceptions.
 */
#include "units/parsedata.h"

#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/texthelpers.h"

#include <climits>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace ambrix {

namespace {

// Only the leading field may carry a sign, and spaces may follow that sign. Exactly one whitespace
// character separates the fields, and the last one needs a digit before its decimal point: "- 12
// 30 5." matches, "12 30 .5" does not.
const char* const intIntDoublePattern = "^([+-]?\\s*?\\d+)\\s(\\d+)\\s([0-9]+\\.?[0-9]*)$";
const char* const intDoublePattern = "^([+-]?\\s*?\\d+)\\s([0-9]+\\.?[0-9]*)$";

// The two sexagesimal patterns, compiled once (a compilation costs far more
// than a match). Built on first use, so that a parse run by another
// translation unit's static initialiser finds them built; matching through a
// const std::regex from several threads at once is safe.
const std::regex& intIntDoubleExpression()
{
    static const std::regex expression(intIntDoublePattern, std::regex::ECMAScript);
    return expression;
}

const std::regex& intDoubleExpression()
{
    static const std::regex expression(intDoublePattern, std::regex::ECMAScript);
    return expression;
}

// Both built during static initialisation, before main.
const std::regex& _intIntDoubleExpression = intIntDoubleExpression();
const std::regex& _intDoubleExpression = intDoubleExpression();

// Capture groups 1 to n of every match, spaces removed; see ParseData::find.
std::vector<std::string> captureGroups(const std::string& text, const std::regex& expression)
{
    std::vector<std::string> groups;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression); match != std::sregex_iterator();
         ++match) {
        // Starts at 1 because group 0 is the whole match. The groups of successive matches are
        // appended to one flat list, so two matches of a two-group pattern give four strings.
        for (std::size_t i = 1; i < match->size(); ++i)
            groups.push_back(eraseAll((*match)[i].str(), ' '));
    }
    return groups;
}

[[noreturn]] void throwUnknownFormat(const std::string& format)
{
    throw std::runtime_error("ParseData : Unkown type " + format);
}

[[noreturn]] void throwNotAFloat(const std::string& text)
{
    throw std::runtime_error("The angle " + text + " should be a floating-point number");
}

[[noreturn]] void throwOutsideDeg360(const std::string& text)
{
    throw std::runtime_error("The angle " + text + " should be in a limited set [0, 360[");
}

[[noreturn]] void throwOutsideDeg180(const std::string& text)
{
    throw std::runtime_error("The angle " + text + " should be in a limited set [-180, 180[");
}

[[noreturn]] void throwOutsideHour24(const std::string& text)
{
    throw std::runtime_error("The angle (" + text + ") should be in a limited set ([0, 24])");
}

[[noreturn]] void throwNotIntIntDouble(const std::string& text)
{
    throw std::runtime_error("The angle " + text + " int,int,double " + text + " is not in a valid format");
}

[[noreturn]] void throwNotIntDouble(const std::string& text)
{
    throw std::runtime_error("The angle " + text + " int,double is not in a valid format");
}

[[noreturn]] void throwOutsideIntIntDouble(const std::string& text, int lower, int upper)
{
    throw std::runtime_error("The angle (" + text + ") should be in a limited set ([" + std::to_string(lower) + ", " +
                             std::to_string(upper) + "[, [0, 60[, [0, 60[)");
}

[[noreturn]] void throwOutsideIntDouble(const std::string& text, int lower, int upper)
{
    throw std::runtime_error("The angle (" + text + ") should be in a limited set ([" + std::to_string(lower) + ", " +
                             std::to_string(upper) + "[0, 60[)");
}

// Sign and magnitude of the leading field. The magnitude is formed in 64 bits
// so that -2147483648 has one.
void readLeadingField(const std::string& field, int& sign, std::int64_t& magnitude)
{
    // The sign is read from the text, because "-0" becomes the integer 0 and would lose it; "-0 30
    // 0" depends on this.
    sign = (!field.empty() && field[0] == '-') ? -1 : 1;
    // std::stoi throws std::out_of_range for a field that does not fit an int, so the negation
    // below cannot overflow in 64 bits.
    const std::int64_t value = std::stoi(field);
    magnitude = value < 0 ? -value : value;
}

// Whether the signed leading field s * w lies in [lower, upper], the ends
// reached only with a zero rest, and no minus sign where lower is 0.
bool leadingFieldAccepted(int sign, std::int64_t whole, bool restIsZero, int lower, int upper)
{
    const std::int64_t signedWhole = sign * whole;
    if (signedWhole < lower || signedWhole > upper)
        return false;
    // A field of "-0" passes the range test above, since its signed value is 0, and has to be
    // refused by its sign.
    if (lower == 0 && sign < 0)
        return false;
    // The upper end stands for a single point: with an upper limit of 360, "360 0 0" is accepted
    // and "360 0 1" is not.
    if (sign > 0 && whole == upper && !restIsZero)
        return false;
    // The same rule at the lower end: with a lower limit of -180, "-180 0 0" is accepted and "-180
    // 0 1", which lies below it, is not.
    if (sign < 0 && -whole == lower && !restIsZero)
        return false;
    return true;
}

using AngleParser = std::function<Angle<double>(const std::string&)>;

// The typed parser of a format with its result placed in an Angle of unit U.
template <class U, class Typed>
AngleParser angleParser(Typed typed)
{
    // The parser is captured by copy, because the returned function outlives this call. Taking
    // data() drops the static unit, so U must be the unit that the typed parser returns; nothing
    // here checks that the two agree.
    return [typed](const std::string& text) {
        return Angle<double>(Angle<double>::value_type(typed(text).data()),
                             UnitAngle(static_cast<Unit::eUnit>(U::id)));
    };
}

using FormatTable = std::unordered_map<std::string, AngleParser>;

const FormatTable& formatTable()
{
    // Keys are matched exactly, case included. A new format needs an entry whose unit type is the
    // one of its parser.
    static const FormatTable table{
        {"Degree", angleParser<DegreeRaw<7>>(&ParseData::parseDegree)},
        {"Deg360", angleParser<DegreeRaw<8>>(&ParseData::parseDegree360)},
        {"Deg180", angleParser<DegreeRaw<9>>(&ParseData::parseDegree180)},
        {"Arcminute", angleParser<Arcminute>(&ParseData::parseArcminute)},
        {"Arcsecond", angleParser<Arcsecond>(&ParseData::parseArcsecond)},
        {"DMS360", angleParser<DMS360>(&ParseData::parseDMS360)},
        {"DMS180", angleParser<DMS180>(&ParseData::parseDMS180)},
        {"DM360", angleParser<DM360>(&ParseData::parseDM360)},
        {"DM180", angleParser<DM180>(&ParseData::parseDM180)},
        {"HMS", angleParser<HMSRaw<16>>(&ParseData::parseHMS)},
        {"HMS12", angleParser<HMSRaw<17>>(&ParseData::parseHMS12)},
        {"HMS24", angleParser<HMSRaw<18>>(&ParseData::parseHMS24)},
        {"HM", angleParser<HMRaw<19>>(&ParseData::parseHM)},
        {"HM12", angleParser<HMRaw<20>>(&ParseData::parseHM12)},
        {"HM24", angleParser<HMRaw<21>>(&ParseData::parseHM24)},
        {"Hour", angleParser<HourRaw<24>>(&ParseData::parseHour)},
        {"Hour24", angleParser<HourRaw<22>>(&ParseData::parseHour24)},
    };
    return table;
}

// The format table, complete during static initialisation (before main) and
// only read afterwards. Lookups go through formatTable(), not this reference,
// so that a parse run by another translation unit's static initialiser (whose
// order against this one is not fixed) finds the table built as well.
const FormatTable& _angles = formatTable();

} // namespace

template <>
double ParseData::parseTFloat<double, 0>(const std::string& text)
{
    std::size_t end = 0;
    const double value = std::stod(text, &end);
    // std::stod stops at the first character it cannot use, so the end position is compared to
    // refuse text such as "12.5abc". Text without a leading number makes std::stod itself throw.
    if (end != text.size())
        throwNotAFloat(text);
    return value;
}

Angle<double>& ParseData::parseData(const std::string& format, const std::string& text, Angle<double>& out)
{
    const FormatTable& table = formatTable();
    const auto entry = table.find(format);
    if (entry == table.end())
        throwUnknownFormat(format);
    // The parser runs before the assignment, so when it throws, or when the format is unknown, out
    // keeps its earlier value.
    out = entry->second(text);
    return out;
}

Angle<double> ParseData::parseDataAngle(const std::string& format, const std::string& text)
{
    Angle<double> angle;
    // parseData returns a reference to the local angle; the by-value return type copies it before
    // the local ends.
    return parseData(format, text, angle);
}

ScalarQuantity<double, DegreeRaw<7>> ParseData::parseDegree(const std::string& text)
{
    return {parseTFloat<double, 0>(text), DegreeRaw<7>()};
}

ScalarQuantity<double, DegreeRaw<8>> ParseData::parseDegree360(const std::string& text)
{
    double value = parseTFloat<double, 0>(text);
    if (!(value >= 0 && value <= 360)) // NaN refused too
        throwOutsideDeg360(text);
    // 360 is accepted as input but stored as 0, so the stored value is below 360.
    if (value == 360)
        value = 0;
    return {value, DegreeRaw<8>()};
}

ScalarQuantity<double, DegreeRaw<9>> ParseData::parseDegree180(const std::string& text)
{
    double value = parseTFloat<double, 0>(text);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!(value >= -180 && value <= 180))
        throwOutsideDeg180(text);
    // 180 and -180 are the same direction; the value is stored as -180, which keeps it below 180.
    if (value == 180)
        value = -180;
    return {value, DegreeRaw<9>()};
}

ScalarQuantity<double, Arcminute> ParseData::parseArcminute(const std::string& text)
{
    return {parseTFloat<double, 0>(text), Arcminute()};
}

ScalarQuantity<double, Arcsecond> ParseData::parseArcsecond(const std::string& text)
{
    return {parseTFloat<double, 0>(text), Arcsecond()};
}

ScalarQuantity<double, HourRaw<24>> ParseData::parseHour(const std::string& text)
{
    return {parseTFloat<double, 0>(text), HourRaw<24>()};
}

ScalarQuantity<double, HourRaw<22>> ParseData::parseHour24(const std::string& text)
{
    const double value = parseTFloat<double, 0>(text);
    // NaN is refused by the negated test. Both ends are accepted, and 24 is kept as 24 rather than
    // folded to 0.
    if (!(value >= 0 && value <= 24))
        throwOutsideHour24(text);
    return {value, HourRaw<22>()};
}

ScalarQuantity<double, DMS360> ParseData::parseDMS360(const std::string& text)
{
    const auto f = parseIntIntDoubleWithCheck(text, 0, 360);
    DMS360 target;
    DMS180 source;
    AngleXMSRaw value;
    // Going through the DMS180 conversion normalises the fields into [0, 360]: "360 0 0" becomes
    // 0, 0, 0 and "12 60 0" becomes 13, 0, 0.
    convertUnit(value, target, makeAngleDMS180(f.whole, f.minutes, f.seconds).data(), source);
    return {value, DMS360()};
}

ScalarQuantity<double, DMS180> ParseData::parseDMS180(const std::string& text)
{
    const auto f = parseIntIntDoubleWithCheck(text, -180, 180);
    return {makeAngleDMS180(f.whole, f.minutes, f.seconds).data(), DMS180()};
}

ScalarQuantity<double, HMSRaw<16>> ParseData::parseHMS(const std::string& text)
{
    // The int limits leave the whole part bounded only by its type, while the limits on minutes
    // and seconds still apply.
    const auto f = parseIntIntDoubleWithCheck(text, INT_MIN, INT_MAX);
    return {makeAngleHMS(f.whole, f.minutes, f.seconds).data(), HMSRaw<16>()};
}

ScalarQuantity<double, HMSRaw<17>> ParseData::parseHMS12(const std::string& text)
{
    // Hour angles are negative as often as positive: the hours are read in [-12, 12].
    const auto f = parseIntIntDoubleWithCheck(text, -12, 12);
    return {makeAngleHMS12(f.whole, f.minutes, f.seconds).data(), HMSRaw<17>()};
}

ScalarQuantity<double, HMSRaw<18>> ParseData::parseHMS24(const std::string& text)
{
    // A lower limit of 0 also refuses a leading "-0", so the fields that reach the factory are not
    // negative.
    const auto f = parseIntIntDoubleWithCheck(text, 0, 24);
    return {makeAngleHMS24(f.whole, f.minutes, f.seconds).data(), HMSRaw<18>()};
}

ScalarQuantity<double, DM360> ParseData::parseDM360(const std::string& text)
{
    const auto f = parseIntDoubleWithCheck(text, 0, 360);
    return {makeAngleDM360(f.whole, f.minutes).data(), DM360()};
}

ScalarQuantity<double, DM180> ParseData::parseDM180(const std::string& text)
{
    const auto f = parseIntDoubleWithCheck(text, -180, 180);
    return {makeAngleDM180(f.whole, f.minutes).data(), DM180()};
}

ScalarQuantity<double, HMRaw<19>> ParseData::parseHM(const std::string& text)
{
    const auto f = parseIntDoubleWithCheck(text, INT_MIN, INT_MAX);
    return {makeAngleHM(f.whole, f.minutes).data(), HMRaw<19>()};
}

ScalarQuantity<double, HMRaw<20>> ParseData::parseHM12(const std::string& text)
{
    const auto f = parseIntDoubleWithCheck(text, -12, 12);
    return {makeAngleHM12(f.whole, f.minutes).data(), HMRaw<20>()};
}

ScalarQuantity<double, HMRaw<21>> ParseData::parseHM24(const std::string& text)
{
    const auto f = parseIntDoubleWithCheck(text, 0, 24);
    return {makeAngleHM24(f.whole, f.minutes).data(), HMRaw<21>()};
}

std::vector<std::string> ParseData::find(const std::string& text, const std::string& pattern)
{
    // The pattern is compiled on each call, unlike the two fixed expressions above, and a
    // malformed one makes std::regex throw std::regex_error.
    return captureGroups(text, std::regex(pattern, std::regex::ECMAScript));
}

ParseData::IntIntDoubleReading ParseData::parseIntIntDouble(const std::string& text)
{
    // Tested before the matching, so that the regular expression only runs on text of bounded
    // length.
    if (text.size() > maxSexagesimalTextLength)
        throwNotIntIntDouble(text);
    const std::vector<std::string> fields = captureGroups(text, intIntDoubleExpression());
    // Text that does not match yields no groups at all, so the count doubles as the format test.
    if (fields.size() != 3)
        throwNotIntIntDouble(text);
    IntIntDoubleReading reading{};
    readLeadingField(fields[0], reading.sign, reading.whole);
    // The pattern admits no sign here, so minutes and seconds are magnitudes and the sign of the
    // whole reading stays in reading.sign.
    reading.minutes = std::stoi(fields[1]);
    reading.seconds = std::stod(fields[2]);
    return reading;
}

ParseData::IntIntDoubleFields ParseData::parseIntIntDoubleWithCheck(const std::string& text, int lower, int upper)
{
    const IntIntDoubleReading r = parseIntIntDouble(text);
    const bool restIsZero = r.minutes == 0 && r.seconds == 0;
    // A value of exactly 60 is accepted for minutes and for seconds. Negative minutes need no
    // test, since the pattern takes digits only.
    if (!leadingFieldAccepted(r.sign, r.whole, restIsZero, lower, upper) || !(r.minutes <= 60) ||
        !(r.seconds >= 0 && r.seconds <= 60))
        throwOutsideIntIntDouble(text, lower, upper);
    if (r.sign > 0)
        return {static_cast<int>(r.whole), r.minutes, r.seconds};
    // Each field is negated, because a zero leading field cannot hold the sign: "-0 30 15" gives
    // 0, -30, -15. It also satisfies the factories, which want fields of one sign.
    return {static_cast<int>(-r.whole), -r.minutes, -r.seconds};
}

ParseData::IntDoubleReading ParseData::parseIntDouble(const std::string& text)
{
    if (text.size() > maxSexagesimalTextLength)
        throwNotIntDouble(text);
    const std::vector<std::string> fields = captureGroups(text, intDoubleExpression());
    // One match gives two groups; any other count means that the text is not a whole part followed
    // by minutes.
    if (fields.size() != 2)
        throwNotIntDouble(text);
    IntDoubleReading reading{};
    readLeadingField(fields[0], reading.sign, reading.whole);
    reading.minutes = std::stod(fields[1]);
    return reading;
}

ParseData::IntDoubleFields ParseData::parseIntDoubleWithCheck(const std::string& text, int lower, int upper)
{
    const IntDoubleReading r = parseIntDouble(text);
    // The minutes are the entire rest here, so the ends of the range are reached only when they
    // are zero: for -12 to 12, "12 0" passes and "12 0.5" is refused.
    if (!leadingFieldAccepted(r.sign, r.whole, r.minutes == 0, lower, upper) || !(r.minutes >= 0 && r.minutes <= 60))
        throwOutsideIntDouble(text, lower, upper);
    if (r.sign > 0)
        return {static_cast<int>(r.whole), r.minutes};
    // Negated together for the same reason as in the three-field case: "-0 30" gives 0 and -30.
    return {static_cast<int>(-r.whole), -r.minutes};
}

} // namespace ambrix
