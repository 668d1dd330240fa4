#include "format/formatdata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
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

} // namespace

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
    const std::to_chars_result converted =
        std::to_chars(begin, text + sizeof text, value, format, static_cast<int>(precision));
    if (converted.ec != std::errc())
        return false;
    if (finite && flag.plus && *begin != '-')
        *--begin = '+';
    writePadded(stream, flag, finite && flag.zero, begin, converted.ptr);
    return true;
}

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
    const long long totalMinutes = static_cast<long long>(value.whole) * 60 + value.minutes;
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, int>('m', value.minutes),
                                        std::pair<char, long long>('i', totalMinutes),
                                        std::pair<char, double>('s', value.seconds));
    printFormatData(stream, data, values, "AngleXMSRaw", true, true);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMRaw>& data)
{
    const AngleXMRaw& value = data.getValue();
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, double>('m', value.minutes));
    printFormatData(stream, data, values, "AngleXMRaw", true, true);
    return stream;
}

} // namespace ambrix
