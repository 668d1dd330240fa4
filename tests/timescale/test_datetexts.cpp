// Date texts of requests: the ISO 8601 and Julian-day forms, their patterns
// and messages, and the seconds text.
#include "timescale/datetexts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <regex>
#include <sstream>
#include <vector>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ambrix {
namespace {

// Used during static initialisation of this file, before main: the patterns
// must already be usable then.
const bool isoMatchedBeforeMain = matchRegexIso8601Date("2024-03-01T12:30:45.5");
// Both results are only stored here, since an assertion needs a running test;
// AreTheExactTextsAndReadyBeforeMain checks them later.
const bool jdMatchedBeforeMain = matchRegexJulianDay("2400000.5");

// Turns a refusal into a comparable string. The placeholder for an accepted text equals no
// expected message, so an unexpected acceptance shows up as a plain mismatch. Only
// std::runtime_error is caught: a std::out_of_range, being a std::logic_error, passes through to
// the caller.
std::string messageOf(void (*call)(const std::string&), const std::string& text)
{
    try {
        call(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

// Gives the parser the one-argument signature messageOf takes. The fields are discarded, and the
// fixed unit name "Iso8601" is what the expected messages must contain.
void parseIso(const std::string& text)
{
    int y, mo, d, h, mi;
    std::string s;
    parseISO8601Date(text, y, mo, d, h, mi, s, "Iso8601");
}

void parseJd(const std::string& text)
{
    double w, f;
    parseJulianDay(text, w, f);
}

void parseSpaced(const std::string& text)
{
    int y, mo, d, h, mi;
    std::string s;
    internal::parseSpacedGregorianText(text, y, mo, d, h, mi, s);
}

// An accepted date text and the fields it gives.
struct DateFieldsCase {
    const char* text;
    int year, month, day, hour, minute;
    // Compared as text, not as a number, so that "00", "00." and "" remain three different
    // results.
    const char* seconds;
};

using DateFieldsParser = void (*)(std::string_view, int&, int&, int&, int&, int&, std::string&);

void expectFields(DateFieldsParser parse, const DateFieldsCase& c)
{
    SCOPED_TRACE(c.text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    // A start value no case expects: for a text ending in the colon after the minutes, the parser
    // has to clear the string itself to give "".
    std::string s = "unchanged";
    parse(c.text, y, mo, d, h, mi, s);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(mo, c.month);
    EXPECT_EQ(d, c.day);
    EXPECT_EQ(h, c.hour);
    EXPECT_EQ(mi, c.minute);
    EXPECT_EQ(s, c.seconds);
}

TEST(DateTextPatterns, AreTheExactTextsAndReadyBeforeMain)
{
    // The colon after the minutes is outside the optional sixth group, so "12:30:" matches with no
    // seconds while "12:30" does not. The pattern limits each field on its own and knows nothing
    // of month lengths.
    EXPECT_STREQ(patternISO8601Date,
                 R"(^\s*(-?[0-9]{4})-(1[0-2]|0[1-9])-(3[01]|0[1-9]|[12][0-9])T(2[0-3]|[01][0-9]):([0-5][0-9]):([0-5][0-9]\.|[0-5][0-9]\.[0-9]+|[0-5][0-9])?\s*$)");
    EXPECT_EQ(std::strlen(patternISO8601Date), 139u);
    // One to nine digits of whole days, then optionally a point with up to 40 digits. The point
    // may stand alone, as in "2451545.".
    EXPECT_STREQ(patternJulianDay, R"(^\s*([0-9]{1,9})(\.[0-9]{0,40})?\s*$)");
    EXPECT_EQ(std::strlen(patternJulianDay), 36u);
    EXPECT_TRUE(isoMatchedBeforeMain);
    EXPECT_TRUE(jdMatchedBeforeMain);
}

TEST(ParseISO8601Date, AcceptedTextsGiveTheirFields)
{
    // Fields come back as written: 31 February keeps day 31, because no calendar check is made at
    // this stage. The surrounding blanks are dropped, and the seconds keep their trailing point.
    const DateFieldsCase cases[] = {
        {"2020-01-01T00:00:00", 2020, 1, 1, 0, 0, "00"},
        {"2020-01-01T00:00:00.5", 2020, 1, 1, 0, 0, "00.5"},
        {"  2020-01-01T00:00:00.\t ", 2020, 1, 1, 0, 0, "00."},
        {"2020-01-01T12:30:", 2020, 1, 1, 12, 30, ""},
        {"2024-03-01T12:30:45.5", 2024, 3, 1, 12, 30, "45.5"},
        {"2024-03-01T12:30:45.", 2024, 3, 1, 12, 30, "45."},
        {"2024-02-31T00:00:00", 2024, 2, 31, 0, 0, "00"},
        {"2020-02-30T00:00:00", 2020, 2, 30, 0, 0, "00"},
        {"-0100-03-01T00:00:00", -100, 3, 1, 0, 0, "00"},
        {"0000-01-01T00:00:00", 0, 1, 1, 0, 0, "00"},
        {" -4712-01-01T00:00:00 ", -4712, 1, 1, 0, 0, "00"},
        {"9999-12-31T23:59:59.999999999", 9999, 12, 31, 23, 59, "59.999999999"},
    };
    for (const DateFieldsCase& c : cases) {
        // DateFieldsParser has no parameter for the unit name, so this lambda supplies it; having
        // no captures, it converts to the plain function pointer expectFields takes.
        expectFields([](std::string_view text, int& y, int& mo, int& d, int& h, int& mi, std::string& s) {
            parseISO8601Date(text, y, mo, d, h, mi, s, "Iso8601");
        }, c);
        EXPECT_TRUE(matchRegexIso8601Date(c.text)) << c.text;
    }
}

TEST(ParseISO8601Date, RefusedTextsGiveTheMessageNamingTheUnit)
{
    const std::string refused[] = {
        "2020-01-01T12:30",      // no colon after the minutes
        "2020-01-01",            // no time
        "2020-01-01 00:00:00",   // blank instead of T
        "2020-1-01T00:00:00",    // one-digit month
        "+2020-01-01T00:00:00",  // plus sign
        "2020-01-01T24:00:00",   // hour 24
        "2016-12-31T23:59:60",   // second 60
        "2020-01-01T00:00:5",    // one-digit second
        "2024-03-01T12:30:45Z",  // zone letter
        "2020-13-01T00:00:00",   // month 13
        "2020-00-01T00:00:00",   // month 0
        "2020-01-00T00:00:00",   // day 0
        "2020-01-32T00:00:00",   // day 32
        "12020-01-01T00:00:00",  // five-digit year
        "2020-01-01t00:00:00",   // lower-case t
        "",
        std::string(300, ' ') + "2020-01-01T00:00:00", // beyond the length limit
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        // The message quotes the whole text, padding included, and has two blanks after the
        // closing quote.
        EXPECT_EQ(messageOf(parseIso, text), "'" + text + "'  is not a valid date Iso8601 : YYYY-MM-DDThh:mm:ss.ssss");
        EXPECT_FALSE(matchRegexIso8601Date(text));
    }
    int y, mo, d, h, mi;
    std::string s;
    try {
        // A second unit name shows that the message takes it from the last argument and has no
        // fixed wording for it.
        parseISO8601Date("2020-01-01", y, mo, d, h, mi, s, "JulianCalendarDate");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'2020-01-01'  is not a valid date JulianCalendarDate : YYYY-MM-DDThh:mm:ss.ssss");
    }
}

TEST(ParseISO8601Date, LongTextsAreRefusedWithoutRecursingThroughThePattern)
{
    // A very long padding would exhaust the stack of std::regex if it were matched.
    const std::string text = std::string(200000, ' ') + "2020-01-01T00:00:00";
    EXPECT_EQ(messageOf(parseIso, text), "'" + text + "'  is not a valid date Iso8601 : YYYY-MM-DDThh:mm:ss.ssss");
    // The date itself has 19 characters, so this text is exactly maxDateTextLength long and is
    // accepted. One more blank is refused, although the pattern alone allows any amount of
    // padding.
    const std::string atLimit = std::string(maxDateTextLength - 19, ' ') + "2020-01-01T00:00:00";
    EXPECT_TRUE(matchRegexIso8601Date(atLimit));
    EXPECT_FALSE(matchRegexIso8601Date(" " + atLimit));
}

// Every text one edit (a character replaced, removed or inserted, from an
// alphabet of the forms' characters) away from a seed.
std::vector<std::string> oneEditAway(const std::vector<std::string>& seeds)
{
    // The digits include neighbours across range edges: 5 and 6 for the tens of minutes and
    // seconds, 2 and 3 for the tens of hours. Tab, newline and vertical tab test what counts as a
    // blank.
    const std::string alphabet = "0159263-:.T Z\t\n\v+e";
    std::vector<std::string> texts;
    for (const std::string& seed : seeds) {
        texts.push_back(seed);
        // k also takes the position after the last character, where only an insertion is possible,
        // hence the two size checks. A seed of 19 characters gives 1 + 19 + 18 * 20 + 18 * 19 =
        // 722 texts, repeats included, since replacing a character by itself gives the seed again.
        for (std::size_t k = 0; k <= seed.size(); ++k) {
            if (k < seed.size())
                texts.push_back(seed.substr(0, k) + seed.substr(k + 1));
            for (char c : alphabet) {
                texts.push_back(seed.substr(0, k) + c + seed.substr(k));
                if (k < seed.size())
                    texts.push_back(seed.substr(0, k) + c + seed.substr(k + 1));
            }
        }
    }
    return texts;
}

// The value of a text by classic-locale stream extraction.
double streamValue(const std::string& text)
{
    std::istringstream stream(text);
    // Fixes the point as decimal separator, whatever the global locale is.
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    return value;
}

// The scan of the ISO 8601 form against the pattern itself, on texts near the
// edges of every field: the same texts accepted, with the pattern's groups as
// fields and the stream's value of the seconds text.
TEST(ParseISO8601Date, ScanAcceptsExactlyWhatThePatternMatches)
{
    const std::regex pattern(patternISO8601Date, std::regex::ECMAScript);
    // The third seed has a one-digit second and does not match by itself; inserting a 0 before the
    // 5 makes it valid. So texts are approached from the refused side as well.
    const std::vector<std::string> texts =
        oneEditAway({"2020-01-01T00:00:00", "-0999-12-31T23:59:59.125", " 2020-10-29T19:50:5. ", "2020-02-20T09:09:",
                     "1999-09-30T10:40:49.0000000000000000000000001"});
    std::size_t accepted = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::smatch match;
        const bool matched = std::regex_match(text, match, pattern);
        // Stops at the first disagreement, because the parse further down would throw on a text
        // that the pattern takes and the scan refuses.
        ASSERT_EQ(matchRegexIso8601Date(text), matched);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0;
        std::string s;
        if (!matched) {
            EXPECT_THROW(parseISO8601Date(text, y, mo, d, h, mi, s, "Iso8601"), std::runtime_error);
            continue;
        }
        ++accepted;
        parseISO8601Date(text, y, mo, d, h, mi, s, "Iso8601");
        EXPECT_EQ(y, std::stoi(match[1].str()));
        EXPECT_EQ(mo, std::stoi(match[2].str()));
        EXPECT_EQ(d, std::stoi(match[3].str()));
        EXPECT_EQ(h, std::stoi(match[4].str()));
        EXPECT_EQ(mi, std::stoi(match[5].str()));
        // A group that took no part in the match stands for absent seconds, which the parser
        // reports as an empty string.
        EXPECT_EQ(s, match[6].matched ? match[6].str() : std::string());
        if (!s.empty()) {
            EXPECT_EQ(readSecondsText(s), streamValue(s));
        }
    }
    // Keeps the comparison from passing on refusals alone, in which case no field would ever have
    // been compared.
    EXPECT_GT(accepted, 100u);
}

// The same for the Julian-day form, the values those of the stream.
TEST(ParseJulianDay, ScanAcceptsExactlyWhatThePatternMatches)
{
    const std::regex pattern(patternJulianDay, std::regex::ECMAScript);
    std::vector<std::string> seeds = {"2451545", "2451545.", " 2459215.0416666666666667 ", "123456789.1",
                                      "0.3333333333333333333333333333333333333333", "7.1"};
    // Fractions of every length up to the limit, to the last digit of a double and beyond.
    for (int digits = 1; digits <= 40; ++digits)
        seeds.push_back("2459000." + std::string("7182818284590452353602874713526624977572").substr(0, digits));
    const std::vector<std::string> texts = oneEditAway(seeds);
    std::size_t accepted = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::smatch match;
        const bool matched = std::regex_match(text, match, pattern);
        ASSERT_EQ(matchRegexJulianDay(text), matched);
        // The form has no sign, so -1 can never be a parsed value and an output left unwritten is
        // noticed.
        double w = -1, f = -1;
        if (!matched) {
            EXPECT_THROW(parseJulianDay(text, w, f), std::runtime_error);
            continue;
        }
        ++accepted;
        parseJulianDay(text, w, f);
        EXPECT_EQ(w, streamValue(match[1].str()));
        // Group 2 starts with the point: ".25" is read as "0.25" and a lone "." as "0.", which is
        // zero.
        EXPECT_EQ(f, match[2].matched ? streamValue("0" + match[2].str()) : 0.0);
    }
    EXPECT_GT(accepted, 1000u);
}

struct JdCase {
    std::string text;
    double whole, fraction;
};

TEST(ParseJulianDay, AcceptedTextsGiveWholeDaysAndFraction)
{
    // Whole days and fraction are read separately. Forty nines round to a fraction of 1.0 with no
    // carry into the whole days, so the fraction can reach 1. The last case keeps 1e-40, which
    // would vanish if it were added to 123456789 in one double.
    const JdCase cases[] = {
        {"2451545", 2451545.0, 0.0},
        {"2451545.", 2451545.0, 0.0},
        {" \t2451545.25  ", 2451545.0, 0.25},
        {"2400000.5", 2400000.0, 0.5},
        {"0", 0.0, 0.0},
        {"999999999." + std::string(40, '9'), 999999999.0, 1.0}, // reads as 1.0
        {"123456789.0000000000000000000000000000000000000001", 123456789.0, 1e-40},
    };
    for (const JdCase& c : cases) {
        SCOPED_TRACE(c.text);
        double w = -1, f = -1;
        parseJulianDay(c.text, w, f);
        EXPECT_EQ(w, c.whole);
        EXPECT_EQ(f, c.fraction);
        EXPECT_TRUE(matchRegexJulianDay(c.text));
    }
}

TEST(ParseJulianDay, RefusedTextsGiveTheJulianDayMessage)
{
    // The 41 zeros are one digit past the limit. The last text would match the pattern, its
    // padding being unlimited there, and is refused for its length of 261 characters.
    const std::string refused[] = {
        "1234567890",                  // ten digits
        "-2451545",                    // sign
        ".5",                          // no whole days
        "2451545,5",                   // comma
        "2451545e0",                   // exponent
        "2451545." + std::string(41, '0'),
        "",
        "   ",
        "2451545 .5",
        std::string(260, ' ') + "1",
    };
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf(parseJd, text), "'" + text + "'  is not a valid julian day : JJJJJJJJ.JJJJJJJ");
        EXPECT_FALSE(matchRegexJulianDay(text));
    }
}

TEST(ParseSpacedGregorianText, AcceptedTextsGiveTheirFields)
{
    // This form checks no ranges: month 13, day 45 and hour 99 come through as they are, and
    // second 60.5 is accepted. Fields may have one digit, and a text ending in the blank after the
    // minutes gives empty seconds.
    const DateFieldsCase cases[] = {
        {"2020 1 1 0 0 0", 2020, 1, 1, 0, 0, "0"},
        {"2020 01 01 00 00 00.123", 2020, 1, 1, 0, 0, "00.123"},
        {"2020\t1\t1\t0\t0\t0", 2020, 1, 1, 0, 0, "0"},
        {"2020 1 1 0 0 ", 2020, 1, 1, 0, 0, ""},
        {"2020 13 45 99 99 99", 2020, 13, 45, 99, 99, "99"},
        {" -44 3 15 12 0 5.", -44, 3, 15, 12, 0, "5."},
        {"2016 12 31 23 59 60.5", 2016, 12, 31, 23, 59, "60.5"},
    };
    for (const DateFieldsCase& c : cases)
        expectFields(internal::parseSpacedGregorianText, c);
}

TEST(ParseSpacedGregorianText, RefusedTexts)
{
    // The first text lacks only the blank after the minutes that the accepted "2020 1 1 0 0 " has.
    // Seconds need a digit before the point.
    const std::string refused[] = {"2020 1 1 0 0", "20200 1 1 0 0 0", "2020-01-01T00:00:00", "2020 1 1 0 0 0 0",
                                   "2020 1 1 0 0 .5", std::string(300, ' ') + "2020 1 1 0 0 0"};
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf(parseSpaced, text), "'" + text + "'  is not a valid gregorian date : YYYY MM DD hh mm ss.ssss");
    }
    try {
        // The eleven-digit month fits the form but not an int, so the error is std::out_of_range
        // instead of the form's message. messageOf does not catch that type, hence the separate
        // try block.
        parseSpaced("2020 99999999999 1 0 0 0");
        ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "stoi");
    }
}

