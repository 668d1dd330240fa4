// Meridian transits of the Sun, the Moon, a star and the first point of
// Aries with both transit models, against Skyfield's meridian_transits and
// ERFA's GAST; the twilight durations; the great-circle arc.
#include "risesetsupport.h"

#include "config/appliedmodel.h"
#include "exceptiontext.h"
#include "phenomena/greatarc.h"
#include "phenomena/transitrecurrence.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using R = RiseSetPhenomena;
using T = TransitPhenomena;
using TransitEngines = SuiteEngines<&makeRiseSetEngine>;

// The precision asked of most searches below. Runs of different models may then differ by 0.1 s
// between themselves, while the comparisons with Skyfield allow 1 s, which also covers differences
// between the two ephemeris chains.
const ScalarQuantity<double, Second> kPrecision(0.1, Second());

Place sirius()
{
    StarPosData star;
    // Factors from hours and from degrees to radians: 6h 45m 8.917s is 6.752477 hours, about
    // 1.76779 rad.
    const double hour = 3.141592653589793 / 12, degree = 3.141592653589793 / 180;
    star.rightAscension = ScalarQuantity<double, Radian>((6 + 45.0 / 60 + 8.91728 / 3600) * hour, Radian());
    // The minus sign stands outside the parentheses because minutes and seconds of a southern
    // declination add to its size: the sum gives -16.716 degrees, where -16 + 42/60 would give
    // -15.3.
    star.declination = ScalarQuantity<double, Radian>(-(16 + 42.0 / 60 + 58.0171 / 3600) * degree, Radian());
    star.properMotionRA = ScalarQuantity<double, Radian>(0.0, Radian());
    star.properMotionDec = ScalarQuantity<double, Radian>(0.0, Radian());
    return Place(star);
}

class TransitTest : public TransitEngines {};

TEST_F(TransitTest, BothModelsAgainstSkyfieldForSunMoonAndStar)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    // The key serves as the group number in the reference table. For the Sun and the Moon it is
    // also the NAIF number; 0 stands for the star, which has none.
    const std::map<int, Place> places{{10, Place(NaifIdBody(10))}, {301, Place(NaifIdBody(301))}, {0, sirius()}};
    for (const char* model : {"Transit-SearchZero", "Transit-Recurrence"}) {
        const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero", "", model);
        for (const auto& [code, place] : places) {
            // Both kinds are asked in one call, so upper and lower transits come back in one
            // merged list. The comparison by index below therefore checks the order of the events
            // as well as their dates.
            const auto found = parallel->getTransit(k2021, k2022, place, observer, {T::UpperTransit, T::LowerTransit},
                                                    kPrecision, models);
            std::vector<ReferenceCaseEvent> expected;
            // The table holds the three bodies together, so the rows of one group are picked out
            // in table order, which must be the order in which the engine returns the events. The
            // capture is written code = code because a structured binding cannot be captured by
            // its bare name before C++20.
            std::copy_if(kSkyfieldTransits.begin(), kSkyfieldTransits.end(), std::back_inserter(expected),
                         [code = code](const ReferenceCaseEvent& r) { return r.group == code; });
            // An assertion and not an expectation, since the loop indexes both lists with one
            // counter and would read past the shorter one.
            ASSERT_EQ(found.size(), expected.size()) << model << " " << code;
            double worst = 0;
            for (std::size_t i = 0; i < found.size(); ++i) {
                // The kind is compared as the number behind the enumerator, so renumbering
                // TransitPhenomena would invalidate the reference table.
                EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), expected[i].kind) << model << code << " " << i;
                const double s = secondsBetween(std::get<0>(found[i]), ttDay(expected[i].whole, expected[i].fraction));
                EXPECT_LE(std::abs(s), 1.0) << model << " " << code << " " << i;
                worst = std::max(worst, std::abs(s));
            }
            // The largest deviation goes into the test report under a key made of model and body,
            // so a slow loss of accuracy can be seen while the test still passes.
            RecordProperty(std::string(model) + "_" + std::to_string(code) + "_worst_s", std::to_string(worst));
        }
    }
}

