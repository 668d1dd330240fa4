// Rounded UTC sequences stepped in civil time, with their refusals.
// Reference: ERFA's Dtf2d and Utctai called here.
#include "timescale/makesequenceroundeddates.h"

#include "../units/throwtext.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// The units a refusal lists, in the order it prints them. HMS and HM appear in it although the
// sequences refuse them too, with another message.
const std::string elapsedList = "HMS, HM, Day, Hour, Minute, Second";

// UTC as a TT Julian day through ERFA: Dtf2d, Utctai, + 32.184 s.
double utcToTTDays(const GregorianDate<UTC>& date)
{
    const auto f = date.data();
    double u1, u2, a1, a2;
    // ERFA returns a negative status for an error and a positive one for a warning such as a
    // dubious year, so only negative values fail.
    EXPECT_GE(eraDtf2d("UTC", f.year, f.month, f.day, f.hour, f.minute, f.second, &u1, &u2), 0);
    EXPECT_GE(eraUtctai(u1, u2, &a1, &a2), 0);
    // The epoch is subtracted from the large part first. The result, about 6200 days for 2017, is
    // then resolved to 8e-8 s; a full Julian day in one double would be resolved only to 4e-5 s,
    // coarser than the 1e-5 s tolerance used below.
    return (a1 - 2451545.0) + a2 + 32.184 / 86400.0;
}

TEST(MakeSequenceRoundedDates, StaysOnTheCivilGridAcrossALeapSecond)
{
    const GregorianDate<UTC> start(2016, 12, 31, 22, 0, 0.0, UTC());
    const GregorianDate<UTC> end(2017, 1, 1, 2, 0, 0.0, UTC());
    // Stepping by 3600 elapsed seconds would give 23:59:60 after 23:00 and 00:59:59 after that.
    // The sequence steps the civil reading instead, so minutes and seconds stay at zero.
    const auto dates = makeSequenceRoundedDates(start, end, 1.0, Unit::eUnit::Hour, 's', 0);
    ASSERT_EQ(dates.size(), 5u);
    const int hours[] = {22, 23, 0, 1, 2};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(dates[i].data().hour, hours[i]);
        EXPECT_EQ(dates[i].data().minute, 0);
        EXPECT_EQ(dates[i].data().second, 0.0);
    }
    // The hour holding the leap second lasts 3601 s in TT.
    EXPECT_NEAR((utcToTTDays(dates[2]) - utcToTTDays(dates[1])) * 86400.0, 3601.0, 1e-5);
    // The hour after midnight has its usual length, so the extra second belongs to the previous
    // step alone.
    EXPECT_NEAR((utcToTTDays(dates[3]) - utcToTTDays(dates[2])) * 86400.0, 3600.0, 1e-5);

    // One-second steps from 23:59:58 read 58, 59, 0, 1: the leap second 23:59:60 exists in UTC but
    // is passed over.
    const auto seconds = makeSequenceRoundedDates(GregorianDate<UTC>(2016, 12, 31, 23, 59, 58.0, UTC()), 4, 1.0,
                                                  Unit::eUnit::Second, 's', 0);
    ASSERT_EQ(seconds.size(), 4u);
    EXPECT_EQ(seconds[1].data().second, 59.0);
    EXPECT_EQ(seconds[2].data().year, 2017);
    EXPECT_EQ(seconds[2].data().second, 0.0);
    EXPECT_EQ(seconds[3].data().second, 1.0);
}

TEST(MakeSequenceRoundedDates, RoundedSecondsAndBounds)
{
    // With one decimal kept, each second must be the double nearest to its decimal value, which i
    // / 10.0 gives; 3 * 0.1 would not.
    const auto tenths = makeSequenceRoundedDates(GregorianDate<UTC>(2020, 5, 1, 0, 0, 0.0, UTC()), 8, 0.1,
                                                 Unit::eUnit::Second, 's', 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tenths[static_cast<std::size_t>(i)].data().second, i / 10.0) << i; // never 0.30000000000000004
    const GregorianDate<UTC> a(2023, 12, 31, 0, 0, 0.0, UTC());
    const GregorianDate<UTC> b(2024, 1, 1, 0, 0, 0.0, UTC());
    // Both ends count: 00:00, 12:00 and the next 00:00 make three dates. Equal ends give one date;
    // an end before the start or a zero count gives none, without an exception.
    EXPECT_EQ(makeSequenceRoundedDates(a, b, 12.0, Unit::eUnit::Hour, 's', 0).size(), 3u);
    EXPECT_EQ(makeSequenceRoundedDates(a, a, 12.0, Unit::eUnit::Hour, 's', 0).size(), 1u);
    EXPECT_TRUE(makeSequenceRoundedDates(b, a, 12.0, Unit::eUnit::Hour, 's', 0).empty());
    EXPECT_TRUE(makeSequenceRoundedDates(a, 0, 12.0, Unit::eUnit::Hour, 's', 0).empty());
    // 1900 is a leap year in the Julian calendar but not in the Gregorian one, so the day after
    // February 28 is the 29th.
    const JulianCalendarDate<UTC> j(1900, 2, 28, 0, 0, 0.0, UTC());
    const auto julian = makeSequenceRoundedDates(j, 2, 1.0, Unit::eUnit::Day, 's', 0);
    ASSERT_EQ(julian.size(), 2u);
    EXPECT_EQ(julian[1].data().day, 29);
}

