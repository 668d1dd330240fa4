// Osculating elements: the engine's heliocentric elements of Venus and of the
// Mars and Jupiter barycentres against Skyfield's osculating_elements_of on
// the same DE405 state, GM and ecliptic matrix; round trips of circular,
// equatorial, retrograde and hyperbolic orbits through the two-body formulas
// written here; the reductions, the periapsis time and the mean motion; the
// degenerate orbits; the failures; the date lists with the parallel switch on
// and off.
#include "geometrytimesupport.h"

#include "base/frame.h"
#include "base/observer.h"
#include "base/place.h"
#include "engine/osculatingelements.h"

#include "budgetscope.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kGMSun = 1.3271244001798698e11; // BODY10_GM of the DE405 constants, km^3/s^2
using TTDate = JulianDay<double, TT>;
using Set1 = KepEltSet1<double, Radian, Km, TTDate>;
using AEIOOM = KepEltAEIOOM<double, Radian, Km>;
using AEIOOT = KepEltAEIOOT<double, Radian, Km, TTDate>;
using ALKHQP = KepEltALKHQP<double, Radian, Km>;

// The difference of two angles brought into [-pi, pi).
double angleDifference(double a, double b) { return std::remainder(a - b, kTwoPi); }

// ---- Two-body formulas: elements to position (km) and velocity (km/s).

struct Classical {
    // Lengths are in km and angles in radians. The sign of a follows the orbit: positive for an
    // ellipse, negative for a hyperbola, where M is the hyperbolic mean anomaly and may exceed pi.
    // The brace lists of the tests depend on this order of fields.
    double a, e, i, omega, Omega, M;
};

// Solves Kepler's equation for the eccentric (or hyperbolic) anomaly, builds position and velocity
// in the orbital plane with x towards periapsis, then turns both into the reference frame. This is
// the inverse of elementsOfState, written without the engine so that a round trip tests the
// engine's formulas. e must differ from 1, and a must be negative when e is above 1.
void stateOf(const Classical& el, double gm, double x[3], double v[3])
{
    double px, py, vx, vy;
    if (el.e < 1) {
        // Newton's iteration on E - e sin E = M, started at E = M. The derivative 1 - e cos E is
        // at least 1 - e, so it stays positive for an ellipse. The number of steps is fixed
        // instead of testing for convergence; once E has converged, further steps change it only
        // by rounding. For e = 0 the first step already returns M.
        double E = el.M;
        for (int k = 0; k < 50; ++k)
            E -= (E - el.e * std::sin(E) - el.M) / (1 - el.e * std::cos(E));
        const double b = el.a * std::sqrt(1 - el.e * el.e);
        const double n = std::sqrt(gm / (el.a * el.a * el.a));
        // The rate is dE/dt, found by differentiating Kepler's equation: (1 - e cos E) dE/dt = n.
        // The velocity components below are the derivatives of px and py multiplied by it.
        const double rate = n / (1 - el.e * std::cos(E));
        px = el.a * (std::cos(E) - el.e);
        py = b * std::sin(E);
        vx = -el.a * std::sin(E) * rate;
        vy = b * std::cos(E) * rate;
    } else {
        // With a negative, A = |a| keeps the cube under the root of the mean motion positive.
        const double A = -el.a;
        // Newton's iteration on e sinh H - H = M. The start solves e sinh H = M, the same equation
        // without the H term, so the first residual is just -H: for e = 2.5 and M = 5, H starts at
        // asinh(2) = 1.4436 with residual -1.4436. The derivative e cosh H - 1 is at least e - 1
        // and cannot vanish here.
        double H = std::asinh(el.M / el.e);
        for (int k = 0; k < 50; ++k)
            H -= (el.e * std::sinh(H) - H - el.M) / (el.e * std::cosh(H) - 1);
        const double b = A * std::sqrt(el.e * el.e - 1);
        const double n = std::sqrt(gm / (A * A * A));
        const double rate = n / (el.e * std::cosh(H) - 1);
        // At H = 0 this gives A (e - 1), the periapsis distance, on the positive x axis. As |H|
        // grows, px decreases and turns negative.
        px = A * (el.e - std::cosh(H));
        py = b * std::sinh(H);
        vx = -A * std::sinh(H) * rate;
        vy = b * std::cosh(H) * rate;
    }
    // R3(Omega) R1(i) R3(omega) applied to the perifocal vectors.
    const double cO = std::cos(el.Omega), sO = std::sin(el.Omega);
    const double ci = std::cos(el.i), si = std::sin(el.i);
    const double cw = std::cos(el.omega), sw = std::sin(el.omega);
    // P is the unit vector towards periapsis and Q the one a quarter turn ahead in the direction
    // of motion, so they are the first two columns of the rotation matrix. The third column is not
    // needed, since the motion has no component out of the orbital plane. For i = 0 both z
    // components are exactly zero.
    const double P[3] = {cO * cw - sO * sw * ci, sO * cw + cO * sw * ci, sw * si};
    const double Q[3] = {-cO * sw - sO * cw * ci, -sO * sw + cO * cw * ci, cw * si};
    for (int k = 0; k < 3; ++k) {
        x[k] = px * P[k] + py * Q[k];
        v[k] = vx * P[k] + vy * Q[k];
    }
}

