// Osculating two-body elements: four element sets and the conversions between
// them, used by Ambrix::getOsculatingElements (heliocentric elements on the
// ecliptic and equinox of J2000).
//
// Units are static: A the angle tag (Radian), D the distance tag (Km); GM is
// in km^3/s^2, the time of periapsis passage a TT Julian day. The semi-major
// axis is negative for a hyperbolic orbit. e eccentricity, i inclination,
// omega argument of periapsis, Omega longitude of the ascending node,
// varpi = Omega + omega, M mean anomaly, lambda = M + varpi.
//
// Ranges: Omega in (-pi, pi], omega in (-2pi, 2pi); M in [-pi, pi) for e < 1.
// For e >= 1, M = lambda - varpi is the hyperbolic mean anomaly e sinh H - H
// (not an angle) and is never reduced, so that T = t - M / n stays the
// periapsis time. Degenerate geometry is not guarded: an exact parabola gives
// an infinite a, a zero mean motion and a non-finite T; an exactly retrograde
// equatorial orbit gives non-finite elements.
//
// Pure functions of their arguments; nothing is allocated.
#pragma once

#include "timescale/julianday.h"
#include "units/angle.h"
#include "units/anglereduction.h"
#include "units/convertdistance.h"
#include "units/convertunitdyntostatic.h"
#include "units/quantity.h"
#include "units/unitruntime.h"
#include "units/unittags.h"

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace ambrix {

// Non-singular elements: (a, lambda), k = e cos varpi, h = e sin varpi,
// q = sin(i/2) cos Omega, p = sin(i/2) sin Omega, GM.
template <class T, class A, class D>
struct KepEltALKHQP {
    Quantity<std::tuple<T, T>, QuantityUnit<D, A>> aLambda{};
    T k = 0;
    T h = 0;
    T q = 0;
    T p = 0;
    T gm = std::numeric_limits<T>::quiet_NaN();

    T semiMajorAxis() const { return aLambda.template cvalue<0>(); }
    T meanLongitude() const { return aLambda.template cvalue<1>(); }
};

// Classical elements: (a, i, omega, Omega, M), e, GM.
template <class T, class A, class D>
struct KepEltAEIOOM {
    Quantity<std::tuple<T, T, T, T, T>, QuantityUnit<D, A, A, A, A>> aiwWM{};
    T e = std::numeric_limits<T>::quiet_NaN();
    T gm = std::numeric_limits<T>::quiet_NaN();

    T semiMajorAxis() const { return aiwWM.template cvalue<0>(); }
    T inclination() const { return aiwWM.template cvalue<1>(); }
    T argumentPeriapsis() const { return aiwWM.template cvalue<2>(); }
    T longitudeAscendingNode() const { return aiwWM.template cvalue<3>(); }
    T meanAnomaly() const { return aiwWM.template cvalue<4>(); }
};

// Classical elements with the time of periapsis passage: (a, i, omega,
// Omega), e, GM, T.
template <class T, class A, class D, class JD>
struct KepEltAEIOOT {
    KepEltAEIOOT() = default;
    // a from "Km", "AU" or "TenMm" and the angles from any angle unit into
    // D and A; the failures of the unit conversions pass unchanged.
    KepEltAEIOOT(const ScalarQuantity<T, UnitSignedDistance>& a, T eccentricity, const Angle<T>& i,
                 const Angle<T>& omega, const Angle<T>& Omega, const JD& periapsisTime, T gravitationalParameter)
        : e(eccentricity), gm(gravitationalParameter), t(periapsisTime)
    {
        D distanceTag;
        convertUnit(aiwW.template value<0>(), distanceTag, a.data(), a.template cunit<0>());
        A angleTag;
        convertUnitDynToStatic<T, A>(aiwW.template value<1>(), angleTag, i.getValue(), i.getUnit());
        convertUnitDynToStatic<T, A>(aiwW.template value<2>(), angleTag, omega.getValue(), omega.getUnit());
        convertUnitDynToStatic<T, A>(aiwW.template value<3>(), angleTag, Omega.getValue(), Omega.getUnit());
    }

    Quantity<std::tuple<T, T, T, T>, QuantityUnit<D, A, A, A>> aiwW{};
    T e = std::numeric_limits<T>::quiet_NaN();
    T gm = std::numeric_limits<T>::quiet_NaN();
    JD t{};

    T semiMajorAxis() const { return aiwW.template cvalue<0>(); }
    T inclination() const { return aiwW.template cvalue<1>(); }
    T argumentPeriapsis() const { return aiwW.template cvalue<2>(); }
    T longitudeAscendingNode() const { return aiwW.template cvalue<3>(); }
};

// The full set: (a, i, omega, Omega, M), e, GM, T, the mean motion in degrees
// per day and, for e < 1 only, the period in days.
template <class T, class A, class D, class JD>
struct KepEltSet1 {
    Quantity<std::tuple<T, T, T, T, T>, QuantityUnit<D, A, A, A, A>> aiwWM{};
    T e = std::numeric_limits<T>::quiet_NaN();
    T gm = std::numeric_limits<T>::quiet_NaN();
    JD t{};
    T meanMotionDegPerDay = std::numeric_limits<T>::quiet_NaN();
    std::optional<ScalarQuantity<T, Day>> period;

    T semiMajorAxis() const { return aiwWM.template cvalue<0>(); }
    T inclination() const { return aiwWM.template cvalue<1>(); }
    T argumentPeriapsis() const { return aiwWM.template cvalue<2>(); }
    T longitudeAscendingNode() const { return aiwWM.template cvalue<3>(); }
    T meanAnomaly() const { return aiwWM.template cvalue<4>(); }
};

namespace internal {

template <class T>
inline constexpr T kTwoPi = T(6.283185307179586476925286766559005768L);

// M into [-pi, pi) for an ellipse; e >= 1 (and NaN e) leave it unchanged.
template <class T>
T reduceMeanAnomaly(T meanAnomaly, T e)
{
    return e < T(1) ? reduceIntoCenteredRange(meanAnomaly, kTwoPi<T>) : meanAnomaly;
}

// Mean motion sqrt(GM / (a^2 |a|)) in rad/s and T = t - (M / n) / 86400 days.
template <class T, class JD>
JD periapsisTime(const JD& epoch, T meanAnomaly, T a, T gm, T& meanMotion)
{
    meanMotion = std::sqrt(gm / (a * a * std::fabs(a)));
    return epoch - ScalarQuantity<T, Day>((meanAnomaly / meanMotion) / T(86400), Day());
}

} // namespace internal

// Position x (km) and velocity v (km/s) to non-singular elements, written to
// out as a (km), lambda (rad, not reduced), k, h, q, p. The closed form with
// the scaled velocity u = v / sqrt(GM): c = x x u, E the eccentricity vector,
// F = E turned by +90 degrees in the orbital plane, their components on the
// non-singular axes of the node; lambda from the eccentric (or, for a
// hyperbola, the hyperbolic) anomaly. No test on the sign of GM.
template <class T>
void xyzkhqpn(const T* x, const T* v, T gm, T* out)
{
    const T s = std::sqrt(gm);
    const T u[3] = {v[0] / s, v[1] / s, v[2] / s};
    const T r = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    const T w = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
    const T rho = x[0] * u[0] + x[1] * u[1] + x[2] * u[2];
    const T c[3] = {x[1] * u[2] - x[2] * u[1], x[2] * u[0] - x[0] * u[2], x[0] * u[1] - x[1] * u[0]};
    const T cn = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);

    const T a = r / (T(2) - r * w);
    const T d = std::sqrt(T(2) * (cn * cn + cn * c[2]));
    const T q = -c[1] / d;
    const T p = c[0] / d;
    const T m1 = c[0] / (cn + c[2]);
    const T m2 = c[1] / (cn + c[2]);

    T E[3], F[3];
    for (int j = 0; j < 3; ++j) {
        E[j] = x[j] * (w - T(1) / r) - rho * u[j];
        F[j] = u[j] * (cn - r / cn) + x[j] * rho / (r * cn);
    }
    const T k = (E[0] - m1 * E[2] + F[1] - m2 * F[2]) / T(2);
    const T h = (E[1] - m2 * E[2] - F[0] + m1 * F[2]) / T(2);

    const T alpha = T(2) / r - w;
    T lambda;
    if (alpha >= T(0)) {
        const T b = std::sqrt(alpha);
        const T t = (r * w - T(1)) / (cn * b + T(1));
        lambda = std::atan2(t * h - r * b * (u[0] - m1 * u[2]), t * k + r * b * (u[1] - m2 * u[2])) - b * rho;
    } else {
        const T H = std::atanh(std::sqrt(-alpha) * rho / (r * w - T(1)));
        lambda = std::sqrt(k * k + h * h) * std::sinh(H) - H + std::atan2(h, k);
    }
    out[0] = a;
    out[1] = lambda;
    out[2] = k;
    out[3] = h;
    out[4] = q;
    out[5] = p;
}

