#include "timescale/datetexts.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <locale>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace ambrix {

const char* const patternISO8601Date =
    "^\\s*(-?[0-9]{4})-(1[0-2]|0[1-9])-(3[01]|0[1-9]|[12][0-9])T(2[0-3]|[01][0-9]):([0-5][0-9]):"
    "([0-5][0-9]\\.|[0-5][0-9]\\.[0-9]+|[0-5][0-9])?\\s*$";
const char* const patternJulianDay = "^\\s*([0-9]{1,9})(\\.[0-9]{0,40})?\\s*$";

namespace internal {
const char* const patternSpacedGregorianDate =
    "^\\s*(-?[0-9]{1,4})\\s+([0-9]+)\\s+([0-9]+)\\s+([0-9]+)\\s+([0-9]+)\\s+([0-9]+\\.[0-9]*|[0-9]+)?\\s*$";
const char* const patternUTCOffset = "^UTC([\\+\\-])([0-9]{2}):([0-9]{2})$";
} // namespace internal

namespace {

// Built on first use; the primer below makes that first use happen during
// static initialisation, so the pattern exists before main and a static
// initialiser of another file may already use them.
const std::regex& regexUTCOffset()
{
    static const std::regex pattern(internal::patternUTCOffset, std::regex::ECMAScript);
    return pattern;
}

[[maybe_unused]] const bool patternsReady = (regexUTCOffset(), true);

bool matchWhole(const std::regex& pattern, const std::string& text, std::smatch& match)
{
    if (text.size() > maxDateTextLength)
        return false;
    return std::regex_match(text, match, pattern);
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "' "; }

// Base-10 conversion to int of a matched group, as std::stoi does it
// (std::out_of_range "stoi" beyond the int range).
int toInt(const std::ssub_match& group) { return std::stoi(group.str(), nullptr, 10); }

double readClassic(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    return value;
}

// The ISO 8601, Julian-day and spaced Gregorian forms are read by a direct scan
// of the text, the patterns of the header character for character: \s is the classic
// locale's white space. A scan takes a few dozen nanoseconds where a pattern
// match and two string streams took two microseconds, which showed in every
// date list.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int digitOf(char c) { return c - '0'; }

// [p, end) with the white space at both ends left out.
void trimBlanks(const char*& p, const char*& end)
{
    while (p != end && isBlank(*p))
        ++p;
    while (end != p && isBlank(end[-1]))
        --end;
}

// Two digits at p forming a number in [low, high].
bool twoDigits(const char* p, int low, int high, int& value)
{
    if (!isDigit(p[0]) || !isDigit(p[1]))
        return false;
    value = 10 * digitOf(p[0]) + digitOf(p[1]);
    return value >= low && value <= high;
}

// The fields of the ISO 8601 form; the seconds text as the range [secondsBegin, secondsEnd).
struct IsoFields {
    int year, month, day, hour, minute;
    const char* secondsBegin;
    const char* secondsEnd;
};

bool scanISO8601Date(std::string_view text, IsoFields& f)
{
    if (text.size() > maxDateTextLength)
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    trimBlanks(p, end);
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    // The rest is fixed up to the minutes: "YYYY-MM-DDThh:mm:" (17 characters).
    if (end - p < 17)
        return false;
    int year = 0;
    for (int k = 0; k < 4; ++k) {
        if (!isDigit(p[k]))
            return false;
        year = 10 * year + digitOf(p[k]);
    }
    f.year = negative ? -year : year;
    if (p[4] != '-' || !twoDigits(p + 5, 1, 12, f.month) || p[7] != '-' || !twoDigits(p + 8, 1, 31, f.day) ||
        p[10] != 'T' || !twoDigits(p + 11, 0, 23, f.hour) || p[13] != ':' || !twoDigits(p + 14, 0, 59, f.minute) ||
        p[16] != ':')
        return false;
    p += 17;
    f.secondsBegin = f.secondsEnd = p;
    if (p == end)
        return true;
    // [0-5][0-9], then optionally a point and digits.
    int seconds = 0;
    if (end - p < 2 || !twoDigits(p, 0, 59, seconds))
        return false;
    const char* q = p + 2;
    if (q != end) {
        if (*q != '.')
            return false;
        ++q;
        while (q != end && isDigit(*q))
            ++q;
        if (q != end)
            return false;
    }
    f.secondsEnd = q;
    return true;
}

// The Julian-day form: the whole days [wholeBegin, wholeEnd) and the point
// group [pointBegin, pointEnd) (empty when left out).
struct JulianDayFields {
    const char* wholeBegin;
    const char* wholeEnd;
    const char* pointBegin;
    const char* pointEnd;
};

bool scanJulianDay(std::string_view text, JulianDayFields& f)
{
    if (text.size() > maxDateTextLength)
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    trimBlanks(p, end);
    f.wholeBegin = p;
    while (p != end && isDigit(*p))
        ++p;
    f.wholeEnd = p;
    const std::ptrdiff_t whole = f.wholeEnd - f.wholeBegin;
    if (whole < 1 || whole > 9)
        return false;
    f.pointBegin = f.pointEnd = p;
    if (p == end)
        return true;
    if (*p != '.')
        return false;
    const char* q = p + 1;
    while (q != end && isDigit(*q))
        ++q;
    if (q != end || q - (p + 1) > 40)
        return false;
    f.pointEnd = q;
    return true;
}

// Whether [p, end) is one or more digits, then optionally a point and digits:
// the texts whose stream extraction reads all of them, which std::from_chars
// reads to the same correctly rounded double.
bool isPlainDecimal(const char* p, const char* end)
{
    const char* q = p;
    while (q != end && isDigit(*q))
        ++q;
    if (q == p)
        return false;
    if (q == end)
        return true;
    if (*q != '.')
        return false;
    ++q;
    while (q != end && isDigit(*q))
        ++q;
    return q == end;
}

// The value of a plain decimal text (isPlainDecimal); the stream's value for any other.
double readDecimal(const char* p, const char* end)
{
    if (!isPlainDecimal(p, end))
        return readClassic(std::string(p, end));
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(p, end, value);
    if (read.ec != std::errc() || read.ptr != end)
        return readClassic(std::string(p, end));
    return value;
}

// The spaced Gregorian form: each field's text as a range, the seconds
// [secondsBegin, secondsEnd) empty when left out.
struct SpacedFields {
    const char* begin[5];
    const char* end[5];
    const char* secondsBegin;
    const char* secondsEnd;
};

bool scanSpacedGregorianDate(std::string_view text, SpacedFields& f)
{
    if (text.size() > maxDateTextLength)
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    trimBlanks(p, end);
    const auto digits = [&](const char*& q) {
        const char* first = q;
        while (q != end && isDigit(*q))
            ++q;
        return q - first;
    };
    const auto blanks = [&](const char*& q) {
        const char* first = q;
        while (q != end && isBlank(*q))
            ++q;
        return q != first;
    };
    // The year: an optional minus and 1 to 4 digits.
    f.begin[0] = p;
    if (p != end && *p == '-')
        ++p;
    const std::ptrdiff_t yearDigits = digits(p);
    if (yearDigits < 1 || yearDigits > 4)
        return false;
    f.end[0] = p;
    // Month, day, hour and minute: digits, each after white space.
    for (int field = 1; field < 5; ++field) {
        if (!blanks(p))
            return false;
        f.begin[field] = p;
        if (digits(p) < 1)
            return false;
        f.end[field] = p;
    }
    // White space, required even before seconds left out (the text ends
    // after the minute's blanks: trimmed, they are gone, so one must have been cut).
    f.secondsBegin = f.secondsEnd = p;
    if (p == end)
        return end != text.data() + text.size() && isBlank(*end);
    if (!blanks(p))
        return false;
    f.secondsBegin = p;
    if (digits(p) < 1)
        return false;
    if (p != end && *p == '.') {
        ++p;
        digits(p);
    }
    f.secondsEnd = p;
    return p == end;
}

} // namespace

