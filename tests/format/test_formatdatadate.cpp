// Printing of calendar dates through column formats: fields, zone texts, the
// sign of dates before year 0, key refusals and the stream state; the ISO text
// checked against printf.
#include "format/formatdatadate.h"

#include "../units/throwtext.h"
#include "casename.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using test::throwsWithText;

using AnyDate = std::variant<GregorianDate<TT>, GregorianDate<UTCOffset>, GregorianDate<LocalTime>,
                             JulianCalendarDate<UTCOffset>>;

// The tables below expect 'z' and 'Z' to print the name given here and not the offset: +02:00 with
// "Europe/Paris" comes out as Europe/Paris.
GregorianDate<LocalTime> local(const GregorianCalendarDateRaw& raw, const UTCOffset& offset, const char* name)
{
    return GregorianDate<LocalTime>(raw, LocalTime(), offset, name);
}

// std::visit hands the lambda the type held by the variant, and decay_t strips the const
// reference, so FormatData is instantiated for that very date class. A new stream per call keeps
// flags and fill from carrying over between cases.
std::string print(const char* format, const AnyDate& date)
{
    std::ostringstream out;
    std::visit([&](const auto& d) { out << FormatData<std::decay_t<decltype(d)>>(format, d); }, date);
    return out.str();
}

// The key letter follows the conversion: in "%02dDT" 'd' converts, 'D' is the key and 'T' is plain
// text. The final blank is printed even where the zone text is empty, as for TT.
const char* iso = "%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz ";

struct DateCase {
    const char* format;
    AnyDate date;
    std::string expected;
};

// The index tells date types apart under the same format: 0 is TT, 1 UTCOffset, 2 LocalTime, 3 the
// Julian calendar.
std::ostream& operator<<(std::ostream& out, const DateCase& c) { return out << c.date.index() << ' ' << c.format; }

class DateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTable, Text) { EXPECT_EQ(print(GetParam().format, GetParam().date), GetParam().expected); }

// The sign is written first and the width then applies to the digits alone: -500 with "%4dY" gives
// "-", then " 500", and 2024 with "%+05dY" gives "+", then "02024". An empty zone text is not
// padded either, so "%10.3fz" adds nothing for TT. An unset date shows the largest int in its
// integer fields and nan in its seconds.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateTable,
    ::testing::Values(
        DateCase{iso, GregorianDate<TT>(2024, 3, 15, 7, 5, 8.5), "2024-03-15T07:05:08.50 "},
        DateCase{iso, GregorianDate<UTCOffset>(2024, 3, 15, 7, 5, 8.5, UTCOffset(1, 0)), "2024-03-15T07:05:08.50+01:00 "},
        DateCase{iso, JulianCalendarDate<UTCOffset>(1582, 10, 4, 23, 59, 59.25, UTCOffset(-5, -30)),
                 "1582-10-04T23:59:59.25-05:30 "},
        DateCase{iso, local({2024, 7, 1, 12, 0, 0.0}, UTCOffset(2, 0), "Europe/Paris"),
                 "2024-07-01T12:00:00.00Europe/Paris "},
        DateCase{"%4dY %2dM %2dD ", GregorianDate<TT>(2024, 3, 5, 0, 0, 0.0), "2024  3  5 "},
        // Before year 0: the sign does not take a column of the width.
        DateCase{"%4dY %2dM %2dD ", GregorianDate<TT>(-500, 3, 15, 0, 0, 0.0), "- 500  3 15 "},
        DateCase{"%04dY-%02dM-%02dD", GregorianDate<TT>(-4712, 1, 1, 12, 0, 0.0), "-4712-01-01"},
        DateCase{"%dY", GregorianDate<TT>(0, 1, 1, 0, 0, 0.0), "0"},
        // The plus flag of any element signs the whole date.
        DateCase{"%+05dY-%02dM-%02dD", GregorianDate<TT>(2024, 3, 15, 0, 0, 0.0), "+02024-03-15"},
        DateCase{"%05dY-%02dM-%+02dD", GregorianDate<TT>(2024, 3, 15, 0, 0, 0.0), "+02024-03-15"},
        DateCase{"%+dY", GregorianDate<TT>(-44, 3, 15, 0, 0, 0.0), "-44"},
        // Zone texts: 'Z' and 'z'; width and precision ignored on a text.
        DateCase{"%4dY %cZ", GregorianDate<TT>(2024, 1, 1, 0, 0, 0.0), "2024 TT"},
        DateCase{"%dh:%02dm %10.3fz|%cZ", GregorianDate<TT>(2024, 1, 1, 9, 3, 0.0), "9:03 |TT"},
        DateCase{"%dh:%02dm %cZ", GregorianDate<UTCOffset>(2024, 1, 1, 9, 3, 0.0, UTCOffset(-5, -30)),
                 "9:03 UTC-05:30"},
        DateCase{"%dh:%02dm %cZ", GregorianDate<UTCOffset>(2024, 1, 1, 9, 3, 0.0, UTCOffset(0, 0)), "9:03 UTC+00:00"},
        DateCase{"%dh:%02dm %cZ (%cz)", local({2024, 1, 1, 9, 3, 0.0}, UTCOffset(1, 0), "Europe/Paris"),
                 "9:03 Europe/Paris (Europe/Paris)"},
        DateCase{"%dD/%dM/%dY %cZ", JulianCalendarDate<UTCOffset>(1000, 2, 29, 0, 0, 0.0, UTCOffset(3, 0)),
                 "29/2/1000 UTC+03:00"},
        // Seconds of a leap second, and an unset date.
        DateCase{"%02dh:%02dm:%04.1fs", GregorianDate<UTCOffset>(2016, 12, 31, 23, 59, 60.5, UTCOffset(0, 0)),
                 "23:59:60.5"},
        DateCase{"%dY %dM %fs", GregorianDate<TT>(), "2147483647 2147483647 nan"},
        DateCase{"", GregorianDate<TT>(-500, 1, 1, 0, 0, 0.0), ""},
        DateCase{"", local({2024, 1, 1, 0, 0, 0.0}, UTCOffset(1, 0), "Europe/Paris"), ""}),
    test::StreamedCaseName{});

