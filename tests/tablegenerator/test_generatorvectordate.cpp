// The table date-list generator: validation order and messages, the eleven
// kind and scale pairs, rounding, monthly restarts, first-day hours, start
// hours, explicit sets and single dates. Expected dates are computed here with
// ERFA (eraCal2jd for TT; eraDtf2d and eraUtctai plus 32.184 s for UTC) and the
// Julian-calendar day-number formula.
#include "tablegenerator/generatorvectordate.h"

#include "budgetscope.h"
#include "generatortestmodels.h"

#include "../units/throwtext.h"
#include "timescale/makesequenceroundeddates.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

using test::throwsWithText;
using StartDate = GeneratorVectorDate::StartDate;
using Step = GeneratorVectorDate::Step;
using SetDate = GeneratorVectorDate::SetDate;
using EndDate = GeneratorVectorDate::EndDate;
using Dates = std::vector<JulianDay<double, TT>>;

// The trailing space is part of the message, and the refusal cases compare against this text, so
// trimming it would make them fail.
const char* const emptyList = "The end date must be after the start date or the number of step must be positive ";

// Days from J2000 of a Julian day, summed from its parts.
double days(const JulianDay<double, TT>& date) { return (date.data()[0] - 2451545.0) + date.data()[1]; }

// TT calendar fields as days from J2000.
double ttDays(int y, int m, int d, int h, int mi, double s)
{
    // eraCal2jd returns the constant 2400000.5 and the Modified Julian Date of 0h. Subtracting
    // J2000 from the large part first keeps the sum small and precise: 2024-01-01 gives -51544.5 +
    // 60310 = 8765.5 days.
    double d1, d2;
    EXPECT_EQ(eraCal2jd(y, m, d, &d1, &d2), 0);
    return (d1 - 2451545.0) + d2 + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

// UTC calendar fields as TT days from J2000.
double utcDays(int y, int m, int d, int h, int mi, double s)
{
    // eraDtf2d gives a quasi Julian day in which a day with a leap second is stretched, so the
    // pair only has a meaning to ERFA's UTC functions. It has to go through eraUtctai before any
    // difference in days is taken.
    double u1, u2, a1, a2;
    // ERFA returns a positive status as a warning, for instance for a year it calls dubious, and a
    // negative one as an error. Testing for at least 0 accepts the warnings and still catches bad
    // fields.
    EXPECT_GE(eraDtf2d("UTC", y, m, d, h, mi, s, &u1, &u2), 0);
    EXPECT_GE(eraUtctai(u1, u2, &a1, &a2), 0);
    // TT is TAI + 32.184 s by definition, so the leap seconds enter only through eraUtctai.
    return (a1 - 2451545.0) + a2 + 32.184 / 86400.0;
}

// Julian-calendar fields as days from J2000 (day number formula of the Julian
// calendar, for positive years; the day number falls at noon).
double julianCalendarDays(int y, int m, int d, int h, int mi, double s)
{
    // The divisions must stay integer ones that truncate toward zero: (m - 9) / 7 is -1 for
    // January and February and 0 for the other months. Traced for 1999-12-19: 367 x 1999 = 733633,
    // less 7 x 7000 / 4 = 12250, plus 275 x 12 / 9 = 366, plus 19, plus 1729777, gives 2451545.
    const long jdn = 367L * y - (7L * (y + 5001L + (m - 9) / 7)) / 4 + (275L * m) / 9 + d + 1729777L;
    // The day number belongs to noon, so half a day is taken off to reach 0h before the time of
    // day is added. For 1999-12-19 at 12h this is -0.5 + 0.5 = 0, the J2000 epoch.
    return (static_cast<double>(jdn) - 0.5 - 2451545.0) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

// One microsecond expressed in days, about 1.16e-11. Near 2024, some 8766 days from J2000,
// neighbouring doubles are about 1.8e-12 apart, so the tolerance is only a few rounding steps
// wide.
constexpr double microsecond = 1e-6 / 86400.0;

// Compares the instants within a microsecond and also checks how each one is split into its two
// parts. A fatal failure in here returns from this helper only, and the calling test carries on
// with its next statement.
void expectDays(const Dates& dates, const std::vector<double>& expected)
{
    // The sizes must agree before the loop, which indexes both lists by the same position.
    ASSERT_EQ(dates.size(), expected.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
        EXPECT_NEAR(days(dates[i]), expected[i], microsecond) << "date " << i;
        // The normal form is a whole number in the first part and a fraction in [0, 1) in the
        // second. Tests that compare data() exactly rely on it, since one instant split in two
        // ways would compare as different; 2451545.25 must be {2451545, 0.25}.
        EXPECT_GE(dates[i].data()[1], 0.0);
        EXPECT_LT(dates[i].data()[1], 1.0);
        EXPECT_EQ(std::floor(dates[i].data()[0]), dates[i].data()[0]);
    }
}

// Leaving out the reset gives an unset optional, which is not the same as false: a Julian day
// range is refused when the flag is set at all, even to false.
Step step(double value, const char* unit, std::optional<bool> reset = std::nullopt) { return {value, unit, reset}; }

// -------------------------------------------------------------------------

struct RefusalCase {
    // Shown in the trace of a failure, and also compared in the loop to choose the model of one
    // case, so that case's name must match the text there.
    const char* name;
    StartDate start;
    Step step;
    // Holds either a count of dates or a last date, and the two forms have different refusals.
    EndDate end;
    std::optional<std::string> startHour;
    // Chooses the expected exception type. std::logic_error and std::runtime_error are unrelated
    // branches of std::exception, so one is not caught as the other.
    bool logicError;
    std::string message;
};

// Several cases carry more than one error, and the expected message shows which check runs first.
// The first case has an unknown kind as well as an end of another kind and scale, and the kind
// must be reported; the second differs in both scale and kind, and the scale must be reported.
TEST(GeneratorVectorDate, RangeRefusalsInTheirOrder)
{
    // The starts shared by the cases: a Julian day in TT, and one calendar text read in TT and in
    // UTC, so that the same fault can be shown on each of the three paths with its own message.
    const StartDate jdTT{"2451545.0", "JD", "TT"};
    const StartDate isoTT{"2024-01-01T00:00:00", "Iso8601", "TT"};
    const StartDate isoUTC{"2024-01-01T00:00:00", "Iso8601", "UTC"};
    // NaN fails every ordered comparison, so a test such as step <= 0 would let it through; the
    // case that uses it expects the refusal of a step that is not finite.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limit counts dates, not steps: from 2451545 to 2451665 there are 120 days, so a step of
    // one second makes 120 x 86400 = 10368000 steps and 10368001 dates. The counted case asks for
    // 10000001, one more than the limit.
    const RefusalCase cases[] = {
        {"unknown kind first", {"1", "MJD", "TT"}, step(1, "Day"), EndDate(StartDate{"2", "JD", "TDB"}), {}, true,
         "Unknown unit date (getVectorDates): MJD"},
        {"scale before kind", jdTT, step(1, "Day"), EndDate(StartDate{"2024-01-01T00:00:00", "Iso8601", "TDB"}), {},
         false, "start and stop date should be in the same timescale (TT, TDB)"},
        {"kind", isoTT, step(1, "Day"), EndDate(StartDate{"2024 1 2 0 0 0", "GregorianDate", "TT"}), {}, false,
         "start and stop date should have the same unit (gregorian date or julian day)"},
        {"JD in UTC", {"2451545", "JD", "UTC"}, step(1, "Day"), EndDate(3), {}, false, "JD is not supported in UTC"},
        {"JD at an offset", {"2451545", "JD", "UTC+01:00"}, step(1, "Day"), EndDate(3), {}, true,
         "ambrix does not support this timescale UTC+01:00 with the calendar system JD"},
        {"ISO in TAI", {"2024-01-01T00:00:00", "Iso8601", "TAI"}, step(1, "Day"), EndDate(3), {}, true,
         "ambrix does not support this timescale TAI with the calendar system Iso8601"},
        {"JD count 0", jdTT, step(1, "Day"), EndDate(0), {}, false, emptyList},
        {"ISO count -2", isoTT, step(1, "Day"), EndDate(-2), {}, false, emptyList},
        {"UTC count 0", isoUTC, step(1, "Day"), EndDate(0), {}, false, emptyList},
        {"JD end before start", jdTT, step(1, "Day"), EndDate(StartDate{"2451544", "JD", "TT"}), {}, false,
         emptyList},
        {"ISO end before start", isoTT, step(1, "Day"),
         EndDate(StartDate{"2023-12-31T00:00:00", "Iso8601", "TT"}), {}, false, emptyList},
        {"JD start hour", jdTT, step(1, "Day"), EndDate(3), std::string("12 00 00"), false,
         "startHour should not be set with JulianDay"},
        {"JD reset false", jdTT, step(1, "Day", false), EndDate(3), {}, false,
         "resetEachMonth should not be set with JulianDay"},
        {"JD HMS", jdTT, step(1, "HMS"), EndDate(3), {}, false, "makeVectorDates supports only a floating-point step"},
        {"TT calendar HM", isoTT, step(1, "HM"), EndDate(3), {}, false,
         "makeVectorDates supports only a floating-point step"},
        {"UTC HMS", isoUTC, step(1, "HMS"), EndDate(StartDate{"2024-01-02T00:00:00", "Iso8601", "UTC"}), {}, false,
         "makeSequenceRoundedDates supports only a floating-point step"},
        {"UTC HM count", isoUTC, step(1, "HM"), EndDate(2), {}, false,
         "makeSequenceRoundedDates supports only a floating-point step"},
        {"UTC leap-second start", {"2016 12 31 23 59 60.2", "GregorianDate", "UTC"}, step(1, "Hour"), EndDate(3), {},
         false, "The starting date of a sequence should not be at a leap second"},
        {"UTC leap-second end", {"2016 12 31 22 0 0", "GregorianDate", "UTC"}, step(1, "Hour"),
         EndDate(StartDate{"2016 12 31 23 59 60.5", "GregorianDate", "UTC"}), {}, false,
         "The starting or ending date of a sequence should not be at a leap second"},
        {"zero step to an end", jdTT, step(0, "Day"), EndDate(StartDate{"2451546", "JD", "TT"}), {}, false,
         "The step of a sequence with an end date should be finite and strictly positive (step: 0 Day)"},
        {"negative step to an end", isoTT, step(-1, "Hour"),
         EndDate(StartDate{"2024-01-02T00:00:00", "Iso8601", "TT"}), {}, false,
         "The step of a sequence with an end date should be finite and strictly positive (step: -1 Hour)"},
        {"negative step, monthly restarts", isoTT, step(-1, "Hour", true),
         EndDate(StartDate{"2024-01-02T00:00:00", "Iso8601", "TT"}), {}, false,
         "The step of a sequence with an end date should be finite and strictly positive (step: -1 Hour)"},
        {"zero UTC step", isoUTC, step(0, "Minute"), EndDate(StartDate{"2024-01-02T00:00:00", "Iso8601", "UTC"}), {},
         false, "The step of a sequence with an end date should be finite and strictly positive (step: 0 Minute)"},
        {"NaN step with a count", isoTT, step(nan, "Second"), EndDate(3), {}, false,
         "The step of a sequence should be finite (step: nan Second)"},
        {"too many dates", jdTT, step(1, "Second"), EndDate(StartDate{"2451665", "JD", "TT"}), {}, false,
         "A sequence of dates is limited to 10000000 dates (10368001 requested)"},
        {"too many counted", isoUTC, step(1, "Second"), EndDate(10000001), {}, false,
         "A sequence of dates is limited to 10000000 dates (10000001 requested)"},
        {"TDB without its model", {"2451545", "JD", "TDB"}, step(1, "Day"), EndDate(2), {}, false,
         "A TimeScale-GeocentricTTmTDB model should be provided."},
        {"UTC without its model", {"2024-01-01T00:00:00", "Iso8601", "UTC"}, step(1, "Day"), EndDate(2), {}, false,
         "A TimeScale-TAImUTC model should be provided."},
        {"bad text", {"2024-1-01T00:00:00", "Iso8601", "TT"}, step(1, "Day"), EndDate(2), {}, false,
         "'2024-1-01T00:00:00'  is not a valid date Iso8601 : YYYY-MM-DDThh:mm:ss.ssss"},
        {"bad offset", {"2024-01-01T00:00:00", "Iso8601", "UTCx"}, step(1, "Day"), EndDate(2), {}, false,
         "'UTCx' is not a valid UTC offset : UTC+hh:mm or UTC-hh:mm"},
        {"no time zones", {"2024-01-01T00:00:00", "Iso8601", "LocalTime:Europe/Paris"}, step(1, "Day"), EndDate(2),
         {}, false, "Time zone or local calendar dates are not available"},
    };
    // An empty model is enough for nearly all refusals and fixes their order too: the UTC cases
    // with a bad count, step or leap-second bound must fail for that reason, not for the absent
    // TAImUTC model, so those checks come before the model is looked up.
    const AppliedModel none;
    // The time zone case needs this model, because without one a LocalTime scale is refused for
    // the missing model instead, as the cases for explicit sets show.
    const AppliedModel zones = test::appliedModels({test::timeZoneModel()});
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new generator for each case, so that nothing a former call left in its fields can
        // change the result.
        GeneratorVectorDate generator;
        const AppliedModel& model = std::string(c.name) == "no time zones" ? zones : none;
        auto call = [&] { generator.getVectorBoundDates(c.start, c.step, c.end, model, c.startHour); };
        if (c.logicError)
            EXPECT_TRUE(throwsWithText<std::logic_error>(call, c.message));
        else
            EXPECT_TRUE(throwsWithText<std::runtime_error>(call, c.message));
    }
    // This message goes on with the list of known units, so only its beginning is compared and a
    // new unit does not break the test.
    GeneratorVectorDate generator;
    try {
        generator.getVectorDates(StartDate{"2451545", "JD", "TT"}, step(1, "Days"), EndDate(2), none);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        // rfind with position 0 can match only at the start of the text, which makes the
        // comparison a test of the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("In Unit::getUnitFromName : Unknown unit 'Days'. Possible values : ", 0),
                  0u);
    }
}