// Goes from a state to classical elements in two steps: xyzkhqpn gives the non-singular elements,
// and toKepEltAEIOOM turns them into a, e and the angles. The tests therefore exercise both steps
// together. x and v are in km and km/s when gm is in km^3/s^2; any other consistent units work
// too, as in the tests with GM = 1.
AEIOOM elementsOfState(const double x[3], const double v[3], double gm)
{
    double out[6];
    xyzkhqpn(x, v, gm, out);
    ALKHQP ns;
    // The array holds a, the mean longitude, k, h, q and p in that order. Swapping two entries
    // would still compile, as they are all plain doubles.
    ns.aLambda = {{out[0], out[1]}, {}};
    ns.k = out[2];
    ns.h = out[3];
    ns.q = out[4];
    ns.p = out[5];
    // The gravitational parameter is not among the six numbers returned, so it is set by hand. The
    // converted set carries it on, and the later steps to mean motion and periapsis time depend on
    // it.
    ns.gm = gm;
    return toKepEltAEIOOM(ns);
}

struct RoundTripCase {
    const char* name;
    Classical elements;
};

TEST(OsculatingFormulas, OrbitsRoundTripThroughTheTwoBodyState)
{
    // The cases put angles close to the places where a reduction can go wrong. M = -3.1 lies just
    // above -pi, Omega = 3.0 just below pi, and M = 5.0 on a hyperbola would become 5 - 2 pi =
    // -1.28 if it were treated like an elliptic angle.
    const RoundTripCase cases[] = {
        {"Earth-like ellipse", {1.496e8, 0.0167, 0.4, 1.8, -2.9, 0.3}},
        {"eccentric, M near -pi", {4.0e8, 0.6, 0.2, -0.7, 2.2, -3.1}},
        {"retrograde", {2.0e8, 0.3, 2.5, 0.9, 1.1, 2.0}},
        {"nearly polar, Omega near pi", {3.0e8, 0.1, 1.55, 0.4, 3.0, -1.0}},
        {"hyperbola", {-2.0e8, 1.3, 0.7, 0.5, -1.2, 0.7}},
        {"hyperbola, M above pi is kept", {-5.0e7, 2.5, 0.3, -0.4, 0.8, 5.0}},
        {"retrograde hyperbola", {-1.0e8, 1.05, 2.8, 1.5, 0.2, -4.5}},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        double x[3], v[3];
        stateOf(c.elements, kGMSun, x, v);
        const AEIOOM back = elementsOfState(x, v, kGMSun);
        // The ratio makes the tolerance relative, and it also checks the sign: a hyperbola
        // returned with a positive a would give -1.
        EXPECT_NEAR(back.semiMajorAxis() / c.elements.a, 1.0, 1e-13);
        EXPECT_NEAR(back.e, c.elements.e, 1e-13);
        EXPECT_NEAR(back.inclination(), c.elements.i, 1e-13);
        EXPECT_NEAR(angleDifference(back.longitudeAscendingNode(), c.elements.Omega), 0.0, 1e-13);
        // omega comes back as the longitude of periapsis minus Omega, so it may be a whole turn
        // away from the input. In the nearly polar case 0.4 + 3.0 = 3.4 is recovered as 3.4 - 2 pi
        // = -2.883, and subtracting 3.0 gives -5.883, which is 0.4 - 2 pi.
        EXPECT_NEAR(angleDifference(back.argumentPeriapsis(), c.elements.omega), 0.0, 1e-12);
        EXPECT_GT(back.longitudeAscendingNode(), -kPi);
        EXPECT_LE(back.longitudeAscendingNode(), kPi);
        // The difference of two angles that both lie within half a turn of zero can reach almost a
        // whole turn either way. This is why the bounds are wider than those of Omega.
        EXPECT_GT(back.argumentPeriapsis(), -kTwoPi);
        EXPECT_LT(back.argumentPeriapsis(), kTwoPi);
        if (c.elements.e < 1) {
            EXPECT_NEAR(angleDifference(back.meanAnomaly(), c.elements.M), 0.0, 1e-12);
            EXPECT_GE(back.meanAnomaly(), -kPi);
            EXPECT_LT(back.meanAnomaly(), kPi);
        } else {
            // The hyperbolic mean anomaly, not reduced.
            EXPECT_NEAR(back.meanAnomaly(), c.elements.M, 1e-11);
        }
        // GM is handed through and not computed, so it has to come back bit for bit.
        EXPECT_EQ(back.gm, kGMSun);
    }
}

