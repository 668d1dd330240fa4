// The pieces of the sought-longitude and visibility searches that need no
// ephemeris: the two checks, the runner over functions of time written here,
// the choice and rule of the conjunction classification, the turn onto a
// planet's equator and the visibility search over written elongations.
#include "phenomena/soughtlongitude.h"
#include "phenomena/visibilityphenomenasearch.h"
#include "searchtestsupport.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using internal::Deg180;
using internal::DirectionRad;
using internal::PlaneCartesianRad;
using Kind = ConjunctionPhenomena;
using Seconds = ScalarQuantity<double, Second>;

// Each ordered comparison with NaN is false, so the cases that use it pin down which way a check
// or rule falls when a value is missing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Used as kInf - kInf, which is NaN: the difference of two coordinates when neither is finite.
constexpr double kInf = std::numeric_limits<double>::infinity();

Deg180 deg(double v) { return Deg180(v, DegreeRaw<9>()); }

// Two successive values of a longitude difference, in degrees, with the code expected from
// checkSoughtLongitude (sought) and from checkStationary (stationary) for that same pair.
struct CheckCase {
    double a, b;
    int sought, stationary;
};

TEST(SoughtLongitudeChecks, CodesOfBothChecks)
{
    // Code 2 means the first value is exactly 0, even if the second is NaN; code 1 a sign change
    // to refine; code 0 nothing. The two checks differ on large jumps: from -10 to 10 (20 degrees)
    // the sought check gives 0, from -9 to 9.999 (18.999 degrees) it gives 1, and the stationary
    // check gives 1 for both. A zero in second place, as in (5, 0), gives 0: it is left to the
    // next step, where it comes first, so that it is not counted twice.
    const std::vector<CheckCase> cases{
        {0.0, 3.0, 2, 2},      {0.0, kNaN, 2, 2},     {-5.0, 5.0, 1, 1},      {5.0, -5.0, 1, 1},
        {-10.0, 10.0, 0, 1},   {179.0, -179.0, 0, 1}, {-179.0, 179.0, 0, 1},  {-9.0, 9.999, 1, 1},
        {3.0, 4.0, 0, 0},      {-3.0, -4.0, 0, 0},    {kNaN, 1.0, 0, 0},      {-1.0, kNaN, 0, 0},
        {5.0, 0.0, 0, 0},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(internal::checkSoughtLongitude(deg(c.a), deg(c.b)), c.sought) << c.a << ", " << c.b;
        EXPECT_EQ(internal::checkStationary(deg(c.a), deg(c.b)), c.stationary) << c.a << ", " << c.b;
    }
}

// Runs findSoughtLongitude on the calling side's plain function of days, giving degrees, in steps
// of one day with the threads off, and returns the event dates as days.
std::vector<double> runnerDays(const std::function<double(double)>& f, double from, double to,
                               const std::function<int(Deg180, Deg180)>& check = &internal::checkSoughtLongitude)
{
    const std::function<Deg180(Time)> value = [f](Time t) { return deg(f(since(t))); };
    std::vector<double> out;
    // The precision of 0.01 s is about 1.2e-7 day, well inside the 1e-6 day that the tests below
    // allow on a refined date.
    for (const Time& t : internal::findSoughtLongitude(threadsOff(), day(from), day(to), Seconds(0.01, Second()),
                                                       days(1.0), check, value))
        out.push_back(since(t));
    return out;
}

TEST(SoughtLongitudeRunner, OneEventPerStepAnExactSampleAndNoWrapJump)
{
    // Up through 0 at day 10.5, down at 11.2: the scan resumes at 11.5 and
    // passes over the second crossing.
    const std::vector<double> close = runnerDays([](double t) { return std::min(t - 10.5, 11.2 - t); }, 5, 15);
    // The samples -0.5 at day 10 and 0.2 at day 11 bracket the rise. Resumed at 11.5 the value is
    // already -0.3, so no sign change is left to find.
    ASSERT_EQ(close.size(), 1u);
    EXPECT_NEAR(close[0], 10.5, 1e-6);

    // The sample at day 12 is exactly 0, which is code 2: the date of the sample itself comes
    // back, hence the comparison below without a tolerance.
    const std::vector<double> exact = runnerDays([](double t) { return t - 12.0; }, 5, 15);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0], 12.0);

    // A longitude difference drifting by 20 degrees a day, sampled at -10
    // and +10 about its zeros and at +170 and -170 about the wrap: the
    // sought-longitude check brackets neither, the stationary check both.
    const auto drifting = [](double t) { return reduceIntoCenteredRange(20.0 * (t - 20.5), 360.0); };
    // At 2 degrees a day the samples are -0.5 at day 20 and 1.5 at day 21, a jump small enough for
    // the sought-longitude check to bracket.
    const std::vector<double> zero = runnerDays([](double t) { return 2.0 * (t - 20.25); }, 15, 25);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_NEAR(zero[0], 20.25, 1e-6);
    EXPECT_TRUE(runnerDays(drifting, 15, 45).empty()) << "20 degrees a day is never bracketed";
    // The difference repeats every 18 days, so the wrap after the one at 29.5 falls at 47.5, past
    // the end of the span, and the count stays at 3.
    EXPECT_EQ(runnerDays(drifting, 15, 45, &internal::checkStationary).size(), 3u)
        << "zeros at 20.5 and 38.5, the wrap at 29.5";
    // A function that is NaN throughout yields no event and no exception.
    EXPECT_TRUE(runnerDays([](double) { return kNaN; }, 0, 10).empty());
    // A span whose two ends are equal is accepted and gives an empty result.
    EXPECT_TRUE(runnerDays([](double t) { return t; }, 3, 3).empty());
}