// Covers the last value of the returned triple in particular: it is the requested end when the end
// lies after the last date, and the last date when a count was given or when rounding carries that
// date past the end.
TEST(GeneratorVectorDate, JulianDayRanges)
{
    const AppliedModel none;
    GeneratorVectorDate generator;
    {
        // The step does not divide the interval: the dates stop at 0.75 because 1.0 would pass
        // 0.9, while the returned end remains 0.9.
        const auto [dates, first, end] = generator.getVectorBoundDates(
            StartDate{"2451545.0", "JD", "TT"}, step(0.25, "Day"), EndDate(StartDate{"2451545.9", "JD", "TT"}), none);
        expectDays(dates, {0.0, 0.25, 0.5, 0.75});
        EXPECT_EQ(first.data(), dates.front().data());
        EXPECT_NEAR(days(end), 0.9, 1e-12); // the end date itself
    }
    {
        // the fourth fraction, 0.1 x 3, is 0.30000000000000004: the end at the step's precision, and the bound
        const auto [dates, first, end] = generator.getVectorBoundDates(
            StartDate{"2451545.0", "JD", "TT"}, step(0.1, "Day"), EndDate(StartDate{"2451545.3", "JD", "TT"}), none);
        // A plain comparison of 0.30000000000000004 with 0.3 would drop the last date and leave
        // three.
        ASSERT_EQ(dates.size(), 4u);
        // The bound is the generated date and not the 0.3 of the request, so the last date never
        // lies beyond the returned end.
        EXPECT_EQ(end.data(), dates.back().data());
    }
    {
        // 145 dates are 144 steps of 10 minutes, exactly one day, so the last date must be
        // 2451546.25 without any accumulated rounding error; this is why the parts are compared
        // exactly.
        const auto [dates, first, end] = generator.getVectorBoundDates(StartDate{"2451545.25", "JD", "TT"},
                                                                       step(10, "Minute"), EndDate(145), none);
        ASSERT_EQ(dates.size(), 145u);
        EXPECT_EQ(dates.back().data(), (std::array<double, 2>{2451546, 0.25}));
        EXPECT_EQ(end.data(), dates.back().data());
    }
    {
        // A negative step is accepted with a count, whereas with an end date it is refused.
        const auto [dates, first, end] =
            generator.getVectorBoundDates(StartDate{"2451545", "JD", "TT"}, step(-1, "Day"), EndDate(3), none);
        expectDays(dates, {0.0, -1.0, -2.0});
        EXPECT_EQ(end.data(), dates.back().data()); // the earliest
    }
    // A zero step with a count repeats the start; only with an end date, where the sequence would
    // never arrive, is it refused.
    expectDays(generator.getVectorDates(StartDate{"2451545.5", "JD", "TT"}, step(0, "Hour"), EndDate(3), none),
               {0.5, 0.5, 0.5});
    // An end equal to the start is a valid range of one date. Only an end before the start is
    // refused as empty.
    expectDays(generator.getVectorDates(StartDate{"2451545", "JD", "TT"}, step(1, "Day"),
                                        EndDate(StartDate{"2451545", "JD", "TT"}), none),
               {0.0});
    // Julian day ranges do not fill the list of hours, and none of the calls above left anything
    // in it.
    EXPECT_TRUE(generator.firstDayHours.empty());
}