TEST(OsculatingFormulas, CircularAndEquatorialOrbits)
{
    // Round trips: e vanishes (to rounding) and the mean longitude survives;
    // i vanishes and the longitude of periapsis survives.
    {
        double x[3], v[3];
        // On a circle the direction of periapsis is arbitrary: the rounding left in k and h
        // decides how the angle is shared between omega and M. Only their sum with Omega is
        // meaningful, here 0 + 1 + 2 = 3, so that sum is what the test compares.
        stateOf({1.2e8, 0.0, 0.5, 0.0, 1.0, 2.0}, kGMSun, x, v);
        const AEIOOM back = elementsOfState(x, v, kGMSun);
        EXPECT_LT(back.e, 1e-15);
        EXPECT_NEAR(back.inclination(), 0.5, 1e-14);
        EXPECT_NEAR(angleDifference(back.longitudeAscendingNode(), 1.0), 0.0, 1e-14);
        EXPECT_NEAR(angleDifference(back.argumentPeriapsis() + back.longitudeAscendingNode() + back.meanAnomaly(),
                                    3.0),
                    0.0, 1e-13);
    }
    {
        double x[3], v[3];
        // With i and both angles zero, P is (1, 0, 0) and Q is (0, 1, 0), so z and its velocity
        // are exactly zero. This allows the exact comparisons of the inclination and the node with
        // 0.
        stateOf({1.2e8, 0.2, 0.0, 0.0, 0.0, 1.0}, kGMSun, x, v);
        const AEIOOM back = elementsOfState(x, v, kGMSun);
        EXPECT_EQ(back.inclination(), 0.0);
        EXPECT_EQ(back.longitudeAscendingNode(), 0.0);
        EXPECT_NEAR(back.e, 0.2, 1e-14);
        EXPECT_NEAR(angleDifference(back.meanAnomaly(), 1.0), 0.0, 1e-13);
    }
    // Exact non-singular elements: k = h = 0 gives e = 0, varpi = 0, so
    // omega = -Omega and M = lambda reduced; p = q = 0 gives i = 0, Omega = 0
    // and omega = varpi.
    ALKHQP circular;
    circular.aLambda = {{1e8, 7.0}, {}};
    // q and p are sin(i/2) times the cosine and sine of Omega. The values stand for i = 0.4 and
    // Omega = 0.8, which the assertions below expect back.
    circular.q = std::sin(0.2) * std::cos(0.8);
    circular.p = std::sin(0.2) * std::sin(0.8);
    circular.gm = kGMSun;
    const AEIOOM c = toKepEltAEIOOM(circular);
    EXPECT_EQ(c.e, 0.0);
    EXPECT_NEAR(c.inclination(), 0.4, 1e-15);
    EXPECT_NEAR(c.longitudeAscendingNode(), 0.8, 1e-15);
    EXPECT_EQ(c.argumentPeriapsis(), -c.longitudeAscendingNode());
    // The mean longitude 7.0 lies outside [-pi, pi), so one turn is taken off: M = 0.7168. With
    // the longitude of periapsis exactly 0 no other rounding enters, and the comparison can be
    // exact.
    EXPECT_EQ(c.meanAnomaly(), 7.0 - kTwoPi);
    ALKHQP equatorial;
    equatorial.aLambda = {{1e8, 1.0}, {}};
    // k and h encode e = 0.1 and a longitude of periapsis of -2.5. With a mean longitude of 1.0
    // this makes M = 1.0 + 2.5 = 3.5, which is above pi and is reduced to -2.783.
    equatorial.k = 0.1 * std::cos(-2.5);
    equatorial.h = 0.1 * std::sin(-2.5);
    equatorial.gm = kGMSun;
    const AEIOOM q = toKepEltAEIOOM(equatorial);
    EXPECT_EQ(q.inclination(), 0.0);
    EXPECT_EQ(q.longitudeAscendingNode(), 0.0);
    EXPECT_NEAR(q.argumentPeriapsis(), -2.5, 1e-15);
    EXPECT_NEAR(q.meanAnomaly(), 3.5 - kTwoPi, 1e-15);
}

