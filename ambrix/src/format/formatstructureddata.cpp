/*
 * Stores single result values in a JSON object by printing them first. A typed specialisation
 * parses the format, rounds the value, prints it into a stream with the classic locale and hands
 * the stream to the common set, which decides between number and string. The writer is touched in
 * that last step, so an exception from parsing, rounding or printing leaves the key unset.
 */
#include "format/formatstructureddata.h"

#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"
#include "format/formatdataspecifier.h"
#include "format/roundformatdata.h"

#include <cmath>
#include <locale>
#include <string>
#include <utility>

namespace ambrix {

// Constructed at program start, so values must not be stored from the static initialisers of other
// files.
const std::regex FormatStructuredData::regexFloatPattern(R"(^\s*([-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?)\s*$)",
                                                         std::regex::ECMAScript);

namespace {

// A new stream takes the global locale, which may print a decimal comma or group digits; such a
// text would miss regexFloatPattern and end up as a string.
std::stringstream freshStream()
{
    std::stringstream stream;
    stream.imbue(std::locale::classic());
    return stream;
}

} // namespace

void FormatStructuredData::set(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                               const char* name, const std::stringstream& stream)
{
    // str() returns the whole buffer whatever the read position. " 1.50" becomes the number 1.5,
    // losing blank and trailing zero, while "1.50 km" stays a string.
    const std::string text = stream.str();
    if (!options.stringify && std::regex_match(text, regexFloatPattern)) {
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        double number = 0;
        // A text beyond the range of double (printed from a rounded maximum)
        // stays a text: JSON has no infinity.
        if ((in >> number) && std::isfinite(number)) {
            writer.set(name, number);
            return;
        }
    }
    writer.set(name, text);
}

template <>
void FormatStructuredData::set<ElapsedTime<double>>(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                                    const char* name, const char* format,
                                                    const ElapsedTime<double>& value)
{
    // One parsed specifier serves rounding and printing, so both use the same precision.
    const FormatDataSpecifier specifier(format);
    std::stringstream stream = freshStream();
    stream << roundFormatData(specifier, value);
    set(writer, options, name, stream);
}

template <>
void FormatStructuredData::set<Angle<double>>(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                              const char* name, const char* format, const Angle<double>& value)
{
    const FormatDataSpecifier specifier(format);
    std::stringstream stream = freshStream();
    stream << roundFormatData(specifier, value);
    set(writer, options, name, stream);
}

template <>
void FormatStructuredData::set<ScalarQuantity<double, UnitSignedDistance>>(
    ConfigWriter& writer, const FormatStructuredTextJsonOptions& options, const char* name, const char* format,
    const ScalarQuantity<double, UnitSignedDistance>& value)
{
    const FormatDataSpecifier specifier(format);
    const auto rounded = roundFormatData(specifier, value);
    std::stringstream stream = freshStream();
    const std::vector<FormatFlag>& flags = rounded.getSpecifier().getFlags(0);
    // When nothing is printed, the empty text fails the number pattern and is stored as an empty
    // JSON string.
    if (!flags.empty() && flags.front().conversion != '\0') {
        // Printed once, ahead of the loop: text between two elements belongs to the suffix of the
        // earlier one, so later elements have no prefix.
        if (!flags.front().prefix.empty())
            stream << flags.front().prefix;
        const std::pair<char, double> number('N', rounded.getValue().data());
        for (const FormatFlag& flag : flags)
            printValueMatchFlag(stream, false, flag, "ScalarQuantity", number);
    }
    set(writer, options, name, stream);
}

// The models are needed because dates in UTC, at an offset or in local time are rounded with a
// TAI-UTC model.
template <>
void FormatStructuredData::set<Date<double>, AppliedModel>(ConfigWriter& writer,
                                                           const FormatStructuredTextJsonOptions& options,
                                                           const char* name, const char* format,
                                                           const Date<double>& value, const AppliedModel& models)
{
    const FormatDataSpecifier specifier(format);
    std::stringstream stream = freshStream();
    stream << roundFormatData(specifier, value, models);
    set(writer, options, name, stream);
}

// Here roundFormatData only pairs format and value, so the decimals are settled by the printer and
// not beforehand.
template <>
void FormatStructuredData::set<double>(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                       const char* name, const char* format, const double& value)
{
    std::stringstream stream = freshStream();
    stream << roundFormatData(format, value);
    set(writer, options, name, stream);
}

// Skips roundFormatData, and so needs no applied models; the date reaches the printer with its
// full seconds.
template <>
void FormatStructuredData::setWithoutRound<Date<double>>(ConfigWriter& writer,
                                                         const FormatStructuredTextJsonOptions& options,
                                                         const char* name, const char* format,
                                                         const Date<double>& value)
{
    std::stringstream stream = freshStream();
    stream << FormatData<Date<double>>(format, value);
    set(writer, options, name, stream);
}

} // namespace ambrix