TEST(GeneratorVectorDate, TTCalendarRangesAgreeWithErfa)
{
    const AppliedModel none;
    GeneratorVectorDate generator;
    // 0.1 hour: seconds rounded to one decimal (a stepped 00:05:59.9999999 is 00:06:00.0).
    expectDays(generator.getVectorDates(StartDate{"2024-01-01T00:00:00", "Iso8601", "TT"}, step(0.1, "Hour"),
                                        EndDate(3), none),
               {ttDays(2024, 1, 1, 0, 0, 0), ttDays(2024, 1, 1, 0, 6, 0), ttDays(2024, 1, 1, 0, 12, 0)});
    // The field stays 0 even though the step brought in a decimal of its own for rounding, so that
    // decimal is not stored here.
    EXPECT_EQ(generator.precisionSecond, 0);
    // Spaced form with quarter seconds kept, daily across a year end.
    expectDays(generator.getVectorDates(StartDate{"2023 12 30 23 59 00.25", "GregorianDate", "TT"},
                                        step(1, "Day"), EndDate(StartDate{"2024 1 1 23 59 0.25", "GregorianDate", "TT"}),
                                        none),
               {ttDays(2023, 12, 30, 23, 59, 0.25), ttDays(2023, 12, 31, 23, 59, 0.25),
                ttDays(2024, 1, 1, 23, 59, 0.25)});
    // The two decimals of the texts reach the dates but do not remain in the field once the call
    // is over, so the next call on this generator starts from 0 again.
    EXPECT_EQ(generator.precisionSecond, 0);
    // Every 7 hours over 1445 hours: the dates of the civil grid, the end bound the end date.
    {
        const auto [dates, first, end] = generator.getVectorBoundDates(
            StartDate{"2023-12-31T22:00:00", "Iso8601", "TT"}, step(7, "Hour"),
            EndDate(StartDate{"2024-03-01T03:00:00", "Iso8601", "TT"}), none);
        // 1445 hours hold 206 whole steps of 7 hours, hence 207 dates. The last lies at 1442
        // hours, which is 2024-03-01 00:00.
        ASSERT_EQ(dates.size(), 207u);
        for (std::size_t i = 0; i < dates.size(); ++i)
            EXPECT_NEAR(days(dates[i]), ttDays(2023, 12, 31, 22, 0, 0) + 7.0 * static_cast<double>(i) / 24.0,
                        microsecond);
        // The bound is the requested 03:00, three hours after the last date.
        EXPECT_NEAR(days(end), ttDays(2024, 3, 1, 3, 0, 0), microsecond);
    }
    // A 1.5-day step rounds to a tenth of a second; whole-second grid from 12:00:00.
    expectDays(generator.getVectorDates(StartDate{"2000-01-01T12:00:00", "Iso8601", "TT"}, step(1.5, "Day"),
                                        EndDate(3), none),
               {0.0, 1.5, 3.0});
}

// The number of decimals used in rounding has to follow the size of the step. Rounded to whole
// seconds, the steps of 0.001 s would all fall on the same date, and those of 0.864 s would become
// 1, 2 and 3 s.
TEST(GeneratorVectorDate, SubSecondStepsKeepDistinctDates)
{
    const AppliedModel none;
    GeneratorVectorDate generator;
    // 1e-05 day is 0.864 s: three decimals, not whole seconds.
    const Dates dates = generator.getVectorDates(StartDate{"2024-01-01T00:00:00", "Iso8601", "TT"},
                                                 step(0.00001, "Day"), EndDate(4), none);
    const double start = ttDays(2024, 1, 1, 0, 0, 0);
    // Whole seconds would move the second date from 0.864 s to 1 s. The tolerance is a
    // microsecond, so an error of 0.136 s cannot pass.
    expectDays(dates, {start, start + 0.864 / 86400, start + 1.728 / 86400, start + 2.592 / 86400});
    // 90 s: one decimal is enough; 0.001 s: five decimals.
    const Dates fine = generator.getVectorDates(StartDate{"2024-01-01T00:00:00", "Iso8601", "UTC"},
                                                step(0.001, "Second"), EndDate(3), test::appliedModels({test::taiUtc()}));
    // The expected dates are 1000 microseconds apart, a thousand times the tolerance, so dates
    // that had merged would be noticed.
    expectDays(fine, {utcDays(2024, 1, 1, 0, 0, 0), utcDays(2024, 1, 1, 0, 0, 0.001), utcDays(2024, 1, 1, 0, 0, 0.002)});
}

// UTC steps are counted in civil time: an hourly sequence keeps landing on full hours although one
// of these hours is a second longer. Adding 3600 elapsed seconds each time would give 23:59:60
// instead of midnight.
TEST(GeneratorVectorDate, UTCRangesStayOnTheCivilGridAcrossALeapSecond)
{
    const AppliedModel civil = test::appliedModels({test::taiUtc()});
    GeneratorVectorDate generator;
    const auto [dates, first, end] = generator.getVectorBoundDates(
        StartDate{"2016-12-31T22:00:00", "Iso8601", "UTC"}, step(1, "Hour"),
        EndDate(StartDate{"2017-01-01T02:00:00", "Iso8601", "UTC"}), civil);
    expectDays(dates, {utcDays(2016, 12, 31, 22, 0, 0), utcDays(2016, 12, 31, 23, 0, 0), utcDays(2017, 1, 1, 0, 0, 0),
                       utcDays(2017, 1, 1, 1, 0, 0), utcDays(2017, 1, 1, 2, 0, 0)});
    // The hour from 23:00 to 00:00 contains 23:59:60 and so lasts 3601 s on the uniform TT scale.
    EXPECT_NEAR((days(dates[2]) - days(dates[1])) * 86400.0, 3601.0, 1e-5);
    EXPECT_NEAR(days(end), utcDays(2017, 1, 1, 2, 0, 0), microsecond);
    // Julian-calendar civil dates: the same instants written in the Julian calendar.
    const Dates julian = generator.getVectorDates(StartDate{"2016-12-18T22:00:00", "JulianCalendarDate", "UTC"},
                                                  step(1, "Hour"),
                                                  EndDate(StartDate{"2016-12-19T02:00:00", "JulianCalendarDate", "UTC"}),
                                                  civil);
    // Guards the indexing below, which uses the size of the Gregorian list for both lists.
    ASSERT_EQ(julian.size(), dates.size());
    // The Julian calendar is 13 days behind here, so 2016-12-18 is the Gregorian 2016-12-31. Only
    // the labels differ, therefore the results must be equal to the last bit and not just close.
    for (std::size_t i = 0; i < dates.size(); ++i)
        EXPECT_EQ(julian[i].data(), dates[i].data());
    // Daily from 12:00 the day before the leap second.
    expectDays(generator.getVectorDates(StartDate{"2016 12 31 12 0 0", "GregorianDate", "UTC"}, step(1, "Day"),
                                        EndDate(2), civil),
               {utcDays(2016, 12, 31, 12, 0, 0), utcDays(2017, 1, 1, 12, 0, 0)});
}

// The offset is subtracted from the local fields to reach UTC: 01:00 at UTC+01:00 is 00:00 UTC,
// and 18:30 at UTC-05:30 is 00:00 UTC of the next day.
TEST(GeneratorVectorDate, UTCOffsetsAreAppliedToTheCivilFields)
{
    const AppliedModel civil = test::appliedModels({test::taiUtc()});
    GeneratorVectorDate generator;
    const Dates plusOne = generator.getVectorDates(StartDate{"2024-01-01T01:00:00", "Iso8601", "UTC+01:00"},
                                                   step(1, "Day"), EndDate(3), civil);
    expectDays(plusOne, {utcDays(2024, 1, 1, 0, 0, 0), utcDays(2024, 1, 2, 0, 0, 0), utcDays(2024, 1, 3, 0, 0, 0)});
    // In 2024 TAI - UTC is 37 s, and with the 32.184 s of TT - TAI the difference is 69.184 s.
    // This checks the result without going through the UTC helper.
    EXPECT_NEAR((days(plusOne[0]) - ttDays(2024, 1, 1, 0, 0, 0)) * 86400.0, 69.184, 1e-6);
    // Start and end are both shifted, here across the end of the year: 18:30 to 06:30 local is
    // 00:00 to 12:00 UTC, and steps of 6 hours give three dates.
    const Dates minus = generator.getVectorDates(StartDate{"2019 12 31 18 30 0", "GregorianDate", "UTC-05:30"},
                                                 step(6, "Hour"),
                                                 EndDate(StartDate{"2020 1 1 6 30 0", "GregorianDate", "UTC-05:30"}),
                                                 civil);
    expectDays(minus, {utcDays(2020, 1, 1, 0, 0, 0), utcDays(2020, 1, 1, 6, 0, 0), utcDays(2020, 1, 1, 12, 0, 0)});
    // Julian calendar at an offset: 2024-01-01 Gregorian is 2023-12-19 Julian.
    expectDays(generator.getVectorDates(StartDate{"2023-12-19T03:00:00", "JulianCalendarDate", "UTC+03:00"},
                                        step(1, "Day"), EndDate(1), civil),
               {utcDays(2024, 1, 1, 0, 0, 0)});
}