TEST(OsculatingFormulas, MeanMotionPeriodAndPeriapsisTime)
{
    // 1 AU about the Sun alone: n = 0.98561 deg/day, P = 365.257 days. With
    // DE405's own astronomical unit, GM_Sun = k^2 AU^3/day^2 exactly: n is
    // Gauss's constant k = 0.01720209895 rad/day.
    AEIOOM earth;
    // The first entry is a in km and the last is M in radians. The zeros in between leave the
    // orbit in the reference plane, which has no influence on the mean motion or the periapsis
    // time.
    earth.aiwWM = {{149597870.691, 0.0, 0.0, 0.0, 0.5}, {}};
    earth.e = 0.0167;
    earth.gm = kGMSun;
    const TTDate epoch({2451545.0, 0.25}, TT());
    const Set1 full = toKepEltSet1(epoch, earth);
    EXPECT_NEAR(full.meanMotionDegPerDay, 0.98561, 1e-5);
    EXPECT_NEAR(full.meanMotionDegPerDay / (0.01720209895 * 180 / kPi), 1.0, 1e-12);
    ASSERT_TRUE(full.period.has_value());
    EXPECT_NEAR(full.period->data(), 365.257, 1e-3);
    EXPECT_NEAR(full.period->data(), 360 / full.meanMotionDegPerDay, 1e-12);
    EXPECT_EQ(full.meanAnomaly(), 0.5);
    // T = t - M / n: just after periapsis T is a little before the date.
    const double n = 0.01720209895;
    // M = 0.5 corresponds to 0.5 / 0.01720209895 = 29.066 days, so T lies that long before the
    // epoch.
    EXPECT_NEAR((full.t - epoch).data(), -0.5 / n, 1e-9);
    const AEIOOT withT = toKepEltAEIOOT(epoch, earth);
    EXPECT_EQ(withT.t.date1(), full.t.date1());
    EXPECT_EQ(withT.t.date2(), full.t.date2());
    // The epoch's fraction 0.25 minus 29.066 is negative, so whole days have to move out of the
    // first part for the fraction to end in [0, 1).
    EXPECT_GE(withT.t.date2(), 0.0);
    EXPECT_LT(withT.t.date2(), 1.0);
    EXPECT_EQ(withT.semiMajorAxis(), 149597870.691);
    EXPECT_EQ(withT.e, 0.0167);
    // Just before periapsis (M slightly below 2 pi before the reduction): a
    // small negative M and T a little after the date.
    ALKHQP before;
    // h stays zero, so the longitude of periapsis is 0 and M equals the mean longitude 2 pi -
    // 0.01. After the reduction to -0.01, T falls 0.581 days after the epoch; without it T would
    // be the previous passage, about 364.7 days earlier than the epoch.
    before.aLambda = {{149597870.691, kTwoPi - 0.01}, {}};
    before.k = 0.0167;
    before.gm = kGMSun;
    const AEIOOM reduced = toKepEltAEIOOM(before);
    EXPECT_NEAR(reduced.meanAnomaly(), -0.01, 1e-15);
    EXPECT_NEAR((toKepEltSet1(epoch, reduced).t - epoch).data(), 0.01 / n, 1e-9);
    // An unreduced ellipse M given to the conversions is reduced there.
    AEIOOM unreduced = earth;
    // Two extra turns make M = 13.066. If the conversions used it as it stands, T would move back
    // by two more periods, about 730.5 days.
    unreduced.aiwWM.value<4>() = 0.5 + 2 * kTwoPi;
    EXPECT_NEAR(toKepEltSet1(epoch, unreduced).meanAnomaly(), 0.5, 1e-14);
    EXPECT_NEAR((toKepEltAEIOOT(epoch, unreduced).t - epoch).data(), -0.5 / n, 1e-9);
}

TEST(OsculatingFormulas, HyperbolaKeepsItsMeanAnomalyAndHasNoPeriod)
{
    AEIOOM hyperbola;
    hyperbola.aiwWM = {{-1.0e8, 0.3, 0.2, 0.1, 5.0}, {}};
    hyperbola.e = 1.4;
    hyperbola.gm = kGMSun;
    const TTDate epoch({2460000.0, 0.5}, TT());
    const Set1 full = toKepEltSet1(epoch, hyperbola);
    EXPECT_FALSE(full.period.has_value());
    // |a|^3 is 1e24 km^3, so n is about 3.643e-7 rad/s, or 1.803 degrees per day. The sign of a
    // must be dropped first, since a negative cube would give the root of a negative number.
    const double n = std::sqrt(kGMSun / 1e24); // rad/s, from |a|
    EXPECT_NEAR(full.meanMotionDegPerDay / (n * 86400 * 360 / kTwoPi), 1.0, 1e-15);
    EXPECT_EQ(full.meanAnomaly(), 5.0);
    // 5.0 rad at this rate is 158.9 days, so periapsis lies that long before the epoch. Reducing M
    // to -1.28 would move it to a date after the epoch, a passage that a hyperbola does not have.
    EXPECT_NEAR((full.t - epoch).data(), -5.0 / n / 86400, 1e-9);
    const AEIOOT withT = toKepEltAEIOOT(epoch, hyperbola);
    EXPECT_EQ(withT.t.date1(), full.t.date1());
    EXPECT_EQ(withT.t.date2(), full.t.date2());
}

