// Printing of single fields and of sexagesimal values through column formats,
// the common sign, the key refusals, and the stream state around every printer.
// Numbers are checked against the C library's printf family, used here as the
// independent oracle.
#include "format/formatdata.h"

#include "../units/throwtext.h"
#include "casename.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// snprintf returns the full length of the text without its terminator, so n is the length of the
// result only while the text stays under 2048 characters. The widest row, "%1000.100f", needs 1000
// of them.
std::string oracle(const char* printfFormat, double value)
{
    std::vector<char> buffer(2048);
    const int n = std::snprintf(buffer.data(), buffer.size(), printfFormat, value);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// The format passed here must carry the ll length modifier, since the value goes through the
// variadic call as a long long. The type of the value picks the overload, which lets a generic
// visitor call oracle for both alternatives of a case.
std::string oracle(const char* printfFormat, long long value)
{
    std::vector<char> buffer(2048);
    const int n = std::snprintf(buffer.data(), buffer.size(), printfFormat, value);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// The one element of a one-element format.
FormatFlag element(const char* format) { return FormatDataSpecifier(format).getFlags(0).at(0); }

// Prints through the first element of the first list and returns the text on a fresh stream. The
// text before the '%' is not written: "[%s]" with abc gives "abc]". The key is dropped and the
// text after it is written, so "%.3eN x" ends in " x".
template <class T>
std::string printed(const char* format, const T& value)
{
    std::ostringstream out;
    printFormatDataValue(out, element(format), value);
    return out.str();
}

// One number through one element, against printf with the format that gives
// the same text (the key dropped, the suffix written after it).
struct NumberCase {
    const char* format;
    // The alternative held decides which printing is tested: 3.7 goes through the printing of
    // reals, 42LL through that of whole numbers, even where both rows use the same conversion 'd'.
    std::variant<double, long long> value;
    const char* printfFormat;
};

// GoogleTest uses this operator to show the parameter of a failing case.
std::ostream& operator<<(std::ostream& out, const NumberCase& c)
{
    out << c.format << ' ';
    std::visit([&](auto v) { out << v; }, c.value);
    return out;
}

class NumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTable, AsPrintfWrites)
{
    const NumberCase& c = GetParam();
    // The visitor takes v by value, so decltype(v) is plain double or long long, and the
    // comparison of types below needs no decay.
    std::visit(
        [&](auto v) {
            EXPECT_EQ(printed(c.format, v), oracle(c.printfFormat, v));
            if constexpr (std::is_same_v<decltype(v), long long>) {
                // A whole number that fits an int is printed a second time as an int and must give
                // the same text. INT_MIN is the edge that still fits, while 130996502467 is
                // checked as a long long alone.
                if (v >= INT_MIN && v <= INT_MAX) {
                    EXPECT_EQ(printed(c.format, static_cast<int>(v)), oracle(c.printfFormat, v));
                }
            }
        },
        c.value);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// The right-hand format is the rule each row checks, not a copy of the left one. For example,
// "%8.3dN" on the real 1234.5678 must read as "%8.3g", which gives 1.23e+03, and "%+05dN" on a NaN
// as "%5.0f", which gives two blanks and nan. A precision written ".01" means 1.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTable,
    ::testing::Values(
        NumberCase{"%23.16fN ", 1.0 / 3.0, "%23.16f "},
        NumberCase{"%23.16fN ", -2451545.123456789, "%23.16f "},
        NumberCase{" %10.5fN", 123.456789, "%10.5f"}, // the prefix is the caller's
        NumberCase{"%+08.3fN", 1.5, "%+08.3f"},
        NumberCase{"%+08.3fN", -1.5, "%+08.3f"},
        NumberCase{"%08.3fN", -1.5, "%08.3f"},
        NumberCase{"%.2fN", 0.125, "%.2f"},
        NumberCase{"%.1fN", -0.0, "%.1f"},
        NumberCase{"%fN", 2.5, "%f"},
        NumberCase{"%.01fN", 1234.5, "%.1f"},
        NumberCase{"%1000.100fN", 1e300, "%1000.100f"},
        NumberCase{"%010.4eN", 12345.678, "%010.4e"},
        NumberCase{"%.3eN x", -0.00012, "%.3e x"},
        NumberCase{"%eN", 6.02214076e23, "%e"},
        NumberCase{"%+eN", 0.0, "%+e"},
        // 'd' on a real: fixed without decimals, or p significant digits.
        NumberCase{"%5dN", 3.7, "%5.0f"},
        NumberCase{"%5dN", -2.5, "%5.0f"},
        NumberCase{"%05dN", -42.4, "%05.0f"},
        NumberCase{"%8.3dN", 1234.5678, "%8.3g"},
        NumberCase{"%.5dN", 0.000123456, "%.5g"},
        NumberCase{"%+.5dN", 42.0, "%+.5g"},
        // 'c' imposes nothing: the stream's general notation, precision 6.
        NumberCase{"%cN", 1.5, "%g"},
        NumberCase{"%10cN", 1.0 / 7.0, "%10g"},
        NumberCase{"%.3cN", 1.0 / 7.0, "%.3g"},
        // Not finite: padded with blanks, no zeros, no plus sign.
        NumberCase{"%23.16fN ", nan, "%23.16f "},
        NumberCase{"%+023.16fN ", inf, "%23.16f "},
        NumberCase{"%+08.3fN", -inf, "%8.3f"},
        NumberCase{"%+05dN", nan, "%5.0f"},
        // Whole numbers.
        NumberCase{"%dN", 42LL, "%lld"},
        NumberCase{"%5dN", -42LL, "%5lld"},
        NumberCase{"%05dN", -42LL, "%05lld"},
        NumberCase{"%+dN", 7LL, "%+lld"},
        NumberCase{"%+05dN", 0LL, "%+05lld"},
        NumberCase{"%+5fN", 12LL, "%+5lld"},
        NumberCase{"%3dN", static_cast<long long>(INT_MIN), "%3lld"},
        NumberCase{"%dN", 130996502467LL, "%lld"}),
    test::StreamedCaseName{});

// The expected texts are literals because printf differs here: "%.3d" of 5 would give 005, a
// minimum number of digits. The width still holds, so -17 in six columns gets three blanks in
// front.
TEST(PrintFormatDataValue, WholeNumbersIgnoreThePrecision)
{
    EXPECT_EQ(printed("%.3dN", 5), "5");
    EXPECT_EQ(printed("%6.2fN|", -17), "   -17|");
    EXPECT_EQ(printed("%.3eN", 5L), "5");
}

TEST(PrintFormatDataValue, RealKeepsTheNotationOfTheStream)
{
    std::ostringstream out;
    // With fixed notation already set, 'd' with a precision no longer means significant digits:
    // "%10.3dN" gives 1234.568 with three decimals, where a default stream would follow "%.3g".
    out.setf(std::ios_base::fixed, std::ios_base::floatfield);
    out.precision(2);
    printFormatDataValue(out, element("%10.3dN"), 1234.56789);
    out << '|';
    // No precision in the format, so the 2 set above applies and the text is 1.23e+03. This also
    // shows that the 3 of the previous element was taken back.
    printFormatDataValue(out, element("%eN"), 1234.56789); // precision of the stream
    out << '|';
    printFormatDataValue(out, element("%cN"), 1234.56789);
    EXPECT_EQ(out.str(), oracle("%10.3f", 1234.56789) + "|" + oracle("%.2e", 1234.56789) + "|" +
                             oracle("%.2f", 1234.56789));
}

TEST(PrintFormatDataValue, TextIgnoresConversionWidthAndFlags)
{
    EXPECT_EQ(printed("%+010.3fz|", std::string("UTC+01:00")), "UTC+01:00|");
    EXPECT_EQ(printed("%cZ", std::string("TT")), "TT");
    // The character after "%s" reaches the output as suffix, whereas the Z of "%cZ" above is
    // dropped as a key.
    EXPECT_EQ(printed("[%s]", std::string("abc")), "abc]");
    // An empty text stays empty: the width 5 adds no blanks.
    EXPECT_EQ(printed("%5dN", std::string()), "");
}

// The two blanks inside the message belong to the text compared. The whole number 3 is refused
// with the same words as 1.5, and the stream stays empty, so the refusal comes before any output,
// the suffix "y" included.
TEST(PrintFormatDataValue, TextConversionRefusesNumbers)
{
    const std::string message = "Format '%s' is incompatible  with a floating-point value";
    std::ostringstream out;
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { printFormatDataValue(out, element("x%sy"), 1.5); }, message));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { printFormatDataValue(out, element("%s"), 3); }, message));
    EXPECT_EQ(out.str(), "");
}