TEST(GeneratorVectorDate, JulianCalendarRanges)
{
    const AppliedModel none;
    GeneratorVectorDate generator;
    // Year 1000 is a leap year in the Julian calendar but not in the Gregorian one. Five days
    // after 25 February is therefore 1 March; without 29 February it would be 2 March.
    expectDays(generator.getVectorDates(StartDate{"1000-02-20T06:00:00", "JulianCalendarDate", "TT"},
                                        step(5, "Day"), EndDate(3), none),
               {julianCalendarDays(1000, 2, 20, 6, 0, 0), julianCalendarDays(1000, 2, 25, 6, 0, 0),
                julianCalendarDays(1000, 3, 1, 6, 0, 0)});
    // 1582-10-04 Julian is followed by 1582-10-15 Gregorian.
    const auto [dates, first, end] = generator.getVectorBoundDates(
        StartDate{"1582-10-04T00:00:00", "JulianCalendarDate", "TT"}, step(1, "Day"),
        EndDate(StartDate{"1582-10-06T00:00:00", "JulianCalendarDate", "TT"}), none);
    // The expected dates use the Gregorian calendar extended back before its introduction, as
    // eraCal2jd does: 4 October Julian is 14 October there, and the days follow on without a gap.
    expectDays(dates, {ttDays(1582, 10, 14, 0, 0, 0), ttDays(1582, 10, 15, 0, 0, 0), ttDays(1582, 10, 16, 0, 0, 0)});
    EXPECT_NEAR(days(end), ttDays(1582, 10, 16, 0, 0, 0), microsecond);
    // 29 February 1900 exists in the Julian calendar.
    expectDays(generator.getVectorDates(StartDate{"1900-02-28T00:00:00", "JulianCalendarDate", "TT"},
                                        step(1, "Day"), EndDate(2), none),
               {julianCalendarDays(1900, 2, 28, 0, 0, 0), julianCalendarDays(1900, 2, 29, 0, 0, 0)});
}

// Calendar fields (TT) of a list of expected Gregorian dates at 00:00.
std::vector<double> ttMidnights(std::initializer_list<std::array<int, 3>> ymd)
{
    // An impossible day in a table is reported by the status check inside ttDays, so a typing
    // error in the expected dates does not pass unnoticed.
    std::vector<double> out;
    for (const auto& d : ymd)
        out.push_back(ttDays(d[0], d[1], d[2], 0, 0, 0));
    return out;
}

struct MonthlyCase {
    const char* name;
    const char* start;
    // In days; the loop passes it with the unit "Day" and the monthly restart switched on.
    double step;
    // As a count it covers the whole sequence and not each month: a count of 8 with 7-day steps
    // gives five dates in January and three in February.
    EndDate end;
    std::vector<double> expected;
};

// With restarts, steps are taken from the start's day of the month, and a step that leaves the
// month is replaced by that same day in the next month. From 1 January by 7 days, 29 January would
// lead to 5 February, but 1 February is produced instead.
TEST(GeneratorVectorDate, MonthlyRestarts)
{
    const AppliedModel none;
    auto iso = [](const char* text) { return StartDate{text, "Iso8601", "TT"}; };
    // Edge cases: 5 January + 70 days falls in March, yet 5 February is still produced. For the
    // end on 4 February, 25 January + 10 days would hit the end exactly, but the new month only
    // starts on the 5th, so the list stops in January. Going backwards, 6 March - 7 days leaves
    // March, so the next date is 20 February.
    const MonthlyCase cases[] = {
        {"7 days to 10 March", "2024-01-01T00:00:00", 7, EndDate(iso("2024-03-10T00:00:00")),
         ttMidnights({{2024, 1, 1}, {2024, 1, 8}, {2024, 1, 15}, {2024, 1, 22}, {2024, 1, 29}, {2024, 2, 1},
                      {2024, 2, 8}, {2024, 2, 15}, {2024, 2, 22}, {2024, 2, 29}, {2024, 3, 1}, {2024, 3, 8}})},
        {"7 days, count 8", "2024-01-01T00:00:00", 7, EndDate(8),
         ttMidnights({{2024, 1, 1}, {2024, 1, 8}, {2024, 1, 15}, {2024, 1, 22}, {2024, 1, 29}, {2024, 2, 1},
                      {2024, 2, 8}, {2024, 2, 15}})},
        {"7 days to 5 March keeps 1 March", "2024-01-01T00:00:00", 7, EndDate(iso("2024-03-05T00:00:00")),
         ttMidnights({{2024, 1, 1}, {2024, 1, 8}, {2024, 1, 15}, {2024, 1, 22}, {2024, 1, 29}, {2024, 2, 1},
                      {2024, 2, 8}, {2024, 2, 15}, {2024, 2, 22}, {2024, 2, 29}, {2024, 3, 1}})},
        {"10 days", "2024-01-05T00:00:00", 10, EndDate(iso("2024-03-31T00:00:00")),
         ttMidnights({{2024, 1, 5}, {2024, 1, 15}, {2024, 1, 25}, {2024, 2, 5}, {2024, 2, 15}, {2024, 2, 25},
                      {2024, 3, 5}, {2024, 3, 15}, {2024, 3, 25}})},
        {"10 days, count 5", "2024-01-05T00:00:00", 10, EndDate(5),
         ttMidnights({{2024, 1, 5}, {2024, 1, 15}, {2024, 1, 25}, {2024, 2, 5}, {2024, 2, 15}})},
        {"40 days", "2024-01-05T00:00:00", 40, EndDate(iso("2024-04-30T00:00:00")),
         ttMidnights({{2024, 1, 5}, {2024, 2, 5}, {2024, 3, 5}, {2024, 4, 5}})},
        {"70 days skips no month", "2024-01-05T00:00:00", 70, EndDate(iso("2024-04-30T00:00:00")),
         ttMidnights({{2024, 1, 5}, {2024, 2, 5}, {2024, 3, 5}, {2024, 4, 5}})},
        {"the end before the month's anchor", "2024-01-05T00:00:00", 10, EndDate(iso("2024-02-04T00:00:00")),
         ttMidnights({{2024, 1, 5}, {2024, 1, 15}, {2024, 1, 25}})},
        {"December to January", "2024-12-05T00:00:00", 30, EndDate(iso("2025-02-10T00:00:00")),
         ttMidnights({{2024, 12, 5}, {2025, 1, 5}, {2025, 2, 5}})},
        {"365 days restart every month", "2023-03-05T00:00:00", 365, EndDate(5),
         ttMidnights({{2023, 3, 5}, {2023, 4, 5}, {2023, 5, 5}, {2023, 6, 5}, {2023, 7, 5}})},
        {"backwards with a count", "2024-03-20T00:00:00", -7, EndDate(5),
         ttMidnights({{2024, 3, 20}, {2024, 3, 13}, {2024, 3, 6}, {2024, 2, 20}, {2024, 2, 13}})},
    };
    for (const MonthlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratorVectorDate generator;
        const auto [dates, first, end] =
            generator.getVectorBoundDates(iso(c.start), step(c.step, "Day", true), c.end, none);
        expectDays(dates, c.expected);
        // For the case of 7 days to 10 March this is 8 March and not the requested 10 March,
        // unlike a range without restarts.
        EXPECT_EQ(end.data(), dates.back().data()); // with restarts, the last generated date
    }
    {
        GeneratorVectorDate generator;
        const Dates years = generator.getVectorDates(iso("2023-03-05T00:00:00"), step(365, "Day", true),
                                                     EndDate(iso("2025-12-31T00:00:00")), none);
        // Ten months of 2023 and twelve each of 2024 and 2025 make 34; a step of 365 days never
        // fits in a month, so each month holds its anchor alone.
        EXPECT_EQ(years.size(), 34u); // March 2023 to December 2025, one anchor each
    }
    // The anchor day must exist in each month that is reached. 31 January + 7 days leaves January,
    // and the restart asks for 31 February, which is refused rather than moved to the end of the
    // month.
    GeneratorVectorDate generator;
    try {
        // The count of 10 forces the sequence beyond January, which holds only one date here.
        generator.getVectorDates(iso("2024-01-31T00:00:00"), step(7, "Day", true), EndDate(10), none);
        ADD_FAILURE() << "accepted";
    } catch (const OutOfRange& e) {
        // The code is checked along with the text, since the same exception type can stand for
        // other fields being out of range.
        EXPECT_EQ(e.code(), OutOfRange::Code::GregorianDay);
        EXPECT_NE(std::string(e.what()).find(": bad day (Cal2jd): "), std::string::npos);
    }
    // The UTC grid inside each month, across the 2016 leap second.
    const AppliedModel civil = test::appliedModels({test::taiUtc()});
    // 30 November + 1 day leaves the month, so the next date is the 30 December anchor and then 31
    // December. One more day would be 1 January at 23:00, after the end. The time 23:00 is kept
    // throughout.
    expectDays(generator.getVectorDates(StartDate{"2016-11-30T23:00:00", "Iso8601", "UTC"}, step(1, "Day", true),
                                        EndDate(StartDate{"2017-01-01T00:00:00", "Iso8601", "UTC"}), civil),
               {utcDays(2016, 11, 30, 23, 0, 0), utcDays(2016, 12, 30, 23, 0, 0), utcDays(2016, 12, 31, 23, 0, 0)});
}

