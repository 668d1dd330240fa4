// The end of a stepped range: a date that equals the end at the generator's
// seconds precision is a row, whatever the last bit of the step's division by
// the day length; an end between two dates stops before the later one; and the
// end form gives the dates and the bound of the count form with the same
// number of dates, bit for bit. Every kind and scale of a range: Gregorian and
// Julian-calendar dates in UTC, TT, TDB and UT1, Julian days in TT, TDB and
// UT1, with and without the monthly restart; ranges written as texts at more
// or fewer decimals than a date resolves. Expected counts come from whole
// seconds counted here, and expected dates from the texts of those seconds.
#include "tablegenerator/generatorvectordate.h"

#include "generatortestmodels.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

using StartDate = GeneratorVectorDate::StartDate;
using Step = GeneratorVectorDate::Step;
using EndDate = GeneratorVectorDate::EndDate;
using Dates = std::vector<JulianDay<double, TT>>;

// Civil fields as whole seconds from 1970-01-01 00:00 of days of 86400 s, the
// day numbers of ERFA's Gregorian calendar (the ranges below cross no February
// of a year where the Julian calendar's month lengths differ, so they serve for
// its fields too).
struct Civil {
    int year, month, day, hour, minute, second;
};

constexpr long long mjd1970 = 40587;

long long secondsOf(const Civil& c)
{
    double mjd0 = 0, mjd = 0;
    EXPECT_EQ(eraCal2jd(c.year, c.month, c.day, &mjd0, &mjd), 0);
    return (static_cast<long long>(mjd) - mjd1970) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

Civil civilOf(long long seconds)
{
    const long long day = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const long long ofDay = seconds - day * 86400;
    int y = 0, m = 0, d = 0;
    double fraction = 0;
    EXPECT_EQ(eraJd2cal(2400000.5, static_cast<double>(mjd1970 + day), &y, &m, &d, &fraction), 0);
    return {y, m, d, static_cast<int>(ofDay / 3600), static_cast<int>(ofDay % 3600 / 60), static_cast<int>(ofDay % 60)};
}

// The ISO 8601 text of whole seconds.
std::string isoText(long long seconds)
{
    const Civil c = civilOf(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return text;
}

// The Julian-day text of whole seconds, its fraction written out to 24
// decimals by long division (the nearest double of the text is then the
// nearest double of the exact fraction).
std::string julianDayText(long long seconds)
{
    const long long fromNoon = seconds - 43200; // JD 2440588.0 is 1970-01-01 12:00
    long long whole = (fromNoon >= 0 ? fromNoon : fromNoon - 86399) / 86400;
    long long rest = fromNoon - whole * 86400;
    std::string text = std::to_string(2440588 + whole) + ".";
    for (int i = 0; i < 24; ++i) {
        rest *= 10;
        text += static_cast<char>('0' + rest / 86400);
        rest %= 86400;
    }
    return text;
}

struct Kind {
    const char* unit;
    const char* timescale;
};

const Kind kinds[] = {
    {"Iso8601", "UTC"},
    {"Iso8601", "TT"},
    {"Iso8601", "TDB"},
    {"Iso8601", "UT1"},
    {"JulianCalendarDate", "UTC"},
    {"JulianCalendarDate", "TT"},
    {"JulianCalendarDate", "TDB"},
    {"JulianCalendarDate", "UT1"},
    {"JD", "TT"},
    {"JD", "TDB"},
    {"JD", "UT1"},
};

bool isJulianDay(const Kind& kind) { return std::string(kind.unit) == "JD"; }

StartDate dateOf(const Kind& kind, long long seconds)
{
    return StartDate{isJulianDay(kind) ? julianDayText(seconds) : isoText(seconds), kind.unit, kind.timescale};
}

const AppliedModel& models()
{
    static const AppliedModel all = test::appliedModels({test::taiUtc(), test::ttMinusTdb(), test::ut1MinusTT()});
    return all;
}

// One date of a kind, converted to TT as the generator converts a row date.
JulianDay<double, TT> oneDate(const Kind& kind, long long seconds)
{
    GeneratorVectorDate generator;
    return generator.getDate(dateOf(kind, seconds), models());
}

struct Range {
    const char* name;
    Civil start;
    Civil end; // on the sequence
    double step;
    const char* unit;
    int stepSeconds;
};

// Ranges whose end row was lost in some kinds (the steps of 30 h: from 07:00 in the
// calendar kinds, from 02:00 in the Julian days).
const Range ranges[] = {
    {"the window's 17:00 to 22:00 hourly", {2026, 12, 29, 17, 0, 0}, {2026, 12, 29, 22, 0, 0}, 1, "Hour", 3600},
    {"07:00 to 08:00 hourly", {2026, 12, 29, 7, 0, 0}, {2026, 12, 29, 8, 0, 0}, 1, "Hour", 3600},
    {"23:00 to 23:20 by 10 minutes", {2026, 12, 29, 23, 0, 0}, {2026, 12, 29, 23, 20, 0}, 10, "Minute", 600},
    {"16:55:03 to 17:02:18 by 15 s", {2026, 12, 29, 16, 55, 3}, {2026, 12, 29, 17, 2, 18}, 15, "Second", 15},
    {"40 s by 1 s", {2026, 12, 29, 17, 0, 0}, {2026, 12, 29, 17, 0, 40}, 1, "Second", 1},
    {"22 steps of 7 h", {2026, 12, 29, 0, 0, 0}, {2027, 1, 4, 10, 0, 0}, 7, "Hour", 25200},
    {"14 steps of 30 h from 07:00", {2026, 12, 29, 7, 0, 0}, {2027, 1, 15, 19, 0, 0}, 30, "Hour", 108000},
    {"14 steps of 30 h from 02:00", {2026, 12, 29, 2, 0, 0}, {2027, 1, 15, 14, 0, 0}, 30, "Hour", 108000},
};

struct Made {
    Dates dates;
    JulianDay<double, TT> first, bound;
};

Made endForm(const Kind& kind, long long start, long long end, const Step& step)
{
    GeneratorVectorDate generator;
    auto [dates, first, bound] =
        generator.getVectorBoundDates(dateOf(kind, start), step, EndDate(dateOf(kind, end)), models());
    return {std::move(dates), first, bound};
}

Made countForm(const Kind& kind, long long start, int count, const Step& step)
{
    GeneratorVectorDate generator;
    auto [dates, first, bound] = generator.getVectorBoundDates(dateOf(kind, start), step, EndDate(count), models());
    return {std::move(dates), first, bound};
}

void expectSameBits(const Dates& a, const Dates& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].data(), b[i].data()) << "date " << i;
}

