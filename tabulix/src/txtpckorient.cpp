/*
 * Turns the pole, prime meridian and nutation-precession constants of a body into three Euler
 * angles and, for order 1, their daily rates. Reading and evaluating are separate steps: the first
 * fills a TxtPckRotation through the lookup and checks its sizes, the second only does arithmetic
 * on it, so one rotation can serve many dates. Evaluation relies on those checks, because it
 * indexes the angle array by coefficient number without testing bounds. Angles and rates stay in
 * degrees until a final scaling to radians.
 */
#include "txtpckorient.h"

#include "errorreport.h"

#include <cmath>
#include <cstdio>

namespace tabulix_impl {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kDaysPerCentury = 36525.0;

using Series = TxtPckSeries;

// Reads up to kMaxOrientationValues values of BODY<body>_<suffix>; a longer list is
// refused (a truncated polynomial or series would be silently wrong).
bool readSeries(const ConstantLookup& lookup, int body, const char* suffix, Series& series)
{
    std::snprintf(series.name, sizeof series.name, "BODY%d_%s", body, suffix);
    // The lookup returns the full number of values but writes at most kMaxOrientationValues, so a
    // larger count reveals a list that did not fit. An absent name gives count 0 and still
    // succeeds; the caller decides whether that is acceptable.
    const int count = lookup(series.name, series.values, kMaxOrientationValues);
    if (count > kMaxOrientationValues) {
        tabulix_fatalerror("The constant %s has %d values; at most %d are supported.\n", series.name, count,
                           kMaxOrientationValues);
        return false;
    }
    series.count = count;
    return true;
}

// Starts at the highest degree: coefficients 5, 3, 2 at x = 4 give 2, then 11, then 49. An empty
// series gives 0.
double horner(const Series& p, double x)
{
    double sum = 0.0;
    for (int i = p.count - 1; i >= 0; --i)
        sum = sum * x + p.values[i];
    return sum;
}

// d/dx of the polynomial, each term i coef_i x^(i-1) summed from the highest degree.
double hornerRate(const Series& p, double x)
{
    double sum = 0.0;
    for (int i = p.count - 1; i >= 1; --i) {
        double power = 1.0;
        for (int k = 1; k < i; ++k)
            power *= x;
        sum += p.values[i] * i * power;
    }
    return sum;
}

} // namespace

int tabulix_txtpck_orient_read(const ConstantLookup& lookup, int body, TxtPckRotation& rotation)
{
    Series& ra = rotation.ra;
    Series& dec = rotation.dec;
    Series& pm = rotation.pm;
    if (!readSeries(lookup, body, "POLE_RA", ra) || !readSeries(lookup, body, "POLE_DEC", dec) ||
        !readSeries(lookup, body, "PM", pm))
        return 0;
    if (ra.count == 0 || dec.count == 0 || pm.count == 0) {
        tabulix_fatalerror("Orientation for the target object %d is not available in the ephemeris file.\n", body);
        return 0;
    }
    Series& nutRa = rotation.nutRa;
    Series& nutDec = rotation.nutDec;
    Series& nutPm = rotation.nutPm;
    Series& angles = rotation.angles;
    if (!readSeries(lookup, body, "NUT_PREC_RA", nutRa) || !readSeries(lookup, body, "NUT_PREC_DEC", nutDec) ||
        !readSeries(lookup, body, "NUT_PREC_PM", nutPm) || !readSeries(lookup, body, "NUT_PREC_ANGLES", angles))
        return 0;
    const int system = body / 100;
    // Only a body without angles of its own falls back to its system: 301 reads
    // BODY3_NUT_PREC_ANGLES, while 10 or 300 does not. The second read also replaces angles.name,
    // so the size report below names the list really used.
    if (angles.count == 0 && system >= 1 && system <= 9 && body > 100 * system && body <= 100 * system + 99 &&
        !readSeries(lookup, system, "NUT_PREC_ANGLES", angles))
        return 0;
    if (nutRa.count > 0 || nutDec.count > 0 || nutPm.count > 0 || angles.count > 0) {
        const int pairs = angles.count / 2;
        // Coefficient j is multiplied by a sine or cosine of angle j, so 10 angle values (5 pairs)
        // allow at most 5 coefficients per series; fewer are fine.
        if (nutRa.count > pairs || nutDec.count > pairs || nutPm.count > pairs) {
            tabulix_fatalerror("Wrong size for the array %s.\n", angles.name);
            return 0;
        }
    }
    return 1;
}