// The scan of the spaced Gregorian form against its pattern: the same texts
// accepted, the pattern's groups as fields.
TEST(ParseSpacedGregorianText, ScanAcceptsExactlyWhatThePatternMatches)
{
    const std::regex pattern(internal::patternSpacedGregorianDate, std::regex::ECMAScript);
    const std::vector<std::string> texts =
        oneEditAway({"2020 1 1 0 0 0", " -44 3 15 12 0 5. ", "2016 12 31 23 59 60.5", "2020 1 1 0 0 ", "1 2 3 4 5 6.25"});
    std::size_t accepted = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::smatch match;
        const bool matched = std::regex_match(text, match, pattern);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0;
        std::string s;
        if (!matched) {
            // Acceptance is read from the parser itself here: it must throw where the pattern
            // fails and return where it matches.
            EXPECT_THROW(internal::parseSpacedGregorianText(text, y, mo, d, h, mi, s), std::runtime_error);
            continue;
        }
        ++accepted;
        internal::parseSpacedGregorianText(text, y, mo, d, h, mi, s);
        EXPECT_EQ(y, std::stoi(match[1].str()));
        EXPECT_EQ(mo, std::stoi(match[2].str()));
        EXPECT_EQ(d, std::stoi(match[3].str()));
        EXPECT_EQ(h, std::stoi(match[4].str()));
        EXPECT_EQ(mi, std::stoi(match[5].str()));
        EXPECT_EQ(s, match[6].matched ? match[6].str() : std::string());
    }
    EXPECT_GT(accepted, 100u);
}