TEST(OsculatingFormulas, DegenerateOrbitsGiveNonFiniteElementsWithoutError)
{
    // An exact parabola: r = 2, v = 1 with GM = 1 (alpha = 0).
    const double x[3] = {2.0, 0.0, 0.0};
    // Here v^2 = 1 equals 2 GM / r = 1, so the energy term 2/r - v^2/GM is exactly zero in
    // floating point and a, its reciprocal, is infinite.
    const double v[3] = {0.0, 1.0, 0.0};
    const AEIOOM parabola = elementsOfState(x, v, 1.0);
    EXPECT_TRUE(std::isinf(parabola.semiMajorAxis()));
    EXPECT_EQ(parabola.e, 1.0);
    const TTDate epoch({2451545.0, 0.0}, TT());
    const Set1 full = toKepEltSet1(epoch, parabola);
    // An infinite a makes the mean motion zero, and dividing M by it leaves no finite periapsis
    // time. The period is absent too, so callers have to test it for a parabola as well as for a
    // hyperbola.
    EXPECT_EQ(full.meanMotionDegPerDay, 0.0);
    EXPECT_FALSE(full.t.isFinite());
    EXPECT_FALSE(full.period.has_value());
    // An exactly retrograde equatorial orbit (c3 = -|c|).
    const double xr[3] = {1.0, 0.0, 0.0};
    // r x v is (0, 0, -1), so the inclination is pi and the orbit has no ascending node. The
    // results have to show this as non-finite numbers, without an exception.
    const double vr[3] = {0.0, -1.0, 0.0};
    const AEIOOM retro = elementsOfState(xr, vr, 1.0);
    EXPECT_FALSE(std::isfinite(retro.inclination()));
    EXPECT_FALSE(std::isfinite(retro.longitudeAscendingNode()));
    EXPECT_FALSE(std::isfinite(retro.meanAnomaly()));
}

TEST(OsculatingFormulas, PeriapsisSetFromRunTimeUnits)
{
    using A = Angle<double>;
    // Builds an angle whose unit is known only at run time: alternative 0 of the value holds the
    // plain number, and the unit travels beside it.
    const auto angle = [](double value, Unit::eUnit unit) {
        return A(A::value_type(std::in_place_index<0>, value), UnitAngle(unit));
    };
    const TTDate t({2451545.0, 0.5}, TT());
    const struct {
        const char* name;
        double a;
        Unit::eUnit unit;
        double km;
    } distances[] = {
        {"km", 1.5e8, Unit::eUnit::Km, 1.5e8},
        {"AU", 1.5, Unit::eUnit::AU, 1.5 * 1.495978707e11 / 1000},
        {"TenMm", 2.0, Unit::eUnit::TenMm, 20000.0},
    };
    for (const auto& d : distances) {
        // This constructor takes the unit of a and those of the three angles at run time and
        // stores km and radians. The date, e and GM are taken over as given.
        const AEIOOT set(ScalarQuantity<double, UnitSignedDistance>(d.a, UnitSignedDistance(d.unit)), 0.2,
                         angle(10.0, Unit::eUnit::Deg), angle(-0.5, Unit::eUnit::Rad),
                         angle(270.0, Unit::eUnit::Deg360), t, kGMSun);
        EXPECT_EQ(set.semiMajorAxis(), d.km) << d.name;
        EXPECT_NEAR(set.inclination(), 10.0 * kPi / 180, 1e-16) << d.name;
        EXPECT_EQ(set.argumentPeriapsis(), -0.5) << d.name;
        // 270 degrees becomes 4.712 rad and is not brought below pi. The constructor converts
        // units without reducing angles.
        EXPECT_NEAR(set.longitudeAscendingNode(), 1.5 * kPi, 1e-15) << d.name;
        EXPECT_EQ(set.e, 0.2);
        EXPECT_EQ(set.gm, kGMSun);
        EXPECT_EQ(set.t.date2(), 0.5);
    }
    // An angle unit in the place of a distance is rejected when the object is built, and the
    // message names the unit as well as the permitted ones.
    EXPECT_EQ(errorOf([&] {
                  AEIOOT(ScalarQuantity<double, UnitSignedDistance>(1.0, UnitSignedDistance(Unit::eUnit::Deg)), 0.2,
                         angle(1, Unit::eUnit::Rad), angle(1, Unit::eUnit::Rad), angle(1, Unit::eUnit::Rad), t,
                         kGMSun);
              }),
              "Unit Deg is not in the list Km, AU, TenMm");
}

