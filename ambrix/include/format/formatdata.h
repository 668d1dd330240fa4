// Printing of values through parsed column formats (formatdataspecifier.h).
//
// FormatData<T> pairs a specifier with one value. printFormatDataValue prints
// one field through one element by setting the stream's flags, width,
// precision and fill and using its own number output; a format text is never
// handed to a printf-family function:
//   conversion 'd' decimal base; a real with no precision prints fixed with no
//     decimals, a real with precision p in the stream's notation with p
//     significant digits (general notation on a fresh stream, like printf %.pg);
//   'e' scientific, 'f' fixed (no precision: the stream's, 6 on a fresh one);
//   'c' no notation imposed; 's' refused for numbers;
//   width as minimum field width; '0' zeros between sign and digits and '+' a
//     plus sign for non-negative values, both ignored for a non-finite real
//     ("nan", "inf" padded with blanks); then the element's suffix.
// A text prints as it is, then the suffix (conversion, width, precision and
// flags unused).
//
// A value made of fields is given to the printers as (key, field) pairs, each
// field an int, a 64-bit integer, a double or a text; an element prints the
// first field whose key is its own. With a common sign (sexagesimal values and
// calendar dates) the sign is written once, after the first element's prefix
// and before the first field's padding, "-" when some numeric field is below
// zero (-0.0 is not), "+" when some element has the '+' flag; the fields then
// print as absolute values, computed in 64 bits so that INT_MIN and the unset
// value (INT_MAX fields) print without overflow. For the sexagesimal values the
// sign takes one column of the first element's width; for dates it does not.
//
// Every field prints under a StateSaver: the stream's flags, precision and fill
// are as before once a printer returns or throws. A printer that fails keeps
// the text written so far in the stream.
//
// Failures (std::runtime_error):
//   "FormatData: For the unit '<unit>' with the format '<element format>', the key: '<key>' is invalid."
//     (the key as itself when printable, else its decimal code)
//   "Format '%s' is incompatible  with a floating-point value" (numbers, whole ones too)
// A specifier without element lists: std::out_of_range.
#pragma once

#include "format/formatdataspecifier.h"
#include "units/anglexm.h"
#include "units/anglexms.h"
#include "units/isfinite.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix {

// Remembers a stream's format flags, precision and fill character; restores
// them when destroyed.
class StateSaver {
public:
    explicit StateSaver(std::ostream& stream)
        : stream_(stream), flags_(stream.flags()), precision_(stream.precision()), fill_(stream.fill())
    {
    }
    ~StateSaver()
    {
        stream_.flags(flags_);
        stream_.precision(static_cast<std::streamsize>(precision_));
        stream_.fill(fill_);
    }
    StateSaver(const StateSaver&) = delete;
    StateSaver& operator=(const StateSaver&) = delete;

private:
    std::ostream& stream_;
    std::ios_base::fmtflags flags_;
    std::int64_t precision_;
    char fill_;
};

template <class T>
class FormatData {
public:
    FormatData(const std::vector<std::string>& formats, const T& value) : specifier_(formats), value_(value) {}
    FormatData(const char* format, const T& value) : specifier_(format), value_(value) {}
    FormatData(const FormatDataSpecifier& specifier, const T& value) : specifier_(specifier), value_(value) {}

    // A specifier of exactly this element list and no key lists: one component
    // of a value of several printed through one list.
    static FormatData createFromFlag(const std::vector<FormatFlag>& flags, const T& value)
    {
        return FormatData(FormatDataSpecifier(FormatDataSpecifier::FromFlags{}, flags), value);
    }

    const FormatDataSpecifier& getSpecifier() const { return specifier_; }
    const T& getValue() const { return value_; }

private:
    FormatDataSpecifier specifier_;
    T value_;
};

