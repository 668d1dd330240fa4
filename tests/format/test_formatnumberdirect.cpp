// Numbers printed straight by std::to_chars on a stream marked for it against
// the stream's own number output (the oracle, through the same printer on an
// unmarked stream): every conversion, width, precision and flag over values
// of every magnitude, rounding ties, negative zero, NaN of both signs,
// infinities, subnormals and the extreme whole numbers; and a stream whose
// state is not the default one, or not marked, keeps the stream's path.
#include "format/formatdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

} // namespace
} // namespace ambrix