// Each call replaces the list left by the one before, which is why one generator can serve for all
// four requests.
TEST(GeneratorVectorDate, FirstDayHours)
{
    const AppliedModel none;
    GeneratorVectorDate generator;
    const StartDate start{"2024-01-01T00:00:00", "Iso8601", "TT"};
    generator.getVectorDates(start, step(6, "Hour"), EndDate(6), none);
    // Six dates at 6-hour steps reach 06:00 of the second day; only the four on the first day are
    // listed.
    EXPECT_EQ(generator.firstDayHours, (std::vector<int>{0, 6, 12, 18}));
    generator.getVectorDates(start, step(1, "Day"), EndDate(6), none);
    EXPECT_EQ(generator.firstDayHours, (std::vector<int>{0}));
    generator.getVectorDates(start, step(35, "Day", true), EndDate(4), none);
    // With restarts the list is not limited to the first day: the dates of 1 January, 1 February,
    // 1 March and 1 April give four zeros.
    EXPECT_EQ(generator.firstDayHours, (std::vector<int>{0, 0, 0, 0}));
    generator.getVectorDates(StartDate{"2451545", "JD", "TT"}, step(1, "Hour"), EndDate(6), none);
    // The previous call left four entries, so an empty list shows that a Julian day request clears
    // it.
    EXPECT_TRUE(generator.firstDayHours.empty());
}

// The hour has to replace the time of the end as well. If only the start moved to 18:00, the third
// date, 3 January at 18:00, would lie after an end at 00:00 of that day and be lost.
TEST(GeneratorVectorDate, StartHourReplacesTheTimeOfStartAndEnd)
{
    const AppliedModel none;
    GeneratorVectorDate generator;
    const auto [dates, first, end] =
        generator.getVectorBoundDates(StartDate{"2024 1 1 0 0 0", "GregorianDate", "TT"}, step(1, "Day"),
                                      EndDate(StartDate{"2024 1 3 0 0 0", "GregorianDate", "TT"}), none,
                                      std::string("18 00 00"));
    expectDays(dates, {ttDays(2024, 1, 1, 18, 0, 0), ttDays(2024, 1, 2, 18, 0, 0), ttDays(2024, 1, 3, 18, 0, 0)});
    EXPECT_NEAR(days(end), ttDays(2024, 1, 3, 18, 0, 0), microsecond);
    // Decimal seconds of the start hour, and missing fields keep the date's own.
    expectDays(generator.getVectorDates(StartDate{"2024-01-01T10:20:30", "Iso8601", "TT"}, step(1, "Day"),
                                        EndDate(1), none, std::string("06 30 15.5")),
               {ttDays(2024, 1, 1, 6, 30, 15.5)});
    // Only the hour is given, so 10:20:30 becomes 06:20:30.
    expectDays(generator.getVectorDates(StartDate{"2024-01-01T10:20:30", "Iso8601", "TT"}, step(1, "Day"),
                                        EndDate(1), none, std::string("06")),
               {ttDays(2024, 1, 1, 6, 20, 30)});
}

TEST(GeneratorVectorDate, OtherScalesThroughTheirModels)
{
    // The three models together cover the UTC, TDB and UT1 conversions to TT used below.
    const AppliedModel all = test::appliedModels({test::taiUtc(), test::ttMinusTdb(), test::ut1MinusTT()});
    GeneratorVectorDate generator;
    // TDB Julian days: TT = TDB + (TT - TDB) at the TDB date.
    const Dates tdb = generator.getVectorDates(StartDate{"2451545.0", "JD", "TDB"}, step(10, "Day"), EndDate(3), all);
    // The offset varies with time, so the expected value evaluates it again at 2451545, 2451555
    // and 2451565 instead of reusing that of the start.
    for (std::size_t i = 0; i < tdb.size(); ++i)
        EXPECT_NEAR(days(tdb[i]), 10.0 * static_cast<double>(i) + test::ttMinusTdbSeconds(2451545.0 + 10.0 * i) / 86400.0,
                    1e-12);
    // UT1 calendar dates: the fixed difference of the test model.
    const Dates ut1 = generator.getVectorDates(StartDate{"2024-01-01T00:00:00", "Iso8601", "UT1"}, step(1, "Day"),
                                               EndDate(2), all);
    // TT = UT1 - (UT1 - TT), hence the minus sign; it is passed as the seconds of the day, which
    // ttDays simply adds, so values outside 0 to 60 are fine.
    expectDays(ut1, {ttDays(2024, 1, 1, 0, 0, -test::fixedUT1MinusTT),
                     ttDays(2024, 1, 2, 0, 0, -test::fixedUT1MinusTT)});
    // Julian-calendar TDB dates.
    const Dates julianTdb = generator.getVectorDates(StartDate{"1999-12-19T12:00:00", "JulianCalendarDate", "TDB"},
                                                     step(1, "Day"), EndDate(1), all);
    // 1999-12-19 in the Julian calendar is 2000-01-01 in the Gregorian one, so this date is
    // 2451545.0 TDB and only the scale difference is left.
    EXPECT_NEAR(days(julianTdb[0]), test::ttMinusTdbSeconds(2451545.0) / 86400.0, 1e-12);
    // The request read in another scale: the same texts as TDB dates.
    ConfigTableGeneratorDateRecords::ConfigDate request(ConfigTableGeneratorDateRecords::RangeDate{
        step(1, "Day"), StartDate{"2000-01-01T12:00:00", "Iso8601", "TT"},
        EndDate(StartDate{"2000-01-03T12:00:00", "Iso8601", "TT"})});
    const Dates asTT = generator.getVectorDates(request, all);
    // The scale given as an argument takes the place of the one in the request: the fields stay
    // 12:00 but are now read as TDB, not converted from TT to TDB.
    const auto [asTDB, first, end] = generator.getVectorBoundDates(request, "TDB", all);
    ASSERT_EQ(asTDB.size(), 3u);
    // As the fields are the same, each pair differs by TT - TDB alone. A conversion would have
    // given the same instants and a difference of zero.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR((days(asTDB[i]) - days(asTT[i])) * 86400.0, test::ttMinusTdbSeconds(2451545.0 + i), 1e-6);
    EXPECT_NEAR(days(end), 2.0 + test::ttMinusTdbSeconds(2451547.0) / 86400.0, 1e-12);
    // A start and end in different scales pass the check when the output's scale replaces both.
    ConfigTableGeneratorDateRecords::ConfigDate mixed(ConfigTableGeneratorDateRecords::RangeDate{
        step(1, "Day"), StartDate{"2451545", "JD", "TT"}, EndDate(StartDate{"2451546", "JD", "TDB"})});
    // Taken as TT, the two texts are a day apart and give two dates; with their own scales the
    // range would be refused for mixing TT and TDB.
    EXPECT_EQ(std::get<0>(generator.getVectorBoundDates(mixed, "TT", all)).size(), 2u);
}