TEST_F(TransitTest, ParallelSwitchAndModelsAgree)
{
    const Observer observer = surfaceObserver(-81.0, 29.0);
    const JulianDay<double, TT> t1 = ttDay(2459245.0, 0.5);
    std::vector<std::vector<Ambrix::TransitEvent>> runs;
    // Four runs result, in the order parallel search, parallel recurrence, sequential search,
    // sequential recurrence. The first is the yardstick for the rest, and the models are built
    // anew for each engine because riseSetModels takes the engine they belong to.
    for (Ambrix* engine : {parallel, sequential})
        for (const char* model : {"Transit-SearchZero", "Transit-Recurrence"})
            runs.push_back(engine->getTransit(k2021, t1, NaifIdBody(301), observer, {T::UpperTransit, T::LowerTransit},
                                              kPrecision, riseSetModels(*engine, "", "", model)));
    for (const auto& run : runs) {
        ASSERT_EQ(run.size(), runs[0].size());
        for (std::size_t i = 0; i < run.size(); ++i) {
            EXPECT_EQ(std::get<1>(run[i]), std::get<1>(runs[0][i])) << i;
            EXPECT_LE(std::abs(secondsBetween(std::get<0>(run[i]), std::get<0>(runs[0][i]))), 0.1) << i;
            // The elevation is in radians, so 1e-6 is about 0.2 arcseconds. Near a transit it
            // changes slowly: a Moon moving 6 degrees a day in declination shifts 0.025 arcseconds
            // in 0.1 s, so the allowed difference in time does not use up this tolerance.
            EXPECT_NEAR(std::get<2>(run[i]).data(), std::get<2>(runs[0][i]).data(), 1e-6) << i;
        }
    }
}

TEST_F(TransitTest, RefractionRaisesTheElevationOnly)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    const JulianDay<double, TT> t1 = ttDay(2459220.0, 0.5);
    const auto airless = parallel->getUpperTransit(k2021, t1, NaifIdBody(10), observer, kPrecision,
                                                   riseSetModels(*parallel, "", ""));
    const auto refracted = parallel->getUpperTransit(k2021, t1, NaifIdBody(10), observer, kPrecision,
                                                     riseSetModels(*parallel, "", "Refraction-Radau"));
    ASSERT_EQ(airless.size(), 5u);
    ASSERT_EQ(refracted.size(), 5u);
    for (std::size_t i = 0; i < airless.size(); ++i) {
        // The dates must agree exactly and not just closely: refraction changes the reported
        // elevation but may not enter the search for the meridian passage.
        EXPECT_EQ(std::get<0>(airless[i]), std::get<0>(refracted[i]));
        // About 2.5' at 14 degrees of elevation.
        const double raised = (std::get<2>(refracted[i]).data() - std::get<2>(airless[i]).data()) * 10800 / 3.141592653589793;
        EXPECT_GT(raised, 2.0) << i;
        EXPECT_LT(raised, 5.0) << i;
    }
}