namespace internal::formatdata {

[[noreturn]] void throwTextConversionForNumber();
[[noreturn]] void throwInvalidKey(const std::string& unitName, const FormatFlag& flag);

template <class T>
inline constexpr bool isPrintedNumber =
    std::is_same_v<T, double> || std::is_same_v<T, int> || std::is_same_v<T, long> || std::is_same_v<T, long long>;

// The stream word (std::ios_base::iword) that a writer sets to 1 on a stream
// of its own whose locale is the classic "C" locale. On such a stream, with
// the default format flags (decimal base, no adjustment, no showpos,
// showpoint or uppercase, blank fill), printFormatDataValue converts a number
// with std::to_chars and pads it itself: the characters the stream's number
// output gives (printf's exact conversion in the "C" locale), without its
// machinery. Any other stream, or state, takes the stream's number output.
inline int plainNumberWord()
{
    static const int word = std::ios_base::xalloc();
    return word;
}

// The buffer of a marked stream that may take a text straight, without the
// stream's sentry: the stream is good, with no pending width, no tied stream
// and no unitbuf, so that the sentry would do nothing; else null.
inline std::streambuf* directBuffer(std::ostream& stream)
{
    if (stream.iword(plainNumberWord()) != 1 || !stream.good() || stream.width() != 0 || stream.tie() != nullptr ||
        (stream.flags() & std::ios_base::unitbuf))
        return nullptr;
    return stream.rdbuf();
}

// Writes a text as `stream << text` does: straight into the buffer of a
// marked stream (directBuffer), else through the stream's own output.
inline void writeText(std::ostream& stream, const char* text, std::size_t size)
{
    if (std::streambuf* buffer = directBuffer(stream)) {
        if (size <= 16) {
            // A short text character by character: no call while the put area has room.
            for (std::size_t i = 0; i < size; ++i)
                if (std::char_traits<char>::eq_int_type(buffer->sputc(text[i]), std::char_traits<char>::eof())) {
                    stream.setstate(std::ios_base::badbit);
                    return;
                }
            return;
        }
        const auto n = static_cast<std::streamsize>(size);
        if (buffer->sputn(text, n) != n)
            stream.setstate(std::ios_base::badbit);
        return;
    }
    stream << std::string_view(text, size);
}
inline void writeText(std::ostream& stream, std::string_view text) { writeText(stream, text.data(), text.size()); }
inline void writeText(std::ostream& stream, char c) { writeText(stream, &c, 1); }

// One number as printFormatDataValue prints it (without the suffix), written
// straight to the stream; false, with nothing written, when the stream is not
// marked or its state is not the default one, or the text does not fit the
// conversion buffer.
bool printNumberDirect(std::ostream& stream, const FormatFlag& flag, double value);

// The fixed-notation text of a finite value with precision decimals (0 to
// 17), as printf's "%.*f" gives it in the "C" locale, written from out by
// exact integer arithmetic; null, with nothing written, when the value is not
// finite or its scaled magnitude does not fit 64 bits (std::to_chars then).
char* toFixedExact(char* out, double value, int precision);
bool printNumberDirect(std::ostream& stream, const FormatFlag& flag, long long value);

} // namespace internal::formatdata

// One field through one element, then the element's suffix (double, int, long,
// long long).
template <class T>
    requires internal::formatdata::isPrintedNumber<T>
void printFormatDataValue(std::ostream& stream, const FormatFlag& flag, T value)
{
    if (flag.conversion == 's')
        internal::formatdata::throwTextConversionForNumber();
    if (internal::formatdata::printNumberDirect(
            stream, flag, static_cast<std::conditional_t<std::is_floating_point_v<T>, double, long long>>(value))) {
        if (!flag.suffix.empty())
            internal::formatdata::writeText(stream, flag.suffix);
        return;
    }
    StateSaver saver(stream);
    switch (flag.conversion) {
    case 'd': stream.setf(std::ios_base::dec, std::ios_base::basefield); break;
    case 'e': stream.setf(std::ios_base::scientific, std::ios_base::floatfield); break;
    case 'f': stream.setf(std::ios_base::fixed, std::ios_base::floatfield); break;
    default: break;
    }
    if (flag.width >= 0)
        stream.width(flag.width);
    bool padded = true;
    if constexpr (std::is_floating_point_v<T>) {
        if (flag.precision >= 0) {
            stream.precision(flag.precision);
        } else if (flag.conversion == 'd') {
            stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
            stream.precision(0);
        }
        padded = isFinite(value);
    } else {
        stream.precision(flag.precision); // no effect on a whole number
    }
    if (padded) {
        if (flag.zero) {
            stream.setf(std::ios_base::internal, std::ios_base::adjustfield);
            stream.fill('0');
        }
        if (flag.plus)
            stream.setf(std::ios_base::showpos);
    }
    stream << value;
    if (!flag.suffix.empty())
        stream << flag.suffix;
}