// An end on the sequence is its last date even when the stepped day lands a bit
// above the end's (17:00 + 5/24 day): the end form is then the count form.
TEST(MakeSequenceRoundedDates, AnEndOnTheSequenceIsTheLastDate)
{
    struct Case {
        GregorianDate<UTC> start, end;
        double step;
        Unit::eUnit unit;
        int count;
    };
    // The last case spans 435 s, that is 29 steps of 15 s and so 30 dates.
    const Case cases[] = {
        {GregorianDate<UTC>(2026, 12, 29, 17, 0, 0.0, UTC()), GregorianDate<UTC>(2026, 12, 29, 22, 0, 0.0, UTC()), 1.0,
         Unit::eUnit::Hour, 6},
        {GregorianDate<UTC>(2026, 12, 29, 7, 0, 0.0, UTC()), GregorianDate<UTC>(2026, 12, 29, 8, 0, 0.0, UTC()), 1.0,
         Unit::eUnit::Hour, 2},
        {GregorianDate<UTC>(2026, 12, 29, 16, 55, 3.0, UTC()), GregorianDate<UTC>(2026, 12, 29, 17, 2, 18.0, UTC()),
         15.0, Unit::eUnit::Second, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const auto toEnd = makeSequenceRoundedDates(c.start, c.end, c.step, c.unit, 's', 0);
        // The count form never sees the end, so it serves as the reference: the end may decide how
        // many dates there are, but not change them.
        const auto counted = makeSequenceRoundedDates(c.start, c.count, c.step, c.unit, 's', 0);
        ASSERT_EQ(toEnd.size(), static_cast<std::size_t>(c.count));
        EXPECT_TRUE(toEnd.back() == c.end);
        for (std::size_t i = 0; i < counted.size(); ++i)
            EXPECT_TRUE(toEnd[i] == counted[i]) << i;
    }
}

TEST(MakeSequenceRoundedDates, Refusals)
{
    // A second of 60.2 lies inside the leap second. Either end there is refused; the count form
    // names only the starting date, while the end form uses one message for both.
    const GregorianDate<UTC> leap(2016, 12, 31, 23, 59, 60.2, UTC());
    const GregorianDate<UTC> good(2017, 1, 1, 0, 0, 0.0, UTC());
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(leap, 3, 1.0, Unit::eUnit::Hour, 's', 0); },
        "The starting date of a sequence should not be at a leap second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(leap, good, 1.0, Unit::eUnit::Hour, 's', 0); },
        "The starting or ending date of a sequence should not be at a leap second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(GregorianDate<UTC>(2016, 12, 31, 0, 0, 0.0, UTC()), leap, 1.0,
                                       Unit::eUnit::Hour, 's', 0); },
        "The starting or ending date of a sequence should not be at a leap second"));
    // HM and HMS are units of elapsed time, but a plain double cannot carry their separate fields,
    // so they get their own message. Deg is no unit of time and gets the list.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, 3, 1.0, Unit::eUnit::HM, 's', 0); },
        "makeSequenceRoundedDates supports only a floating-point step"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, good, 1.0, Unit::eUnit::HMS, 's', 0); },
        "makeSequenceRoundedDates supports only a floating-point step"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, 3, 1.0, Unit::eUnit::Deg, 's', 0); },
        "Unit Deg is not in the list " + elapsedList));
    // With an end date the step must lead towards it, so a negative one is refused even though
    // start and end are equal here.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { makeSequenceRoundedDates(good, good, -1.0, Unit::eUnit::Day, 's', 0); },
        "The step of a sequence with an end date should be finite and strictly positive (step: -1 Day)"));
}

} // namespace
} // namespace ambrix