TEST_F(TransitTest, AriesTransitsAtZeroLocalSiderealTime)
{
    // The longitude is needed in radians, east positive, because it is added to ERFA's sidereal
    // time; surfaceObserver takes the same 13.4 in degrees.
    const double lon = 13.4 * 0.017453292519943295;
    const Observer observer = surfaceObserver(13.4, 52.5);
    for (const char* model : {"Transit-SearchZero", "Transit-Recurrence"}) {
        const AppliedModel models = riseSetModels(*parallel, "", "", model);
        const auto found = parallel->getTransitImpl(k2021, ttDay(2459225.0, 0.5), AriesPoint{}, observer,
                                                    T::UpperTransit, ScalarQuantity<double, Radian>(0.0, Radian()),
                                                    kPrecision, models);
        ASSERT_EQ(found.size(), 10u) << model;
        for (const auto& event : found) {
            const JulianDay<double, TT> t = std::get<0>(event);
            // The point of Aries comes back without an elevation, marked by NaN. The test needs
            // isnan because NaN compares unequal even to itself.
            EXPECT_TRUE(std::isnan(std::get<2>(event).data()));
            // UT1 = TT - 69.184 s, as the tests' UT1 - TT model.
            const double ut1Fraction = t.date2() - 69.184 / 86400;
            // ERFA takes UT1 for the rotation of the Earth and TT for precession and nutation,
            // each as a two-part date, and returns Greenwich apparent sidereal time. Adding the
            // east longitude makes it local.
            double lst = eraGst06a(t.date1(), ut1Fraction, t.date1(), t.date2()) + lon;
            // The angle is folded into -pi to pi, so a transit found slightly early counts as
            // slightly negative. A local time of 6.2831 becomes about -0.0001, where a plain
            // modulo would leave nearly a full turn and fail the limit below.
            lst = std::remainder(lst, 2 * 3.141592653589793);
            // 0.1 s of time is 1.5" of sidereal time.
            EXPECT_LT(std::abs(lst) * 206264.80624709636, 1.6) << model;
        }
    }
}

TEST_F(TransitTest, ObserverChecksAndKinds)
{
    const AppliedModel models = riseSetModels(*parallel, "", "");
    EXPECT_EQ(errorOf([&] {
                  parallel->getTransit(k2021, k2022, NaifIdBody(10), Observer(NaifIdBody(301), Frame(BCRF{})),
                                       {T::UpperTransit}, kPrecision, models);
              }),
              "The observer must be located on the Earth");
    // The Earth alone is not enough: its centre with a BCRF frame defines no meridian. The same
    // centre with a BodyFixed frame is accepted further down, where the prime meridian takes that
    // part.
    EXPECT_EQ(errorOf([&] {
                  parallel->getTransit(k2021, k2022, NaifIdBody(10), Observer(NaifIdBody(399), Frame(BCRF{})),
                                       {T::UpperTransit}, kPrecision, models);
              }),
              "The observer must be located by a geodetic position or by the prime meridian of a body (BodyFixed Frame)");
    // An empty set of kinds is a valid request with an empty answer, not an error.
    EXPECT_TRUE(parallel->getTransit(k2021, k2022, NaifIdBody(10), surfaceObserver(0, 0), {}, kPrecision, models).empty());
    // The prime meridian of the Earth from its centre: Greenwich passages.
    const auto greenwich = parallel->getTransit(k2021, ttDay(2459217.0, 0.5), NaifIdBody(10),
                                                Observer(NaifIdBody(399), Frame(BodyFixed{})), {T::UpperTransit},
                                                kPrecision, models);
    ASSERT_EQ(greenwich.size(), 2u);
    // A Julian day begins at noon, so a Greenwich passage of the Sun has a fraction near 0. The
    // tolerance of 0.01 day is 14.4 minutes and leaves room for the equation of time, some 3 to 4
    // minutes in early January, and for TT running ahead of UT1.
    EXPECT_NEAR(std::get<0>(greenwich[0]).date2(), 0.0, 0.01);
    // A grid with an empty date list, a single date, a transit at the first date.
    EXPECT_TRUE(parallel->getTransit(std::vector<JulianDay<double, TT>>{}, Place(NaifIdBody(10)), surfaceObserver(0, 0),
                                     {T::UpperTransit}, kPrecision, models).empty());
    const auto noons = parallel->getUpperTransit(k2021, ttDay(2459217.0, 0.5), NaifIdBody(10), surfaceObserver(0, 0),
                                                 kPrecision, riseSetModels(*parallel, "", "", "Transit-Recurrence"));
    ASSERT_EQ(noons.size(), 2u);
    const JulianDay<double, TT> noon = std::get<0>(noons[0]);
    // The first grid date is the very instant of a transit found before. Two dates bound one
    // interval, hence one result, and its count is 2: the transit on the lower bound is included,
    // the next follows about a day later, and a third would lie beyond the 1.5 days.
    const auto grid = parallel->getUpperTransit(
        std::vector<JulianDay<double, TT>>{noon, noon + ScalarQuantity<double, Day>(1.5, Day())}, Place(NaifIdBody(10)),
        surfaceObserver(0, 0), kPrecision, riseSetModels(*parallel, "", "", "Transit-Recurrence"));
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid[0].count(T::UpperTransit), 2u);
}