// Byte-for-byte printing of sexagesimal values.
struct SexagesimalCase {
    const char* format;
    std::variant<AngleXMSRaw, AngleXMRaw> value;
    std::string expected;
};

// Shows the expected text beside the format, because many rows share one format and differ in the
// value alone.
std::ostream& operator<<(std::ostream& out, const SexagesimalCase& c) { return out << c.format << ' ' << c.expected; }

class SexagesimalTable : public ::testing::TestWithParam<SexagesimalCase> {};

TEST_P(SexagesimalTable, Text)
{
    const SexagesimalCase& c = GetParam();
    std::ostringstream out;
    // Here v is bound by const reference, so decay_t is needed to name FormatData<AngleXMSRaw> or
    // FormatData<AngleXMRaw>. The single format string becomes list 0, the one a lone value is
    // printed through.
    std::visit([&](const auto& v) { out << FormatData<std::decay_t<decltype(v)>>(c.format, v); }, c.value);
    EXPECT_EQ(out.str(), c.expected);
}

// A negative value is given with the minus on its parts, as in xms(-5, -3, -2.5). Where the
// leading part is 0, the sign has to sit on a later one, as in xms(0, -30, 0).
AngleXMSRaw xms(int w, int m, double s) { return AngleXMSRaw(w, m, s); }