TEST(GeneratorVectorDate, SingleDates)
{
    const AppliedModel none;
    const AppliedModel civil = test::appliedModels({test::taiUtc()});
    GeneratorVectorDate generator;
    // Compared exactly: noon is a whole Julian day, so the fraction must be 0.0 and must not
    // appear as almost 1 on the day before.
    EXPECT_EQ(generator.getDate(StartDate{"2000-01-01T12:00:00", "Iso8601", "TT"}, none).data(),
              (std::array<double, 2>{2451545.0, 0.0}));
    EXPECT_EQ(toJulianDay("2451545.25", "JD", "TT", none).data(), (std::array<double, 2>{2451545.0, 0.25}));
    EXPECT_NEAR(days(toJulianDay("2016 12 31 23 59 59.5", "GregorianDate", "UTC", civil)),
                utcDays(2016, 12, 31, 23, 59, 59.5), microsecond);
    // One date inside a leap second is the date an explicit set of it gives (a
    // sequence starting there is refused, as the sequence tests show).
    for (const auto& [text, unit, timescale] :
         {std::tuple<std::string, std::string, std::string>{"2016 12 31 23 59 60.5", "GregorianDate", "UTC"},
          {"2017 01 01 00 59 60.5", "GregorianDate", "UTC+01:00"}}) {
        // Both texts name the same instant, since 00:59:60.5 at UTC+01:00 is 23:59:60.5 UTC. The
        // leap second has to be recognised after the offset is applied, not by looking for 23:59
        // in the text.
        SCOPED_TRACE(text + " " + timescale);
        const Dates set = generator.getVectorDates(SetDate{{text}, unit, timescale}, civil);
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(toJulianDay(text, unit, timescale, civil).data(), set.front().data());
        // Half a second before midnight is counted back from the next day, which checks the leap
        // second without giving ERFA a seconds field of 60.
        EXPECT_NEAR(days(set.front()), utcDays(2017, 1, 1, 0, 0, 0) - 0.5 / 86400.0, microsecond);
    }
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { toJulianDay("2451545", "JD", "UTC", none); },
                                                   "JD is not supported in UTC"));
    // Thirty days in February pass as a text of the right form, so the refusal comes from the
    // calendar check and has the type OutOfRange.
    EXPECT_THROW(toJulianDay("2020-02-30T00:00:00", "Iso8601", "TT", none), OutOfRange);
    // An empty list of calendar dates needs no model at all.
    EXPECT_TRUE((toJulianDay<double, TDB, TT>(std::vector<GregorianDate<TDB>>{}, TT(), none).empty()));
    EXPECT_TRUE((toJulianDay<double, UTC, TT>(std::vector<JulianCalendarDate<UTC>>{}, TT(), none).empty()));
    EXPECT_NEAR(days(toCompliantJulianDay(GregorianDate<UTC>(2017, 1, 1, 0, 0, 0.0, UTC()), civil)),
                utcDays(2017, 1, 1, 0, 0, 0), microsecond);
}

struct PairCase {
    const char* unit;
    const char* timescale;
    // The Julian calendar is 13 days behind, so 10 March is written as 26 February, and at
    // UTC-02:00 the hour is written as 04.
    const char* start; // 2024-03-10 06:00:00 in that kind and calendar
    double offsetSeconds; // TT minus the scale's own reading of the fields
};

// Every kind and scale pair, as a range of three 12-hour steps and as a set of
// the same texts: the TT days of 2024-03-10 06:00, 18:00 and 2024-03-11 06:00.
TEST(GeneratorVectorDate, AllElevenPairs)
{
    const AppliedModel all =
        test::appliedModels({test::taiUtc(), test::ttMinusTdb(), test::ut1MinusTT(), test::timeZoneModel()});
    // The target date in TT, from which the expected value of every case is built by adding its
    // offset.
    const double start = ttDays(2024, 3, 10, 6, 0, 0);
    // Derived from the two ERFA helpers, so the leap seconds come from ERFA's table and not from a
    // number typed here.
    const double tai = (utcDays(2024, 3, 10, 6, 0, 0) - start) * 86400.0; // 69.184 s in 2024
    // The test model takes a full Julian day, so the J2000 epoch that ttDays removed is added
    // back.
    const double tdbAt = 2451545.0 + start;
    const PairCase cases[] = {
        {"JD", "TT", "2460379.75", 0.0},
        {"JD", "TDB", "2460379.75", test::ttMinusTdbSeconds(tdbAt)},
        {"JD", "UT1", "2460379.75", -test::fixedUT1MinusTT},
        {"Iso8601", "TT", "2024-03-10T06:00:00", 0.0},
        {"GregorianDate", "TDB", "2024 3 10 6 0 0", test::ttMinusTdbSeconds(tdbAt)},
        {"GregorianDate", "UT1", "2024 03 10 06 00 00", -test::fixedUT1MinusTT},
        {"Iso8601", "UTC", "2024-03-10T06:00:00", tai},
        {"JulianCalendarDate", "TT", "2024-02-26T06:00:00", 0.0},
        {"JulianCalendarDate", "TDB", "2024-02-26T06:00:00", test::ttMinusTdbSeconds(tdbAt)},
        {"JulianCalendarDate", "UT1", "2024-02-26T06:00:00", -test::fixedUT1MinusTT},
        {"JulianCalendarDate", "UTC-02:00", "2024-02-26T04:00:00", tai},
    };
    // The eleven cases are three Julian day scales and four scales for each of the two calendars.
    // UTC appears once with an offset, to take in that path too.
    for (const PairCase& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.timescale);
        GeneratorVectorDate generator;
        const auto [dates, first, end] =
            generator.getVectorBoundDates(StartDate{c.start, c.unit, c.timescale}, step(12, "Hour"), EndDate(3), all);
        ASSERT_EQ(dates.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // Half a day for each 12-hour step. This local name hides the step() helper inside the
            // loop, so the helper cannot be called here.
            const double step = 0.5 * static_cast<double>(i);
            // TT - TDB is taken at each date's own TDB reading
            const double offset =
                std::string(c.timescale) == "TDB" ? test::ttMinusTdbSeconds(tdbAt + step) : c.offsetSeconds;
            EXPECT_NEAR(days(dates[i]), start + step + offset / 86400.0, microsecond) << i;
        }
        EXPECT_EQ(end.data(), dates.back().data());
        const Dates set = generator.getVectorDates(SetDate{{c.start}, c.unit, c.timescale}, all);
        ASSERT_EQ(set.size(), 1u);
        // A range and a set must read the same text to the same bits, so this is an exact
        // comparison and not one within a tolerance.
        EXPECT_EQ(set[0].data(), dates[0].data());
    }
}

// -------------------------------------------------------------------------
// Explicit sets

TEST(GeneratorVectorDateSets, RefusalsInTheirOrder)
{
    // No model is given in any case, so a refusal that names a missing model shows that all the
    // checks before it were passed.
    const AppliedModel none;
    struct Case {
        SetDate set;
        std::optional<std::string> startHour;
        bool logicError;
        std::string message;
    };
    // The first three cases remove one error at a time: an empty list is reported before the start
    // hour, and the start hour before JD in UTC. The fourth shows that an unknown kind is reported
    // even before an empty list. For "24515x7", two good texts come first and the message still
    // quotes the bad one.
    const Case cases[] = {
        {{{}, "JD", "UTC"}, std::string("12 0 0"), false, "The set of dates should have least one element"},
        {{{"2451545"}, "JD", "UTC"}, std::string("12 0 0"), false, "set of dates cannot be combined with 'startHour' "},
        {{{"2451545"}, "JD", "UTC"}, {}, false, "JD is not supported in UTC"},
        {{{}, "Day", "TT"}, {}, true, "Unknown unit date (getVectorDates): Day"},
        {{{}, "Iso8601", "TT"}, std::string("1"), false, "The set of dates should have least one element"},
        {{{"2020-01-01T00:00:00"}, "Iso8601", "TT"}, std::string("1"), false,
         "set of dates cannot be combined with 'startHour' "},
        {{{"2451545"}, "JD", "UTC+01:00"}, {}, true,
         "ambrix does not support this timescale UTC+01:00 with the calendar system JD"},
        {{{"2451545"}, "JD", "LocalTime:Europe/Paris"}, {}, true,
         "ambrix does not support this timescale LocalTime:Europe/Paris with the calendar system JD"},
        {{{"2020-01-01T00:00:00"}, "Iso8601", "TAI"}, {}, true,
         "ambrix does not support this timescale TAI with the calendar system Iso8601"},
        {{{"2020-01-01T00:00:00"}, "GregorianDate", "TT"}, {}, false,
         "'2020-01-01T00:00:00'  is not a valid gregorian date : YYYY MM DD hh mm ss.ssss"},
        {{{"2020 1 1 0 0 0"}, "Iso8601", "TT"}, {}, false,
         "'2020 1 1 0 0 0'  is not a valid date Iso8601 : YYYY-MM-DDThh:mm:ss.ssss"},
        {{{"2020-01-01T00:00:00"}, "Iso8601", "UTCx"}, {}, false,
         "'UTCx' is not a valid UTC offset : UTC+hh:mm or UTC-hh:mm"},
        {{{"2451545", "2451546", "24515x7"}, "JD", "TT"}, {}, false,
         "'24515x7'  is not a valid julian day : JJJJJJJJ.JJJJJJJ"},
        {{{"2451545"}, "JD", "TDB"}, {}, false, "A TimeScale-GeocentricTTmTDB model should be provided."},
        {{{"2020-01-01T00:00:00"}, "Iso8601", "UT1"}, {}, false, "A TimeScale-UT1mTT model should be provided."},
        {{{"2020-01-01T00:00:00"}, "Iso8601", "LocalTime:Europe/Paris"}, {}, false,
         "A TimeScale-TimeZone model should be provided."},
    };
    for (const Case& c : cases) {
        // The cases have no name of their own, so the expected message identifies them; two of
        // them share the empty-list message and two the start hour message.
        SCOPED_TRACE(c.message);
        GeneratorVectorDate generator;
        auto call = [&] { generator.getVectorDates(c.set, none, c.startHour); };
        if (c.logicError)
            EXPECT_TRUE(throwsWithText<std::logic_error>(call, c.message));
        else
            EXPECT_TRUE(throwsWithText<std::runtime_error>(call, c.message));
    }
}

