#include "timescale/datetexts.h"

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

// Built on first use; the primers below make that first use happen during
// static initialisation, so the patterns exist before main and a static
// initialiser of another file may already use them.
const std::regex& regexISO8601Date()
{
    static const std::regex pattern(patternISO8601Date, std::regex::ECMAScript);
    return pattern;
}

const std::regex& regexJulianDay()
{
    static const std::regex pattern(patternJulianDay, std::regex::ECMAScript);
    return pattern;
}

const std::regex& regexSpacedGregorianDate()
{
    static const std::regex pattern(internal::patternSpacedGregorianDate, std::regex::ECMAScript);
    return pattern;
}

const std::regex& regexUTCOffset()
{
    static const std::regex pattern(internal::patternUTCOffset, std::regex::ECMAScript);
    return pattern;
}

[[maybe_unused]] const bool patternsReady =
    (regexISO8601Date(), regexJulianDay(), regexSpacedGregorianDate(), regexUTCOffset(), true);

bool matchWhole(const std::regex& pattern, const std::string& text, std::smatch& match)
{
    if (text.size() > maxDateTextLength)
        return false;
    return std::regex_match(text, match, pattern);
}

std::string quoted(const std::string& text) { return "'" + text + "' "; }

// Base-10 conversion to int of a matched group, as std::stoi does it
// (std::out_of_range "stoi" beyond the int range).
int toInt(const std::ssub_match& group) { return std::stoi(group.str(), nullptr, 10); }

void parseRegexGregorianDate(const std::regex& pattern, const std::string& message, const std::string& text,
                             int& year, int& month, int& day, int& hour, int& minute, std::string& seconds)
{
    std::smatch match;
    if (!matchWhole(pattern, text, match))
        throw std::runtime_error(quoted(text) + message);
    year = toInt(match[1]);
    month = toInt(match[2]);
    day = toInt(match[3]);
    hour = toInt(match[4]);
    minute = toInt(match[5]);
    seconds = match[6].matched ? match[6].str() : std::string();
}

double readClassic(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    return value;
}

} // namespace

void parseISO8601Date(const std::string& text, int& year, int& month, int& day, int& hour, int& minute,
                      std::string& seconds, std::string unit)
{
    parseRegexGregorianDate(regexISO8601Date(), " is not a valid date " + unit + " : YYYY-MM-DDThh:mm:ss.ssss", text,
                            year, month, day, hour, minute, seconds);
}

void parseJulianDay(const std::string& text, double& wholeDays, double& fraction)
{
    std::smatch match;
    if (!matchWhole(regexJulianDay(), text, match))
        throw std::runtime_error(quoted(text) + " is not a valid julian day : JJJJJJJJ.JJJJJJJ");
    fraction = 0.0;
    wholeDays = readClassic(match[1].str());
    if (match[2].matched)
        fraction = readClassic("0" + match[2].str());
}

bool matchRegexJulianDay(const std::string& text)
{
    std::smatch match;
    return matchWhole(regexJulianDay(), text, match);
}

bool matchRegexIso8601Date(const std::string& text)
{
    std::smatch match;
    return matchWhole(regexISO8601Date(), text, match);
}

double readSecondsText(const std::string& seconds)
{
    if (seconds.empty())
        return 0.0;
    return readClassic(seconds);
}

namespace internal {

void parseSpacedGregorianText(const std::string& text, int& year, int& month, int& day, int& hour, int& minute,
                              std::string& seconds)
{
    parseRegexGregorianDate(regexSpacedGregorianDate(), " is not a valid gregorian date : YYYY MM DD hh mm ss.ssss",
                            text, year, month, day, hour, minute, seconds);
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