// ---- The engine against Skyfield.

struct SkyfieldRow {
    // The rows of the reference table are brace lists in this order, and nearly all fields are
    // doubles, so a changed order would compile and compare the wrong quantities. Angles are in
    // radians, the mean motion in degrees per day, the period in days, and the periapsis date is
    // one Julian date.
    int code;
    double whole, fraction, gm, a, e, i, omega, Omega, M, periapsisTdb, meanMotion, period;
};
const SkyfieldRow kSkyfield[] = {
#include "reference/osculatingreference.inc"
};

class OsculatingEngine : public GeometryTimeEngines<false> {
protected:
    // TT = TDB, so that the dates of the reference are the engine's.
    AppliedModel models(Ambrix& e) const { return modelsOf(e, {kIAU2006A, kUT1Fixed, kTDBZero}); }
};

const Frame kEcliptic{EclipticJ2000{}};

TEST_F(OsculatingEngine, EclipticMatrixIsTheOneOfTheReference)
{
    const double arcsec = kPi / 648000;
    double expected[3][3];
    // The last angle would turn the result from the ecliptic to the equator. Passing 0 for it
    // stops at the ecliptic, which is the frame wanted here.
    eraFw2m(-0.052928 * arcsec, 84381.412819 * arcsec, -0.041775 * arcsec, 0.0, expected);
    const MatrixMN<double, 3, 3> m = engine->getCoordinateTransformationMatrix(
        TTDate({2451545.0, 0.0}, TT()), BCRF{}, Observer(NaifIdBody(0), kEcliptic), models(*engine));
    // Doubles between 0.5 and 1 are 1.1e-16 apart, so with this tolerance the larger elements have
    // to be identical to ERFA's.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m(i, j), expected[i][j], 1e-16) << i << j;
}

TEST_F(OsculatingEngine, ElementsAgreeWithSkyfield)
{
    const AppliedModel applied = models(*engine);
    for (const SkyfieldRow& row : kSkyfield) {
        SCOPED_TRACE(::testing::Message() << row.code << " at " << row.whole << " + " << row.fraction);
        const TTDate t({row.whole, row.fraction}, TT());
        Set1 set;
        engine->getOsculatingElements(t, NaifIdBody(row.code), kEcliptic, applied, set);
        EXPECT_EQ(set.gm, row.gm);
        EXPECT_NEAR(set.semiMajorAxis() / row.a - 1, 0.0, 1e-12);
        EXPECT_NEAR(set.e / row.e - 1, 0.0, 1e-12);
        EXPECT_NEAR(set.inclination() - row.i, 0.0, 1e-10);
        EXPECT_NEAR(angleDifference(set.argumentPeriapsis(), row.omega), 0.0, 1e-10);
        EXPECT_NEAR(angleDifference(set.longitudeAscendingNode(), row.Omega), 0.0, 1e-10);
        EXPECT_NEAR(angleDifference(set.meanAnomaly(), row.M), 0.0, 1e-10);
        EXPECT_NEAR(set.meanMotionDegPerDay / row.meanMotion - 1, 0.0, 1e-12);
        ASSERT_TRUE(set.period.has_value());
        EXPECT_NEAR(set.period->data() / row.period - 1, 0.0, 1e-12);
        // Skyfield gives the passage before the date, the engine the nearest
        // one: they differ by whole periods (0 or 1 here). Skyfield's date is
        // one number (about 3e-10 day of rounding); 1e-10 rad of M is
        // 1e-10 / n days.
        const double n = row.meanMotion * kPi / 180;
        // The two large dates are subtracted first and the small fraction is added afterwards.
        // Forming date1 + date2 first would round the sum to about 5e-10 day.
        const double gap = (set.t.date1() - row.periapsisTdb) + set.t.date2();
        // For a period of 224.7 days and M = 300 degrees, the previous passage is 187.25 days back
        // and the nearest one 37.45 days ahead, so the gap is one period. With M = 100 degrees
        // both sides choose the same passage and the gap is zero.
        const double turns = std::round(gap / row.period);
        EXPECT_TRUE(turns == 0 || turns == 1) << turns;
        EXPECT_NEAR(gap - turns * row.period, 0.0, 1e-10 / n + 1e-9);
        // The nearest passage cannot be further away than half a period. This would fail if M were
        // not reduced before T is computed.
        EXPECT_LE(std::fabs((set.t - t).data()), row.period / 2 + 1e-9);

        // The non-singular set of the same state.
        ALKHQP ns;
        engine->getOsculatingElements(t, NaifIdBody(row.code), kEcliptic, applied, ns);
        EXPECT_EQ(ns.semiMajorAxis(), set.semiMajorAxis());
        // k and h vary smoothly even for small e, so they can be held to 1e-12. The angle omega
        // cannot: its error is that of k and h divided by e, so 1e-12 at e = 0.01 becomes 1e-10.
        EXPECT_NEAR(ns.k, row.e * std::cos(row.omega + row.Omega), 1e-12);
        EXPECT_NEAR(ns.h, row.e * std::sin(row.omega + row.Omega), 1e-12);
        EXPECT_NEAR(ns.q, std::sin(row.i / 2) * std::cos(row.Omega), 1e-12);
        EXPECT_NEAR(ns.p, std::sin(row.i / 2) * std::sin(row.Omega), 1e-12);
        EXPECT_NEAR(angleDifference(ns.meanLongitude(), row.M + row.omega + row.Omega), 0.0, 1e-10);
    }
}

