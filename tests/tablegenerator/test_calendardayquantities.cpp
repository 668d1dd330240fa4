// Julian day numbers, days of the week and days of the year of row dates in TT.
// References: ERFA's calendar routines and known weekdays.
#include "tablegenerator/calendardayquantities.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "../units/throwtext.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

using test::throwsWithText;

// The functions use neither the engine nor the models.
Ambrix& noEngine()
{
    // A function-local static is built on the first call and then shared, so the tests do not each
    // construct an engine.
    static Ambrix engine;
    return engine;
}

const AppliedModel noModels;

// Passes the two parts on as given, so a test can choose how a date is split, for instance 2451544
// plus almost a whole day for a moment just before noon.
JulianDay<double, TT> jd(double whole, double fraction) { return JulianDay<double, TT>({whole, fraction}, TT()); }

// 12 h TT of a Gregorian day through ERFA.
JulianDay<double, TT> noonOf(int year, int month, int day)
{
    // ERFA returns the day as 2400000.5 plus the modified Julian date at 0 h, so adding 0.5 to the
    // second part reaches noon. For 2000-01-01 that is 2400000.5 + 51544.5 = 2451545. A status of
    // 0 means that the date was accepted without a warning.
    double d1, d2;
    EXPECT_EQ(eraCal2jd(year, month, day, &d1, &d2), 0);
    return JulianDay<double, TT>(makeJulianDayRaw(d1, d2 + 0.5), TT());
}

TEST(JulianDayInteger, WithinTwoHundredSecondsOfNoon)
{
    const AppliedModel* none = &noModels;
    // The third date has the whole part 2451544 but lies closer to noon of day 2451545. Truncating
    // the whole part would give the wrong number; the result has to be the nearest one.
    const std::vector<JulianDay<double, TT>> dates = {
        jd(2451545, 0.0),
        jd(2451545, 69.184 / 86400.0),     // 12 h UTC in 2017-2024
        jd(2451544, 1.0 - 5.0 / 86400.0),  // 5 s before noon
        jd(2451545, 199.99 / 86400.0),     // just inside the limit
    };
    const std::vector<int> numbers = computeJulianDayInteger(noEngine(), dates, *none);
    EXPECT_EQ(numbers, (std::vector<int>{2451545, 2451545, 2451545, 2451545}));
    EXPECT_TRUE(computeJulianDayInteger(noEngine(), {}, *none).empty());

    // The difference comes from the one-double sum of the parts: about 201 s.
    const std::string prefix = "'type' :'JulianDayInteger' should be called at time 12h - Difference to 12h :";
    // The same distance on both sides of noon. The sign in the message tells which side the date
    // lies on: positive after noon, negative before.
    for (const auto& [date, seconds] : {std::pair{jd(2451545, 201.0 / 86400.0), 201.0},
                                        std::pair{jd(2451544, 1.0 - 201.0 / 86400.0), -201.0}}) {
        try {
            // The first date is valid and the second is not, so one bad row is enough to refuse
            // the whole list.
            computeJulianDayInteger(noEngine(), {jd(2451545, 0), date}, *none);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // rfind with start 0 matches only at the beginning of the text. These two checks are
            // assertions that stop the test, because the substr below relies on the prefix and the
            // 8 characters of the suffix being there.
            ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
            ASSERT_EQ(text.substr(text.size() - 8), " seconds");
            const std::string number = text.substr(prefix.size(), text.size() - 8 - prefix.size());
            // From the point to the end there are the point itself and six digits, hence 7.
            EXPECT_EQ(number.size() - number.find('.'), 7u) << number; // six decimals
            // Near 2451545 neighbouring doubles are 2^-31 day apart, about 4e-5 s, so a difference
            // taken from the summed date cannot be exact. The tolerance of 1e-4 s leaves room for
            // that step.
            EXPECT_NEAR(std::stod(number), seconds, 1e-4);
        }
    }
    // Midnight is half a day from noon.
    EXPECT_THROW(computeJulianDayInteger(noEngine(), {jd(2451544, 0.5)}, *none), std::runtime_error);
}

