// The TAI-UTC model against the published leap-second tables, read at test
// time, and against ERFA called here; the time-zone model's refusals.
#include "timescale/taimutcmodels.h"
#include "timescale/timezonemodel.h"

#include "../units/throwtext.h"
#include "shareddata.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

// Both readers fill this one type, so tables in different layouts go through the same check.
struct LeapEntry {
    int year, month, day; // first day with the new TAI-UTC
    double taiMinusUtc;
};

// leap-seconds.list (IERS/NIST): "NTP seconds  TAI-UTC  # date", NTP epoch 1900-01-01.
std::vector<LeapEntry> readLeapSecondsList(const std::string& path)
{
    std::vector<LeapEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        long long ntp = 0;
        double dat = 0;
        // Lines that do not start with two numbers are skipped. A file that cannot be opened gives
        // an empty list, which the size check in checkLeapTable turns into a failure.
        if (!(fields >> ntp >> dat))
            continue;
        LeapEntry e{};
        double fraction = 0;
        // 15020 is the modified Julian day of 1900-01-01, and the integer division leaves whole
        // days. For example, 2272060800 / 86400 = 26297, and 15020 + 26297 = 41317 is 1972-01-01.
        eraJd2cal(2400000.5, 15020.0 + static_cast<double>(ntp / 86400), &e.year, &e.month, &e.day, &fraction);
        e.taiMinusUtc = dat;
        entries.push_back(e);
    }
    return entries;
}

// Leap_Second.dat (IERS): "MJD day month year TAI-UTC".
std::vector<LeapEntry> readLeapSecondDat(const std::string& path)
{
    std::vector<LeapEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double mjd = 0;
        LeapEntry e{};
        // The day comes before the month and the year in this table, so the order of extraction
        // matters. An entry is kept only if all five values were read.
        if (fields >> mjd >> e.day >> e.month >> e.year >> e.taiMinusUtc)
            entries.push_back(e);
    }
    return entries;
}

// With static storage this model can be used in the lambdas below that capture nothing.
const TAImUTC_SOFA model;

// Adding the parts costs precision: near 2.45 million days a double resolves about 40
// microseconds. This is good enough for whole-second offsets, but finer comparisons below subtract
// part by part.
double jdSum(const JulianDay<double, TAI>& jd) { return jd.date1() + jd.date2(); }