// A text, then the element's suffix.
void printFormatDataValue(std::ostream& stream, const FormatFlag& flag, const std::string& value);

namespace internal::formatdata {

// One field; absolute values of whole fields in 64 bits (the fields come from
// 32-bit values, so the magnitude always fits), of a double by its sign bit.
template <class T>
void printField(std::ostream& stream, bool absolute, const FormatFlag& flag, const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        printFormatDataValue(stream, flag, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        printFormatDataValue(stream, flag, absolute ? std::fabs(static_cast<double>(value)) : static_cast<double>(value));
    } else {
        static_assert(std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) <= 8, "signed whole fields only");
        long long whole = value;
        if (absolute && whole < 0)
            whole = -whole;
        printFormatDataValue(stream, flag, whole);
    }
}

template <class T>
bool isBelowZero(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return false;
    else
        return value < 0;
}

} // namespace internal::formatdata

// Prints the field of the first pair whose key is the element's key (as an
// absolute value when absolute is set); no such pair: the key failure naming unitName.
template <class... T>
void printValueMatchFlag(std::ostream& stream, bool absolute, const FormatFlag& flag, const std::string& unitName,
                         const std::pair<char, T>&... values)
{
    const bool printed =
        (... || (values.first == flag.key && (internal::formatdata::printField(stream, absolute, flag, values.second), true)));
    if (!printed)
        internal::formatdata::throwInvalidKey(unitName, flag);
}

// Clears nonNegative when a numeric field of the pairs is below zero.
template <class... T>
void getSign(bool& nonNegative, const std::pair<char, T>&... values)
{
    if ((... || internal::formatdata::isBelowZero(values.second)))
        nonNegative = false;
}

// True when no numeric field of the pairs is below zero.
template <class Tuple, std::size_t... I>
bool invokeGetSign(const Tuple& values, std::index_sequence<I...>)
{
    bool nonNegative = true;
    getSign(nonNegative, std::get<I>(values)...);
    return nonNegative;
}

template <class Tuple>
bool invokeGetSign(const Tuple& values)
{
    return invokeGetSign(values, std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// Writes the common sign of the pairs and clears every '+' flag of the list;
// with signInWidth a written sign takes one column of the first element's width.
template <class Tuple>
void printSign(std::ostream& stream, bool signInWidth, std::vector<FormatFlag>& flags, const Tuple& values)
{
    bool plus = false;
    for (FormatFlag& flag : flags) {
        plus = plus || flag.plus;
        flag.plus = false;
    }
    const bool negative = !invokeGetSign(values);
    if (!negative && !plus)
        return;
    if (signInWidth && !flags.empty() && flags.front().width > 0)
        --flags.front().width;
    internal::formatdata::writeText(stream, negative ? '-' : '+');
}

template <class Tuple, std::size_t... I>
void invokePrintValueMatchFlag(std::ostream& stream, bool absolute, const FormatFlag& flag, const std::string& unitName,
                               const Tuple& values, std::index_sequence<I...>)
{
    printValueMatchFlag(stream, absolute, flag, unitName, std::get<I>(values)...);
}

// A value made of fields through element list 0 of the specifier.
template <class T, class Tuple>
void printFormatData(std::ostream& stream, const FormatData<T>& data, const Tuple& values,
                     const std::string& unitName, bool commonSign, bool signInWidth)
{
    std::vector<FormatFlag> flags = data.getSpecifier().getFlags(0);
    if (flags.empty() || flags.front().conversion == '\0')
        return;
    if (!flags.front().prefix.empty())
        internal::formatdata::writeText(stream, flags.front().prefix);
    if (commonSign)
        printSign(stream, signInWidth, flags, values);
    for (const FormatFlag& flag : flags)
        invokePrintValueMatchFlag(stream, commonSign, flag, unitName, values,
                                  std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

// Keys 'd' and 'h' the leading field, 'm' the minutes, 'i' the total minutes,
// 's' the seconds; common sign taking a column.
std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMSRaw>& data);
// Keys 'd' and 'h' the leading field, 'm' the real minutes.
std::ostream& operator<<(std::ostream& stream, const FormatData<AngleXMRaw>& data);

} // namespace ambrix