TEST(DayOfWeekAndYear, KnownDays)
{
    const AppliedModel* none = &noModels;
    struct Case {
        int year, month, day, weekday, dayOfYear;
    };
    // Weekdays count from 0 for Monday to 6 for Sunday, days of the year from 1. 2024-03-01 is 31
    // + 29 + 1 = 61. For 1582-10-15 the year is counted as Gregorian from January on: 273 days up
    // to the end of September plus 15 gives 288, with no gap for the days skipped in October.
    const Case cases[] = {
        {2000, 1, 1, 5, 1},   {1999, 12, 27, 0, 361}, {2000, 1, 2, 6, 2},   {1970, 1, 1, 3, 1},
        {2024, 12, 31, 1, 366}, {2023, 12, 31, 6, 365}, {2024, 3, 1, 4, 61}, {1582, 10, 15, 4, 288},
    };
    std::vector<JulianDay<double, TT>> dates;
    for (const Case& c : cases)
        dates.push_back(noonOf(c.year, c.month, c.day));
    const std::vector<int> weekdays = computeDayOfWeek(noEngine(), dates, *none);
    const std::vector<int> days = computeDayOfYear(noEngine(), dates, *none);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(weekdays[i], cases[i].weekday) << cases[i].year << "-" << cases[i].month << "-" << cases[i].day;
        EXPECT_EQ(days[i], cases[i].dayOfYear) << cases[i].year << "-" << cases[i].month << "-" << cases[i].day;
    }
}

TEST(DayOfWeekAndYear, TheTimeOfDayIsDroppedWithoutAnyCorrection)
{
    const AppliedModel* none = &noModels;
    double d1, d2;
    ASSERT_EQ(eraCal2jd(2024, 1, 1, &d1, &d2), 0); // 2024-01-01 00:00, a Monday
    const auto before = JulianDay<double, TT>(makeJulianDayRaw(d1, d2 - 1.0 / 86400.0), TT()); // 23:59:59 on Sunday
    const auto after = JulianDay<double, TT>(makeJulianDayRaw(d1, d2 + 1.0 / 86400.0), TT());
    // Two seconds lie between the dates, yet both results change: Sunday is 6 and Monday 0, and
    // day 365 of 2023 is followed by day 1 of 2024. Any shift to another time scale, or rounding
    // to the nearest day, would put one of them on the wrong side of midnight.
    EXPECT_EQ(computeDayOfWeek(noEngine(), {before, after}, *none), (std::vector<int>{6, 0}));
    EXPECT_EQ(computeDayOfYear(noEngine(), {before, after}, *none), (std::vector<int>{365, 1}));
}

TEST(DayOfWeekAndYear, RandomDaysAgainstErfa)
{
    const AppliedModel* none = &noModels;
    // The fixed seed makes a failing index reproducible on the same standard library.
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> dayNumber(2299161, 2816787); // 1582-10-15 to 2999-12-31
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    std::vector<JulianDay<double, TT>> dates;
    // Whole Julian dates begin at noon, so a fraction of 0.5 or more already belongs to the next
    // civil day. Random fractions therefore exercise both halves.
    for (int i = 0; i < 2000; ++i)
        dates.push_back(jd(dayNumber(random), fraction(random)));
    const std::vector<int> weekdays = computeDayOfWeek(noEngine(), dates, *none);
    const std::vector<int> days = computeDayOfYear(noEngine(), dates, *none);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        int y, m, d;
        double f;
        const auto parts = dates[i].data();
        // ERFA turns the two-part date into its civil day; the fraction f is not needed, as both
        // quantities ignore the time of day.
        ASSERT_EQ(eraJd2cal(parts[0], parts[1], &y, &m, &d, &f), 0);
        double a1, a2, b1, b2;
        // The a pair is midnight of the civil day and the b pair midnight of 1 January of the same
        // year.
        eraCal2jd(y, m, d, &a1, &a2);
        eraCal2jd(y, 1, 1, &b1, &b2);
        // Midnight ends in .5, so adding 0.5 gives the number of the noon that follows. For
        // 2000-01-01 it is 2451544.5 + 0.5 = 2451545, and 2451545 mod 7 = 5, a Saturday.
        const long number = std::lround(a1 + a2 + 0.5); // Julian day number of the civil day
        EXPECT_EQ(weekdays[i], static_cast<int>(number % 7)) << i; // JDN mod 7: 0 is Monday
        // 1 January is day 1, hence the added one to the distance between the two midnights.
        EXPECT_EQ(days[i], static_cast<int>(std::lround((a1 + a2) - (b1 + b2))) + 1) << i;
    }
}

} // namespace
} // namespace ambrix::tablegenerator
