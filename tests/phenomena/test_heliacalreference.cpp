// "HeliacalRiseSet-Gadre2008" on DE405: Venus, Mercury and Jupiter at 52.5N
// 13.4E over 2000-2009 beside Swiss Ephemeris swe_heliacal_ut with both
// photometric criteria, the place of each event against the target's and
// the Sun's horizon, the same result on threads, the
// widening that keeps the events of short spans between distant conjunctions,
// and intervals at the ephemeris' ends.
#include "heliacalsupport.h"

#include "budgetscope.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/heliacalrisesetgadre2008.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using Time = JulianDay<double, TT>;
using Kind = HeliacalPhenomena;

const ScalarQuantity<double, Second> kPrecision(1.0, Second());
const ScalarQuantity<double, Day> kOneDay(1.0, Day());

class HeliacalDE405 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        parallel_ = makeHeliacalEngine(true).release();
        sequential_ = makeHeliacalEngine(false).release();
    }
    static void TearDownTestSuite()
    {
        delete parallel_;
        delete sequential_;
    }

    static HeliacalEvents search(Ambrix& engine, int body, const std::string& criterion, const Time& t0,
                                 const Time& t1)
    {
        const AppliedModel models = heliacalModels(engine, criterion);
        return engine.getHeliacalRiseSet(t0, t1, Place(NaifIdBody(body)), berlinObserver(), engine, kPrecision,
                                         models);
    }

    // The decade's events per body and criterion, computed once.
    static const HeliacalEvents& decade(int body, const std::string& criterion)
    {
        static std::map<std::pair<int, std::string>, HeliacalEvents> cache;
        const auto key = std::make_pair(body, criterion);
        auto found = cache.find(key);
        if (found == cache.end())
            found = cache.emplace(key, search(*parallel_, body, criterion, k2000, k2010)).first;
        return found->second;
    }

    static Ambrix* parallel_;
    static Ambrix* sequential_;
};

Ambrix* HeliacalDE405::parallel_ = nullptr;
Ambrix* HeliacalDE405::sequential_ = nullptr;

double daysBetween(const Time& a, const Time& b) { return (a - b).data(); }

// Every swe_heliacal_ut morning first has an engine morning rising, every
// evening last an engine evening setting, within 20 days; prints the
// distribution of the differences (engine minus Swiss Ephemeris, days).
void compareWithSwissEphemeris(const std::string& criterion, int body, const HeliacalEvents& found)
{
    std::ostringstream differences;
    int engineMorning = 0;
    int engineEvening = 0;
    for (const auto& [date, kind] : found) {
        engineMorning += kind == Kind::MorningRising;
        engineEvening += kind == Kind::EveningSetting;
    }
    int sweMorning = 0;
    int sweEvening = 0;
    for (const SweHeliacalEvent& ref : kSweHeliacal) {
        if (ref.body != body)
            continue;
        const Kind kind = ref.kind == 0 ? Kind::MorningRising : Kind::EveningSetting;
        (ref.kind == 0 ? sweMorning : sweEvening) += 1;
        const Time swe = ttDay(ref.whole, ref.fraction);
        double best = 1e9;
        for (const auto& [date, k] : found)
            if (k == kind && std::abs(daysBetween(date, swe)) < std::abs(best))
                best = daysBetween(date, swe);
        EXPECT_LE(std::abs(best), 20.0) << criterion << " body " << body << " kind " << ref.kind << " at "
                                        << ref.whole + ref.fraction;
        differences << (ref.kind == 0 ? " R" : " S") << std::lround(best);
    }
    std::cout << criterion << " " << body << ": engine " << engineMorning << " morning risings, " << engineEvening
              << " evening settings; Swiss Ephemeris " << sweMorning << " and " << sweEvening
              << "; days engine - swe:" << differences.str() << "\n";
}

TEST_F(HeliacalDE405, FindsTheSwissEphemerisEventsWithBothPhotometricCriteria)
{
    for (const char* criterion : {kBelokrylov, kSchaefer})
        for (int body : {299, 199, 599})
            compareWithSwissEphemeris(criterion, body, decade(body, criterion));
}

// The elevation (degrees) of place at the date, refracted or, where the
// refraction model gives none (below the horizon), airless.
double elevation(Ambrix& engine, const Time& t, const Place& place, const AppliedModel& models)
{
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
    engine.getPos(t, place, berlinObserver(), models, azEl);
    if (std::isnan(azEl.cvalue<1>()))
        engine.getPos(t, place, berlinObserver(), models.selectAirlessModels(), azEl);
    return azEl.cvalue<1>() * 57.29577951308232;
}

// A morning rising lies between the target's rising and the sunrise: the
// target up, the Sun not; an evening setting between the sunset and the
// target's setting. Up to the one-minute sampling: 0.3 degree.
TEST_F(HeliacalDE405, EachEventLiesBetweenTheTargetsAndTheSunsHorizonCrossings)
{
    Ambrix& engine = *parallel_;
    for (int body : {299, 199, 599}) {
        const Place place{NaifIdBody(body)};
        const AppliedModel models = heliacalModels(engine, kBelokrylov);
        for (const auto& [date, kind] : decade(body, kBelokrylov)) {
            if (kind != Kind::MorningRising && kind != Kind::EveningSetting)
                continue;
            SCOPED_TRACE(std::to_string(body) + " kind " + std::to_string(static_cast<int>(kind)) + " at " +
                         std::to_string(date.date1() + date.date2()));
            EXPECT_GE(elevation(engine, date, place, models), -0.3);
            EXPECT_LE(elevation(engine, date, Place(NaifIdBody(10)), models), 0.3);
        }
    }
}