void parseISO8601Date(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                      std::string& seconds, std::string unit)
{
    IsoFields f{};
    if (!scanISO8601Date(text, f))
        throw std::runtime_error(quoted(text) + " is not a valid date " + unit + " : YYYY-MM-DDThh:mm:ss.ssss");
    year = f.year;
    month = f.month;
    day = f.day;
    hour = f.hour;
    minute = f.minute;
    seconds.assign(f.secondsBegin, f.secondsEnd);
}

void parseJulianDay(std::string_view text, double& wholeDays, double& fraction)
{
    JulianDayFields f{};
    if (!scanJulianDay(text, f))
        throw std::runtime_error(quoted(text) + " is not a valid julian day : JJJJJJJJ.JJJJJJJ");
    // At most nine digits: the integer is exact in a double.
    std::int64_t whole = 0;
    for (const char* p = f.wholeBegin; p != f.wholeEnd; ++p)
        whole = 10 * whole + digitOf(*p);
    wholeDays = static_cast<double>(whole);
    fraction = 0.0;
    if (f.pointBegin != f.pointEnd) {
        // "0" and the point group, at most 42 characters.
        char buffer[48];
        buffer[0] = '0';
        const std::size_t length = static_cast<std::size_t>(f.pointEnd - f.pointBegin);
        std::memcpy(buffer + 1, f.pointBegin, length);
        fraction = readDecimal(buffer, buffer + 1 + length);
    }
}

bool matchRegexJulianDay(const std::string& text)
{
    JulianDayFields f{};
    return scanJulianDay(text, f);
}

bool matchRegexIso8601Date(const std::string& text)
{
    IsoFields f{};
    return scanISO8601Date(text, f);
}

double readSecondsText(const std::string& seconds)
{
    if (seconds.empty())
        return 0.0;
    return readDecimal(seconds.data(), seconds.data() + seconds.size());
}

namespace internal {

void parseSpacedGregorianText(std::string_view text, int& year, int& month, int& day, int& hour, int& minute,
                              std::string& seconds)
{
    SpacedFields f{};
    if (!scanSpacedGregorianDate(text, f))
        throw std::runtime_error(quoted(text) + " is not a valid gregorian date : YYYY MM DD hh mm ss.ssss");
    // Base 10 as std::stoi reads them (std::out_of_range "stoi" beyond int), in field order.
    int* const targets[] = {&year, &month, &day, &hour, &minute};
    for (int field = 0; field < 5; ++field)
        *targets[field] = std::stoi(std::string(f.begin[field], f.end[field]), nullptr, 10);
    seconds.assign(f.secondsBegin, f.secondsEnd);
}

int parseUTCOffsetSeconds(const std::string& text)
{
    std::smatch match;
    if (!matchWhole(regexUTCOffset(), text, match))
        throw std::runtime_error("'" + text + "' is not a valid UTC offset : UTC+hh:mm or UTC-hh:mm");
    const int sign = match[1].str() == "-" ? -1 : 1;
    const int hours = sign * toInt(match[2]);
    const int minutes = sign * toInt(match[3]);
    return hours * 3600 + minutes * 60;
}

} // namespace internal

} // namespace ambrix