TEST(SoughtLongitudeRunner, RefusesAPrecisionThatIsNotPositive)
{
    // The value crosses 0 at day 2.5, inside the span, so a run that accepted the precision would
    // have an event to refine with it.
    const std::function<Deg180(Time)> value = [](Time t) { return deg(since(t) - 2.5); };
    // NaN is listed because "precision <= 0" is false for it; a test written as "not (precision >
    // 0)" refuses all three values.
    for (const double precision : {0.0, -1.0, kNaN}) {
        EXPECT_THROW(internal::findSoughtLongitude(threadsOff(), day(0), day(5), Seconds(precision, Second()),
                                                   days(1.0), &internal::checkSoughtLongitude, value),
                     std::runtime_error)
            << precision;
    }
}

// One pair of a conjunction in its order: place is the first body, body the NAIF number of the
// second, and classified tells whether the pair seen by observer can be called inferior or
// superior.
struct ClassificationCase {
    std::string what;
    Place place;
    int body;
    Observer observer;
    bool classified;
};

TEST(ConjunctionClassification, WhichPairsAreToldInferiorOrSuperior)
{
    const Frame ecliptic{EclipticTrueOfDate{}};
    // In NAIF numbers 399 is the Earth, 301 the Moon and 10 the Sun; 1 and 2 are the barycentres
    // of Mercury and Venus, 199 and 299 the planets themselves, and 501 is a satellite of 599.
    const Observer geocentre(NaifIdBody(399), ecliptic);
    const Observer site(ObservatoryCode{"005"}, ecliptic);
    const Observer moon(NaifIdBody(301), ecliptic);
    // Two sorts of pair are classified, both only from the Earth's centre or a site on it. Mercury
    // or Venus, as planet or barycentre, must come first with the Sun second. A satellite and its
    // own planet may come in either order, but not with another planet or another satellite.
    const std::vector<ClassificationCase> cases{
        {"Venus then the Sun", Place(NaifIdBody(299)), 10, geocentre, true},
        {"Venus barycentre then the Sun", Place(NaifIdBody(2)), 10, geocentre, true},
        {"Mercury then the Sun", Place(NaifIdBody(199)), 10, geocentre, true},
        {"Mercury barycentre, topocentric", Place(NaifIdBody(1)), 10, site, true},
        {"the Sun then Venus", Place(NaifIdBody(10)), 299, geocentre, false},
        {"Venus then the Sun from the Moon", Place(NaifIdBody(299)), 10, moon, false},
        {"Mars then the Sun", Place(NaifIdBody(499)), 10, geocentre, false},
        {"Venus then Mars", Place(NaifIdBody(299)), 499, geocentre, false},
        {"a star first", Place(StarId(HIPStar{32349})), 10, geocentre, false},
        {"an observatory first", Place(ObservatoryCode{"005"}), 10, geocentre, false},
        {"Io then Jupiter", Place(NaifIdBody(501)), 599, geocentre, true},
        {"Jupiter then Io", Place(NaifIdBody(599)), 501, site, true},
        {"Io then Jupiter from the Moon", Place(NaifIdBody(501)), 599, moon, false},
        {"Io then Saturn", Place(NaifIdBody(501)), 699, geocentre, false},
        {"Io then Europa", Place(NaifIdBody(501)), 502, geocentre, false},
    };
    for (const ClassificationCase& c : cases)
        EXPECT_EQ(internal::isClassifiedConjunction(c.place, NaifIdBody(c.body), c.observer), c.classified) << c.what;
}