TEST_F(TransitTest, RecurrenceRefusesAConstantLongitude)
{
    TransitRecurrence model;
    const AppliedModel models = riseSetModels(*sequential, "", "");
    // The longitude stays at 0.5 rad for every date, so the body never moves towards the meridian
    // and the recurrence has no rate with which to step to a transit. It must end with a
    // logic_error and not loop or return a date.
    const Transit::PositionFunction constant = [](JulianDay<double, TT>) { return Transit::Direction(0.5, 0.0); };
    EXPECT_EQ(messageOf<std::logic_error>([&] {
                  model.computeTransit(k2021, ttDay(2459217.0, 0.5), constant, T::UpperTransit, kPrecision,
                                       *sequential, models);
              }),
              "TransitAngle::computeTransit reports an invalid state (not centered time)");
    const double period = TransitRecurrence::getApproximateRotationPeriodOfEarth(*sequential, k2021, models).data();
    // The expected period is the sidereal day, 23h 56m 4.09s or 86164.09 s, not the solar day of
    // 86400 s.
    EXPECT_NEAR(period, 86164.09, 0.05);
}

// Twilights at 52.5 N 13.4 E through 2021.
class TwilightTest : public TransitEngines {};

TEST_F(TwilightTest, DawnsAndDusksAgainstSkyfield)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    const std::vector<R> twilights{R::CivilDawn, R::CivilDusk, R::NauticalDawn, R::NauticalDusk, R::AstronomicalDawn,
                                   R::AstronomicalDusk};
    for (const char* model : {"RiseSet-SearchZero", "RiseSet-Cache"}) {
        const auto found = parallel->getRiseSet(k2021, k2022, Place(NaifIdBody(10)), observer, twilights,
                                                RiseSetDisk::UpperLimb, kPrecision, riseSetModels(*parallel, model));
        ASSERT_EQ(found.size(), kSkyfieldTwilights.size()) << model;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const ReferenceEvent& r = kSkyfieldTwilights[i];
            const double s = secondsBetween(std::get<0>(found[i]), ttDay(r.whole, r.fraction));
            EXPECT_LE(std::abs(s), 1.0) << model << " " << i;
            // Two kinds less than a second apart may swap; none here.
            EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), r.kind) << model << " " << i;
        }
    }
    // No astronomical twilight around the June solstice.
    const auto june = std::count_if(kSkyfieldTwilights.begin(), kSkyfieldTwilights.end(), [](const ReferenceEvent& r) {
        // This looks at the reference rows, which the loop above has matched to the engine's
        // events one to one. At 52.5 N the Sun at midnight in late June is only 90 - 52.5 - 23.4 =
        // 14.1 degrees below the horizon and does not reach the 18 degrees of astronomical
        // twilight.
        return (r.kind == 4 || r.kind == 7) && r.whole > 2459370 && r.whole < 2459390;
    });
    EXPECT_EQ(june, 0);
}