double secondsBetween(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b)
{
    return ((a.data()[0] - b.data()[0]) + (a.data()[1] - b.data()[1])) * 86400.0;
}

// The last row is the date of its own text: the same bits for calendar dates
// (the same fields, converted alike), within a nanosecond for Julian days (the
// stepped day and the day read from the text may differ in their last bit).
void expectLastIs(const Kind& kind, const Dates& dates, long long seconds)
{
    ASSERT_FALSE(dates.empty());
    const JulianDay<double, TT> expected = oneDate(kind, seconds);
    if (isJulianDay(kind))
        EXPECT_NEAR(secondsBetween(dates.back(), expected), 0.0, 1e-9) << isoText(seconds);
    else
        EXPECT_EQ(dates.back().data(), expected.data()) << isoText(seconds);
}

TEST(RangeEnds, AnEndOnTheSequenceIsTheLastRowAndTheCountFormGivesTheSameBits)
{
    for (const Range& range : ranges)
        for (const Kind& kind : kinds)
            for (const bool reset : {false, true}) {
                if (reset && isJulianDay(kind))
                    continue; // no monthly restart of Julian days
                SCOPED_TRACE(std::string(range.name) + ", " + kind.unit + " " + kind.timescale +
                             (reset ? ", restarted each month" : ""));
                const Step step{range.step, range.unit, reset ? std::optional<bool>(true) : std::nullopt};
                const long long start = secondsOf(range.start);
                const long long end = secondsOf(range.end);
                ASSERT_EQ((end - start) % range.stepSeconds, 0);
                const int count = static_cast<int>((end - start) / range.stepSeconds) + 1;
                // Ranges that cross a month's end restart on the start's day of the month.
                if (reset && range.start.month != range.end.month)
                    continue;

                const Made made = endForm(kind, start, end, step);
                if (made.dates.size() != static_cast<std::size_t>(count)) {
                    ADD_FAILURE() << "the end on the sequence gives " << made.dates.size() << " rows, not " << count;
                    continue;
                }
                expectLastIs(kind, made.dates, end);
                const Made counted = countForm(kind, start, count, step);
                expectSameBits(made.dates, counted.dates);
                EXPECT_EQ(made.bound.data(), counted.bound.data());
                EXPECT_EQ(made.bound.data(), made.dates.back().data());

                // An end a second before that date stops one row earlier, and is the bound (the last
                // date with the monthly restart); TT - TDB drifts by 28 us a day between the two.
                const Made before = endForm(kind, start, end - 1, step);
                if (before.dates.size() != static_cast<std::size_t>(count - 1)) {
                    ADD_FAILURE() << "the end between two dates gives " << before.dates.size() << " rows, not "
                                  << count - 1;
                    continue;
                }
                expectSameBits(before.dates, countForm(kind, start, count - 1, step).dates);
                if (reset) {
                    EXPECT_EQ(before.bound.data(), before.dates.back().data());
                } else {
                    EXPECT_NEAR(secondsBetween(before.bound, oneDate(kind, end - 1)), 0.0, 1e-6);
                    EXPECT_NEAR(secondsBetween(before.bound, before.dates.back()), range.stepSeconds - 1.0, 1e-4);
                }
            }
}