TEST_F(OsculatingEngine, DateListFormsAreTheOneDateForms)
{
    const AppliedModel applied = models(*engine);
    std::vector<TTDate> dates;
    for (const SkyfieldRow& row : kSkyfield)
        if (row.code == 4)
            dates.push_back(TTDate({row.whole, row.fraction}, TT()));
    std::vector<Set1> sets;
    std::vector<AEIOOM> classical;
    std::vector<AEIOOT> withT;
    // The type of the result vector selects the overload, so these three calls compute different
    // element sets for the same dates and body.
    engine->getOsculatingElements(dates, NaifIdBody(4), kEcliptic, applied, sets);
    engine->getOsculatingElements(dates, NaifIdBody(4), kEcliptic, applied, classical);
    engine->getOsculatingElements(dates, NaifIdBody(4), kEcliptic, applied, withT);
    ASSERT_EQ(sets.size(), dates.size());
    ASSERT_EQ(classical.size(), dates.size());
    ASSERT_EQ(withT.size(), dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k) {
        Set1 one;
        engine->getOsculatingElements(dates[k], NaifIdBody(4), kEcliptic, applied, one);
        // The comparison is exact: the list forms have to give the same bits as the single-date
        // form, not just close values.
        EXPECT_EQ(sets[k].aiwWM.cvalues(), one.aiwWM.cvalues());
        EXPECT_EQ(sets[k].t, one.t);
        EXPECT_EQ(classical[k].aiwWM.cvalues(), one.aiwWM.cvalues());
        EXPECT_EQ(classical[k].e, one.e);
        EXPECT_EQ(withT[k].t, one.t);
        EXPECT_EQ(withT[k].semiMajorAxis(), one.semiMajorAxis());
        EXPECT_EQ(withT[k].longitudeAscendingNode(), one.longitudeAscendingNode());
        EXPECT_EQ(withT[k].gm, one.gm);
    }
    // The vector starts with three entries, so finding it empty afterwards shows that an empty
    // date list clears earlier results.
    std::vector<AEIOOM> none(3);
    engine->getOsculatingElements(std::vector<TTDate>{}, NaifIdBody(4), kEcliptic, applied, none);
    EXPECT_TRUE(none.empty());
}

struct OsculatingFailure {
    const char* name;
    int body;
    Frame frame;
    std::vector<const char*> models;
    const char* message;
};

