// Rounding of calendar dates for print: the fields, the carries, the stops at
// the leading field and the minute lengths of UTC; minute normalisation and
// UTC offsets.
#include "timescale/rounddate.h"
#include "base/exceptions.h"
#include "timescale/taimutcmodels.h"

#include "../units/throwtext.h"

#include <gtest/gtest.h>

#include <string>

namespace ambrix {
namespace {

// A plain aggregate, so that the tables below can write input and expected dates as braced lists,
// and one expectation type serves both calendars.
struct Fields {
    int y, m, d, h, mi;
    double s;
};

// The whole-number fields must match exactly. Only the seconds get a tolerance, because a value
// such as 12.34 has no exact binary form.
void expectFields(const GregorianCalendarDateRaw& r, const Fields& f)
{
    EXPECT_EQ(r.year, f.y);
    EXPECT_EQ(r.month, f.m);
    EXPECT_EQ(r.day, f.d);
    EXPECT_EQ(r.hour, f.h);
    EXPECT_EQ(r.minute, f.mi);
    EXPECT_NEAR(r.second, f.s, 1e-9);
}

void expectFields(const JulianCalendarDateRaw& r, const Fields& f)
{
    // The fields are copied as they stand, with no calendar conversion, so the Julian date
    // 1900-02-29 is compared as that date although the Gregorian calendar lacks it.
    expectFields(GregorianCalendarDateRaw{r.year, r.month, r.day, r.hour, r.minute, r.second}, f);
}

struct RoundCase {
    Fields in;
    // The first letter names the field at which a carry stops, the second the field that is
    // rounded to. The decimals matter for 's' and are 0 in the rows for other fields.
    char leading, field;
    int decimals;
    Fields out;
};

std::string name(const RoundCase& c)
{
    // The chain is evaluated from left to right with a string on the left, so the two letters are
    // appended as characters and not added up as integers.
    return ::testing::PrintToString(c.in.y) + "-" + std::to_string(c.in.m) + "-" + std::to_string(c.in.d) + " " +
           std::to_string(c.in.h) + ":" + std::to_string(c.in.mi) + ":" + ::testing::PrintToString(c.in.s) + " " +
           c.leading + c.field + std::to_string(c.decimals);
}

TEST(RoundDate, UniformScales)
{
    // With 'Y' a carry runs through to the year: 59.9996 at three decimals becomes 60.000, and
    // 2024-12-31 23:59 turns into 2025-01-01 00:00. With 'm' it stops in the minute and leaves
    // 10:60, with 'h' in the hour and leaves 24:00. Exact halves go up, as in 10:30 to 11:00 and
    // noon to the next day. The value 1.005 gives 1.0 at two decimals because the nearest double
    // lies slightly below it.
    const RoundCase cases[] = {
        {{2024, 12, 31, 23, 59, 59.9996}, 'Y', 's', 3, {2025, 1, 1, 0, 0, 0.0}},
        {{2024, 6, 1, 23, 59, 59.5}, 'Y', 's', 0, {2024, 6, 2, 0, 0, 0.0}},
        {{2024, 6, 1, 23, 59, 59.4}, 'Y', 's', 0, {2024, 6, 1, 23, 59, 59.0}},
        {{2024, 6, 1, 10, 29, 59.9}, 'Y', 'h', 0, {2024, 6, 1, 10, 0, 0.0}},
        {{2024, 6, 1, 10, 30, 0.0}, 'Y', 'h', 0, {2024, 6, 1, 11, 0, 0.0}},
        {{2024, 6, 1, 23, 30, 0.0}, 'Y', 'h', 0, {2024, 6, 2, 0, 0, 0.0}},
        {{2023, 12, 31, 23, 30, 0.0}, 'Y', 'h', 0, {2024, 1, 1, 0, 0, 0.0}},
        {{2024, 6, 1, 11, 59, 59.0}, 'Y', 'D', 0, {2024, 6, 1, 0, 0, 0.0}},
        {{2024, 6, 1, 11, 59, 59.999}, 'Y', 'D', 0, {2024, 6, 1, 0, 0, 0.0}},
        {{2024, 6, 1, 12, 0, 0.0}, 'Y', 'D', 0, {2024, 6, 2, 0, 0, 0.0}},
        {{2024, 6, 1, 10, 59, 59.7}, 'm', 's', 0, {2024, 6, 1, 10, 60, 0.0}},
        {{2024, 6, 1, 23, 59, 59.7}, 'h', 's', 0, {2024, 6, 1, 24, 0, 0.0}},
        {{2024, 6, 1, 23, 59, 59.96}, 'm', 's', 1, {2024, 6, 1, 23, 60, 0.0}},
        {{2024, 6, 1, 23, 40, 0.0}, 'h', 'h', 0, {2024, 6, 1, 24, 0, 0.0}},
        {{2024, 6, 1, 23, 40, 0.0}, 'Y', 'h', 0, {2024, 6, 2, 0, 0, 0.0}},
        {{1900, 2, 28, 23, 59, 59.8}, 'Y', 's', 0, {1900, 3, 1, 0, 0, 0.0}},
        {{2024, 2, 28, 23, 59, 59.6}, 'Y', 's', 0, {2024, 2, 29, 0, 0, 0.0}},
        {{2024, 6, 1, 10, 0, 30.5}, 'Y', 's', 0, {2024, 6, 1, 10, 0, 31.0}},
        {{2024, 6, 1, 10, 0, 1.005}, 'Y', 's', 2, {2024, 6, 1, 10, 0, 1.0}},
        {{2024, 6, 1, 10, 0, 12.344}, 'Y', 's', 2, {2024, 6, 1, 10, 0, 12.34}},
        {{2024, 6, 1, 10, 0, 12.346}, 'Y', 's', 2, {2024, 6, 1, 10, 0, 12.35}},
        {{2024, 6, 1, 10, 20, 30.0}, 'Y', 'm', 0, {2024, 6, 1, 10, 21, 0.0}},
        {{2024, 6, 1, 10, 20, 29.99}, 'Y', 'm', 0, {2024, 6, 1, 10, 20, 0.0}},
        // out-of-range input is not normalised
        {{2024, 6, 1, 10, 75, 0.0}, 'Y', 'm', 0, {2024, 6, 1, 10, 75, 0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c));
        // The constructor takes the fields unchecked, which the row with minute 75 relies on.
        const GregorianDate<TT> date(c.in.y, c.in.m, c.in.d, c.in.h, c.in.mi, c.in.s);
        expectFields(round(date, c.leading, c.field, c.decimals).data(), c.out);
        // TDB, and UT1 in the next call, must give the same fields as TT. The raw overload has no
        // scale in its type, so the scale is passed as an argument.
        expectFields(round(GregorianDate<TDB>(date.data(), TDB()), c.leading, c.field, c.decimals).data(), c.out);
        expectFields(round(date.data(), UT1(), c.leading, c.field, c.decimals), c.out);
        // A callback that reports 60 seconds for each minute must reproduce the overload that
        // takes no callback.
        expectFields(round(date, c.leading, c.field, c.decimals, [](int, int, int, int, int) { return 60.0; }).data(),
                     c.out);
        // The short overload has no leading letter and must behave as if 'Y' had been given, so
        // only those rows can be compared with it.
        if (c.leading == 'Y')
            expectFields(round(date, c.field, c.decimals).data(), c.out);
    }
}

TEST(RoundDate, JulianCalendarCarries)
{
    // 1900 is a leap year in the Julian calendar, so the carry lands on 29 February. The same kind
    // of input in the Gregorian table above goes to 1 March.
    expectFields(round(JulianCalendarDate<TT>(1900, 2, 28, 23, 59, 59.8), 'Y', 's', 0).data(), {1900, 2, 29, 0, 0, 0.0});
    expectFields(round(JulianCalendarDateRaw{1900, 2, 28, 23, 59, 59.7}, TT(), 'Y', 's', 0), {1900, 2, 29, 0, 0, 0.0});
    expectFields(round(JulianCalendarDate<TAI>(1901, 12, 31, 23, 30, 0.0), 'Y', 'h', 0).data(), {1902, 1, 1, 0, 0, 0.0});
}

TEST(RoundDate, InvalidField)
{
    // The date itself is valid, so the exceptions below come from the field letter alone. 'Y' is
    // accepted as a leading field but not as the field to round to.
    const GregorianDate<TT> date(2024, 6, 1, 10, 0, 0.0);
    EXPECT_TRUE(test::throwsWithText<std::range_error>([&] { round(date, 'Y', 'Y', 0); },
                                                       "Invalid round field : 'Y' (ascii code : 89)"));
    EXPECT_TRUE(test::throwsWithText<std::range_error>([&] { round(date, 'Y', 'M', 0); },
                                                       "Invalid round field : 'M' (ascii code : 77)"));
    EXPECT_TRUE(test::throwsWithText<std::range_error>([&] { round(date, 'x', 0); },
                                                       "Invalid round field : 'x' (ascii code : 120)"));
    // Where char is signed, 0xE9 is 233 - 256 = -23, and the message prints that negative code.
    EXPECT_TRUE(test::throwsWithText<std::range_error>([&] { round(date, static_cast<char>(0xE9), 0); },
                                                       "Invalid round field : '\xE9' (ascii code : -23)"));
}

TEST(RoundDate, SecondsLimitAskedOnlyForNonZeroSeconds)
{
    int calls = 0;
    // The callback counts its calls, which shows whether round asked for the length of the minute
    // at all.
    const auto limit = [&](int, int, int, int, int) {
        ++calls;
        return 60.0;
    };
    // 0.0004 rounds to 0.000 at three decimals, and rounding to the minute in the next call also
    // leaves zero seconds. Neither can reach the end of a minute through its seconds, so no length
    // is asked for.
    round(GregorianDate<TT>(2024, 6, 1, 10, 0, 0.0004), 'Y', 's', 3, limit);
    round(GregorianDate<TT>(2024, 6, 1, 10, 0, 40.0), 'Y', 'm', 0, limit);
    EXPECT_EQ(calls, 0);
    // 0.0006 rounds to 0.001, which is not zero, so the length is needed and is asked for exactly
    // once.
    round(GregorianDate<TT>(2024, 6, 1, 10, 0, 0.0006), 'Y', 's', 3, limit);
    EXPECT_EQ(calls, 1);
}

// One constant model serves both of the following tests, passed to round as the source of minute
// lengths.
const TAImUTC_SOFA leapSeconds;

TEST(RoundDate, UtcMinutesWithLeapSeconds)
{
    // The same 59.9995 ends differently by date: in the 61-second minute of 2016-12-31 the result
    // 60.0 is a valid second and stays, while at the end of 2017 it carries into the new year.
    // Rounding 60.4 to the minute goes up. In the last row 59.95 becomes 60.0, and after 59.9
    // seconds of that minute are taken off, 0.1 s remains in the next day.
    const RoundCase cases[] = {
        {{2016, 12, 31, 23, 59, 59.9995}, 'Y', 's', 3, {2016, 12, 31, 23, 59, 60.0}},
        {{2017, 12, 31, 23, 59, 59.9995}, 'Y', 's', 3, {2018, 1, 1, 0, 0, 0.0}},
        {{2016, 12, 31, 23, 59, 60.4}, 'Y', 'm', 0, {2017, 1, 1, 0, 0, 0.0}},
        {{2016, 12, 31, 23, 59, 60.4}, 'Y', 's', 0, {2016, 12, 31, 23, 59, 60.0}},
        {{2016, 12, 31, 23, 59, 60.9996}, 'Y', 's', 3, {2017, 1, 1, 0, 0, 0.0}},
        {{2016, 12, 31, 23, 58, 59.9995}, 'Y', 's', 3, {2016, 12, 31, 23, 59, 0.0}},
        // before 1968 February 1 that minute lasted 59.9 s
        {{1968, 1, 31, 23, 59, 59.95}, 'Y', 's', 1, {1968, 2, 1, 0, 0, 0.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c));
        const GregorianDate<UTC> date(c.in.y, c.in.m, c.in.d, c.in.h, c.in.mi, c.in.s);
        expectFields(round(date, c.leading, c.field, c.decimals, leapSeconds).data(), c.out);
        if (c.leading == 'Y')
            expectFields(round(date, c.field, c.decimals, leapSeconds).data(), c.out);
    }
}

TEST(RoundDate, CivilTimeWithLeapSeconds)
{
    // 00:59 at UTC+01:00 on 2017-01-01 is the last minute of 2016 in UTC
    const GregorianDate<UTCOffset> civil(2017, 1, 1, 0, 59, 59.9995, UTCOffset(1, 0));
    // The minute length has to be looked up at the UTC time and not at the civil one. Looked up as
    // 00:59 on 1 January, the minute would have 60 seconds and the result would carry to 01:00.
    const auto rounded = round(civil, 's', 3, leapSeconds);
    expectFields(rounded.data(), {2017, 1, 1, 0, 59, 60.0});
    // The offset of the input, one hour or 3600 seconds, must travel with the rounded date.
    EXPECT_EQ(rounded.cunit<0>().getOffset(), 3600);
    const GregorianDate<UTCOffset> india(2024, 6, 1, 10, 29, 59.9, UTCOffset(5, 30));
    EXPECT_EQ(round(india, 'Y', 'h', 0, leapSeconds).cunit<0>().getOffset(), 19800);
    // A local date carries an offset and a zone name beside its fields. Rounding must hand on
    // both, and it uses the offset to find the UTC minute.
    const GregorianDate<LocalTime> local({2017, 1, 1, 0, 59, 59.9995}, LocalTime(), UTCOffset(1, 0), "Europe/Paris");
    const auto localRounded = round(local, 'Y', 's', 3, leapSeconds);
    expectFields(localRounded.data(), {2017, 1, 1, 0, 59, 60.0});
    EXPECT_EQ(localRounded.getTimeZoneName(), "Europe/Paris");
    EXPECT_EQ(localRounded.getUTCOffset().getOffset(), 3600);
    // 59.9995 is past the middle of the 61-second minute, so the minute goes up and carries into
    // the hour.
    expectFields(round(local, 'm', 0, leapSeconds).data(), {2017, 1, 1, 1, 0, 0.0});
    // Julian calendar: 2016-12-18 is Gregorian 2016-12-31
    expectFields(round(JulianCalendarDate<UTC>(2016, 12, 18, 23, 59, 59.9995), 's', 3, leapSeconds).data(),
                 {2016, 12, 18, 23, 59, 60.0});
    // One day earlier the Gregorian date is 30 December, whose last minute has 60 seconds, so here
    // the same seconds carry into the next day.
    expectFields(round(JulianCalendarDate<UTC>(2016, 12, 17, 23, 59, 59.9995), 's', 3, leapSeconds).data(),
                 {2016, 12, 18, 0, 0, 0.0});
    // Two steps are combined: the offset takes this to 23:59 on the 18th in UTC, and that Julian
    // day is the Gregorian 31 December with the leap second.
    const JulianCalendarDate<UTCOffset> julianCivil(2016, 12, 19, 0, 59, 59.9995, UTCOffset(1, 0));
    const auto jr = round(julianCivil, 'Y', 's', 3, leapSeconds);
    expectFields(jr.data(), {2016, 12, 19, 0, 59, 60.0});
    EXPECT_EQ(jr.cunit<0>().getOffset(), 3600);
    expectFields(round(JulianCalendarDate<UTCOffset>(1900, 2, 28, 23, 59, 59.7, UTCOffset(0, 0)), 's', 0, leapSeconds).data(),
                 {1900, 2, 29, 0, 0, 0.0});
    // The exception is caught by hand because its code is checked as well as its text. February
    // 2016 has 29 days in the Julian calendar, so day 30 is refused, and 1.5 s rounds to a
    // non-zero second, the case in which a minute length is asked for.
    try {
        round(JulianCalendarDate<UTCOffset>(2016, 2, 30, 10, 0, 1.5, UTCOffset(1, 0)), 's', 0, leapSeconds);
        ADD_FAILURE() << "nothing thrown";
    } catch (const OutOfRange& e) {
        EXPECT_EQ(e.code(), OutOfRange::Code::JulianCalendarDay);
        EXPECT_STREQ(e.what(), "src/timescale/juliandate (218): bad day: 30");
    }
}

TEST(MinuteNormalisation, CarriesIntoHoursAndDays)
{
    // 23 h plus 150 minutes is 25:30, so one day is carried and 01:30 is left. The seconds pass
    // through unchanged.
    expectFields(normalizeMinuteCalendarDate(GregorianDate<UTC>(2023, 12, 31, 23, 150, 10.25)).data(),
                 {2024, 1, 1, 1, 30, 10.25});
    expectFields(normalizeMinuteCalendarDate(GregorianDate<UTC>(2024, 3, 1, 0, -60, 0.0)).data(), {2024, 2, 29, 23, 0, 0.0});
    expectFields(normalizeMinuteCalendarDate(JulianCalendarDate<UTC>(1900, 3, 1, 0, -60, 0.0)).data(),
                 {1900, 2, 29, 23, 0, 0.0});
    // A leap-second value is no reason to carry: the minute is already within 0 to 59, so the date
    // stays as it is.
    expectFields(normalizeMinuteCalendarDate(GregorianDate<UTC>(2024, 3, 1, 23, 59, 60.5)).data(), {2024, 3, 1, 23, 59, 60.5});
    // -1500 minutes are 25 hours back, which crosses 29 February completely and ends at 23:00 on
    // the 28th.
    expectFields(normalizeMinuteCalendarDate(GregorianDate<UTC>(2024, 3, 1, 0, -1500, 1.0)).data(), {2024, 2, 28, 23, 0, 1.0});
    // Month 13 passes through when the step goes back from day 5 to day 4. The step forward from
    // day 5 in the next check throws.
    expectFields(normalizeMinuteCalendarDate(GregorianDate<UTC>(2024, 13, 5, 0, -1, 0.0)).data(), {2024, 13, 4, 23, 59, 0.0});
    EXPECT_THROW(normalizeMinuteCalendarDate(GregorianDate<UTC>(2024, 13, 5, 23, 60, 0.0)), std::out_of_range);
    const auto civil = normalizeMinuteCalendarDate(GregorianDate<UTCOffset>(2024, 1, 1, 0, -90, 0.5, UTCOffset(2, 0)));
    EXPECT_EQ(civil.cunit<0>().getOffset(), 7200);
    // the unset date stays unset
    const auto unset = normalizeMinuteCalendarDate(GregorianDate<UTC>());
    // The unset date holds INT_MAX in its fields. These must be passed on as they are, since
    // carrying from them would give a number that no longer reads as unset.
    EXPECT_EQ(unset.data().minute, INT_MAX);
    EXPECT_EQ(unset.data().hour, INT_MAX);
    EXPECT_EQ(normalizeMinuteCalendarDate(JulianCalendarDate<UTCOffset>()).data().year, INT_MAX);
}

TEST(UtcOffset, ConversionsBothWays)
{
    // UTC is the civil time minus the offset: 02:10 less 5:30 is 20:40 on the day before, which
    // here is also the year before. Converting back must restore the fields exactly.
    const auto utc = convertTimeScale(GregorianDate<UTCOffset>(2024, 1, 1, 2, 10, 30.0, UTCOffset(5, 30)), UTC());
    expectFields(utc.data(), {2023, 12, 31, 20, 40, 30.0});
    const auto back = convertTimeScale(utc, UTCOffset(5, 30));
    expectFields(back.data(), {2024, 1, 1, 2, 10, 30.0});
    EXPECT_EQ(back.cunit<0>().getOffset(), 19800);
    expectFields(convertTimeScale(GregorianDate<UTCOffset>(2024, 1, 1, 0, 30, 10.25, UTCOffset(2, 0)), UTC()).data(),
                 {2023, 12, 31, 22, 30, 10.25});
    // The same clock time is moved back over 1 March in a leap year and then in a common year, so
    // the day reached has to come from the length of February.
    expectFields(convertTimeScale(GregorianDate<UTC>(2024, 3, 1, 0, 20, 0.0), UTCOffset(-1, 0)).data(),
                 {2024, 2, 29, 23, 20, 0.0});
    expectFields(convertTimeScale(GregorianDate<UTC>(2023, 3, 1, 0, 20, 0.0), UTCOffset(-1, 0)).data(),
                 {2023, 2, 28, 23, 20, 0.0});
    // In the Julian calendar 1900-02-29 exists, so the day change goes from it to 1 March, and the
    // reverse conversion has to return to it.
    expectFields(convertTimeScale(JulianCalendarDate<UTCOffset>(1900, 2, 29, 23, 30, 0.0, UTCOffset(-1, 0)), UTC()).data(),
                 {1900, 3, 1, 0, 30, 0.0});
    expectFields(convertTimeScale(JulianCalendarDate<UTC>(1900, 3, 1, 0, 30, 0.0), UTCOffset(-1, 0)).data(),
                 {1900, 2, 29, 23, 30, 0.0});
    // Offsets west of UTC have both parts negative, here -3:30. Whole minutes are shifted and the
    // second 60.5 is kept, since an offset does not alter the seconds.
    expectFields(convertTimeScale(GregorianDate<UTC>(2016, 12, 31, 23, 59, 60.5), UTCOffset(-3, -30)).data(),
                 {2016, 12, 31, 20, 29, 60.5});
    // a zero offset copies the fields, even out-of-range ones
    const auto zero = convertTimeScale(GregorianDate<UTC>(2024, 1, 1, 10, 75, 0.0), UTCOffset(0, 0));
    expectFields(zero.data(), {2024, 1, 1, 10, 75, 0.0});
    EXPECT_EQ(zero.cunit<0>().getOffset(), 0);
}

TEST(UtcOffset, ComparedAsInstants)
{
    // Both are 09:00 UTC, so they are equal although their hours differ.
    const GregorianDate<UTCOffset> paris(2024, 5, 1, 10, 0, 0.0, UTCOffset(1, 0));
    const GregorianDate<UTCOffset> london(2024, 5, 1, 9, 0, 0.0, UTCOffset(0, 0));
    EXPECT_TRUE(paris == london);
    EXPECT_TRUE(paris <= london);
    EXPECT_FALSE(paris < london);
    // In UTC this is 22:30 on 28 February, half an hour before the other date, although its own
    // fields show a later day. Comparing the fields alone would give the wrong order.
    const GregorianDate<UTCOffset> early(2023, 3, 1, 0, 30, 0.0, UTCOffset(2, 0));
    const GregorianDate<UTCOffset> late(2023, 2, 28, 23, 0, 0.0, UTCOffset(0, 0));
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(JulianCalendarDate<UTCOffset>(1900, 3, 1, 0, 30, 0.0, UTCOffset(1, 0)) ==
                JulianCalendarDate<UTCOffset>(1900, 2, 29, 23, 30, 0.0, UTCOffset(0, 0)));
}

TEST(UtcOffset, TextAndInequality)
{
    EXPECT_EQ(UTCOffset(5, 30).toString(), "+05:30");
    // The sign is given on hours and minutes alike but printed only once, in front.
    EXPECT_EQ(UTCOffset(-5, -30).toString(), "-05:30");
    EXPECT_EQ(UTCOffset(0, 0).toString(), "+00:00");
    EXPECT_EQ(UTCOffset(-4, -30).toString(), "-04:30");
    EXPECT_EQ(UTCOffset(14, 0).toString(), "+14:00");
    EXPECT_EQ(UTCOffset(5, 30).getOffset(), 19800);
    EXPECT_FALSE(UTCOffset().isSet());
    EXPECT_EQ(UTCOffset().getOffset(), INT_MAX);
    // Offsets are compared by their total: 61 minutes differ from one hour, and 60 minutes written
    // as (0, 60) equal it.
    EXPECT_TRUE(UTCOffset(1, 0) != UTCOffset(0, 60 + 1));
    EXPECT_FALSE(UTCOffset(1, 0) != UTCOffset(0, 60));
    // The ids are pinned as numbers, so a renumbering is noticed here.
    EXPECT_EQ(static_cast<short>(UTCOffset().getId()), 34);
    EXPECT_EQ(static_cast<short>(LocalTime().getId()), 35);
}

} // namespace
} // namespace ambrix
