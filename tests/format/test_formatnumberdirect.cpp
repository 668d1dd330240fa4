// Numbers printed straight by std::to_chars on a stream marked for it against
// the stream's own number output (the oracle, through the same printer on an
// unmarked stream): every conversion, width, precision and flag over values
// of every magnitude, rounding ties, negative zero, NaN of both signs,
// infinities, subnormals and the extreme whole numbers; and a stream whose
// state is not the default one, or not marked, keeps the stream's path. The
// exact fixed-notation conversion against the stream's fixed output at every
// precision it takes, and sexagesimal values and dates, whose texts and signs
// go straight into a marked stream's buffer, against an unmarked stream.
#include "format/formatdata.h"
#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

std::vector<double> sampleDoubles()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.625, 1e-5, 9.5,
                                  99.5, 999.5, 0.05, 0.15, 0.25, 0.35, 1.005, 2.675, 1e15 + 0.5, 123456789.125,
                                  1e21, 1e22, 1e23, 1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308,
                                  4.9406564584124654e-324, -4.9406564584124654e-324, 1e-300, 6.02214076e23, 59.995,
                                  59.9949999, 359.99999999, -0.0049, 0.0051, inf, -inf,
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    // Rounding ties at many decimals: k / 2^n.
    for (int n = 1; n <= 12; ++n)
        for (int k = -9; k <= 9; k += 2)
            values.push_back(std::ldexp(static_cast<double>(k), -n) * 1000.0);
    std::mt19937_64 random(20261227);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-320, 308);
    for (int i = 0; i < 250; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random) / 10));
    for (int i = 0; i < 250; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    return values;
}

std::vector<FormatFlag> sampleFlags()
{
    std::vector<FormatFlag> flags;
    for (const char conversion : {'d', 'e', 'f', 'c'})
        for (const int width : {-1, 0, 1, 7, 14, 25, 420, 500})
            for (const int precision : {-1, 0, 1, 2, 3, 6, 9, 17, 25, 60})
                for (const bool zero : {false, true})
                    for (const bool plus : {false, true}) {
                        FormatFlag flag;
                        flag.conversion = conversion;
                        flag.width = width;
                        flag.precision = precision;
                        flag.zero = zero;
                        flag.plus = plus;
                        flag.key = 'N';
                        flag.suffix = "N";
                        flags.push_back(flag);
                    }
    return flags;
}

// The text of the printer on a stream, marked for the direct path or not,
// whose notation and precision are set first (the caller's state). The two
// streams are made once and emptied before each print.
template <class T>
std::string printed(const FormatFlag& flag, T value, bool marked, std::ios_base::fmtflags notation,
                    std::streamsize precision)
{
    static std::ostringstream streams[2];
    std::ostringstream& stream = streams[marked ? 1 : 0];
    stream.str("");
    stream.flags(std::ios_base::skipws | std::ios_base::dec);
    stream.imbue(std::locale::classic());
    stream.setf(notation, std::ios_base::floatfield);
    stream.precision(precision);
    stream.iword(internal::formatdata::plainNumberWord()) = marked ? 1 : 0;
    printFormatDataValue(stream, flag, value);
    // The state is as before, and the pending width used up.
    if ((stream.flags() & std::ios_base::floatfield) != notation || stream.precision() != precision ||
        stream.width() != 0)
        ADD_FAILURE() << "stream state changed by printing " << value;
    return stream.str();
}

TEST(FormatNumberDirect, DoublesAsTheStreamPrintsThem)
{
    const std::vector<double> values = sampleDoubles();
    std::size_t compared = 0;
    for (const FormatFlag& flag : sampleFlags())
        for (const auto& [notation, precision] : std::vector<std::pair<std::ios_base::fmtflags, std::streamsize>>{
                 {std::ios_base::fmtflags(), 6}, {std::ios_base::fixed, 3}, {std::ios_base::scientific, 11}}) {
            // The caller's notation only matters where the element sets none.
            if (notation != std::ios_base::fmtflags() && (flag.conversion == 'e' || flag.conversion == 'f'))
                continue;
            for (const double value : values) {
                // Very wide fixed texts: a sample of them is enough.
                if (flag.width >= 420 && (compared % 5) != 0) {
                    ++compared;
                    continue;
                }
                ASSERT_EQ(printed(flag, value, true, notation, precision), printed(flag, value, false, notation, precision))
                    << "value " << value << " conversion " << flag.conversion << " width " << flag.width
                    << " precision " << flag.precision << " zero " << flag.zero << " plus " << flag.plus
                    << " stream precision " << precision;
                ++compared;
            }
        }
    EXPECT_GT(compared, 1000000u);
}

