/*
 * Writes a computed table as a JSON object: time scale and types on request, then units, names and
 * the rows. The stream operator drives the helpers in that order and hands the rows to the
 * gathered or the scattered writer. The formats decide what is shown: an empty format hides its
 * value, and the units, types and default names are filtered by the same formats. Texts are
 * escaped before they reach serializeAsJsonArray, which adds quotes but no escapes.
 */
#include "tablegenerator/formattabletextjson.h"

#include "tablegenerator/jsoncellwriter.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace ambrix {

std::ostream& operator<<(std::ostream& stream, const FormatData<std::string>& data)
{
    // A text cell takes just the prefix and suffix of its first flag. These go out as written and
    // only the value is escaped, so quotes placed in them still act as JSON quotes.
    const FormatFlag& flag = data.getSpecifier().getFlags(0).at(0);
    stream << flag.prefix << tablegenerator::escapeJson(data.getValue()) << flag.suffix;
    return stream;
}

namespace tablegenerator {

namespace {

void endLine(std::ostream& stream) { stream << '\n' << std::flush; }

} // namespace

namespace jsoncells {

const char* const hexDigits = "0123456789abcdef";

// Appends the escaped text.
void appendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would then be negative, pass the
        // test below 0x20 and index hexDigits out of range.
        const unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += hexDigits[u >> 4];
                out += hexDigits[u & 0xF];
            } else {
                // Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay whole.
                out += c;
            }
        }
    }
}

bool printsValue(const std::vector<std::string>& formats)
{
    for (const std::string& f : formats)
        if (!f.empty())
            return true;
    return false;
}

} // namespace jsoncells

using jsoncells::appendEscaped;
using jsoncells::printsValue;

std::string escapeJson(std::string text)
{
    std::string out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

std::ostream& serializeAsJsonArray(std::ostream& stream, const std::string& key, const std::vector<std::string>& list)
{
    // Key and entries must arrive escaped. An empty list still gives a valid array, with only
    // blanks between the brackets.
    stream << "  \"" << key << "\" : [ ";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i != 0)
            stream << ", ";
        stream << '"' << list[i] << '"';
    }
    stream << " ]";
    return stream;
}

std::vector<std::string> selectByPrintedColumn(const FormatTableTextJson& writer, const std::vector<std::string>& list)
{
    std::vector<std::string> selected;
    // The index runs over the components of all columns and advances for hidden ones too. With
    // formats {"%f", ""} and {"%f"}, the list a, b, c gives a and c.
    std::size_t index = 0;
    for (const auto& formats : writer.result.formats)
        for (const std::string& format : formats) {
            if (!format.empty() && index < list.size())
                selected.push_back(list[index]);
            ++index;
        }
    return selected;
}

std::vector<std::string> selectByPrintingColumn(const FormatTableTextJson& writer, const std::vector<std::string>& list)
{
    // Here the list has one entry per result column, not per component: a column with three
    // components and one non-empty format adds one entry.
    std::vector<std::string> selected;
    const auto& formats = writer.result.formats;
    for (std::size_t c = 0; c < formats.size() && c < list.size(); ++c)
        if (printsValue(formats[c]))
            selected.push_back(list[c]);
    return selected;
}

std::vector<std::string> buildQuotedName(const std::vector<std::string>& names)
{
    // Expects names already escaped, as buildColumnNames returns them.
    std::vector<std::string> quoted;
    quoted.reserve(names.size());
    for (const std::string& name : names)
        quoted.push_back('"' + name + '"');
    return quoted;
}

std::vector<std::string> buildColumnNames(const FormatTableTextJson& writer)
{
    std::vector<std::string> names;
    // Names from the options replace the default ones entirely, whatever the formats hide.
    if (writer.options.columnNames) {
        for (const std::string& name : *writer.options.columnNames)
            names.push_back(escapeJson(name));
        return names;
    }
    std::size_t index = 0;
    // Counts printed components over the whole table, starting at 1. Names X, Y, Z with the second
    // format empty give X-1 and Z-2.
    std::size_t printed = 0;
    for (const auto& formats : writer.result.formats)
        for (const std::string& format : formats) {
            if (!format.empty())
                names.push_back(escapeJson(writer.result.names.at(index) + "-" + std::to_string(++printed)));
            ++index;
        }
    return names;
}