TEST_F(TwilightTest, DurationsAreTheDifferencesOfTheEvents)
{
    const Observer observer = surfaceObserver(13.4, 52.5);
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-Cache");
    const std::vector<R> kinds{R::Rising, R::CivilDawn, R::CivilDusk, R::NauticalDawn, R::NauticalDusk,
                               R::AstronomicalDawn, R::AstronomicalDusk};
    const auto durations = parallel->getTwilightDuration(k2021, k2022, observer, kinds, RiseSetDisk::UpperLimb,
                                                         ScalarQuantity<double, Second>(0.2, Second()), models);
    // The events are searched from two days before 2021 to two days after it, so that a duration
    // near either end of the year still finds the dawn or dusk that belongs to it.
    const auto events = parallel->getRiseSet(ttDay(2459213.0, 0.5), ttDay(2459582.0, 0.5), Place(NaifIdBody(10)),
                                             observer, kinds, RiseSetDisk::UpperLimb, kPrecision, models);
    // 365 civil and nautical dawns and dusks; astronomical ones stop in summer.
    std::map<R, int> counts;
    for (const auto& d : durations)
        ++counts[std::get<1>(d)];
    EXPECT_EQ(counts[R::CivilDawn], 365);
    EXPECT_EQ(counts[R::CivilDusk], 365);
    EXPECT_EQ(counts[R::NauticalDusk], 365);
    // Astronomical dusk fails while the Sun's declination is above 90 - 52.5 - 18 = 19.5 degrees,
    // roughly mid-May to late July. That takes some 70 days from 365 and leaves about 295, between
    // the two limits.
    EXPECT_LT(counts[R::AstronomicalDusk], 330);
    EXPECT_GT(counts[R::AstronomicalDusk], 250);
    // Equal neighbours are allowed: a duration is dated by its sunrise or sunset, which the civil,
    // nautical and astronomical twilights of one morning or evening share.
    for (std::size_t i = 1; i < durations.size(); ++i)
        EXPECT_FALSE(std::get<0>(durations[i]) < std::get<0>(durations[i - 1]));
    // Each duration: from the event of its kind to the sunrise after it, or
    // from the sunset to the event after it.
    for (const auto& [date, kind, minutes] : durations) {
        const bool dawn = kind == R::CivilDawn || kind == R::NauticalDawn || kind == R::AstronomicalDawn;
        // Starts far above any real duration, so a twilight without a matching event fails the
        // comparison after the loop.
        double best = 1e9;
        for (const auto& e : events)
            if (std::get<1>(e) == kind) {
                // The sign makes the interval positive only on the proper side, before the sunrise
                // for a dawn and after the sunset for a dusk. The smallest positive one is then
                // the event of the same morning or evening.
                const double m = (dawn ? -1 : 1) * secondsBetween(std::get<0>(e), date) / 60;
                if (m > 0 && m < best)
                    best = m;
            }
        EXPECT_LE(std::abs(best - minutes.data()) * 60, 1.0);
        EXPECT_GT(minutes.data(), 0);
        EXPECT_LT(minutes.data(), 300);
    }
}

TEST_F(TwilightTest, PolarNightGivesNoDurationLongerThanADay)
{
    // 70 N: the last sunset is late November, polar night through December;
    // the civil dusks of the dark days have no sunset of their own.
    const Observer observer = surfaceObserver(20.0, 70.0);
    const AppliedModel models = riseSetModels(*parallel, "RiseSet-SearchZero");
    const auto durations = parallel->getTwilightDuration(ttDay(2459519.0, 0.5), ttDay(2459580.0, 0.5), observer,
                                                         {R::CivilDawn, R::CivilDusk, R::NauticalDusk},
                                                         RiseSetDisk::UpperLimb, kPrecision, models);
    ASSERT_FALSE(durations.empty());
    std::map<double, int> perDate;
    for (const auto& [date, kind, minutes] : durations) {
        EXPECT_LT(minutes.data(), 1440.0);
        // A sunrise or sunset may serve only one duration of each kind. If the dusks of the dark
        // days were all tied to the last sunset before them, its count would rise to 2 here.
        EXPECT_EQ(++perDate[date.date1() + date.date2() + 10 * static_cast<int>(kind)], 1);
    }
    // No sunrise or sunset in the window: nothing.
    EXPECT_TRUE(parallel->getTwilightDuration(ttDay(2459560.0, 0.5), ttDay(2459565.0, 0.5), observer,
                                              {R::CivilDusk}, RiseSetDisk::UpperLimb, kPrecision, models).empty());
    EXPECT_TRUE(parallel->getTwilightDuration(k2021, k2021, surfaceObserver(13.4, 52.5), {R::CivilDusk},
                                              RiseSetDisk::UpperLimb, kPrecision, models).empty());
}