void checkLeapTable(const std::vector<LeapEntry>& entries)
{
    // An empty or badly read table would let the loop pass without checking anything, so the
    // number of entries is checked first.
    ASSERT_GT(entries.size(), 20u);
    // The calls go through the base class, so its interface is tested along with the model behind
    // it.
    const TAImUTCModel& family = model;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LeapEntry& e = entries[i];
        SCOPED_TRACE(::testing::Message() << e.year << "-" << e.month << "-" << e.day);
        // TAI-UTC at 0 h of the listed date
        JulianDay<double, TT> tt;
        ScalarQuantity<double, Second> dat(0, Second());
        // One call delivers both the TT date and TAI-UTC. The offset must equal the table's value
        // exactly, without a tolerance.
        family.compute(GregorianDate<UTC>(e.year, e.month, e.day, 0, 0, 0.0), tt, dat);
        EXPECT_EQ(dat.data(), e.taiMinusUtc);
        JulianDay<double, TAI> midnight;
        family.compute(GregorianDate<UTC>(e.year, e.month, e.day, 0, 0, 0.0), midnight);
        double utc1 = 0, utc2 = 0;
        ASSERT_EQ(eraCal2jd(e.year, e.month, e.day, &utc1, &utc2), 0);
        // The Julian day of the UTC date at 0 h is subtracted from the TAI date, which leaves
        // TAI-UTC in days. The tolerance is set above the rounding of the summed dates.
        EXPECT_NEAR((jdSum(midnight) - (utc1 + utc2)) * 86400, e.taiMinusUtc, 1e-4);
        // TT is ahead of TAI by a fixed 32.184 s, which ties the results of the two compute calls
        // together.
        EXPECT_NEAR((tt.date1() - midnight.date1() + (tt.date2() - midnight.date2())) * 86400, 32.184, 1e-6);
        // the last minute of the day before
        GregorianDate<UTC> before = GregorianDate<UTC>(e.year, e.month, e.day, 0, 0, 0.0).getPreviousDay();
        const auto b = before.data();
        double limit = 0;
        // The length comes back through the last argument. The double and long double overloads
        // are both called and have to agree.
        family.getSecondLimit(b.year, b.month, b.day, 23, 59, limit);
        long double wideLimit = 0;
        family.getSecondLimit(b.year, b.month, b.day, 23, 59, wideLimit);
        if (i == 0) {
            // 1972-01-01: from the last drifting offset (9.889... s at its end) to 10 s
            EXPECT_NEAR(limit, 60.107758, 1e-6);
        } else {
            // The minute is longer by the step in TAI-UTC: from 36 to 37 s gives 60 + 1 = 61.
            EXPECT_NEAR(limit, 60.0 + (e.taiMinusUtc - entries[i - 1].taiMinusUtc), 1e-9);
            EXPECT_EQ(limit, 61.0);
        }
        EXPECT_NEAR(static_cast<double>(wideLimit), limit, 1e-12);
        // The extra second belongs to 23:59 alone, so the minute before it must keep 60 seconds.
        family.getSecondLimit(b.year, b.month, b.day, 23, 58, limit);
        EXPECT_EQ(limit, 60.0);
        // The first entry has no predecessor, and the minute before it lasted only about 60.108 s,
        // so 60.5 would not be a valid second there.
        if (i == 0)
            continue;
        // 23:59:60.5 to TAI and back
        const GregorianDate<UTC> leap(b.year, b.month, b.day, 23, 59, 60.5);
        JulianDay<double, TAI> tai;
        family.compute(leap, tai);
        ensureWellFormated(tai.data());
        // The leap second ends at midnight, so 60.5 lies half a second before the TAI date of 0 h
        // computed above.
        EXPECT_NEAR((tai.date1() - midnight.date1() + (tai.date2() - midnight.date2())) * 86400, -0.5, 1e-9);
        double ref1 = 0, ref2 = 0, t1 = 0, t2 = 0;
        // The date that ERFA returns for UTC is its quasi-Julian date, in which a day with a leap
        // second is stretched. It therefore has to go through eraUtctai before it can be compared
        // with TAI.
        ASSERT_EQ(eraDtf2d("UTC", b.year, b.month, b.day, 23, 59, 60.5, &ref1, &ref2), 0);
        eraUtctai(ref1, ref2, &t1, &t2);
        EXPECT_NEAR((tai.date1() - t1 + (tai.date2() - t2)) * 86400, 0, 1e-9);
        GregorianDate<UTC> back;
        // The way back must give 23:59:60.5 again and not 00:00:00.5 of the next day.
        family.compute(tai, back);
        const auto r = back.data();
        EXPECT_EQ(r.year, b.year);
        EXPECT_EQ(r.month, b.month);
        EXPECT_EQ(r.day, b.day);
        EXPECT_EQ(r.hour, 23);
        EXPECT_EQ(r.minute, 59);
        EXPECT_NEAR(r.second, 60.5, 1e-8);
        JulianDay<long double, TAI> wide;
        family.compute(leap, wide);
        // The long double version must split the date at the same point, so the first parts are
        // equal and the second parts can be compared directly.
        EXPECT_EQ(wide.date1(), static_cast<long double>(tai.date1()));
        EXPECT_NEAR(static_cast<double>(wide.date2()), tai.date2(), 1e-16);
        GregorianDate<UTC> wideBack;
        family.compute(wide, wideBack);
        EXPECT_NEAR(wideBack.data().second, 60.5, 1e-8);
    }
}

TEST(TAImUTCModel, EveryLeapSecondOfLeapSecondsList)
{
    const std::string path = test::sharedDataPath("time/leap-seconds.list");
    ASSERT_SHARED_DATA(path);
    checkLeapTable(readLeapSecondsList(path));
}

TEST(TAImUTCModel, EveryLeapSecondOfLeapSecondDat)
{
    const std::string path = test::sharedDataPath("time/Leap_Second.dat");
    ASSERT_SHARED_DATA(path);
    checkLeapTable(readLeapSecondDat(path));
}

TEST(TAImUTCModel, MinuteLengths)
{
    struct Case {
        int year, month, day, hour, minute;
        double length, tolerance;
    };
    // A tolerance of 0 demands the exact length. The 59.9 s minute comes from TAI-UTC falling by
    // 0.1 s on 1968 February 1, and the 12:59 row shows that a leap-second day has only one long
    // minute.
    const Case cases[] = {
        {2016, 12, 31, 23, 59, 61.0, 0},   {2016, 12, 31, 23, 58, 60.0, 0}, {2017, 6, 30, 23, 59, 60.0, 0},
        {1968, 1, 31, 23, 59, 59.9, 1e-9}, {1971, 12, 31, 23, 59, 60.107758, 1e-6},
        {1950, 6, 30, 23, 59, 60.0, 0}, // before 1960: TAI-UTC 0, dubious year accepted
        {2016, 12, 31, 12, 59, 60.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute);
        EXPECT_NEAR(model.getSecondLimitModel<double>(c.year, c.month, c.day, c.hour, c.minute), c.length, c.tolerance);
    }
    // no SOFA call outside 23:59: month 13 at 12:00 is a 60 s minute
    EXPECT_EQ(model.getSecondLimitModel<double>(2016, 13, 1, 12, 0), 60.0);
    // The same invalid month at 23:59 does need the leap-second table, and the status -2 for a bad
    // month ends up in the exception text.
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [] { model.getSecondLimitModel<double>(2016, 13, 1, 23, 59); },
        "Internal error (TAImUTC_SOFA::getSecondLimitModel): kelvo::dat(Oh) returns -2"));
}