std::vector<bool> isConvertibleToNumber(const std::vector<std::string>& formats, const ResultCell& sample)
{
    // Made once: building the expression costs more than the matches.
    static const std::regex number = [] {
        // The platform's own spelling of NaN is put into the pattern, so a sample that happens to
        // be NaN still marks its column as numeric.
        char nanText[16];
        std::snprintf(nanText, sizeof nanText, "%f", std::numeric_limits<double>::quiet_NaN());
        return std::regex(std::string("^\\s*(([-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?)|") + nanText + ")\\s*$",
                          std::regex::ECMAScript);
    }();
    // Tested here so that a valueless sample fails even when formats is empty and the loop visits
    // nothing.
    if (sample.valueless_by_exception())
        throw std::bad_variant_access();
    std::vector<bool> flags(formats.size(), false);
    if (sample.index() == 0 || std::holds_alternative<std::string>(sample))
        return flags;
    for (std::size_t k = 0; k < formats.size(); ++k) {
        // All formats but the k-th are blanked, so the text to match holds one component alone.
        std::vector<std::string> only(formats.size());
        only[k] = formats[k];
        const FormatDataSpecifier specifier(only);
        std::ostringstream text;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (!std::is_same_v<V, std::monostate> && !std::is_same_v<V, std::string>)
                    text << FormatData<V>(specifier, v);
            },
            sample);
        flags[k] = std::regex_match(text.str(), number);
    }
    return flags;
}

// Stricter than the pattern in isConvertibleToNumber: "+5", ".5", "007" and "nan" match there but
// are refused here, since JSON has no such numbers.
bool isJsonNumber(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isSpace(text[i]))
        ++i;
    if (i < n && text[i] == '-')
        ++i;
    if (i >= n || !isDigit(text[i]))
        return false;
    // After a leading 0 no further digit is consumed, so "012" stops at the 1 and fails the final
    // test that the whole text was used.
    if (text[i] == '0')
        ++i;
    else
        while (i < n && isDigit(text[i]))
            ++i;
    if (i < n && text[i] == '.') {
        ++i;
        if (i >= n || !isDigit(text[i]))
            return false;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i >= n || !isDigit(text[i]))
            return false;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    while (i < n && isSpace(text[i]))
        ++i;
    return i == n;
}

} // namespace tablegenerator

std::ostream& operator<<(std::ostream& stream, FormatTableTextJson writer)
{
    using namespace tablegenerator;
    const TableGenerator::Result& result = writer.result;
    const std::vector<std::string> names = buildColumnNames(writer);
    stream << "{ ";
    endLine(stream);
    if (writer.options.printTimescale) {
        const std::string timescale = escapeJson(result.timeScales.at(0));
        stream << "  \"timescale\" : \"" << timescale << "\",";
        endLine(stream);
    }
    const auto escapedList = [](std::vector<std::string> list) {
        for (std::string& s : list)
            s = escapeJson(s);
        return list;
    };
    if (writer.options.printTypes) {
        serializeAsJsonArray(stream, "types", escapedList(selectByPrintingColumn(writer, result.types))) << ",";
        endLine(stream);
    }
    // Units are picked per component and types per column, hence the two different selectors.
    const std::vector<std::string> units = escapedList(selectByPrintedColumn(writer, result.units));
    serializeAsJsonArray(stream, "unit", units) << ",";
    endLine(stream);
    // Names from the options may outnumber the printed components; the list shown is cut to the
    // number of units, while the row writers get all names.
    const std::vector<std::string> shown(names.begin(),
                                         names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), units.size())));
    serializeAsJsonArray(stream, "name", shown) << ",";
    endLine(stream);
    stream << "  \"table\" : [";
    endLine(stream);
    if (writer.options.gathered)
        writeGatherContentTable(stream, names, writer);
    else
        writeScatterContentTable(stream, names, writer);
    stream << "  ]";
    endLine(stream);
    stream << "}";
    endLine(stream);
    return stream;
}

} // namespace ambrix