TEST(RangeEnds, MonthlyRestartsEndOnTheEndDate)
{
    // From 17:00 on 29 November to 23:00 on the 30th, then from 17:00 on 29 December to the end at 22:00.
    const long long start = secondsOf({2026, 11, 29, 17, 0, 0});
    const long long end = secondsOf({2026, 12, 29, 22, 0, 0});
    const Step hourly{1, "Hour", true};
    for (const Kind& kind : kinds) {
        if (isJulianDay(kind))
            continue;
        SCOPED_TRACE(std::string(kind.unit) + " " + kind.timescale);
        const Made made = endForm(kind, start, end, hourly);
        ASSERT_EQ(made.dates.size(), 31u + 6u);
        expectLastIs(kind, made.dates, end);
        const Dates november(made.dates.begin(), made.dates.begin() + 31);
        expectLastIs(kind, november, secondsOf({2026, 11, 30, 23, 0, 0}));
        expectSameBits(made.dates, countForm(kind, start, 37, hourly).dates);
        EXPECT_EQ(endForm(kind, start, end - 1, hourly).dates.size(), 36u);
    }
}

// Every hourly range between two whole hours of one day, and every step of 1 to
// 60 minutes over one hour, in each scale: the number of rows and the last.
TEST(RangeEnds, SweepOfWholeHoursAndMinuteSteps)
{
    const long long midnight = secondsOf({2026, 12, 29, 0, 0, 0});
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(std::string(kind.unit) + " " + kind.timescale);
        for (int first = 0; first < 24; ++first)
            for (int last = first + 1; last < 24; ++last) {
                const Made made = endForm(kind, midnight + first * 3600, midnight + last * 3600, Step{1, "Hour", {}});
                if (made.dates.size() != static_cast<std::size_t>(last - first + 1)) {
                    ADD_FAILURE() << first << ":00 to " << last << ":00 gives " << made.dates.size() << " rows";
                    continue;
                }
                expectLastIs(kind, made.dates, midnight + last * 3600);
            }
        const long long start = midnight + 17 * 3600;
        for (int minutes = 1; minutes <= 60; ++minutes) {
            const Made made = endForm(kind, start, start + 3600, Step{static_cast<double>(minutes), "Minute", {}});
            const int count = 60 / minutes + 1;
            if (made.dates.size() != static_cast<std::size_t>(count)) {
                ADD_FAILURE() << "steps of " << minutes << " min give " << made.dates.size() << " rows";
                continue;
            }
            expectLastIs(kind, made.dates, start + (count - 1) * minutes * 60LL);
        }
    }
}

// Ranges written as texts, each in the kinds it names: the number of rows, or
// the empty-range error where the end lies before the start.
struct TextRange {
    const char* name;
    const char* start;
    const char* end;
    double step;
    const char* unit;
    int rows; // 0: the empty-range error
};

// The calendar kinds and the Julian-day kinds of the list above.
const std::span<const Kind> calendarKinds(kinds, 8);
const std::span<const Kind> julianDayKinds(kinds + 8, 3);

void expectRows(const TextRange& range, std::span<const Kind> inKinds)
{
    for (const Kind& kind : inKinds) {
        SCOPED_TRACE(std::string(range.name) + ", " + kind.unit + " " + kind.timescale);
        GeneratorVectorDate generator;
        const StartDate start{range.start, kind.unit, kind.timescale};
        const EndDate end(StartDate{range.end, kind.unit, kind.timescale});
        const Step step{range.step, range.unit, {}};
        if (range.rows == 0) {
            try {
                generator.getVectorDates(start, step, end, models());
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(),
                             "The end date must be after the start date or the number of step must be positive ");
            }
            continue;
        }
        EXPECT_EQ(generator.getVectorDates(start, step, end, models()).size(), static_cast<std::size_t>(range.rows));
    }
}