TEST(TAImUTCModel, UtcToTaiAgainstErfa)
{
    struct Case {
        int year, month, day, hour, minute;
        double second;
    };
    // The rows cover the years of drifting offsets, the inside of a leap second, and the 59.9 s
    // minute, in which 59.85 is still valid.
    const Case cases[] = {
        {2000, 1, 1, 12, 0, 0.0}, {1965, 3, 10, 6, 30, 12.25}, {1972, 6, 30, 23, 59, 60.75},
        {1950, 1, 1, 0, 0, 0.0},  {2024, 2, 29, 23, 59, 59.999}, {1968, 1, 31, 23, 59, 59.85},
        {2035, 6, 30, 23, 59, 59.5}, // after the table's release: dubious year, accepted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        double u1 = 0, u2 = 0, t1 = 0, t2 = 0;
        // ERFA returns 1 for a dubious year and negative values for errors, so the check admits 0
        // and 1.
        ASSERT_GE(eraDtf2d("UTC", c.year, c.month, c.day, c.hour, c.minute, c.second, &u1, &u2), 0);
        eraUtctai(u1, u2, &t1, &t2);
        JulianDay<double, TAI> tai;
        model.computeModel(GregorianDate<UTC>(c.year, c.month, c.day, c.hour, c.minute, c.second), tai);
        ensureWellFormated(tai.data());
        // The parts are subtracted separately, since a sum could not resolve a nanosecond.
        EXPECT_NEAR((tai.date1() - t1 + (tai.date2() - t2)) * 86400, 0, 1e-9);
    }
}

TEST(TAImUTCModel, TaiToUtc)
{
    // 2017-01-01 00:00:36.5 TAI is 2016-12-31 23:59:60.5 UTC
    double t1 = 0, t2 = 0;
    // TAI-UTC was 36 s up to the leap second, so 36.5 s after midnight TAI is half a second into
    // it.
    ASSERT_EQ(eraDtf2d("TAI", 2017, 1, 1, 0, 0, 36.5, &t1, &t2), 0);
    GregorianDate<UTC> utc;
    model.computeModel(JulianDay<double, TAI>(t1, t2), utc);
    const auto u = utc.data();
    EXPECT_EQ(u.year, 2016);
    EXPECT_EQ(u.month, 12);
    EXPECT_EQ(u.day, 31);
    EXPECT_EQ(u.hour, 23);
    EXPECT_EQ(u.minute, 59);
    EXPECT_NEAR(u.second, 60.5, 1e-9);
    // The output starts as a valid date, so the values checked next prove that a NaN input
    // overwrites it with the unset state.
    GregorianDate<UTC> unset(2000, 1, 1, 0, 0, 0.0);
    model.computeModel(JulianDay<double, TAI>({2451545, std::nan("")}, TAI()), unset);
    EXPECT_EQ(unset.data().year, INT_MAX);
    EXPECT_TRUE(std::isnan(unset.data().second));
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [] {
            GregorianDate<UTC> out;
            // The message shows the sum of both parts, -10000000 + 0.5. The long double case below
            // uses 0.25 and must print its own sum in the same form.
            model.computeModel(JulianDay<double, TAI>({-1e7, 0.5}, TAI()), out);
        },
        "include/timescale/taimutcmodels (39): bad date (Taiutc): -9999999.500000"));
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [] {
            GregorianDate<UTC> out;
            model.computeModel(JulianDay<long double, TAI>({-1e7L, 0.25L}, TAI()), out);
        },
        "include/timescale/taimutcmodels (39): bad date (Taiutc): -9999999.750000"));
}

