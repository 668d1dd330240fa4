// Structured JSON values: the printed text of a value stored as a JSON number
// when it reads as one (and stringify is off), else as the text itself;
// rounding before printing; failures leave the object as it was.
#include "format/formatstructureddata.h"

#include "../config/confighelpers.h"
#include "../units/throwtext.h"
#include "config/appliedmodel.h"
#include "timescale/gregoriandate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using test::throwsWithText;

// The options as default-constructed. That they leave stringify off is not set here but pinned by
// DefaultOptionsStoreNumbers below, and the tests that expect JSON numbers rest on it.
FormatStructuredTextJsonOptions numbers()
{
    return FormatStructuredTextJsonOptions{};
}

// The opposite setting, under which a printed text is stored as a JSON string even when it reads
// as a number.
FormatStructuredTextJsonOptions texts()
{
    FormatStructuredTextJsonOptions options;
    options.stringify = true;
    return options;
}

// Prints the writer and parses the text again, so the tests judge the JSON that a reader of the
// document would get: a value written with quotes comes back as a string, one without as a number.
Json::Value documentOf(const ConfigWriter& writer)
{
    std::ostringstream text;
    text << writer;
    return test::jsonOf(text.str());
}

// The expected text from the C library, independent of the code under test. The buffer holds 127
// characters and the terminator, and snprintf would cut a longer text without an error, so keep
// the formats short.
std::string printf1(const char* format, double value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// If this default changed, numbers() would store strings and the expectations of JSON numbers
// below would fail with it.
TEST(FormatStructuredData, DefaultOptionsStoreNumbers)
{
    EXPECT_FALSE(FormatStructuredTextJsonOptions{}.stringify);
}

// The stored form of printed texts, with stringify off.
TEST(FormatStructuredData, TextsThatReadAsNumbers)
{
    // The value is compared only where number is true; the zeros in the other rows are fillers. A
    // text that is not a number must come back character for character.
    const struct {
        const char* text;
        bool number;
        double value;
    } cases[] = {
        {"12", true, 12},
        {"  -1.5e-3 ", true, -1.5e-3},
        {"+3.25", true, 3.25},
        {".5", true, 0.5},
        {"\t7E2\n", true, 700},
        {"12.", false, 0},
        {"1.2.3", false, 0},
        {"1 2", false, 0},
        {"12 km", false, 0},
        {"nan", false, 0},
        {"-inf", false, 0},
        {"", false, 0},
        {"0x10", false, 0},
        {"1,5", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        // Beyond the range of double: JSON has no infinity, so the text stays.
        {"1e400", false, 0},
    };
    // One stream serves both calls, first with stringify off, then on. The first call must
    // therefore leave the whole text readable, or the quoted document would not hold it.
    for (const auto& c : cases) {
        ConfigWriter writer;
        std::stringstream stream;
        stream << c.text;
        FormatStructuredData::set(writer, numbers(), "v", stream);
        const Json::Value document = documentOf(writer);
        if (c.number) {
            // In JsonCpp isDouble also holds for integers, so this tells a number from a string
            // but not 12 from 12.0; the value is compared on the next line.
            ASSERT_TRUE(document["v"].isDouble()) << c.text;
            EXPECT_EQ(document["v"].asDouble(), c.value) << c.text;
        } else {
            ASSERT_TRUE(document["v"].isString()) << c.text;
            EXPECT_EQ(document["v"].asString(), c.text);
        }

        // With stringify on the text is kept whole, blanks and signs included: the padded "
        // -1.5e-3 " stays as it is instead of becoming a number.
        ConfigWriter quoted;
        FormatStructuredData::set(quoted, texts(), "v", stream);
        EXPECT_EQ(documentOf(quoted)["v"], Json::Value(c.text)) << c.text;
    }
}

TEST(FormatStructuredData, NumberWithBlanksAroundIt)
{
    // Sixteen decimals print this literal's own digits, so parsing the text gives the same double
    // again and the comparison below can be exact.
    const double value = 0.1234567890123456;
    ConfigWriter writer;
    FormatStructuredData::set(writer, numbers(), "n", "%23.16fN ", value);
    FormatStructuredData::set(writer, texts(), "s", "%23.16fN ", value);
    const Json::Value document = documentOf(writer);
    ASSERT_TRUE(document["n"].isDouble());
    EXPECT_EQ(document["n"].asDouble(), value);
    EXPECT_EQ(document["s"].asString(), printf1("%23.16f ", value));
    // The number takes 18 characters, the width of 23 pads it with 5 blanks in front, and the
    // blank after the key makes 24. The blanks stay in the string but do not stop the text from
    // reading as a number.
    EXPECT_EQ(document["s"].asString().size(), 24u);
}

// Each kind of value through its format, stored with stringify off and on.
TEST(FormatStructuredData, KindsOfValues)
{
    using U = Unit::eUnit;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Declared before the table because the date cases capture it by reference and use it when the
    // loop at the end calls them.
    const AppliedModel none;
    struct Case {
        const char* label;
        // Called twice per case on a fresh writer, once with each set of options, so it must store
        // under the key "v", where the loop looks.
        std::function<void(ConfigWriter&, const FormatStructuredTextJsonOptions&)> store;
        Json::Value withNumbers; // stringify off
        const char* text;        // stringify on
    };
    // The type given to withNumbers is part of the expectation: a real where the whole printed
    // text reads as a number, a string where a unit word, a prefix, separators or inner blanks
    // spoil it.
    const Case cases[] = {
        {"distance in km",
         [](ConfigWriter& w, const auto& o) {
             FormatStructuredData::set(w, o, "v", "%.3fN",
                                       ScalarQuantity<double, UnitSignedDistance>(1234.56789, UnitSignedDistance(U::Km)));
         },
         Json::Value(1234.568), "1234.568"},
        {"distance with a unit word",
         [](ConfigWriter& w, const auto& o) {
             // The word after the key is part of the printed text, so "12.50 km" stays a string
             // and keeps its trailing zero even with stringify off.
             FormatStructuredData::set(w, o, "v", "%.2fN km",
                                       ScalarQuantity<double, UnitSignedDistance>(12.5, UnitSignedDistance(U::Km)));
         },
         Json::Value("12.50 km"), "12.50 km"},
        {"distance with a prefix",
         [](ConfigWriter& w, const auto& o) {
             // -0.25 is an exact tie at one decimal. Plain printf would give -0.2; rounding halves
             // away from zero before printing gives -0.3.
             FormatStructuredData::set(w, o, "v", "d=%.1fN",
                                       ScalarQuantity<double, UnitSignedDistance>(-0.25, UnitSignedDistance(U::AU)));
         },
         Json::Value("d=-0.3"), "d=-0.3"},
        {"distance rounded halves away from zero",
         [](ConfigWriter& w, const auto& o) {
             // 2.5 is exact in binary, so printf alone would give 2. The 3 shows that the value is
             // rounded before it is printed.
             FormatStructuredData::set(w, o, "v", "%.0fN",
                                       ScalarQuantity<double, UnitSignedDistance>(2.5, UnitSignedDistance(U::TenMm)));
         },
         Json::Value(3.0), "3"},
        {"angle DMS180",
         [](ConfigWriter& w, const auto& o) {
             // The sign of the whole value goes in front once, at the left edge of the
             // four-character degree field ("-", a blank, "12"). Minutes and seconds print without
             // theirs although all three fields are negative.
             FormatStructuredData::set(w, o, "v", "%+4dd %2dm %5.2fs",
                                       Angle<double>(AngleXMSRaw(-12, -30, -15.5), UnitAngle(U::DMS180)));
         },
         Json::Value("- 12 30 15.50"), "- 12 30 15.50"},
        {"angle DMS180 rounded with carries",
         [](ConfigWriter& w, const auto& o) {
             // 59.96 seconds round to 60.0, which carries into the minutes, 59 becomes 60, and
             // that carries into the degrees: 11:00:00.0. Without the carry the text would show
             // 60.0 seconds.
             FormatStructuredData::set(w, o, "v", "%dd:%02dm:%04.1fs",
                                       Angle<double>(AngleXMSRaw(10, 59, 59.96), UnitAngle(U::DMS180)));
         },
         Json::Value("11:00:00.0"), "11:00:00.0"},
        {"angle in degrees",
         [](ConfigWriter& w, const auto& o) {
             FormatStructuredData::set(w, o, "v", "%.4fN", Angle<double>(-45.123456, UnitAngle(U::Deg)));
         },
         Json::Value(-45.1235), "-45.1235"},
        {"duration HMS",
         [](ConfigWriter& w, const auto& o) {
             FormatStructuredData::set(w, o, "v", "%2dh %2dm %5.2fs",
                                       ElapsedTime<double>(AngleXMSRaw(1, 2, 3.456), UnitElapsedTime(U::HMS)));
         },
         Json::Value(" 1  2  3.46"), " 1  2  3.46"},
        {"duration HM",
         [](ConfigWriter& w, const auto& o) {
             // The carry also works with minutes as the last field: 59.96 rounds to 60.0, so 3
             // hours become 4. The second blank comes from padding 0.0 to a width of four.
             FormatStructuredData::set(w, o, "v", "%dh %4.1fm",
                                       ElapsedTime<double>(AngleXMRaw(3, 59.96), UnitElapsedTime(U::HM)));
         },
         Json::Value("4  0.0"), "4  0.0"},
        {"duration in seconds",
         [](ConfigWriter& w, const auto& o) {
             FormatStructuredData::set(w, o, "v", "%.1fN s",
                                       ElapsedTime<double>(86.44, UnitElapsedTime(U::Second)));
         },
         Json::Value("86.4 s"), "86.4 s"},
        {"duration in days",
         [](ConfigWriter& w, const auto& o) {
             // The number and the text differ in form here: the JSON number 0.5 has lost the
             // trailing zeros that the string keeps.
             FormatStructuredData::set(w, o, "v", "%.6fN", ElapsedTime<double>(0.5, UnitElapsedTime(U::Day)));
         },
         Json::Value(0.5), "0.500000"},
        {"Julian day",
         [&none](ConfigWriter& w, const auto& o) {
             // The day and its fraction are held apart and print as one number, 2451545 + 0.25.
             FormatStructuredData::set(w, o, "v", "%.5fT",
                                       Date<double>(JulianDay<double, TT>(2451545.0, 0.25)), none);
         },
         Json::Value(2451545.25), "2451545.25000"},
        {"calendar date",
         [&none](ConfigWriter& w, const auto& o) {
             FormatStructuredData::set(w, o, "v", "%4dY-%02dM-%02dDT%02dh:%02dm:%05.2fs",
                                       Date<double>(GregorianDate<TT>(2024, 3, 15, 7, 5, 8.5)), none);
         },
         Json::Value("2024-03-15T07:05:08.50"), "2024-03-15T07:05:08.50"},
        {"a text ending in a point",
         [](ConfigWriter& w, const auto& o) { FormatStructuredData::set(w, o, "v", "%.0fN.", 12.0); },
         Json::Value("12."), "12."},
        {"NaN",
         [nan](ConfigWriter& w, const auto& o) { FormatStructuredData::set(w, o, "v", "%6.2fN", nan); },
         Json::Value("   nan"), "   nan"},
        {"infinity",
         [inf](ConfigWriter& w, const auto& o) { FormatStructuredData::set(w, o, "v", "%.2fN", -inf); },
         Json::Value("-inf"), "-inf"},
        {"NaN angle",
         [nan](ConfigWriter& w, const auto& o) {
             // The text nan is no JSON number, so it is stored as a string with either setting.
             FormatStructuredData::set(w, o, "v", "%.2fN", Angle<double>(nan, UnitAngle(U::Rad)));
         },
         Json::Value("nan"), "nan"},
        {"empty format",
         [](ConfigWriter& w, const auto& o) { FormatStructuredData::set(w, o, "v", "", 1.0); },
         Json::Value(""), ""},
        {"empty format for a distance",
         [](ConfigWriter& w, const auto& o) {
             // An empty format prints nothing, and the key is still stored with an empty string,
             // for a quantity with a unit just as for the plain double above.
             FormatStructuredData::set(w, o, "v", "",
                                       ScalarQuantity<double, UnitSignedDistance>(1, UnitSignedDistance(U::Km)));
         },
         Json::Value(""), ""},
    };
    for (const Case& c : cases) {
        ConfigWriter off;
        c.store(off, numbers());
        // JsonCpp compares types as well as values, so Json::Value(3.0) matches neither the string
        // "3" nor an integer 3.
        EXPECT_EQ(documentOf(off)["v"], c.withNumbers) << c.label;
        ConfigWriter on;
        c.store(on, texts());
        EXPECT_EQ(documentOf(on)["v"], Json::Value(c.text)) << c.label;
    }
}

// The second text is of another JSON type than the first, so a number must give way to a string
// under the same key, without a second member appearing.
TEST(FormatStructuredData, StoringAgainReplaces)
{
    ConfigWriter writer;
    FormatStructuredData::set<double>(writer, numbers(), "v", "%.1fN", 1.0);
    FormatStructuredData::set(writer, numbers(), "v", "%.1fN x", 2.0);
    const Json::Value document = documentOf(writer);
    EXPECT_EQ(document.size(), 1u);
    EXPECT_EQ(document["v"].asString(), "2.0 x");
}

TEST(FormatStructuredData, DateRoundedOrNot)
{
    // 59.996 seconds become 60.00 at two decimals, on the last minute of a year, so one carry has
    // to run through every field of the date.
    const Date<double> date(GregorianDate<TT>(2023, 12, 31, 23, 59, 59.996));
    const char* format = "%4dY-%02dM-%02dDT%02dh:%02dm:%05.02fs";
    ConfigWriter writer;
    FormatStructuredData::set<Date<double>, AppliedModel>(writer, numbers(), "rounded", format, date, AppliedModel());
    // Without rounding first, the seconds field alone is rounded by the printing, so the text
    // shows 60.00 and the minute, day and year stay as they were.
    FormatStructuredData::setWithoutRound(writer, numbers(), "raw", format, date);
    // A Julian day goes the same way: the fraction 0.0004 vanishes at three decimals, and the text
    // still reads as a number and is stored as one.
    FormatStructuredData::setWithoutRound(writer, numbers(), "jd", "%.3fT",
                                          Date<double>(JulianDay<double, TT>(2451545.0, 0.0004)));
    const Json::Value document = documentOf(writer);
    EXPECT_EQ(document["rounded"].asString(), "2024-01-01T00:00:00.00");
    EXPECT_EQ(document["raw"].asString(), "2023-12-31T23:59:60.00");
    EXPECT_EQ(document["jd"], Json::Value(2451545.000));
}

TEST(FormatStructuredData, FailuresStoreNothing)
{
    // A good value is stored first, so that the test can see both that it survives the refusals
    // and that no "bad" member is added.
    ConfigWriter writer;
    FormatStructuredData::set(writer, numbers(), "kept", "%.1fN", 1.0);
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { FormatStructuredData::set(writer, numbers(), "bad", "%.1fT", 2.0); },
        "FormatData: For the unit 'TFloat' with the format '%.1fT', the key: 'T' is invalid."));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] {
            // The first flag suits a distance and only the second is refused, so this also checks
            // that a format valid in part does not leave a partly printed text behind. The message
            // quotes just the refused flag.
            FormatStructuredData::set(writer, numbers(), "bad", "%.1fN %dd",
                                      ScalarQuantity<double, UnitSignedDistance>(1, UnitSignedDistance(Unit::eUnit::Km)));
        },
        "FormatData: For the unit 'ScalarQuantity' with the format '%dd', the key: 'd' is invalid."));
    const Json::Value document = documentOf(writer);
    EXPECT_EQ(document.size(), 1u);
    EXPECT_EQ(document["kept"].asDouble(), 1.0);
}

} // namespace
} // namespace ambrix
