// Column format strings: a printf-like language in which every conversion
// also names, by one key character written after it, the field of the value
// that it prints ("%3dd %2dm %5.2fs " the degrees, minutes and seconds of an
// angle; "%4dY %2dM %2dD " the year, month and day of a date).
//
// Grammar of one element: prefix (no '%'), '%', optional '+', optional '0',
// optional width digits, optional '.' and precision digits, one conversion
// among 'd' 'e' 'f' 'c', one key character (anything but a line break), suffix
// (no '%'). A format is one or more elements and nothing else; only the first
// element can have a prefix, since a suffix runs to the next '%'. There is no
// escape for a literal '%'.
//
// A list of format strings gives one element list per string:
//   - a valid format: its elements, and per element (key, effective precision),
//     the effective precision being the written one, else 0 for 'd' and 6 for
//     any other conversion;
//   - an empty string: one blank element (no conversion, no key; the printers
//     print nothing for it) and the key pair (NUL, -1);
//   - otherwise a string format, accepted only alone in its list and only when
//     it holds "%s": one text element (conversion and key 's') with the text
//     before the first "%s" as prefix and the text after it as suffix; no key
//     pair.
//
// Limits: at most maxFormatLength characters, checked before a string is
// matched (the regular-expression matcher recurses once or more per character
// of an element; 1024 characters keep its stack use below a few megabytes even
// in sanitizer builds), widths up to maxFormatWidth and precisions up to
// maxFormatPrecision (one cell cannot ask for gigabytes).
//
// Failures (std::runtime_error, nothing kept):
//   "FormatData: invalid format string: '<string>'"
//   "The format of FormatData for a string should contain only one element"
//   "FormatData: the format string has <n> characters, more than the limit of 1024"
//   "FormatData: the width <digits> of the format string '<string>' is larger than the limit of 1000"
//   "FormatData: the precision <digits> of the format string '<string>' is larger than the limit of 100"
// getFlags with an index outside the lists: std::out_of_range.
// The regular expressions are built during static initialisation and only read
// afterwards; specifiers are immutable values, usable from any thread.
#pragma once

#include "units/roundpriority.h"

#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

inline constexpr std::size_t maxFormatLength = 1024;
inline constexpr int maxFormatWidth = 1000;
inline constexpr int maxFormatPrecision = 100;

// One element of a format string.
struct FormatFlag {
    std::string format;  // from this element to the end of the string (for messages)
    std::string prefix;  // printed before the value; first element only
    std::string suffix;  // printed after the value
    int width = -1;      // -1: absent
    int precision = -1;  // -1: absent (as written, no default)
    char key = '\0';     // the printed field; NUL for the blank element
    char conversion = '\0'; // 'd', 'e', 'f', 'c', 's' (text element); NUL for the blank element
    bool zero = false;   // "0" flag: zeros between the sign and the digits
    bool plus = false;   // "+" flag: a plus sign for non-negative values
};

template <class T>
class FormatData;

class FormatDataSpecifier {
public:
    explicit FormatDataSpecifier(const std::vector<std::string>& formats);
    // A list of this one string; format must not be null.
    FormatDataSpecifier(const char* format);

    // Element list i; std::out_of_range outside the lists.
    const std::vector<FormatFlag>& getFlags(int i) const;

    const std::vector<std::vector<FormatFlag>>& getAllFlags() const { return flags; }
    // (key, effective precision) per element of each string.
    const std::vector<std::vector<std::pair<char, int>>>& getPrecisions() const { return precisions; }

    // One element, groups: prefix, plus, zero, width, precision, conversion, key, suffix.
    // (References to expressions built on first use, so that a specifier parsed
    // during another file's static initialisation finds them built.)
    static const std::regex& singleFormat;
    // One or more elements and nothing else. (The parser matches the elements
    // one after the other with singleFormat, which accepts the same texts.)
    static const std::regex& isValidFormat;

private:
    template <class T>
    friend class FormatData;

    // Exactly the given element list and no key lists (FormatData::createFromFlag).
    struct FromFlags {};
    FormatDataSpecifier(FromFlags, std::vector<FormatFlag> list) : flags{std::move(list)} {}

    std::vector<std::vector<FormatFlag>> flags;
    std::vector<std::vector<std::pair<char, int>>> precisions;
};

// The fields a format prints of a unit: with priority the unit's keys from the
// coarsest field to the finest (UnitRound<U>::roundPriority) and keys one entry
// of a specifier's precisions, (coarsest printed key, finest printed key, the
// effective precision of the first element printing the finest key); empty when
// the format prints none of the unit's fields.
std::optional<std::tuple<char, char, int>> getUnitPrecision(const std::vector<char>& priority,
                                                            const std::vector<std::pair<char, int>>& keys);

// The rounding priority of a static unit or time-scale tag as the list that
// getUnitPrecision takes.
template <class U>
std::vector<char> getUnitRoundPriority(const U&)
{
    constexpr std::string_view keys = UnitRound<U>::roundPriority;
    return std::vector<char>(keys.begin(), keys.end());
}

} // namespace ambrix