// One sign is written for the whole value and the fields then print magnitudes. The sign takes a
// column from the first field: -5 through "%+4dd" is '-' and then 5 in three columns. A part of
// -0.004 still makes the value negative though it prints as 0.00, while -0.0 does not. With 'i'
// the minutes are summed first: 2 and 5 give 2 * 60 + 5 = 125. The magnitude of INT_MIN,
// 2147483648, does not fit a 32-bit int, hence the wider fields.
INSTANTIATE_TEST_SUITE_P(
    Sexagesimal, SexagesimalTable,
    ::testing::Values(
        SexagesimalCase{"%3dd %2dm %5.2fs    ", xms(123, 45, 12.34), "123 45 12.34    "},
        SexagesimalCase{"%+4dd %2dm %5.2fs", xms(-5, -3, -2.5), "-  5  3  2.50"},
        SexagesimalCase{"%+4dd %2dm %5.2fs", xms(12, 30, 15), "+ 12 30 15.00"},
        SexagesimalCase{"%3dd %2dm %5.2fs    ", xms(0, -30, 0), "- 0 30  0.00    "},
        SexagesimalCase{"%3dd %2dm %5.2fs", xms(0, 0, -0.0), "  0  0  0.00"},
        SexagesimalCase{"%3dd %2dm %5.2fs", xms(0, 0, -0.004), "- 0  0  0.00"},
        // The plus flag of any element signs the whole value.
        SexagesimalCase{"%3dd %2dm %+5.2fs", xms(1, 2, 3), "+ 1  2  3.00"},
        // Without width the sign takes no column.
        SexagesimalCase{"%dd:%02dm:%04.01fs", xms(-2, -30, 0), "-2:30:00.0"},
        SexagesimalCase{"%dd:%02dm:%04.01fs", xms(2, 30, 0), "2:30:00.0"},
        // Prefix, then sign, then the padding of the first field.
        SexagesimalCase{"lat %+3dd %02dm", xms(5, 7, 0), "lat + 5 07"},
        SexagesimalCase{"%02dh%02dm%02.0fs", xms(-1, -2, -3), "-10203"},
        // 'h' and 'd' both the leading field; 'i' the total minutes.
        SexagesimalCase{"%2dh %2dm %5.2fs ", xms(23, 59, 59.5), "23 59 59.50 "},
        SexagesimalCase{"%dd %di %04.1fs", xms(2, 5, 7.5), "2 125 07.5"},
        SexagesimalCase{"%5di", xms(-3, -10, 0), "- 190"},
        // Fields in any order, repeated, or not all printed.
        SexagesimalCase{"%2dm' %dh", xms(7, 8, 9), " 8' 7"},
        SexagesimalCase{"%dd %dd", xms(7, 8, 9), "7 7"},
        // The unset value and the infinities: whole fields in 64 bits.
        SexagesimalCase{"%3dd %2dm %5.2fs", AngleXMSRaw::notSet(), "2147483647 2147483647   nan"},
        SexagesimalCase{"%di", AngleXMSRaw::notSet(), "130996502467"},
        SexagesimalCase{"%dd %dm %fs", xms(0, 0, -std::numeric_limits<double>::infinity()),
                        "-2147483648 2147483648 inf"},
        SexagesimalCase{"%di", xms(0, 0, -std::numeric_limits<double>::infinity()), "-130996502528"},
        // An empty format prints nothing.
        SexagesimalCase{"", xms(-12, -3, -4), ""},
        SexagesimalCase{"", AngleXMRaw(1, 2), ""},
        // Two-part values.
        SexagesimalCase{"%3dd %5.2fm ", AngleXMRaw(10, 59.5), " 10 59.50 "},
        SexagesimalCase{"%2dh %5.2fm", AngleXMRaw(0, -30.25), "-0 30.25"},
        SexagesimalCase{"%+3dd %05.2fm", AngleXMRaw(4, 5), "+ 4 05.00"},
        SexagesimalCase{"%dh %fm", AngleXMRaw::notSet(), "2147483647 nan"}),
    test::StreamedCaseName{});