TEST_F(OsculatingEngine, FailuresInTheirOrder)
{
    // The space at the end belongs to the message; the texts are compared in full.
    const char* frameText = "getOsculatingElements supports only the frame : 'EclipticJ2000' ";
    const std::vector<const char*> usual = {kIAU2006A, kUT1Fixed, kTDBZero};
    // Cases with two faults at once fix the order of the checks: position, then frame, then GM,
    // then rotation. Body 499 in BCRF reports the frame and not the GM, and the case without a
    // TT-TDB model reports that model although its frame is unsupported as well. Reordering the
    // steps in the engine would change these messages.
    const OsculatingFailure cases[] = {
        {"BCRF", 299, Frame(BCRF{}), usual, frameText},
        {"MeanJ2000", 299, Frame(MeanJ2000{}), usual, frameText},
        {"EclipticMeanOfDate", 299, Frame(EclipticMeanOfDate{}), usual, frameText},
        {"frame not initialised", 299, Frame(), usual, "First frame not initialized"},
        {"no GM of the Mars centre", 499, kEcliptic, usual, "BODY499_GM not found"},
        {"the frame before the GM", 499, Frame(BCRF{}), usual, frameText},
        {"no TT-TDB model: the position first", 299, Frame(BCRF{}), {kIAU2006A},
         "A TimeScale-GeocentricTTmTDB model should be provided."},
        {"no Earth model: the rotation last", 299, kEcliptic, {kTDBZero},
         "A OrientationBody model should be provided."},
        {"no Earth model, no GM", 499, kEcliptic, {kTDBZero}, "BODY499_GM not found"},
    };
    const TTDate t({2451545.0, 0.25}, TT());
    for (const OsculatingFailure& c : cases) {
        const AppliedModel applied(engine->getModels(std::vector<std::string>(c.models.begin(), c.models.end())));
        ALKHQP ns;
        EXPECT_EQ(errorOf([&] { engine->getOsculatingElements(t, NaifIdBody(c.body), c.frame, applied, ns); }),
                  c.message)
            << c.name;
        Set1 set;
        EXPECT_EQ(errorOf([&] { engine->getOsculatingElements(t, NaifIdBody(c.body), c.frame, applied, set); }),
                  c.message)
            << c.name;
        // The first failure ends a list and leaves the result as it was.
        std::vector<AEIOOT> list(2);
        // The list already has as many entries as there are dates, so its size alone could not
        // reveal an overwrite. The value 0.5 serves as a marker that must still be there after the
        // failure.
        list[0].e = 0.5;
        EXPECT_EQ(errorOf([&] {
                      engine->getOsculatingElements(std::vector<TTDate>{t, t}, NaifIdBody(c.body), c.frame, applied,
                                                    list);
                  }),
                  c.message)
            << c.name;
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].e, 0.5);
    }
    // A body without ephemeris fails in the position, before the frame test.
    ALKHQP ns;
    const std::string missing =
        errorOf([&] { engine->getOsculatingElements(t, NaifIdBody(2000001), Frame(BCRF{}), models(*engine), ns); });
    // The wording of this error is left open. It is enough that the call fails and that the cause
    // is not the frame, although BCRF is unsupported too.
    EXPECT_NE(missing, frameText);
    EXPECT_NE(missing, "no error");
}

TEST_F(OsculatingEngine, DateListsIdenticalWithTheSwitchOnAndOff)
{
    // Without these two checks the test could compare two engines working the same way and pass
    // without testing the parallel path.
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    // Four blocks of 125 dates.
    const testing::BudgetScope budget(4);
    std::vector<TTDate> dates;
    // The dates run from 2440000 to about 2466447 in steps of 53 days. fmod keeps the fraction in
    // [0, 1): k = 100 gives 1.37 and so 0.37.
    for (int k = 0; k < 500; ++k)
        dates.push_back(TTDate({2440000.0 + 53 * k, std::fmod(0.0137 * k, 1.0)}, TT()));
    for (int code : {299, 4, 5}) {
        SCOPED_TRACE(code);
        std::vector<Set1> s1, s2;
        std::vector<AEIOOM> m1, m2;
        std::vector<AEIOOT> t1, t2;
        engine->getOsculatingElements(dates, NaifIdBody(code), kEcliptic, models(*engine), s1);
        sequential->getOsculatingElements(dates, NaifIdBody(code), kEcliptic, models(*sequential), s2);
        engine->getOsculatingElements(dates, NaifIdBody(code), kEcliptic, models(*engine), m1);
        sequential->getOsculatingElements(dates, NaifIdBody(code), kEcliptic, models(*sequential), m2);
        engine->getOsculatingElements(dates, NaifIdBody(code), kEcliptic, models(*engine), t1);
        sequential->getOsculatingElements(dates, NaifIdBody(code), kEcliptic, models(*sequential), t2);
        ASSERT_EQ(s1.size(), dates.size());
        ASSERT_EQ(s2.size(), dates.size());
        for (std::size_t k = 0; k < dates.size(); ++k) {
            EXPECT_EQ(s1[k].aiwWM.cvalues(), s2[k].aiwWM.cvalues()) << k;
            EXPECT_EQ(s1[k].e, s2[k].e) << k;
            EXPECT_EQ(s1[k].t, s2[k].t) << k;
            EXPECT_EQ(s1[k].meanMotionDegPerDay, s2[k].meanMotionDegPerDay) << k;
            // The period is read without a test because these three bodies move on closed orbits.
            // A body with a hyperbolic orbit added to the list would need has_value() first.
            EXPECT_EQ(s1[k].period->data(), s2[k].period->data()) << k;
            EXPECT_EQ(m1[k].aiwWM.cvalues(), m2[k].aiwWM.cvalues()) << k;
            EXPECT_EQ(m1[k].e, m2[k].e) << k;
            EXPECT_EQ(t1[k].aiwW.cvalues(), t2[k].aiwW.cvalues()) << k;
            EXPECT_EQ(t1[k].t, t2[k].t) << k;
        }
    }
}

} // namespace
} // namespace ambrix::test