TEST(ParseUTCOffsetSeconds, OffsetsAndRefusals)
{
    EXPECT_EQ(internal::parseUTCOffsetSeconds("UTC+01:00"), 3600);
    // The sign is taken from the text and covers the minutes too; the hour alone, being zero,
    // could not carry it. Likewise -05:30 is -(5 * 3600 + 30 * 60) = -19800.
    EXPECT_EQ(internal::parseUTCOffsetSeconds("UTC-00:30"), -1800);
    EXPECT_EQ(internal::parseUTCOffsetSeconds("UTC+00:00"), 0);
    EXPECT_EQ(internal::parseUTCOffsetSeconds("UTC-05:30"), -19800);
    // Two digits each are enough, with no range check: 99 * 3600 + 99 * 60 = 362340.
    EXPECT_EQ(internal::parseUTCOffsetSeconds("UTC+99:99"), 362340);
    // Unlike the date texts, an offset may have no blanks around it.
    for (const std::string text : {"UTC+1:00", "UTC +01:00", " UTC+01:00", "UTC+01:00 ", "utc+01:00", "UTC01:00",
                                   "UTCx", "UTC", "UTC+01:00:00"}) {
        SCOPED_TRACE(text);
        try {
            internal::parseUTCOffsetSeconds(text);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "'" + text + "' is not a valid UTC offset : UTC+hh:mm or UTC-hh:mm");
        }
    }
}

TEST(ReadSecondsText, ClassicLocaleStreamValue)
{
    EXPECT_EQ(readSecondsText("05"), 5.0);
    EXPECT_EQ(readSecondsText("05."), 5.0);
    EXPECT_EQ(readSecondsText("05.250"), 5.25);
    // Absent seconds therefore count as zero.
    EXPECT_EQ(readSecondsText(""), 0.0);
    EXPECT_EQ(readSecondsText("59.999999999"), 59.999999999);
}

} // namespace
} // namespace ambrix
