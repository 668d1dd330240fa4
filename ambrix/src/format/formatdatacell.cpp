/*
 * Prints plain numbers, angles, elapsed times and positions by the format lists of a specifier,
 * one list for each component. The operators take the value out of its wrapper; a number then ends
 * in printNumbers, and an angle goes through printAngleList, which chooses between printNumbers,
 * printXMList and printXMSList by the form it holds. The list printers take bare flags and values,
 * so they can be used without a FormatData object.
 */
#include "format/formatdatacell.h"

#include <cstddef>
#include <utility>

namespace ambrix {

namespace internal::formatdata {

namespace {

// An empty list, or a first element without a conversion, prints nothing, not even a prefix.
// Otherwise the prefix of the first element is written once and the value again for each element.
// The key is checked inside the loop, so the text ahead of a wrong key is already in the stream
// when the exception is thrown.
template <class T>
void printNumbers(std::ostream& stream, const std::vector<FormatFlag>& flags, T value)
{
    if (flags.empty() || flags.front().conversion == '\0')
        return;
    if (!flags.front().prefix.empty())
        writeText(stream, flags.front().prefix);
    for (const FormatFlag& flag : flags) {
        if (flag.key != 'N')
            throwInvalidKey("TFloat", flag);
        printFormatDataValue(stream, flag, value);
    }
}

template <class Q>
void printTwoAngles(std::ostream& stream, const FormatDataSpecifier& specifier, const Q& value)
{
    printAngleList(stream, specifier.getFlags(0), value.template cvalue<0>());
    printAngleList(stream, specifier.getFlags(1), value.template cvalue<1>());
}

// Longitude, latitude and a distance or height (forms 1, 5, 6).
template <class Q>
void printAnglesAndNumber(std::ostream& stream, const FormatDataSpecifier& specifier, const Q& value)
{
    printAngleList(stream, specifier.getFlags(0), value.template cvalue<0>());
    printAngleList(stream, specifier.getFlags(1), value.template cvalue<1>());
    printNumbers(stream, specifier.getFlags(2), value.template cvalue<2>());
}

} // namespace

// This overload and the two below open the file-local template to other callers. Each instantiates
// it with its own type, so an int or a long is not turned into a double on the way.
void printNumberList(std::ostream& stream, const std::vector<FormatFlag>& flags, double value)
{
    printNumbers(stream, flags, value);
}

void printNumberList(std::ostream& stream, const std::vector<FormatFlag>& flags, int value)
{
    printNumbers(stream, flags, value);
}

void printNumberList(std::ostream& stream, const std::vector<FormatFlag>& flags, long value)
{
    printNumbers(stream, flags, value);
}

// The value lists of formatdata.cpp's sexagesimal printers.
void printXMSList(std::ostream& stream, const std::vector<FormatFlag>& flags, const AngleXMSRaw& value)
{
    // Computed in long long so that the product cannot overflow an int; a whole part of 5 and 7
    // minutes give 307.
    const long long totalMinutes = static_cast<long long>(value.whole) * 60 + value.minutes;
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, int>('m', value.minutes),
                                        std::pair<char, long long>('i', totalMinutes),
                                        std::pair<char, double>('s', value.seconds));
    printFieldsList(stream, flags, values, "AngleXMSRaw", true, true);
}

void printXMList(std::ostream& stream, const std::vector<FormatFlag>& flags, const AngleXMRaw& value)
{
    const auto values = std::make_tuple(std::pair<char, int>('d', value.whole), std::pair<char, int>('h', value.whole),
                                        std::pair<char, double>('m', value.minutes));
    printFieldsList(stream, flags, values, "AngleXMRaw", true, true);
}

// The cases follow the order of the alternatives in AngleValue: a plain number, then whole part
// and minutes, then whole part, minutes and seconds. A variant left valueless by an exception has
// the index variant_npos and reaches the default.
void printAngleList(std::ostream& stream, const std::vector<FormatFlag>& flags, const AngleValue& value)
{
    switch (value.index()) {
    case 0: printNumbers(stream, flags, std::get<0>(value)); break;
    case 1: printXMList(stream, flags, std::get<1>(value)); break;
    case 2: printXMSList(stream, flags, std::get<2>(value)); break;
    default: throw std::bad_variant_access();
    }
}

} // namespace internal::formatdata

std::ostream& operator<<(std::ostream& stream, const FormatData<AngleValue>& data)
{
    internal::formatdata::printAngleList(stream, data.getSpecifier().getFlags(0), data.getValue());
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<Angle<double>>& data)
{
    internal::formatdata::printAngleList(stream, data.getSpecifier().getFlags(0), data.getValue().getValue());
    return stream;
}

// An elapsed time shares the printer of the angles and therefore their keys: N for a plain number,
// d or h for the whole part of a split one.
std::ostream& operator<<(std::ostream& stream, const FormatData<ElapsedTime<double>>& data)
{
    internal::formatdata::printAngleList(stream, data.getSpecifier().getFlags(0), data.getValue().getValue());
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<DiffLonLatValue>& data)
{
    internal::formatdata::printTwoAngles(stream, data.getSpecifier(), data.getValue());
    return stream;
}

std::ostream& operator<<(std::ostream& stream, const FormatData<Pos<double>>& data)
{
    using namespace internal::formatdata;
    const FormatDataSpecifier& specifier = data.getSpecifier();
    std::visit(
        [&](const auto& form) {
            using F = std::decay_t<decltype(form)>;
            using P = Pos<double>;
            // Only the branch that fits the form is instantiated. A form not named in the first
            // two conditions falls to the last one and prints two angles, so a new form with a
            // third component has to be added to the second.
            if constexpr (std::is_same_v<F, P::Cartesian>) {
                for (int i = 0; i < 3; ++i)
                    printNumbers(stream, specifier.getFlags(i), form.vector()[static_cast<std::size_t>(i)]);
            } else if constexpr (std::is_same_v<F, P::LonLatDist> || std::is_same_v<F, P::Celestiodetic> ||
                                 std::is_same_v<F, P::Planetographic>) {
                printAnglesAndNumber(stream, specifier, form);
            } else {
                printTwoAngles(stream, specifier, form);
            }
        },
        data.getValue().getPos());
    return stream;
}

} // namespace ambrix