TEST(FormatNumberDirect, WholeNumbersAsTheStreamPrintsThem)
{
    const std::vector<long long> values = {0, 1, -1, 7, -7, 42, 100, -100, 2147483647, -2147483647 - 1,
                                           std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min(),
                                           123456789012345LL, -98765};
    for (const FormatFlag& flag : sampleFlags())
        for (const long long value : values) {
            EXPECT_EQ(printed(flag, value, true, {}, 6), printed(flag, value, false, {}, 6)) << value;
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                const int whole = static_cast<int>(value);
                EXPECT_EQ(printed(flag, whole, true, {}, 6), printed(flag, whole, false, {}, 6)) << whole;
            }
        }
}

TEST(FormatNumberDirect, OtherStreamStatesKeepTheStreamPath)
{
    FormatFlag flag;
    flag.conversion = 'f';
    flag.width = 12;
    flag.precision = 3;
    flag.key = 'N';
    // Each of these changes the stream's own output; the direct path must
    // step aside, so that the marked stream still prints what the stream does.
    const auto check = [&](auto setUp) {
        for (const double value : {-12.3456, 0.0, 1234.5, std::numeric_limits<double>::quiet_NaN()}) {
            std::ostringstream marked, plain;
            for (std::ostringstream* s : {&marked, &plain}) {
                setUp(*s);
            }
            marked.iword(internal::formatdata::plainNumberWord()) = 1;
            printFormatDataValue(marked, flag, value);
            printFormatDataValue(plain, flag, value);
            EXPECT_EQ(marked.str(), plain.str());
        }
    };
    check([](std::ostream& s) { s.setf(std::ios_base::left, std::ios_base::adjustfield); });
    check([](std::ostream& s) { s.setf(std::ios_base::showpos); });
    check([](std::ostream& s) { s.setf(std::ios_base::uppercase); });
    check([](std::ostream& s) { s.setf(std::ios_base::showpoint); });
    check([](std::ostream& s) { s.fill('*'); });
    check([](std::ostream& s) { s.setf(std::ios_base::fixed | std::ios_base::scientific, std::ios_base::floatfield); });
    // A pending width of the caller's applies when the element has none.
    FormatFlag bare;
    bare.conversion = 'f';
    bare.precision = 2;
    bare.key = 'N';
    std::ostringstream marked, plain;
    marked.iword(internal::formatdata::plainNumberWord()) = 1;
    marked.width(9);
    plain.width(9);
    printFormatDataValue(marked, bare, -1.005);
    printFormatDataValue(plain, bare, -1.005);
    EXPECT_EQ(marked.str(), plain.str());
    EXPECT_EQ(marked.str(), "    -1.00");
    // The text conversion is refused on both paths.
    FormatFlag text = bare;
    text.conversion = 's';
    EXPECT_THROW(printFormatDataValue(marked, text, 1.0), std::runtime_error);
    EXPECT_THROW(printFormatDataValue(plain, text, 1.0), std::runtime_error);
}


// The stream's own fixed output, the text the direct path must reproduce.
std::string streamFixed(double value, int precision)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(precision) << value;
    return stream.str();
}