TEST(GeneratorVectorDateSets, DatesInTheOrderGiven)
{
    const AppliedModel none;
    const AppliedModel civil = test::appliedModels({test::taiUtc(), test::timeZoneModel()});
    GeneratorVectorDate generator;
    generator.precisionSecond = 0;
    // The list is neither sorted nor freed of duplicates: the earlier day stays in second place
    // and the repeated one appears twice.
    expectDays(generator.getVectorDates(SetDate{{"2451545.0", "2451544.5", "2451545.0"}, "JD", "TT"}, none),
               {0.0, -0.5, 0.0});
    expectDays(generator.getVectorDates(
                   SetDate{{"2020 1 1 0 0 0.125", "2019 12 31 23 59 59"}, "GregorianDate", "TT"}, none),
               {ttDays(2020, 1, 1, 0, 0, 0.125), ttDays(2019, 12, 31, 23, 59, 59)});
    EXPECT_EQ(generator.precisionSecond, 0); // a set leaves it unchanged
    const Dates julian = generator.getVectorDates(SetDate{{"1582-10-05T00:00:00"}, "JulianCalendarDate", "TT"}, none);
    const Dates gregorian = generator.getVectorDates(SetDate{{"1582-10-15T00:00:00"}, "Iso8601", "TT"}, none);
    // 5 October 1582 in the Julian calendar is the day the Gregorian calendar calls 15 October, so
    // the two must agree exactly.
    EXPECT_EQ(julian[0].data(), gregorian[0].data());
    const Dates utc = generator.getVectorDates(SetDate{{"2020-01-01T00:00:00"}, "Iso8601", "UTC"}, civil);
    EXPECT_EQ(generator.getVectorDates(SetDate{{"2020-01-01T01:00:00"}, "Iso8601", "UTC+01:00"}, civil)[0].data(),
              utc[0].data());
    EXPECT_EQ(generator.getVectorDates(SetDate{{"2019-12-31T18:30:00"}, "Iso8601", "UTC-05:30"}, civil)[0].data(),
              utc[0].data());
    expectDays(utc, {utcDays(2020, 1, 1, 0, 0, 0)});
    // A set accepts a date inside a leap second because no steps are taken from it; a range that
    // starts there is refused.
    expectDays(generator.getVectorDates(SetDate{{"2016 12 31 23 59 60.5"}, "GregorianDate", "UTC"}, civil),
               {utcDays(2016, 12, 31, 23, 59, 60.5)});
    // A text that ends at the last colon has no seconds and is read as 0 seconds, with the same
    // bits as the full text.
    EXPECT_EQ(generator.getVectorDates(SetDate{{"2020-01-01T00:00:", "2020-01-01T00:00:00"}, "Iso8601", "TT"},
                                       none)[0]
                  .data(),
              generator.getVectorDates(SetDate{{"2020-01-01T00:00:00"}, "Iso8601", "TT"}, none)[0].data());
    // The time zone model is present here, so the refusal is about local dates as such and not
    // about a missing model.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] {
            generator.getVectorDates(SetDate{{"2020-01-01T00:00:00"}, "Iso8601", "LocalTime:Europe/Paris"}, civil);
        },
        "Time zone or local calendar dates are not available"));
    EXPECT_THROW(generator.getVectorDates(SetDate{{"2020-02-30T00:00:00"}, "Iso8601", "TT"}, none), OutOfRange);
    // Bound form: the first and last elements as given.
    ConfigTableGeneratorDateRecords::ConfigDate set(SetDate{{"2451546", "2451545", "2451547"}, "JD", "TT"});
    // The middle date is the earliest, so the bounds 2451546 and 2451547 are the first and last by
    // position and not the smallest and largest.
    const auto [dates, first, end] = generator.getVectorBoundDates(set, "TT", none);
    EXPECT_EQ(first.data()[0], 2451546.0);
    EXPECT_EQ(end.data()[0], 2451547.0);
    EXPECT_EQ(generator.getVectorDates(set, none).size(), 3u);
}

// Long sets read in blocks of rows on several threads: the same dates bit for
// bit as in one pass, and the first text that does not read reported, whatever
// the block that meets a later one.
TEST(GeneratorVectorDateSets, BlocksOfRowsGiveTheDatesAndTheFirstFailureOfOnePass)
{
    const AppliedModel civil = test::appliedModels({test::taiUtc()});
    // Holds the concurrency budget at 8 until the end of the test, for the serial generator as
    // well; what separates the two generators is the policy set below.
    const testing::BudgetScope budget(8);
    // One set for each way of reading a text: Julian days, the ISO form and the form separated by
    // spaces.
    SetDate julianDays{{}, "JD", "TT"}, iso{{}, "Iso8601", "UTC"}, spaced{{}, "GregorianDate", "UTC"};
    char text[64];
    for (int k = 0; k < 3000; ++k) {
        std::snprintf(text, sizeof text, "%.10f", 2451544.5 + k * 0.37);
        julianDays.value.push_back(text);
        // Each field cycles with its own period, so the rows are not in time order. Days stay
        // within 1 to 28 and seconds below 60, so every row is a valid date in any month.
        std::snprintf(text, sizeof text, "20%02d-%02d-%02dT%02d:%02d:%02d.%03d", k % 40, 1 + k % 12, 1 + k % 28,
                      k % 24, k % 60, (7 * k) % 60, k % 1000);
        iso.value.push_back(text);
        // Here the fields are written without leading zeros and the years begin in 1972, so rows
        // fall under many different values of TAI - UTC.
        std::snprintf(text, sizeof text, "%d %d %d %d %d %d.%d", 1972 + k % 40, 1 + k % 12, 1 + k % 28, k % 24,
                      k % 60, (7 * k) % 60, k % 10);
        spaced.value.push_back(text);
    }
    for (const SetDate& set : {julianDays, iso, spaced}) {
        SCOPED_TRACE(set.unit);
        GeneratorVectorDate serial, blocks;
        // Setting the policy is what asks for blocks; the serial generator leaves it unset and
        // provides the reference.
        blocks.parallelPolicy.emplace();
        const Dates one = serial.getVectorDates(set, civil);
        const Dates many = blocks.getVectorDates(set, civil);
        ASSERT_EQ(one.size(), set.value.size());
        ASSERT_EQ(many.size(), one.size());
        // Stops at the first difference, as one fault would otherwise be reported for thousands of
        // rows.
        for (std::size_t k = 0; k < one.size(); ++k)
            ASSERT_EQ(many[k].data(), one[k].data()) << k;
        // Two bad texts, the later one in an earlier-finishing block's reach.
        SetDate bad = set;
        // With two bad rows, reporting whichever thread fails first could name row 2900; the
        // result must be row 1700 whatever the timing.
        bad.value[1700] = "x1700";
        bad.value[2900] = "x2900";
        try {
            blocks.getVectorDates(bad, civil);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // The eight characters are the opening quote, x1700, the closing quote and a space,
            // enough to tell which row was reported.
            EXPECT_EQ(std::string(e.what()).substr(0, 8), "'x1700' ");
        }
    }
}