TEST(ConjunctionClassification, KindsByDistanceAndByPlaneY)
{
    // The same two numbers are read once as distances and once as plane Y coordinates, with the
    // kind expected from each rule.
    struct Case {
        double first, second;
        Kind byDistance, byY;
    };
    // The rules agree on ordered values and part on ties and NaN. By distance, only first < second
    // is inferior, so the rest falls to superior; by Y, only first > second is superior, so the
    // rest falls to inferior. Replacing either comparison by its negated opposite would keep the
    // ordinary cases and change the NaN ones.
    const std::vector<Case> cases{
        {0.7, 1.0, Kind::InferiorConjunction, Kind::InferiorConjunction},
        {1.7, 1.0, Kind::SuperiorConjunction, Kind::SuperiorConjunction},
        {1.0, 1.0, Kind::SuperiorConjunction, Kind::InferiorConjunction},
        {kNaN, 1.0, Kind::SuperiorConjunction, Kind::InferiorConjunction},
        {1.0, kNaN, Kind::SuperiorConjunction, Kind::InferiorConjunction},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(internal::conjunctionKindByDistance(c.first, c.second), c.byDistance) << c.first << " " << c.second;
        EXPECT_EQ(internal::conjunctionKindByPlaneY(c.first, c.second), c.byY) << c.first << " " << c.second;
    }
    // Exchanging the satellites exchanges the kinds, except at equal Y.
    EXPECT_EQ(internal::conjunctionKindByPlaneY(-2e-5, 3e-5), Kind::InferiorConjunction);
    EXPECT_EQ(internal::conjunctionKindByPlaneY(3e-5, -2e-5), Kind::SuperiorConjunction);
    EXPECT_EQ(internal::conjunctionKindByPlaneY(3e-5, 3e-5), Kind::InferiorConjunction);
}

TEST(TangentPlaneOnEquator, ProjectionTurnedByThePolePositionAngle)
{
    const DirectionRad planet(1.2, 0.3);
    for (const double theta : {0.0, 0.4, 3.0, 5.9}) {
        // The planet projected onto itself is the origin, which no turn moves, so both coordinates
        // are exactly 0 at each angle.
        const PlaneCartesianRad same = internal::tangentPlaneOnEquator(planet, planet, theta);
        EXPECT_EQ(same.cvalue<0>(), 0.0) << theta;
        EXPECT_EQ(same.cvalue<1>(), 0.0) << theta;
    }
    const DirectionRad satellite(1.2003, 0.2998);
    double xi = 0, eta = 0;
    // The reference is the plain tangent-plane projection, about (2.87e-4, -2e-4) radians here. At
    // angle 0 the turn multiplies by exactly 1 and 0, so the coordinates must equal it to the bit.
    ASSERT_EQ(eraTpxes(1.2003, 0.2998, 1.2, 0.3, &xi, &eta), 0);
    const PlaneCartesianRad north = internal::tangentPlaneOnEquator(satellite, planet, 0.0);
    EXPECT_EQ(north.cvalue<0>(), xi);
    EXPECT_EQ(north.cvalue<1>(), eta);
    // A quarter turn takes (xi, eta) to (-eta, xi), about (2e-4, 2.87e-4), which fixes the sense
    // of the rotation. The cosine of this rounded angle is about 6e-17 rather than 0, hence a
    // small tolerance instead of equality.
    const PlaneCartesianRad east = internal::tangentPlaneOnEquator(satellite, planet, 1.5707963267948966);
    EXPECT_NEAR(east.cvalue<0>(), -eta, 1e-18);
    EXPECT_NEAR(east.cvalue<1>(), xi, 1e-18);

    // More than 90 degrees from the planet (statuses 2 and 3): no finite
    // coordinates, hence no event on either side of it.
    for (const DirectionRad& far : {DirectionRad(1.2 + 2.2, 0.3), DirectionRad(1.2 + 3.14159, -0.3)}) {
        // For a point behind the planet eraTpxes still fills in finite numbers, those of the
        // opposite point of the sky. Passed on, they could put a far body close to the planet and
        // create a false conjunction.
        const PlaneCartesianRad p = internal::tangentPlaneOnEquator(far, planet, 0.4);
        EXPECT_FALSE(std::isfinite(p.cvalue<0>()));
        // Radians to degrees; subtracting a finite coordinate leaves the difference not finite.
        const double difference = (p.cvalue<0>() - north.cvalue<0>()) * 57.29577951308232;
        // The other value is just below 0, where the least positive neighbour would make a sign
        // change. The value that is not finite is tried at both ends of the step, and must give
        // code 0 at each.
        EXPECT_EQ(internal::checkSoughtLongitude(deg(difference), deg(-1e-3)), 0);
        EXPECT_EQ(internal::checkSoughtLongitude(deg(-1e-3), deg(difference)), 0);
        EXPECT_EQ(internal::checkSoughtLongitude(deg(kInf - kInf), deg(-1e-3)), 0);
    }
}