// A Julian-day range's end is judged at the decimals of its own texts too (a
// sixth decimal of a day is 0.0864 s): a date a fraction of a second past an end
// written to that precision is no row, whatever the step.
TEST(RangeEnds, JulianDayTextsKeepNoDatePastTheirEnd)
{
    const TextRange ranges[] = {
        {"0.43 s past a daily end", "2460310.5", "2460313.499995", 1, "Day", 3},
        {"0.23 s past an hourly end", "2460000.5", "2460000.541664", 1, "Hour", 1},
        {"0.04 s past a tenth of a day", "2460000.5", "2460000.7999995", 0.1, "Day", 3},
        {"8.6 ms past a daily end", "2460000.5", "2460002.4999999", 1, "Day", 2},
        {"an end 0.4 s before the start", "2460000.5", "2460000.4999954", 1, "Day", 0},
        {"an end 0.1 day before the start", "2460000.5", "2460000.4", 1, "Day", 0},
        // Ends on the sequence stay rows.
        {"tenths of a day to 0.8", "2460000.5", "2460000.8", 0.1, "Day", 4},
        {"hourly over a day", "2460000.5", "2460001.5", 1, "Hour", 25},
        {"0.00001 day to 0.5001", "2460000.5", "2460000.5001", 0.00001, "Day", 11},
        {"an end at the start", "2460000.5", "2460000.5", 1, "Day", 1},
        {"an end written to 24 decimals", "2460000.5", "2460000.541666666666666666666667", 1, "Hour", 2},
    };
    for (const TextRange& range : ranges)
        expectRows(range, julianDayKinds);
}

// The seconds text of 2024-01-01 12:00:<whole>.<fraction>, the fraction written
// with `decimals` digits (the value in units of 1e-decimals s).
std::string secondsText(long long units, int decimals)
{
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    char text[96];
    std::snprintf(text, sizeof text, "2024-01-01T12:00:%02lld.%0*lld", units / scale, decimals, units % scale);
    return text;
}

// Seconds texts with more decimals than a date resolves: the end k steps after
// the start is a row (the comparison's half unit stays above the rounding of a
// stepped date, about 1e-16 day); a step shorter than a nanosecond brings the
// half unit below half the step.
TEST(RangeEnds, FineSecondsTextsAndStepsKeepTheirEndAndNoMore)
{
    expectRows({"12 decimals by 0.1 s", "2024-01-01T12:00:10.123456789012", "2024-01-01T12:00:10.423456789012", 0.1,
                "Second", 4},
               calendarKinds);
    expectRows({"1 us by 1e-10 s", "2024-01-01T00:00:00", "2024-01-01T00:00:00.000001", 1e-10, "Second", 10001},
               calendarKinds);
    expectRows({"1 us by 2e-10 s", "2024-01-01T00:00:00", "2024-01-01T00:00:00.000001", 2e-10, "Second", 5001},
               calendarKinds);

    // 48 ranges: 10, 11, 12 and 15 decimals; steps of 0.1 s to 4 s; ends 1 to 12 steps on, before 12:01.
    unsigned state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (const int decimals : {10, 11, 12, 15}) {
        long long scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        for (int k = 1; k <= 12; ++k) {
            const long long tenths = 1 + next() % 40;
            const long long fraction = static_cast<long long>(next()) * 1000003LL % scale;
            const long long start = (next() % 10) * scale + fraction;
            const long long end = start + k * tenths * (scale / 10);
            const std::string first = secondsText(start, decimals);
            const std::string last = secondsText(end, decimals);
            const std::string name = first + " to " + last;
            expectRows({name.c_str(), first.c_str(), last.c_str(), static_cast<double>(tenths) / 10.0, "Second", k + 1},
                       calendarKinds);
        }
    }
}

// With the monthly restart every month from the start's to the end's has its
// anchor: a start on the 30th fails in February even when February's anchor
// would lie after the end.
TEST(RangeEnds, MonthlyRestartOnADayTheEndsMonthLacks)
{
    for (const Kind& kind : calendarKinds.first(4)) { // the Gregorian calendar's (February 2024 has 29 days)
        SCOPED_TRACE(std::string(kind.unit) + " " + kind.timescale);
        const auto rows = [&kind](const char* end) {
            GeneratorVectorDate generator;
            return generator.getVectorDates(StartDate{"2024-01-30T00:00:00", kind.unit, kind.timescale},
                                            Step{1, "Day", true}, EndDate(StartDate{end, kind.unit, kind.timescale}),
                                            models());
        };
        for (const char* end : {"2024-02-29T00:00:00", "2024-03-01T00:00:00", "2024-02-01T00:00:00"}) {
            SCOPED_TRACE(end);
            try {
                rows(end);
                ADD_FAILURE() << "no error";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("bad day (Cal2jd): 30"), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(rows("2024-01-31T00:00:00").size(), 2u);
        EXPECT_EQ(rows("2024-01-31T12:00:00").size(), 2u);
    }
}

} // namespace
} // namespace ambrix::tablegenerator