// The ISO text of many dates against printf with the same field formats.
TEST(DatePrinting, IsoTextAsPrintfWrites)
{
    for (int k = 0; k < 500; ++k) {
        // Years run from -999 to 2494 in steps of 7, so both signs occur and four digits are
        // enough.
        const int year = -999 + k * 7;
        const int month = 1 + k % 12;
        // Days stop at 28, which exists in every month, so no combination gives an invalid date.
        const int day = 1 + (k * 5) % 28;
        const int hour = (k * 7) % 24;
        const int minute = (k * 13) % 60;
        // Seconds have three decimals but print with two, so rounding is compared as well: k = 1
        // gives 7.919, printed as 07.92.
        const double second = (k * 7919 % 60000) / 1000.0;
        char expected[80];
        // The sign is written apart from the digits because printf counts it in the width: -5 with
        // "%04d" would give "-005", while the date prints "-0005".
        std::snprintf(expected, sizeof expected, "%s%04d-%02d-%02dT%02d:%02d:%05.02f ", year < 0 ? "-" : "",
                      year < 0 ? -year : year, month, day, hour, minute, second);
        ASSERT_EQ(print(iso, GregorianDate<TT>(year, month, day, hour, minute, second)), expected) << k;
    }
}

struct DateRefusal {
    const char* format;
    AnyDate date;
    // Text that has already reached the stream when the refused element throws.
    std::string written;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const DateRefusal& c) { return out << c.date.index() << ' ' << c.format; }

class DateRefusals : public ::testing::TestWithParam<DateRefusal> {};

TEST_P(DateRefusals, MessageAndTextWrittenBefore)
{
    const DateRefusal& c = GetParam();
    std::ostringstream out;
    // The stream lives outside the lambda, so what was written before the exception can still be
    // read afterwards.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { std::visit([&](const auto& d) { out << FormatData<std::decay_t<decltype(d)>>(c.format, d); }, c.date); },
        c.message));
    EXPECT_EQ(out.str(), c.written);
}

// The format quoted in the message starts at the refused element: for "%4dY %3dd" it is "%3dd",
// not the whole string.
std::string keyMessage(const std::string& unit, const std::string& format, const std::string& key)
{
    return "FormatData: For the unit '" + unit + "' with the format '" + format + "', the key: '" + key + "' is invalid.";
}

// Keys are case-sensitive, so 'd' is refused where 'D' is a field. Elements before the refused one
// stay written: year -10 with "%4dY-%di" leaves "-  10-", and "at %s" leaves its prefix.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateRefusals,
    ::testing::Values(
        DateRefusal{"%23.16fN ", GregorianDate<TT>(2024, 1, 1, 0, 0, 0.0), "", keyMessage("GregorianDate", "%23.16fN ", "N")},
        DateRefusal{"%4dY %3dd", GregorianDate<UTCOffset>(2024, 1, 1, 0, 0, 0.0, UTCOffset(1, 0)), "2024 ",
                    keyMessage("GregorianDateUTCOffset", "%3dd", "d")},
        DateRefusal{"%4dY %dT", local({2024, 1, 1, 0, 0, 0.0}, UTCOffset(1, 0), "Europe/Paris"), "2024 ",
                    keyMessage("GregorianDateLocalTime", "%dT", "T")},
        DateRefusal{"%4dY-%di", JulianCalendarDate<UTCOffset>(-10, 1, 1, 0, 0, 0.0, UTCOffset(1, 0)), "-  10-",
                    keyMessage("JulianCalendarDateUTCOffset", "%di", "i")},
        DateRefusal{"at %s", GregorianDate<TT>(2024, 1, 1, 0, 0, 1.0), "at ",
                    "Format '%s' is incompatible  with a floating-point value"}),
    test::StreamedCaseName{});

TEST(DatePrinting, StreamStateRestored)
{
    std::ostringstream out;
    // These settings would show if they leaked into the output: 2024 in hexadecimal is 7e8, and
    // the padding would be '#' instead of '0'.
    out.setf(std::ios_base::hex, std::ios_base::basefield);
    out.setf(std::ios_base::scientific, std::ios_base::floatfield);
    out.precision(2);
    out.fill('#');
    const auto flags = out.flags();
    out << FormatData<GregorianDate<TT>>("%+05dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz", GregorianDate<TT>(2024, 3, 15, 7, 5, 8.5));
    EXPECT_EQ(out.str(), "+02024-03-15T07:05:08.50");
    // The year is valid and 'N' is refused, so the exception leaves in the middle of a date; the
    // checks below therefore cover the restoring on both ways out.
    EXPECT_THROW(out << FormatData<GregorianDate<TT>>("%05dY %fN", GregorianDate<TT>(2024, 3, 15, 7, 5, 8.5)),
                 std::runtime_error);
    EXPECT_EQ(out.flags(), flags);
    EXPECT_EQ(out.precision(), 2);
    EXPECT_EQ(out.fill(), '#');
}

} // namespace
} // namespace ambrix