int tabulix_txtpck_orient_evaluate(const TxtPckRotation& rotation, double JD0, double time, int order,
                                   stateType& state)
{
    if (order > 1) {
        tabulix_fatalerror("order>=2 is not supported for the orientation using a text PCK files");
        return 0;
    }
    const Series& ra = rotation.ra;
    const Series& dec = rotation.dec;
    const Series& pm = rotation.pm;
    const Series& nutRa = rotation.nutRa;
    const Series& nutDec = rotation.nutDec;
    const Series& nutPm = rotation.nutPm;
    const Series& angles = rotation.angles;

    // Subtracting the epoch from JD0 first keeps the digits of a small time that adding it to a
    // large Julian date would round away.
    const double d = (JD0 - 2451545.0) + time;
    const double T = d / kDaysPerCentury;
    const int pairs = angles.count / 2;
    double theta[kMaxOrientationValues / 2];
    for (int j = 0; j < pairs; ++j)
        theta[j] = kPi * (angles.values[2 * j] + angles.values[2 * j + 1] * T) / 180.0;

    double alpha = horner(ra, T);
    double delta = horner(dec, T);
    double w = horner(pm, d);
    for (int j = 0; j < nutRa.count; ++j)
        alpha += nutRa.values[j] * std::sin(theta[j]);
    for (int j = 0; j < nutDec.count; ++j)
        delta += nutDec.values[j] * std::cos(theta[j]);
    for (int j = 0; j < nutPm.count; ++j)
        w += nutPm.values[j] * std::sin(theta[j]);

    tabulix_stateType_set_0(state, order);
    // fmod keeps the sign of its argument, so the angles lie between -360 and 360, both excluded:
    // 725 becomes 5 and -30 stays -30.
    state.v[0][0] = std::fmod(alpha + 90.0, 360.0);
    state.v[0][1] = std::fmod(90.0 - delta, 360.0);
    state.v[0][2] = std::fmod(w, 360.0);
    if (order == 1) {
        // The pole polynomials run in centuries, so their derivatives are divided by 36525 to
        // become daily rates; the prime meridian already runs in days.
        double alphaRate = hornerRate(ra, T) / kDaysPerCentury;
        double deltaRate = hornerRate(dec, T) / kDaysPerCentury;
        double wRate = hornerRate(pm, d);
        const auto thetaRate = [&](int j) { return kPi * angles.values[2 * j + 1] / 180.0 / kDaysPerCentury; };
        for (int j = 0; j < nutRa.count; ++j)
            alphaRate += nutRa.values[j] * std::cos(theta[j]) * thetaRate(j);
        for (int j = 0; j < nutDec.count; ++j)
            deltaRate -= nutDec.values[j] * std::sin(theta[j]) * thetaRate(j);
        for (int j = 0; j < nutPm.count; ++j)
            wRate += nutPm.values[j] * std::cos(theta[j]) * thetaRate(j);
        state.v[1][0] = alphaRate;
        // The second angle is 90 - delta, hence the changed sign.
        state.v[1][1] = -deltaRate;
        state.v[1][2] = wRate;
    }
    tabulix_stateType_mul_scale(state, kDegToRad);
    return 1;
}

int tabulix_txtpck_orient_compute(const ConstantLookup& lookup, double JD0, double time, int body, int order,
                                  stateType& state)
{
    TxtPckRotation rotation;
    if (!tabulix_txtpck_orient_read(lookup, body, rotation))
        return 0;
    return tabulix_txtpck_orient_evaluate(rotation, JD0, time, order, state);
}

} // namespace tabulix_impl