// The 64-bit total minutes of the unset value, against the C library.
TEST(Sexagesimal, TotalMinutesOfTheUnsetValueAsWholeNumberPrinting)
{
    std::ostringstream out;
    out << FormatData<AngleXMSRaw>("%+20di", AngleXMSRaw::notSet());
    // The sign uses one of the 20 columns, which leaves "%19lld" for the number. The cast comes
    // before the multiplication because INT_MAX * 60 would overflow an int. The sum is 61 *
    // 2147483647 = 130996502467.
    EXPECT_EQ(out.str(), "+" + oracle("%19lld", static_cast<long long>(INT_MAX) * 60 + INT_MAX));
}

struct KeyRefusal {
    const char* format;
    std::variant<AngleXMSRaw, AngleXMRaw> value;
    std::string written; // what stays in the stream
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const KeyRefusal& c) { return out << c.format; }

class KeyRefusalTable : public ::testing::TestWithParam<KeyRefusal> {};

// The elements before the refused one have already been written when the exception leaves, so a
// caller that catches it finds partial text in the stream.
TEST_P(KeyRefusalTable, MessageAndTextWrittenBefore)
{
    const KeyRefusal& c = GetParam();
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            // Built outside the checked lambda: a format with a wrong key can be constructed, and
            // the refusal has to come from the printing.
            const FormatData<std::decay_t<decltype(v)>> data(c.format, v);
            EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { out << data; }, c.message));
        },
        c.value);
    EXPECT_EQ(out.str(), c.written);
}