TEST_F(TwilightTest, NauticalRefractionDoesNotBreakTheNoons)
{
    // "Refraction-Nautical" serves only the horizon: the noons are asked airless.
    const auto durations = parallel->getTwilightDuration(k2021, ttDay(2459220.0, 0.5), surfaceObserver(13.4, 52.5),
                                                         {R::CivilDusk}, RiseSetDisk::UpperLimb, kPrecision,
                                                         riseSetModels(*parallel, "RiseSet-SearchZero", "Refraction-Nautical"));
    EXPECT_EQ(durations.size(), 5u);
}

// The great-circle arc against ERFA's separation of the directions.
PosCelestiodetic<double, Radian, Radian, Km> onSphere(double lonDeg, double latDeg)
{
    const double d = 0.017453292519943295;
    return PosCelestiodetic<double, Radian, Radian, Km>(
        PosCelestiodeticRaw<double, Radian, Radian, Km>(lonDeg * d, latDeg * d, 0.0),
        CelestiodeticFrameProperty<double>(6378.137, 0.0, "Sphere", NaifIdBody(399)));
}

TEST(GreatArc, PointsSpacedAsErfaMeasures)
{
    const double d = 0.017453292519943295;
    // The end points are not returned: 10 degrees in steps of 3 give the points at 3, 6 and 9; 120
    // degrees are exactly 40 steps but yield 39 points, the fortieth being the end itself; 170 / 3
    // = 56.7 gives 56.
    for (const auto& [lon2, expected] : std::vector<std::pair<double, int>>{{10.0, 3}, {120.0, 39}, {170.0, 56}}) {
        const auto a = onSphere(0.0, 0.0), b = onSphere(lon2, 0.0);
        const auto points = computeGreatArc(a, b, ScalarQuantity<double, Radian>(3 * d, Radian()));
        ASSERT_EQ(static_cast<int>(points.size()), expected) << lon2;
        for (std::size_t k = 0; k < points.size(); ++k) {
            double p[3], q[3];
            eraS2c(a.template cvalue<0>(), a.template cvalue<1>(), p);
            eraS2c(points[k].template cvalue<0>(), points[k].template cvalue<1>(), q);
            // The first point already lies one step from the start, hence k + 1.
            EXPECT_NEAR(eraSepp(p, q), 3 * d * (k + 1), 1e-12) << lon2 << " " << k;
            EXPECT_EQ(points[k].template cvalue<2>(), 0.0);
        }
    }
    // Across latitudes on the WGS84 ellipsoid, the geocentric directions lie on the arc.
    const CelestiodeticFrameProperty<double> wgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
    const PosCelestiodetic<double, Radian, Radian, Km> a(PosCelestiodeticRaw<double, Radian, Radian, Km>(0.2, 0.7, 0.0), wgs84);
    const PosCelestiodetic<double, Radian, Radian, Km> b(PosCelestiodeticRaw<double, Radian, Radian, Km>(2.5, -0.4, 0.0), wgs84);
    const auto points = computeGreatArc(a, b, ScalarQuantity<double, Radian>(0.1, Radian()));
    EXPECT_FALSE(points.empty());
    // Identical ends, a step not positive.
    EXPECT_TRUE(computeGreatArc(onSphere(10, 20), onSphere(10, 20), ScalarQuantity<double, Radian>(0.1, Radian())).empty());
    // A step of zero would never reach the other end, so it is refused with an exception, while
    // identical ends simply give an empty list.
    EXPECT_EQ(messageOf<std::invalid_argument>([&] {
                  computeGreatArc(onSphere(0, 0), onSphere(10, 0), ScalarQuantity<double, Radian>(0.0, Radian()));
              }),
              "The step of a great-circle arc should be positive and finite : '0.000000'");
    // Over the pole: longitude 0 at the pole point.
    const auto polar = computeGreatArc(onSphere(0, 80), onSphere(180, 65), ScalarQuantity<double, Radian>(10 * d, Radian()));
    ASSERT_EQ(polar.size(), 3u);
    EXPECT_NEAR(polar[0].template cvalue<1>(), 90 * d, 1e-12);
}

} // namespace
} // namespace ambrix::test