TEST(FormatNumberDirect, ExactFixedDecimalsAsTheStreamPrintsThem)
{
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.125, 0.375, 9.9999995, 9.99999949999,
                                  9.9999995000001, 59.995, 59.9949999, 0.0049999999, 0.005, 0.015, 1.005, 2.675,
                                  1.0000000000000002, 0.9999999999999999, 4503599627370495.5, 4503599627370496.0,
                                  9007199254740993.0, 1.8446744073709552e19, 1.8e19, 9.2e18, 1e-5, 1e-17, 1e-20,
                                  3e-23, 2.2250738585072014e-308, 4.9406564584124654e-324, 1.7976931348623157e308,
                                  359.99999999999994, 123456.7890125};
    // Exact binary ties at many decimals (k / 2^n) and their neighbours.
    for (int n = 1; n <= 40; ++n)
        for (const int k : {1, 3, 5, 7, 999, 12345, -1, -7, -12345}) {
            const double tie = std::ldexp(static_cast<double>(k), -n);
            values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 2.0 * tie),
                                         tie * 1000.0 + 59.0});
        }
    // Decimal half-way texts, whose doubles sit just above or below the tie.
    for (int p = 0; p <= 17; ++p)
        for (const double base : {0.5, 1.5, 2.5, 9.5, 59.5, 99.5, 359.5, 12345.5})
            values.push_back(base * std::pow(10.0, -p));
    // Random bits over the exponents the exact path takes and beyond it.
    std::mt19937_64 random(20261228);
    std::uniform_int_distribution<int> exponent(-80, 70);
    for (int i = 0; i < 3000; ++i) {
        const double mantissa = static_cast<double>(random() >> 11) / 9007199254740992.0 + 0.5;
        const double value = std::ldexp(mantissa, exponent(random));
        values.push_back(i % 2 == 0 ? value : -value);
    }
    for (int precision = 0; precision <= 17; ++precision)
        for (const double value : values) {
            char text[64];
            char* end = internal::formatdata::toFixedExact(text, value, precision);
            // Ordinary magnitudes take the exact path, not the fallback.
            if (std::fabs(value) * std::pow(10.0, precision) < 1e19 && (value == 0.0 || std::fabs(value) > 1e-20)) {
                ASSERT_NE(end, nullptr) << value << " precision " << precision;
            }
            if (end != nullptr) {
                ASSERT_EQ(std::string(text, end), streamFixed(value, precision))
                    << std::setprecision(17) << value << " precision " << precision;
            }
        }
    char text[64];
    for (const double other : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(internal::formatdata::toFixedExact(text, other, 2), nullptr);
    EXPECT_EQ(internal::formatdata::toFixedExact(text, 1.0, 18), nullptr);
    EXPECT_EQ(internal::formatdata::toFixedExact(text, 1.0, -1), nullptr);
}

// A value made of fields through one format on a marked stream and on a plain
// one: the same text, and the same state after.
template <class Print>
void expectSameOnBothPaths(const char* format, Print print, const std::string& what)
{
    const FormatDataSpecifier specifier(format);
    std::ostringstream marked, plain;
    marked.iword(internal::formatdata::plainNumberWord()) = 1;
    print(marked, specifier.getFlags(0));
    print(plain, specifier.getFlags(0));
    EXPECT_EQ(marked.str(), plain.str()) << format << " " << what;
    EXPECT_EQ(marked.rdstate(), plain.rdstate()) << format << " " << what;
}

TEST(FormatNumberDirect, SexagesimalValuesAndDatesAsTheStreamPrintsThem)
{
    const std::vector<AngleXMSRaw> angles = {{0, 0, 0.0},    {12, 34, 56.789}, {-12, -34, -56.785}, {0, 0, -0.0},
                                             {0, 0, -0.004}, {359, 59, 59.995}, {0, -5, -7.5},     {7, 0, 0.125}};
    for (const char* format : {"%3dd %2dm %5.2fs    ", "<%+03dd:%02dm:%06.3fs>", "%dh%dm%.0fs", "%4di'%7.4fs",
                               "%+3dd %+2dm %+5.2fs", "%3dd %2dm %5.2es"})
        for (const AngleXMSRaw& angle : angles)
            expectSameOnBothPaths(
                format, [&](std::ostream& s, const std::vector<FormatFlag>& flags) {
                    internal::formatdata::printXMSList(s, flags, angle);
                },
                std::to_string(angle.whole) + " " + std::to_string(angle.minutes) + " " + std::to_string(angle.seconds));
    const std::vector<GregorianCalendarDateRaw> dates = {{2024, 3, 1, 0, 0, 0.0},     {-4712, 1, 1, 12, 0, 0.004},
                                                         {1999, 12, 31, 23, 59, 59.995}, {2021, 6, 30, 23, 59, 60.5},
                                                         {0, 1, 1, 0, 0, -0.0}};
    for (const char* format : {"%4dY %2dM %2dD %2dh %2dm %5.2fs ", "%+05dY-%02dM-%02dDT%02dh:%02dm:%09.6fs %cZ",
                               "%dY/%dM/%dD %dh%dm%.0fs"})
        for (const GregorianCalendarDateRaw& date : dates)
            expectSameOnBothPaths(
                format, [&](std::ostream& s, const std::vector<FormatFlag>& flags) {
                    internal::formatdata::printDateList(s, flags, Date<double>(GregorianDate<UTC>(date, UTC())));
                },
                std::to_string(date.year) + " " + std::to_string(date.second));
}

} // namespace
} // namespace ambrix