TEST(VisibilitySearch, ClassificationDelay)
{
    struct Case {
        double stepDays, delayDays;
    };
    // Steps of 0.1 day and of exactly one minute both give a delay of one minute, while a step of
    // 30 s gives half of itself, 15 s. The one-minute step is therefore not halved.
    const std::vector<Case> cases{{0.1, 1.0 / 1440.0}, {30.0 / 86400.0, 15.0 / 86400.0}, {1.0 / 1440.0, 1.0 / 1440.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(internal::visibilityClassificationDelay(days(c.stepDays)), c.delayDays, 1e-17) << c.stepDays;
}

using Visibility = std::vector<std::tuple<Time, VisibilityPhenomena>>;

// Searches from day 0 to day "to" with the threads off; the elongation function takes days, and
// its values and the threshold are both in radians.
Visibility findVisibility(const std::function<double(double)>& elongation, double threshold,
                          const std::vector<VisibilityPhenomena>& wanted, double step, double to = 20.0)
{
    const std::function<ScalarQuantity<double, Radian>(Time)> e = [elongation](Time t) {
        return ScalarQuantity<double, Radian>(elongation(since(t)), Radian());
    };
    return internal::findVisibilityPhenomena(threadsOff(), day(0), day(to), e,
                                             ScalarQuantity<double, Radian>(threshold, Radian()), wanted, days(step),
                                             Seconds(0.01, Second()));
}

TEST(VisibilitySearch, KindsFollowTheDirectionOfTheCrossing)
{
    // The wave runs between 0.1 and 0.3, so the threshold 0.25 is met where the sine is (0.25 -
    // 0.2) / 0.1 = 1/2.
    const auto wave = [](double t) { return 0.2 + 0.1 * std::sin(kTwoPi * t / 10.0); };
    const std::vector<VisibilityPhenomena> both{VisibilityPhenomena::StartBeingVisible,
                                                VisibilityPhenomena::StartBeingInvisible};
    // sin = 1/2 at 1/12 and 5/12 of the period: up at 0.833 days, down at 4.167.
    const Visibility found = findVisibility(wave, 0.25, both, 0.1);
    // The last two dates are the first two plus one period of 10 days, as the default span of 20
    // days holds two periods.
    const std::vector<double> expected{10.0 / 12, 50.0 / 12, 130.0 / 12, 170.0 / 12};
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(since(std::get<0>(found[i])), expected[i], 1e-6) << i;
        // The wave starts at 0.2, below the threshold, so the first crossing is a rise and the
        // kinds then alternate.
        EXPECT_EQ(std::get<1>(found[i]), i % 2 == 0 ? VisibilityPhenomena::StartBeingVisible
                                                    : VisibilityPhenomena::StartBeingInvisible)
            << i;
    }
    // A negative elongation counts by its size.
    EXPECT_EQ(findVisibility([&](double t) { return -wave(t); }, 0.25, both, 0.1).size(), 4u);

    // Asking for one kind leaves out the other's crossings and keeps the dates in order.
    const Visibility invisible = findVisibility(wave, 0.25, {VisibilityPhenomena::StartBeingInvisible}, 0.1);
    ASSERT_EQ(invisible.size(), 2u);
    EXPECT_NEAR(since(std::get<0>(invisible[0])), 50.0 / 12, 1e-6);
    EXPECT_NEAR(since(std::get<0>(invisible[1])), 170.0 / 12, 1e-6);
    // An empty list of wanted kinds is a valid request with an empty result, given a valid step.
    EXPECT_TRUE(findVisibility(wave, 0.25, {}, 0.1).empty());
    // The Sun seen from the Sun's direction: elongation 0 throughout.
    EXPECT_TRUE(findVisibility([](double) { return 0.0; }, 0.25, both, 0.1).empty());
}

TEST(VisibilitySearch, AnExactSampleIsADateAndBadSettingsAreRefused)
{
    // The margin is exactly 0 at the sample of day 3 (steps of half a day).
    const Visibility found = findVisibility([](double t) { return 0.25 + 0.01 * (t - 3.0); }, 0.25,
                                            {VisibilityPhenomena::StartBeingVisible}, 0.5, 6.0);
    // The margin is -0.005 at day 2.5, 0 at day 3 and 0.005 at day 3.5. Its zero has no sign of
    // its own, yet the event must still be told as a start of visibility, and be reported once
    // although two steps touch it.
    ASSERT_EQ(found.size(), 1u);
    // Half-day steps from 0 are exact in binary, so the sample falls on 3.0 itself and the date
    // needs no tolerance.
    EXPECT_EQ(since(std::get<0>(found[0])), 3.0);
    // The step of 0 is refused even though no kind is wanted, so an empty list does not bypass the
    // check of the settings.
    EXPECT_THROW(findVisibility([](double t) { return t; }, 0.25, {}, 0.0), std::runtime_error);
}

} // namespace
} // namespace ambrix::test