// Calendar sequences made in blocks of days on several threads: the dates of
// makeSequenceRoundedDates (UTC) and of makeVectorDates then round (other
// scales), bit for bit, by count and to an end date, and the same failures.
template <class D>
void expectSequencesOfOnePass(const D& start, const D& end)
{
    // The steps cover different relations to a day: several dates in a day, thousands of dates in
    // less than one day, more than a day for each step, and a sequence going backwards.
    for (const auto& stepCase : {std::pair{1.0, "Hour"}, std::pair{0.37, "Second"}, std::pair{1.5, "Day"},
                                 std::pair{-13.0, "Minute"}}) {
        const double value = stepCase.first;
        const char* const unit = stepCase.second;
        SCOPED_TRACE(std::string(unit) + " " + std::to_string(value));
        GeneratorVectorDate blocks;
        blocks.parallelPolicy.emplace();
        // The test value < 1.0 also holds for -13, so the backward sequence is rounded to three
        // decimals and keeps the quarter second of the start, while the hourly and 1.5-day ones
        // are rounded to whole seconds.
        blocks.precisionSecond = value < 1.0 ? 3 : 0;
        const Step step{value, unit, std::nullopt};
        const Unit::eUnit stepUnit = Unit::getUnitFromName(unit);
        // Generic, so that the same reference serves for a count and for an end date.
        const auto onePass = [&](const auto& endOrCount) {
            // Chosen at compile time from the scale of D. For UTC, stepping and rounding are one
            // operation; for the other scales the sequence is made first and each date is rounded
            // afterwards, and the blocks must give the same dates in either case.
            if constexpr (internal::calendarScale<D>::id == UTC::id) {
                return makeSequenceRoundedDates(start, endOrCount, value, stepUnit, 's', blocks.precisionSecond);
            } else {
                std::vector<D> dates = makeVectorDates(start, endOrCount, value, stepUnit);
                for (D& date : dates)
                    date = round(date, 'Y', 's', blocks.precisionSecond);
                return dates;
            }
        };
        const auto expectSame = [](const std::vector<D>& many, const std::vector<D>& one) {
            ASSERT_EQ(many.size(), one.size());
            for (std::size_t k = 0; k < one.size(); ++k) {
                // The seconds are compared by their bytes, which is stricter than ==: 0.0 and -0.0
                // would count as different. A fatal failure leaves this lambda only, so the other
                // comparisons still run.
                const auto a = many[k].data(), b = one[k].data();
                ASSERT_TRUE(a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
                            a.minute == b.minute && std::memcmp(&a.second, &b.second, sizeof a.second) == 0)
                    << k;
            }
        };
        // 7001 dates are 7000 steps: about 43 minutes at 0.37 s, about 63 days backwards at 13
        // minutes, and 10500 days at 1.5 days.
        expectSame(blocks.getCalendarDates(start, step, 7001), onePass(7001));
        // To the end date (some 34 days) with the steps of a minute or more.
        if (value > 0.0 && std::string(unit) != "Second")
            expectSame(blocks.getCalendarDates(start, step, end), onePass(end));
    }
}

TEST(GeneratorVectorDate, CalendarSequencesInBlocksAreThoseOfOnePass)
{
    const testing::BudgetScope budget(8);
    // In UTC the hourly sequence reaches 23:59:59.25 at its third step and then crosses the leap
    // second, while the quarter second gives the rounding something to do.
    const GregorianCalendarDateRaw start{2016, 12, 31, 20, 59, 59.25}, end{2017, 2, 3, 4, 5, 6.5};
    expectSequencesOfOnePass(GregorianDate<UTC>(start, UTC()), GregorianDate<UTC>(end, UTC()));
    expectSequencesOfOnePass(GregorianDate<TT>(start, TT()), GregorianDate<TT>(end, TT()));
    expectSequencesOfOnePass(GregorianDate<TDB>(start, TDB()), GregorianDate<TDB>(end, TDB()));
    // The same instants under Julian calendar labels, so the month ends and the year end fall at
    // other places in the sequence than for the Gregorian dates.
    expectSequencesOfOnePass(JulianCalendarDate<UTC>::fromGregorianDate(GregorianDate<UTC>(start, UTC())),
                             JulianCalendarDate<UTC>::fromGregorianDate(GregorianDate<UTC>(end, UTC())));
    expectSequencesOfOnePass(JulianCalendarDate<UT1>::fromGregorianDate(GregorianDate<UT1>(start, UT1())),
                             JulianCalendarDate<UT1>::fromGregorianDate(GregorianDate<UT1>(end, UT1())));

    // A start at a leap second, and a step unit that does not step.
    GeneratorVectorDate blocks;
    blocks.parallelPolicy.emplace();
    // A valid date in itself, since the last minute of 2016 has a second 60; it is refused only as
    // a bound of a sequence.
    const GregorianDate<UTC> leap(GregorianCalendarDateRaw{2016, 12, 31, 23, 59, 60.5}, UTC());
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { blocks.getCalendarDates(leap, Step{1.0, "Hour", std::nullopt}, 3000); },
        "The starting date of a sequence should not be at a leap second"));
    // With an end date the message names both bounds, with a count only the start. The blocks have
    // to keep these two wordings apart as the one-pass functions do.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { blocks.getCalendarDates(GregorianDate<UTC>(start, UTC()), Step{1.0, "Hour", std::nullopt}, leap); },
        "The starting or ending date of a sequence should not be at a leap second"));
    // The message names makeSequenceRoundedDates for UTC and makeVectorDates for TT, the functions
    // that one pass would use, so a caller cannot tell from the error that blocks were in use.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { blocks.getCalendarDates(GregorianDate<UTC>(start, UTC()), Step{1.0, "HMS", std::nullopt}, 3000); },
        "makeSequenceRoundedDates supports only a floating-point step"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { blocks.getCalendarDates(GregorianDate<TT>(start, TT()), Step{1.0, "HM", std::nullopt}, 3000); },
        "makeVectorDates supports only a floating-point step"));
}

TEST(GeneratorVectorDateSets, JulianCalendarSetsRefuseTheSpacedFormInternally)
{
    GeneratorVectorDate generator;
    // The text "x" could not be read as a date either, so the message shows that the unit is
    // checked against the calendar type first. The repeated spaces in the message are compared
    // too.
    EXPECT_TRUE(throwsWithText<std::logic_error>(
        [&] { generator.getProcessedCalendarDates<JulianCalendarDate<TT>>(SetDate{{"x"}, "GregorianDate", "TT"}); },
        "Internal error in   GeneratorVectorDate::getProcessedCalendarDates : unit 'GregorianDate' is not compatible "
        "with the type JulianCalendarDate"));
}

TEST(GeneratorVectorDate, SecondsPrecisionOfTexts)
{
    GeneratorVectorDate generator;
    // Decimals are counted as written, trailing zero included: "05.120" gives 3 and not 2.
    generator.computePrecisionSecond("05.120");
    EXPECT_EQ(generator.precisionSecond, 3);
    // One decimal does not lower the 3 already found. The field keeps the largest count seen, so a
    // list of texts can be passed in one after the other.
    generator.computePrecisionSecond("07.5");
    EXPECT_EQ(generator.precisionSecond, 3);
    // A second generator is needed because the count in the first never goes back down.
    GeneratorVectorDate other;
    // A point without digits, no point and an empty text each count as no decimals.
    other.computePrecisionSecond("05.");
    other.computePrecisionSecond("05");
    other.computePrecisionSecond("");
    EXPECT_EQ(other.precisionSecond, 0);
    // Counting stops at the first character that is not a digit, so the space and the x after
    // "1.25" add nothing.
    other.computePrecisionSecond("1.25 x");
    EXPECT_EQ(other.precisionSecond, 2);
    // The sign applies to hours and minutes together: -(5 x 3600 + 30 x 60) = -19800 seconds.
    EXPECT_EQ(GeneratorVectorDate::parseUTCOffset("UTC-05:30").getOffset(), -19800);
    // The two-digit fields are used as written, without a check of their range: 99 x 3600 + 99 x
    // 60 = 362340 seconds.
    EXPECT_EQ(GeneratorVectorDate::parseUTCOffset("UTC+99:99").getOffset(), 362340);
}

} // namespace
} // namespace ambrix::tablegenerator