// The format argument is the remainder from the refused element on, not the whole format. For
// "%3dd %2dY %5.2fs" the message quotes "%2dY %5.2fs".
std::string keyMessage(const std::string& unit, const std::string& format, const std::string& key)
{
    return "FormatData: For the unit '" + unit + "' with the format '" + format + "', the key: '" + key + "' is invalid.";
}

// The text written before includes the suffix of the last good element and the prefix of the
// format: "-123 " keeps its blank, and "deg " is out before "%s" is refused. Keys depend on the
// kind of value, so 'i' and 's' work for AngleXMSRaw but are refused for AngleXMRaw.
INSTANTIATE_TEST_SUITE_P(
    Sexagesimal, KeyRefusalTable,
    ::testing::Values(
        KeyRefusal{"%4dY", xms(1, 2, 3), "", keyMessage("AngleXMSRaw", "%4dY", "Y")},
        KeyRefusal{"%3dd %2dY %5.2fs", xms(-123, -4, -5), "-123 ", keyMessage("AngleXMSRaw", "%2dY %5.2fs", "Y")},
        KeyRefusal{"%3dd %5.2fN", xms(1, 2, 3), "  1 ", keyMessage("AngleXMSRaw", "%5.2fN", "N")},
        KeyRefusal{"%dd %di", AngleXMRaw(1, 2), "1 ", keyMessage("AngleXMRaw", "%di", "i")},
        KeyRefusal{"%dh %2.1fs", AngleXMRaw(1, 2), "1 ", keyMessage("AngleXMRaw", "%2.1fs", "s")},
        KeyRefusal{"%d\x01", xms(1, 2, 3), "", keyMessage("AngleXMSRaw", "%d\x01", "1")},
        // A string format on a sexagesimal value: the seconds refuse the text conversion.
        KeyRefusal{"deg %s", xms(1, 2, 3), "deg ", "Format '%s' is incompatible  with a floating-point value"}),
    test::StreamedCaseName{});

// The code is that of the unsigned byte: \xe9 must appear as 233, where a signed char converted
// directly to int would give -23.
TEST(Sexagesimal, NonPrintableKeyIsNamedByItsCode)
{
    std::ostringstream out;
    const FormatData<AngleXMSRaw> unprintable("%d\x7f", xms(1, 2, 3));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { out << unprintable; },
                                                   keyMessage("AngleXMSRaw", "%d\x7f", "127")));
    const FormatData<AngleXMRaw> high("%d\xe9", AngleXMRaw(1, 2));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { out << high; },
                                                   keyMessage("AngleXMRaw", "%d\xe9", "233")));
}

TEST(FormatData, CreateFromFlagPrintsThroughExactlyThatList)
{
    const FormatDataSpecifier position(std::vector<std::string>{"%3dd %2dm %5.2fs ", "%+3dd %02dm "});
    // List 1 of the specifier becomes the one list of the new object, so the result prints through
    // it as list 0. It has no element for the seconds, and the 6 is left out without a refusal.
    const auto data = FormatData<AngleXMSRaw>::createFromFlag(position.getFlags(1), xms(4, 5, 6));
    ASSERT_EQ(data.getSpecifier().getAllFlags().size(), 1u);
    EXPECT_TRUE(data.getSpecifier().getPrecisions().empty());
    EXPECT_EQ(data.getValue(), xms(4, 5, 6));
    std::ostringstream out;
    out << data;
    EXPECT_EQ(out.str(), "+ 4 05 ");
    // A list without elements is valid and prints nothing, so the text of the stream stays as it
    // was. Having no list at all is a different case, which ends in std::out_of_range.
    const auto none = FormatData<AngleXMRaw>::createFromFlag({}, AngleXMRaw(1, 2));
    out << none;
    EXPECT_EQ(out.str(), "+ 4 05 ");
}