template <class T, class A, class D>
KepEltAEIOOM<T, A, D> toKepEltAEIOOM(const KepEltALKHQP<T, A, D>& in)
{
    KepEltAEIOOM<T, A, D> out;
    const T e = std::sqrt(in.k * in.k + in.h * in.h);
    const T i = T(2) * std::asin(std::sqrt(in.p * in.p + in.q * in.q));
    const T Omega = std::atan2(in.p, in.q);
    const T omega = std::atan2(in.h, in.k) - Omega;
    const T M = internal::reduceMeanAnomaly(in.meanLongitude() - omega - Omega, e);
    out.aiwWM = {{in.semiMajorAxis(), i, omega, Omega, M}, {}};
    out.e = e;
    out.gm = in.gm;
    return out;
}

// T = epoch - M / n (the periapsis passage nearest to the epoch for an ellipse).
template <class T, class A, class D, class JD>
KepEltAEIOOT<T, A, D, JD> toKepEltAEIOOT(const JD& epoch, const KepEltAEIOOM<T, A, D>& in)
{
    const T M = internal::reduceMeanAnomaly(in.meanAnomaly(), in.e);
    T n;
    const JD t = internal::periapsisTime(epoch, M, in.semiMajorAxis(), in.gm, n);
    KepEltAEIOOT<T, A, D, JD> out;
    out.aiwW = {{in.semiMajorAxis(), in.inclination(), in.argumentPeriapsis(), in.longitudeAscendingNode()}, {}};
    out.e = in.e;
    out.gm = in.gm;
    out.t = t;
    return out;
}

template <class T, class A, class D, class JD>
KepEltSet1<T, A, D, JD> toKepEltSet1(const JD& epoch, const KepEltAEIOOM<T, A, D>& in)
{
    const T M = internal::reduceMeanAnomaly(in.meanAnomaly(), in.e);
    T n;
    KepEltSet1<T, A, D, JD> out;
    out.t = internal::periapsisTime(epoch, M, in.semiMajorAxis(), in.gm, n);
    out.meanMotionDegPerDay = n * T(86400) * T(360) / internal::kTwoPi<T>;
    if (in.e < T(1))
        out.period = ScalarQuantity<T, Day>(T(360) / out.meanMotionDegPerDay, Day());
    out.aiwWM = {{in.semiMajorAxis(), in.inclination(), in.argumentPeriapsis(), in.longitudeAscendingNode(), M}, {}};
    out.e = in.e;
    out.gm = in.gm;
    return out;
}

} // namespace ambrix