TEST(TAImUTCModel, StartOfDay)
{
    JulianDay<double, TT> tt;
    ScalarQuantity<double, Second> dat(0, Second());
    model.computeModel(GregorianDate<UTC>(2017, 1, 1, 0, 0, 0.0), tt, dat);
    EXPECT_EQ(dat.data(), 37.0);
    double r1 = 0, r2 = 0;
    // The expected TT is 37 + 32.184 = 69.184 s after 0 h UTC, that is 00:01:09.184.
    ASSERT_EQ(eraDtf2d("TT", 2017, 1, 1, 0, 1, 9.184, &r1, &r2), 0);
    EXPECT_NEAR((tt.date1() - r1 + (tt.date2() - r2)) * 86400, 0, 1e-9);
    ensureWellFormated(tt.data());
    // This copy lets the end of the test show that refused calls leave both outputs as they were.
    const JulianDay<double, TT> before = tt;
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [&] { model.computeModel(GregorianDate<UTC>(2017, 1, 1, 12, 0, 0.0), tt, dat); },
        "Method is only accurate for dates at 00:00:00.000h"));
    // The test for 0 h is exact: even 1e-15 s is refused and not taken as zero.
    EXPECT_TRUE(test::throwsWithText<std::logic_error>(
        [&] { model.computeModel(GregorianDate<UTC>(2017, 1, 1, 0, 0, 1e-15), tt, dat); },
        "Method is only accurate for dates at 00:00:00.000h"));
    EXPECT_TRUE(tt == before);
    EXPECT_EQ(dat.data(), 37.0);
}

TEST(TAImUTCModel, RefusalsOfTheUtcDate)
{
    struct Case {
        GregorianDate<UTC> date;
        const char* text;
    };
    // The message depends on the field at fault. 60.5 is too late on a day without a leap second,
    // and 61.0 is too late even with one, so the end of the minute is exclusive.
    const Case cases[] = {
        {{2017, 6, 30, 23, 59, 60.5}, "include/timescale/taimutcmodels (93): time is after end of day (Dtf2d): 60.500000"},
        {{2016, 12, 31, 23, 59, 61.0}, "include/timescale/taimutcmodels (93): time is after end of day (Dtf2d): 61.000000"},
        {{-4800, 1, 1, 0, 0, 0.0}, "include/timescale/taimutcmodels (97): bad year (Dtf2d): -4800"},
        {{2017, 13, 1, 0, 0, 0.0}, "include/timescale/taimutcmodels (100): bad month (Dtf2d): 13"},
        {{2017, 2, 29, 0, 0, 0.0}, "include/timescale/taimutcmodels (104): bad day (Dtf2d): 29"},
        {{2017, 2, 1, 24, 0, 0.0}, "include/timescale/taimutcmodels (108): bad hour (Dtf2d): 24"},
        {{2017, 2, 1, 0, 60, 0.0}, "include/timescale/taimutcmodels (111): bad minute (Dtf2d): 60"},
        {{2017, 2, 1, 0, 0, -0.5}, "include/timescale/taimutcmodels (115): bad second (Dtf2d): -0.500000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JulianDay<double, TAI> out;
        EXPECT_TRUE(test::throwsWithText<std::logic_error>([&] { model.computeModel(c.date, out); }, c.text));
        // After a refusal the output must still be unset, so a caller that catches the exception
        // holds no half-computed date.
        EXPECT_FALSE(out.isFinite());
    }
}

TEST(ModelBase, SharedThroughModelAndFamilyBases)
{
    const Model handle(std::make_shared<TAImUTC_SOFA>());
    const Model copy = handle;
    EXPECT_EQ(copy.get(), handle.get());
    // Copying a handle shares the model. A count of exactly two also requires get() to return a
    // reference, since a returned copy would be a third owner.
    EXPECT_EQ(handle.get().use_count(), 2);
    // The family is found by a dynamic cast of the shared pointer, which gives null for a model of
    // another family.
    EXPECT_NE(std::dynamic_pointer_cast<TAImUTCModel>(handle.get()), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<TimeZoneModel>(handle.get()), nullptr);
    const Model zone(std::make_shared<TimeZone_IANA>());
    EXPECT_NE(std::dynamic_pointer_cast<TimeZoneModel>(zone.get()), nullptr);
    EXPECT_EQ(Model().get(), nullptr);
}

TEST(TimeZoneModel, RefusesWithoutZoneRules)
{
    const TimeZone_IANA zones;
    const TimeZoneModel& family = zones;
    const char* text = "Time zone or local calendar dates are not available";
    EXPECT_TRUE(test::throwsWithText<std::runtime_error>([&] { family.parseTimeZone("Europe/Paris"); }, text));
    // Even the name "UTC" is refused, so no zone is handled as a special case.
    EXPECT_TRUE(test::throwsWithText<std::runtime_error>(
        [&] { family.parseLocalTime(GregorianCalendarDateRaw{2024, 1, 1, 0, 0, 0.0}, "UTC"); }, text));
    EXPECT_TRUE(test::throwsWithText<std::runtime_error>(
        [&] {
            GregorianDate<LocalTime> local;
            family.compute(JulianDay<double, TAI>(2451545, 0), local);
        },
        text));
    // The query answers false and does not throw, so callers can ask about a zone without handling
    // an exception.
    EXPECT_FALSE(family.isTimeZoneSupported("Europe/Paris"));
    EXPECT_FALSE(family.isTimeZoneSupported(""));
}

} // namespace
} // namespace ambrix