TEST(FormatData, SpecifierWithoutListsIsOutOfRange)
{
    const FormatData<AngleXMRaw> data(std::vector<std::string>{}, AngleXMRaw(1, 2));
    std::ostringstream out;
    EXPECT_THROW(out << data, std::out_of_range);
}

// getSign clears the flag when a number is below zero and otherwise leaves it alone, so it must
// start as true. Text does not count, even "-05:00", nor do -0.0 and NaN, whereas -1e-300 does.
TEST(FormatData, SignHelpers)
{
    bool nonNegative = true;
    getSign(nonNegative, std::pair<char, int>('d', 0), std::pair<char, double>('s', -0.0),
            std::pair<char, std::string>('z', "-05:00"));
    EXPECT_TRUE(nonNegative);
    getSign(nonNegative, std::pair<char, int>('d', 0), std::pair<char, double>('s', -1e-300));
    EXPECT_FALSE(nonNegative);
    EXPECT_TRUE(invokeGetSign(std::make_tuple(std::pair<char, double>('s', nan))));
    EXPECT_FALSE(invokeGetSign(std::make_tuple(std::pair<char, long long>('i', -1))));

    std::vector<FormatFlag> flags = FormatDataSpecifier("%+4dd %+2dm").getFlags(0);
    std::ostringstream out;
    // A plus on any element yields one '+', and the flag is then cleared on all of them, or the
    // fields would write it again. With false as second argument the width of the first element
    // stays 4. In the last call, with true and -3, it drops to 3 to make room for the '-'.
    printSign(out, false, flags, std::make_tuple(std::pair<char, int>('d', 3)));
    EXPECT_EQ(out.str(), "+");
    EXPECT_FALSE(flags[0].plus);
    EXPECT_FALSE(flags[1].plus);
    EXPECT_EQ(flags[0].width, 4);
    printSign(out, true, flags, std::make_tuple(std::pair<char, int>('d', 3)));
    EXPECT_EQ(out.str(), "+"); // no plus left, not negative: nothing
    printSign(out, true, flags, std::make_tuple(std::pair<char, int>('d', -3)));
    EXPECT_EQ(out.str(), "+-");
    EXPECT_EQ(flags[0].width, 3);
}

TEST(FormatData, FieldsWithoutCommonSignKeepTheirOwn)
{
    const FormatDataSpecifier specifier("%+dd %+dm %5.1fs");
    const auto values = std::make_tuple(std::pair<char, int>('d', 1), std::pair<char, int>('m', -2),
                                        std::pair<char, double>('s', -3.25));
    std::ostringstream out;
    // The fields come from the tuple, and the 0 held by the FormatData does not appear in the
    // text. With the first flag false each field keeps its own sign: +1, -2 and -3.2, where -3.25
    // is a tie rounded to the even digit.
    printFormatData(out, FormatData<int>(specifier, 0), values, "Test", false, false);
    EXPECT_EQ(out.str(), "+1 -2  -3.2");
    std::ostringstream common;
    // With the first flag true the negative minutes and seconds make the whole value negative: one
    // '-' in front, then the magnitudes 1, 2 and 3.2. The plus flags of the fields have no effect
    // any more.
    printFormatData(common, FormatData<int>(specifier, 0), values, "Test", true, false);
    EXPECT_EQ(common.str(), "-1 2   3.2");
}

// The stream's flags, precision and fill are those it had, after printing and
// after each kind of failure, and nothing of a printer's settings leaks into
// the next output.
struct StreamState {
    // The field width is not part of this state. A formatted insertion of a number or a string
    // resets it to 0 by itself.
    std::ios_base::fmtflags flags;
    std::streamsize precision;
    char fill;
    bool operator==(const StreamState&) const = default;
};

StreamState stateOf(const std::ostream& out) { return {out.flags(), out.precision(), out.fill()}; }

