/*
 * Writes formatted numbers, and angles split into whole part, minutes and seconds, to a stream. A
 * number can take a direct path that converts into a stack buffer and pads there. When the
 * stream's state, the notation or the buffer rules this out, printNumberDirect returns false
 * before it has written anything or consumed the width, so the caller can still print another way.
 * Fixed notation tries the integer arithmetic of toFixedExact first and std::to_chars second. The
 * angle operators pair key letters with values and hand the pairs to printFormatData.
 */
#include "format/formatdata.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ambrix {

namespace internal::formatdata {

void throwTextConversionForNumber()
{
    throw std::runtime_error("Format '%s' is incompatible  with a floating-point value");
}

// The cast to unsigned char keeps a key above 0x7F from giving a negative code. A printable ASCII
// key is quoted as itself, another by its decimal code: a tab gives '9'.
void throwInvalidKey(const std::string& unitName, const FormatFlag& flag)
{
    const unsigned char code = static_cast<unsigned char>(flag.key);
    const std::string key = (code >= 0x20 && code < 0x7F) ? std::string(1, flag.key) : std::to_string(static_cast<int>(code));
    throw std::runtime_error("FormatData: For the unit '" + unitName + "' with the format '" + flag.format +
                             "', the key: '" + key + "' is invalid.");
}

namespace {

// Room for any double in fixed notation with 64 decimals (309 digits before
// the point); a longer text takes the stream's path.
constexpr std::size_t directBufferSize = 400;

// The stream's state admits the direct path: marked, default flags (any
// notation), blank fill.
bool isPlainStream(std::ostream& stream)
{
    if (stream.iword(plainNumberWord()) != 1)
        return false;
    // skipws concerns input and unitbuf flushing, so neither alters the text, and floatfield is
    // read by the caller. Another flag, such as showpos, uppercase, left or hex, fails the test
    // below, because the direct path does not reproduce its effect.
    const std::ios_base::fmtflags others =
        stream.flags() & ~(std::ios_base::floatfield | std::ios_base::skipws | std::ios_base::unitbuf);
    return others == std::ios_base::dec && stream.fill() == ' ';
}

// Pads the converted text [begin, end) to the field width (the element's, or
// the stream's pending one), blanks before it, or zeros after its sign with
// the '0' flag, then writes it; the pending width is consumed, as by the
// stream's own output.
void writePadded(std::ostream& stream, const FormatFlag& flag, bool zero, char* begin, char* end)
{
    const std::streamsize width = flag.width >= 0 ? flag.width : stream.width();
    stream.width(0);
    std::streamsize length = end - begin;
    if (width <= length) {
        writeText(stream, begin, static_cast<std::size_t>(length));
        return;
    }
    char padded[directBufferSize + 64];
    const std::size_t fill = static_cast<std::size_t>(width - length);
    if (static_cast<std::size_t>(width) > sizeof padded) {
        // A field wider than the buffer: the padding in pieces.
        std::size_t left = fill;
        const char padding = zero ? '0' : ' ';
        if (zero && (*begin == '-' || *begin == '+')) {
            writeText(stream, begin, 1);
            // The tail written last no longer holds the sign, hence the shorter length; fill was
            // computed with the sign counted and stays right.
            ++begin;
            --length;
        }
        const std::string piece(std::min<std::size_t>(left, 256), padding);
        while (left > 0) {
            const std::size_t n = std::min(left, piece.size());
            writeText(stream, piece.data(), n);
            left -= n;
        }
        writeText(stream, begin, static_cast<std::size_t>(length));
        return;
    }
    char* out = padded;
    // The sign goes ahead of the zeros: -1.5 in a width of 8 has a fill of 4 and gives -00001.5.
    if (zero) {
        if (*begin == '-' || *begin == '+')
            *out++ = *begin++;
        out = std::fill_n(out, fill, '0');
    } else {
        out = std::fill_n(out, fill, ' ');
    }
    out = std::copy(begin, end, out);
    writeText(stream, padded, static_cast<std::size_t>(out - padded));
}

// Indexed by the precision, which toFixedExact limits to 17, the last entry; a higher limit needs
// more entries and breaks its bound of 2^110.
constexpr std::uint64_t powersOfTen[] = {1ULL,
                                         10ULL,
                                         100ULL,
                                         1000ULL,
                                         10000ULL,
                                         100000ULL,
                                         1000000ULL,
                                         10000000ULL,
                                         100000000ULL,
                                         1000000000ULL,
                                         10000000000ULL,
                                         100000000000ULL,
                                         1000000000000ULL,
                                         10000000000000ULL,
                                         100000000000000ULL,
                                         1000000000000000ULL,
                                         10000000000000000ULL,
                                         100000000000000000ULL};

} // namespace

// Writes value in fixed notation at out and returns the end of the text, with no terminating null
// character; a null result means that nothing was written and the caller must convert otherwise.
// Ties go to the even digit. For 0.125 with precision 2, mantissa is 2^52 and exponent -55, so
// scaled is 100 * 2^52, whole is 12 and rest is exactly half: 12 is even and stays, giving 0.12.
// For 0.375 the same steps go from 37.5 to 0.38.
char* toFixedExact(char* out, double value, int precision)
{
    if (precision < 0 || precision > 17 || !std::isfinite(value))
        return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // value = mantissa * 2^exponent, so value * 10^precision is the integer
    // mantissa * 10^precision (below 2^110) scaled by 2^exponent, which a
    // shift makes exact: the rest decides the rounding.
    using Wide = unsigned __int128;
    const Wide scaled = static_cast<Wide>(mantissa) * powersOfTen[precision];
    Wide whole = 0;
    // A zero mantissa skips both branches and leaves whole at 0; the sign is kept, so with
    // precision 2 a negative zero prints as -0.00.
    if (mantissa != 0 && exponent >= 0) {
        // Below 2^127 before the test of 64 bits below.
        if (exponent > 17)
            return nullptr;
        whole = scaled << exponent;
    } else if (mantissa != 0) {
        const int shift = -exponent;
        if (shift > 126)
            return nullptr;
        const Wide one = Wide{1} << shift;
        const Wide rest = scaled & (one - 1);
        const Wide half = one >> 1;
        whole = scaled >> shift;
        if (rest > half || (rest == half && (whole & 1) != 0))
            ++whole;
    }
    // The division and std::to_chars below work on 64 bits. 1e17 with precision 3 would need
    // 10^20, above 2^64 (about 1.8 * 10^19), and is refused.
    if ((whole >> 64) != 0)
        return nullptr;
    const auto digits = static_cast<std::uint64_t>(whole);
    if (negative)
        *out++ = '-';
    out = std::to_chars(out, out + 20, digits / powersOfTen[precision]).ptr;
    if (precision > 0) {
        *out++ = '.';
        std::uint64_t fraction = digits % powersOfTen[precision];
        // Filled from the last place backwards, which keeps the leading zeros of the fraction:
        // 1.05 with precision 2 has digits 105 and fraction 5, written as 05.
        for (int i = precision - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        out += precision;
    }
    return out;
}

// The element's settings go before the stream's: e and f choose the notation, a given precision
// replaces the pending one, and d without a precision means fixed with no decimals, so 2.5 prints
// as 2 by the tie rule.
bool printNumberDirect(std::ostream& stream, const FormatFlag& flag, double value)
{
    if (!isPlainStream(stream))
        return false;
    std::ios_base::fmtflags notation = stream.flags() & std::ios_base::floatfield;
    std::streamsize precision = stream.precision();
    if (flag.conversion == 'e')
        notation = std::ios_base::scientific;
    else if (flag.conversion == 'f')
        notation = std::ios_base::fixed;
    if (flag.precision >= 0) {
        precision = flag.precision;
    } else if (flag.conversion == 'd') {
        notation = std::ios_base::fixed;
        precision = 0;
    }
    // Both bits together select hexadecimal floating point, which this path does not write.
    if (notation == (std::ios_base::fixed | std::ios_base::scientific))
        return false;
    if (precision < 0)
        precision = 6;
    const std::chars_format format = notation == std::ios_base::fixed        ? std::chars_format::fixed
                                     : notation == std::ios_base::scientific ? std::chars_format::scientific
                                                                             : std::chars_format::general;
    const bool finite = std::isfinite(value);
    char text[directBufferSize];
    char* begin = text + 1;
    char* end = format == std::chars_format::fixed ? toFixedExact(begin, value, static_cast<int>(precision)) : nullptr;
    if (end == nullptr) {
        const std::to_chars_result converted =
            std::to_chars(begin, text + sizeof text, value, format, static_cast<int>(precision));
        // A large precision can make the text outgrow the buffer.
        if (converted.ec != std::errc())
            return false;
        end = converted.ptr;
    }
    // The plus sign takes the place left free before begin. Infinity and NaN get neither a plus
    // sign nor zero padding.
    if (finite && flag.plus && *begin != '-')
        *--begin = '+';
    writePadded(stream, flag, finite && flag.zero, begin, end);
    return true;
}

// The element's conversion and precision play no part for a whole number. The buffer holds the 19
// digits and sign of a 64-bit value besides the free place in front.
bool printNumberDirect(std::ostream& stream, const FormatFlag& flag, long long value)
{
    if (!isPlainStream(stream))
        return false;
    char text[32];
    char* begin = text + 1;
    const std::to_chars_result converted = std::to_chars(begin, text + sizeof text, value);
    if (converted.ec != std::errc())
        return false;
    if (flag.plus && value >= 0)
        *--begin = '+';
    writePadded(stream, flag, flag.zero, begin, converted.ptr);
    return true;
}

} // namespace internal::formatdata

void printFormatDataValue(std::ostream& stream, const FormatFlag& flag, const std::string& value)
{
    internal::formatdata::writeText(stream, value);
    if (!flag.suffix.empty())
        internal::formatdata::writeText(stream, flag.suffix);
}

std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMSRaw>& data)
{
    const AngleXMSRaw& value = data.getValue();
    // Widened before the product, which could overflow an int. A whole part of 12 and 34 minutes
    // give 754 under the key i, while d and h both name the same whole part.
    const long long totalMinutes = static_cast<long long>(value.whole) * 60 + value.minutes;
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, int>('m', value.minutes),
                                        std::pair<char, long long>('i', totalMinutes),
                                        std::pair<char, double>('s', value.seconds));
    printFormatData(stream, data, values, "AngleXMSRaw", true, true);
    return stream;
}

// The minutes carry the fraction in this form, so m is a double and there are no keys s and i.
std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMRaw>& data)
{
    const AngleXMRaw& value = data.getValue();
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, double>('m', value.minutes));
    printFormatData(stream, data, values, "AngleXMRaw", true, true);
    return stream;
}

} // namespace ambrix
