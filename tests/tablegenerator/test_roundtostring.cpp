// Date texts as the date column shows them. The TT Julian days of the UTC
// instants around the leap second of 2016-12-31 come from ERFA
// (/usr/bin/python3: erfa.taitt(*erfa.utctai(*erfa.dtf2d("UTC", y, m, d, h, mi, s)))),
// the others from erfa.dtf2d of the scale's calendar fields; Julian-calendar
// 2024-03-01 is Gregorian 2024-03-14.
#include "tablegenerator/roundtostring.h"

#include "../units/throwtext.h"
#include "generatortestmodels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;
using Dates = std::vector<JulianDay<double, TT>>;

const JulianDay<double, TT> endOf2020(2459214.5, 0.9999999537037036); // 2020-12-31 23:59:59.996 TT
const JulianDay<double, TT> leap04(2457753.5, 1.0007937962962965);    // 2016-12-31 23:59:60.4 UTC
const JulianDay<double, TT> leap06(2457753.5, 1.0007961111111112);    // 2016-12-31 23:59:60.6 UTC
const JulianDay<double, TT> before(2457753.5, 1.0007845370370372);    // 2016-12-31 23:59:59.6 UTC

AppliedModel models()
{
    return test::appliedModels({test::taiUtc(), test::ut1MinusTT(), test::ttMinusTdb()});
}

TEST(RoundToString, CarriesAsTheDateColumn)
{
    const AppliedModel m = models();
    EXPECT_EQ(roundToString("%4dY %2dM %2dD %2dh %2dm %5.2fs", "YMDhms", "TT", endOf2020, m), "2021  1  1  0  0  0.00");
    // The hour is the coarsest field printed: no carry into the day.
    EXPECT_EQ(roundToString("%2dh %2dm %5.2fs", "HMS", "TT", endOf2020, m), "24  0  0.00");
    EXPECT_EQ(roundToString("%02dh:%05.2fm", "HM", "TT", endOf2020, m), "24:00.00");
    // Julian-calendar day in UT1 (TT - 69.25 s), to the millisecond.
    const JulianDay<double, TT> ut1EndOfDay(2460382.5, 0.9999999953703703 + 69.25 / 86400.0);
    EXPECT_EQ(roundToString("%04dY-%02dM-%02dDT%02dh:%02dm:%06.03fs", "JulianCalendarDate", "UT1", ut1EndOfDay, m),
              "2024-03-01T00:00:00.000");
    // The Julian day with the stream's own rounding of sixteen decimals.
    char jd[64];
    std::snprintf(jd, sizeof jd, "%23.16f", endOf2020.date1() + endOf2020.date2());
    EXPECT_EQ(roundToString("%23.16fT", "JD", "TT", endOf2020, m), jd);
}

TEST(RoundToString, LeapSecondInUtc)
{
    const char* format = "%4dY-%02dM-%02dD %02dh:%02dm:%02.0fs";
    const std::vector<std::string> texts = roundToString(format, "YMDhms", "UTC", Dates{leap04, leap06, before}, models());
    // 59.6 s rounds to the leap second itself.
    EXPECT_EQ(texts, (std::vector<std::string>{"2016-12-31 23:59:60", "2017-01-01 00:00:00", "2016-12-31 23:59:60"}));
    // At an offset the leap second is the offset's own 23:59:60 + 1 h.
    EXPECT_EQ(roundToString(format, "YMDhms", "UTC+01:00", leap04, models()), "2017-01-01 00:59:60");
}

TEST(RoundToString, OneDateAndListFormsAgree)
{
    const AppliedModel m = models();
    const Dates dates{endOf2020, leap04, leap06};
    for (const char* unit : {"YMD", "YMDhms", "Iso8601", "JulianCalendarDate", "HMS"})
        for (const char* scale : {"TT", "TDB", "UT1", "UTC", "UTC-05:30"}) {
            const std::string format = std::string(unit) == "YMD" ? "%4dY %2dM %2dD" : "%04dY-%02dM-%02dDT%02dh:%02dm:%06.03fs";
            const std::vector<std::string> list = roundToString(format, unit, scale, dates, m);
            ASSERT_EQ(list.size(), dates.size());
            for (std::size_t i = 0; i < dates.size(); ++i)
                EXPECT_EQ(roundToString(format, unit, scale, dates[i], m), list[i]) << unit << " " << scale;
        }
    EXPECT_EQ(roundToString("%.6fT", "JD", "TDB", Dates{endOf2020}, m).at(0), roundToString("%.6fT", "JD", "TDB", endOf2020, m));
    EXPECT_TRUE(roundToString("%4dY", "YMDhms", "TT", Dates{}, m).empty());
}

TEST(RoundToString, Refusals)
{
    const AppliedModel m = models();
    const char* utcJD = "Julian Date may not be expressed in UTC (leap-second problem) ";
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { roundToString("%23.16fT", "JD", "UTC", Dates{endOf2020}, m); },
                                                   utcJD));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { roundToString("%23.16fT", "JD", "UTC", endOf2020, m); }, utcJD));
    EXPECT_THROW(roundToString("%4dY", "Weekday", "TT", endOf2020, m), std::runtime_error);
    try {
        roundToString("%4dY", "Weekday", "TT", endOf2020, m);
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Format for the Date could only be : ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("(received : 'Weekday')"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(throwsWithText<std::range_error>([&] { roundToString("%4dY %2dM", "YMDhms", "TT", endOf2020, m); },
                                                 "Invalid round field : 'M' (ascii code : 77)"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { roundToString("%4dY %2dM %2dD", "YMDhms", "UTC", endOf2020, test::appliedModels({})); },
        "A TimeScale-TAImUTC model should be provided."));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { roundToString("%5.2fT", "YMDhms", "TT", endOf2020, m); },
        "FormatData: For the unit 'GregorianDate' with the format '%5.2fT', the key: 'T' is invalid."));
}

} // namespace
} // namespace ambrix