// Each setting differs from the stream's defaults, so a printer that reset the stream to defaults
// instead of restoring it would be noticed. Returning the stream by value keeps them, because
// moving a string stream carries its flags, precision and fill along.
std::ostringstream preparedStream()
{
    std::ostringstream out;
    out.setf(std::ios_base::hex, std::ios_base::basefield);
    out.setf(std::ios_base::scientific, std::ios_base::floatfield);
    out.setf(std::ios_base::left, std::ios_base::adjustfield);
    out.setf(std::ios_base::uppercase | std::ios_base::showbase);
    out.precision(3);
    out.fill('*');
    return out;
}

TEST(StreamStateAfterPrinting, RestoredOnSuccess)
{
    for (const char* format : {"%+08.3fN", "%05dN", "%dN", "%.2eN", "%cN", "%10.3dN", "%sN"}) {
        SCOPED_TRACE(format);
        std::ostringstream out = preparedStream();
        const StreamState before = stateOf(out);
        // The value has to suit the format: "%sN" refuses numbers, so it gets text, and "%05dN"
        // gets an int to cover whole numbers. The others, "%dN" included, go through the printing
        // of reals with 12.5.
        if (std::string(format) == "%sN")
            printFormatDataValue(out, element(format), std::string("text"));
        else if (std::string(format) == "%05dN")
            printFormatDataValue(out, element(format), -12);
        else
            printFormatDataValue(out, element(format), 12.5);
        EXPECT_EQ(stateOf(out), before);
    }
    for (const char* format : {"%+4dd %02dm %05.2fs", "%di", "%+dh %5.1fs"}) {
        SCOPED_TRACE(format);
        std::ostringstream out = preparedStream();
        const StreamState before = stateOf(out);
        out << FormatData<AngleXMSRaw>(format, xms(-1, -2, -3.5));
        EXPECT_EQ(stateOf(out), before);
    }
}

// The failures hit at different depths: an unknown key after the first field was printed with sign
// and zero padding, a text conversion in the same place, and a refusal in the single-field
// printer. They share one stream, so a setting left behind by one would still show after the next.
TEST(StreamStateAfterPrinting, RestoredOnFailure)
{
    std::ostringstream out = preparedStream();
    const StreamState before = stateOf(out);
    EXPECT_THROW(out << FormatData<AngleXMSRaw>("%+05dd %5.2fY", xms(1, 2, 3)), std::runtime_error);
    EXPECT_EQ(stateOf(out), before);
    EXPECT_THROW(out << FormatData<AngleXMSRaw>("%+05dd %s", xms(1, 2, 3)), std::runtime_error);
    EXPECT_EQ(stateOf(out), before);
    EXPECT_THROW(printFormatDataValue(out, element("%s"), 1.0), std::runtime_error);
    EXPECT_EQ(stateOf(out), before);
}

TEST(StreamStateAfterPrinting, NoSettingLeaksIntoTheNextOutput)
{
    std::ostringstream out;
    printFormatDataValue(out, element("%+08.3fN"), 1.5);
    out << ' ' << 5 << ' ' << 2.25 << ' ' << 1e20;
    printFormatDataValue(out, element("%05dN"), 7);
    out << ' ' << -3;
    // A leaked plus flag would turn 5 into +5, and leaked fixed notation would write out 1e20 in
    // full. The run "1e+2000007" is 1e+20 followed directly by 00007, as no blank is written
    // between them.
    EXPECT_EQ(out.str(), "+001.500 5 2.25 1e+2000007 -3");
}

TEST(StateSaver, RestoresWhenLeavingItsScopeByAnException)
{
    std::ostringstream out = preparedStream();
    const StreamState before = stateOf(out);
    try {
        // The saver lives inside the try block, so its destructor runs during unwinding, before
        // the handler is entered. The state is compared after the handler, when the restoring must
        // be complete.
        StateSaver saver(out);
        out.setf(std::ios_base::fixed | std::ios_base::showpos);
        out.precision(12);
        out.fill('0');
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(stateOf(out), before);
}

} // namespace
} // namespace ambrix
