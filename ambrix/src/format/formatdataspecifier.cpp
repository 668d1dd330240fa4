/*
 * Turns column format texts into element lists for printing and into key and precision lists for
 * rounding. The constructor bounds the length of a text, splits it into elements and reads their
 * flags, width, precision, conversion and key from the captured groups. A text that does not split
 * is still accepted when it is empty or is a lone string format with "%s". getUnitPrecision later
 * reduces one key list to the coarsest and finest unit present, which is what the rounding code
 * asks for.
 */
#include "format/formatdataspecifier.h"

#include <stdexcept>

namespace ambrix {

namespace {

// Groups in order: prefix, plus, zero, width, precision, conversion, key, suffix. The suffix runs
// up to the next '%', so from the second element on the prefix is empty. In "%04.01fs" the zero
// flag takes the first 0, the width is 4, the precision text is "01", the conversion 'f' and the
// key 's'.
constexpr const char* singleFormatText = "([^%]*)%(\\+?)(0?)(\\d*)(?:\\.(\\d+))?([defc])(.)([^%]*)";

const std::regex& singleFormatRegex()
{
    // Built on first use, so a specifier constructed during static initialisation finds it ready.
    static const std::regex expression(singleFormatText, std::regex::ECMAScript);
    return expression;
}

const std::regex& isValidFormatRegex()
{
    static const std::regex expression(std::string("^(?:") + singleFormatText + ")+$", std::regex::ECMAScript);
    return expression;
}

[[noreturn]] void throwInvalidFormat(const std::string& format)
{
    throw std::runtime_error("FormatData: invalid format string: '" + format + "'");
}

[[noreturn]] void throwStringFormatNotAlone()
{
    throw std::runtime_error("The format of FormatData for a string should contain only one element");
}

// The written digits of a width or precision as an int, refused above limit
// whatever their number (leading zeros do not count).
int readBoundedDigits(const std::string& digits, int limit, const char* what, const std::string& format)
{
    // "007" leaves "7"; zeros alone leave an empty text, which gives 0.
    std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? std::string() : digits.substr(first);
    int value = 0;
    // At most nine digits are converted, so value cannot overflow an int. The shortcut holds for
    // limits below 1000000000.
    bool tooLarge = significant.size() > 9;
    if (!tooLarge) {
        for (char c : significant)
            value = value * 10 + (c - '0');
        tooLarge = value > limit;
    }
    if (tooLarge)
        throw std::runtime_error(std::string("FormatData: the ") + what + " " + digits + " of the format string '" +
                                 format + "' is larger than the limit of " + std::to_string(limit));
    return value;
}

void checkLength(const std::string& format)
{
    // Has to run before the matching: one element can be as long as the whole text, and the
    // matcher recurses along it.
    if (format.size() > maxFormatLength)
        throw std::runtime_error("FormatData: the format string has " + std::to_string(format.size()) +
                                 " characters, more than the limit of " + std::to_string(maxFormatLength));
}

// The elements of a valid format, empty for any other text. Matching one
// element after the other, each anchored where the previous one ended, accepts
// exactly the texts that isValidFormat matches: an element's prefix runs to the
// first '%', its conversion is the first character after the optional flags,
// width and precision, and its suffix to the next '%', so a text splits into
// elements in one way only. The matcher's recursion then grows with the
// longest element, not with the whole text.
std::vector<std::smatch> matchElements(const std::string& format)
{
    // The matches hold iterators into format, which must outlive them unchanged.
    std::vector<std::smatch> matches;
    auto position = format.cbegin();
    while (position != format.cend()) {
        std::smatch match;
        if (!std::regex_search(position, format.cend(), match, singleFormatRegex(),
                               std::regex_constants::match_continuous))
            return {};
        position = match[0].second;
        matches.push_back(std::move(match));
    }
    return matches;
}

} // namespace

const std::regex& FormatDataSpecifier::isValidFormat = isValidFormatRegex();
const std::regex& FormatDataSpecifier::singleFormat = singleFormatRegex();

FormatDataSpecifier::FormatDataSpecifier(const char* format) : FormatDataSpecifier(std::vector<std::string>{format}) {}

FormatDataSpecifier::FormatDataSpecifier(const std::vector<std::string>& formats)
{
    flags.reserve(formats.size());
    precisions.reserve(formats.size());
    for (const std::string& format : formats) {
        checkLength(format);
        std::vector<FormatFlag> elements;
        std::vector<std::pair<char, int>> keys;
        const std::vector<std::smatch> matches = matchElements(format);
        if (!matches.empty()) {
            for (const std::smatch& match : matches) {
                FormatFlag element;
                // Takes the text from this element to the end of the format: for "%dd:%02dm" the
                // first element gets the whole text, the second "%02dm".
                element.format.assign(match[0].first, format.cend());
                element.prefix = match[1].str();
                element.plus = match[2].length() > 0;
                element.zero = match[3].length() > 0;
                if (match[4].length() > 0)
                    element.width = readBoundedDigits(match[4].str(), maxFormatWidth, "width", format);
                if (match[5].matched)
                    element.precision = readBoundedDigits(match[5].str(), maxFormatPrecision, "precision", format);
                element.conversion = *match[6].first;
                element.key = *match[7].first;
                element.suffix = match[8].str();
                // Without a written precision 'd' counts as 0 decimals and the other conversions
                // as 6. The default goes to the rounding keys; element.precision stays unset.
                const int effective = element.precision >= 0 ? element.precision : (element.conversion == 'd' ? 0 : 6);
                keys.emplace_back(element.key, effective);
                elements.push_back(std::move(element));
            }
        } else if (format.empty()) {
            elements.emplace_back();
            // A placeholder that keeps both lists at the same index; it asks for no rounding, as
            // priority lists hold printable keys.
            keys.emplace_back('\0', -1);
        } else {
            // Past both throws the list holds a single text, so front() is format itself and the
            // position applies to it. No key is recorded, so a string format requests no rounding.
            const std::size_t text = formats.front().find("%s");
            if (text == std::string::npos)
                throwInvalidFormat(format);
            if (formats.size() > 1)
                throwStringFormatNotAlone();
            FormatFlag element;
            element.format = format;
            element.prefix = format.substr(0, text);
            element.suffix = format.substr(text + 2);
            element.key = 's';
            element.conversion = 's';
            elements.push_back(std::move(element));
        }
        flags.push_back(std::move(elements));
        precisions.push_back(std::move(keys));
    }
}

const std::vector<FormatFlag>& FormatDataSpecifier::getFlags(int i) const
{
    // Tested before the cast, which would lose the sign for the message. An index past the end
    // also throws std::out_of_range, from at().
    if (i < 0)
        throw std::out_of_range("FormatDataSpecifier::getFlags: negative index " + std::to_string(i));
    return flags.at(static_cast<std::size_t>(i));
}

// The priority runs from coarse to fine. With d, m, s and the keys of "%dd:%02dm:%04.01fs" the
// result is 'd', 's' and 1; a single matching key is both coarsest and finest. The order of keys
// in the format does not matter, and of a repeated key the first entry counts.
std::optional<std::tuple<char, char, int>> getUnitPrecision(const std::vector<char>& priority,
                                                            const std::vector<std::pair<char, int>>& keys)
{
    const auto findKey = [&keys](char c) {
        for (const auto& entry : keys)
            if (entry.first == c)
                return &entry;
        // The cast gives both returns of the lambda the same deduced type.
        return static_cast<const std::pair<char, int>*>(nullptr);
    };
    const std::pair<char, int>* finest = nullptr;
    for (auto c = priority.rbegin(); c != priority.rend() && finest == nullptr; ++c)
        finest = findKey(*c);
    if (finest == nullptr)
        return std::nullopt;
    for (char c : priority)
        if (findKey(c) != nullptr)
            return std::make_tuple(c, finest->first, finest->second);
    return std::nullopt;
}

} // namespace ambrix