TEST_F(HeliacalDE405, ThreadsAndTheSwitchGiveTheSameResult)
{
    const Time t0 = ttDay(2451544.0, 0.5);
    const Time t1 = ttDay(2453005.0, 0.5); // 2004-01-01
    const HeliacalEvents reference = search(*sequential_, 299, kBelokrylov, t0, t1);
    ASSERT_FALSE(reference.empty());
    for (int budget : {1, 16}) {
        const testing::BudgetScope scope(budget);
        const HeliacalEvents found = search(*parallel_, 299, kBelokrylov, t0, t1);
        ASSERT_EQ(found.size(), reference.size()) << budget;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(reference[i])) << budget << " " << i;
            // The same bits: the rise/set searches chunk their spans alike
            // for every budget.
            EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(reference[i]))
                << budget << " " << i << ": " << secondsBetween(std::get<0>(found[i]), std::get<0>(reference[i]))
                << " s";
        }
    }
}

// A span of a few weeks keeps the events that the long run gives for it:
// Mars around its 2018 opposition (the next conjunction 402 days after the
// span's end), Jupiter around its conjunction of 2019-12-27 and Saturn
// around that of 2020-01-13.
TEST_F(HeliacalDE405, AShortSpanGivesTheEventsOfALongRunBetweenDistantConjunctions)
{
    struct Case {
        int body;
        Time t0, t1;
    };
    const Time long0 = ttDay(2455927.0, 0.5); // 2012-01-01
    const Time long1 = ttDay(2459580.0, 0.5); // 2022-01-01
    const std::vector<Case> cases{
        {499, ttDay(2458300.0, 0.5), ttDay(2458350.0, 0.5)}, // 2018-06-30 to 2018-08-19
        {599, ttDay(2458818.0, 0.5), ttDay(2458879.0, 0.5)}, // 2019-11-30 to 2020-01-30
        {699, ttDay(2458831.0, 0.5), ttDay(2458893.0, 0.5)}, // 2019-12-13 to 2020-02-13
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const HeliacalEvents all = search(*parallel_, c.body, kBelokrylov, long0, long1);
        HeliacalEvents clipped;
        for (const auto& e : all)
            if (c.t0 <= std::get<0>(e) && std::get<0>(e) <= c.t1)
                clipped.push_back(e);
        EXPECT_FALSE(clipped.empty());
        const HeliacalEvents found = search(*parallel_, c.body, kBelokrylov, c.t0, c.t1);
        EXPECT_EQ(found.size(), clipped.size());
        if (found.size() != clipped.size())
            continue;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(std::get<1>(found[i]), std::get<1>(clipped[i])) << i;
            // The conjunction searches start at different dates, but the
            // rise/set searches of an interval span its whole days: the same
            // dates to the bit.
            EXPECT_TRUE(std::get<0>(found[i]) == std::get<0>(clipped[i]))
                << i << ": " << secondsBetween(std::get<0>(found[i]), std::get<0>(clipped[i])) << " s";
        }
    }
}

// The rise/set searches of an interval span its whole days, except where a
// whole day would leave the ephemeris (1959-12-10 12:00 to 2060-01-16 00:00
// TT): intervals within a day of either end are searched all the same.
TEST_F(HeliacalDE405, IntervalsAtTheEphemerisEndsAreSearched)
{
    Ambrix& engine = *parallel_;
    const HeliacalRiseSetGadre2008 model;
    const AppliedModel models = heliacalModels(engine, kBelokrylov);
    const std::vector<std::pair<Time, Time>> intervals{
        {ttDay(2436912.0, 0.8), ttDay(2436960.0, 0.5)},
        {ttDay(2473440.0, 0.5), ttDay(2473488.0, 0.2)},
    };
    for (const auto& [t0, t1] : intervals) {
        SCOPED_TRACE(t0.date1());
        HeliacalEvents found;
        ASSERT_NO_THROW(found = model.getDayPhenomena(t0, t1, Place(NaifIdBody(599)), berlinObserver(), engine,
                                                      kPrecision, models));
        const ScalarQuantity<double, Minute> minute(1.0, Minute());
        for (const auto& event : found) {
            EXPECT_FALSE(std::get<0>(event) < t0 - minute);
            EXPECT_FALSE(t1 + minute < std::get<0>(event));
        }
    }
}

TEST_F(HeliacalDE405, FailsWithoutTheModelsItNeeds)
{
    Ambrix& engine = *sequential_;
    const Place venus{NaifIdBody(299)};
    const AppliedModel none = geometryModels(engine, {kLightTime});
    try {
        engine.getHeliacalRiseSet(k2010, k2000, venus, berlinObserver(), engine, kPrecision, none);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A HeliacalRiseSet model should be provided.");
    }
    const AppliedModel noVisibility =
        geometryModels(engine, {kLightTime, "Refraction-Bennett-G", "RiseSet-SearchZero", "HeliacalRiseSet-Gadre2008"});
    try {
        engine.getHeliacalRiseSet(k2000, k2000 + kOneDay, venus, berlinObserver(), engine, kPrecision, noVisibility);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A Visibility model should be provided.");
    }
}

} // namespace
} // namespace ambrix::test
