// Cartesian and celestiodetic (geodetic) coordinates on a body's ellipsoid.
//
// The ellipsoid is its equatorial radius a (km) and flattening f; the polar
// radius is b = a - f a. Results are triples (longitude, latitude, third value)
// with the angles in radians and the third value in km. Every function is a
// closed form computed in T with T's mathematical functions: no iteration, no
// allocation, no exception; out-of-domain inputs give NaN or infinities.
//
// convertCartesianToCelestiodetic: Borkowski's closed-form solution (K. M.
// Borkowski, "Accurate algorithms to transform geocentric to geodetic
// coordinates", Bull. Geod. 63, 1989). Exact cases: on the polar axis
// (r = 0) longitude 0, latitude -pi/2 for z < 0 and +pi/2 otherwise (also at
// the centre), height |z| - b; in the equatorial plane (z = 0) latitude 0 and
// height r - a. Deep inside the body (where D < 0 or sqrt(D) < Q) the
// general power of a negative number makes the result NaN. Checked against
// ERFA's eraGc2gde for heights from -10 km to +100 km.
// convertCelestiodeticToCartesian: S = sqrt((1 - f)² sin²B + cos²B), k = 1/S,
// x = (a k + h) cos B cos L, y = (a k + h) cos B sin L, z = ((1 - f)² k a + h) sin B.
// intersectDirectionWithEllipsoid: the point where the ray from the centre
// along a direction (any length) meets the ellipsoid, as planetocentric
// longitude (0 on the axis), latitude (0 when Z = 0) and distance from the
// centre; the scale factor is computed from the largest practical divisor
// (from x or y when |z / a| < 0.001 unless both are zero, else from z); a
// zero direction gives NaN.
#pragma once

#include "base/posforms.h"
#include "units/angleconstants.h"

#include <cmath>
#include <tuple>

namespace ambrix {

template <class T>
void convertCartesianToCelestiodetic(const PosCartesian<T, Km>& position, T a, T f, std::tuple<T, T, T>& out)
{
    const T x = position.x();
    const T y = position.y();
    const T z = position.z();
    const T r = std::sqrt(x * x + y * y);
    T b = a - f * a;

    if (r == 0) {
        const T halfPi = AngleConstants<T>::pi / 2;
        out = std::tuple<T, T, T>(T(0), z < 0 ? -halfPi : halfPi, std::fabs(z) - b);
        return;
    }
    if (z == 0) {
        out = std::tuple<T, T, T>(std::atan2(y, x), T(0), r - a);
        return;
    }
    if (z < 0)
        b = -b;

    const T fourThirds = T(4) / T(3);
    const T oneThird = T(1) / T(3);
    const T e = (b * z - (a * a - b * b)) / (a * r);
    const T fb = (b * z + (a * a - b * b)) / (a * r);
    const T p = (e * fb + 1) * fourThirds;
    const T q = 2 * (e * e - fb * fb);
    const T d = p * p * p + q * q;
    const T v = std::pow(std::sqrt(d) - q, oneThird) - std::pow(q + std::sqrt(d), oneThird);
    const T g = (std::sqrt(e * e + v) + e) * T(0.5);
    const T t = std::sqrt(g * g + (fb - v * g) / (2 * g - e)) - g;
    const T lat = std::atan((1 - t * t) * a / (2 * b * t));
    const T height = (r - a * t) * std::cos(lat) + (z - b) * std::sin(lat);
    out = std::tuple<T, T, T>(std::atan2(y, x), lat, height);
}

template <class T>
void convertCelestiodeticToCartesian(const PosCelestiodetic<T, Radian, Radian, Km>& position,
                                     PosCartesian<T, Km>& out)
{
    const T lon = position.template cvalue<0>();
    const T lat = position.template cvalue<1>();
    const T h = position.template cvalue<2>();
    const T a = position.ellipsoid.equatorialRadius.data();
    const T f = position.ellipsoid.flattening;
    const T sinB = std::sin(lat);
    const T cosB = std::cos(lat);
    const T s = std::sqrt((1 - f) * (1 - f) * sinB * sinB + cosB * cosB);
    const T k = 1 / s;
    out = PosCartesian<T, Km>((a * k + h) * cosB * std::cos(lon), (a * k + h) * cosB * std::sin(lon),
                              ((1 - f) * (1 - f) * k * a + h) * sinB);
}

template <class T>
void intersectDirectionWithEllipsoid(const PosCartesian<T, Km>& direction, T a, T f, std::tuple<T, T, T>& out)
{
    const T x = direction.x();
    const T y = direction.y();
    const T z = direction.z();
    const T b = a - f * a;
    T px, py, pz;
    // A direction on the polar axis (x = y = 0) takes the polar divisor: the
    // equatorial ones would be 0 for any |z| below a / 1000 (a unit vector).
    if (std::fabs(z / a) < T(0.001) && (x != 0 || y != 0)) {
        if (std::fabs(x) > std::fabs(y)) {
            const T s = std::sqrt((y / (a * x)) * (y / (a * x)) + (z / (b * x)) * (z / (b * x)) + 1 / (a * a));
            px = x < 0 ? -(1 / s) : 1 / s;
            py = y * px / x;
            pz = z * px / x;
        } else {
            const T s = std::sqrt((x / (a * y)) * (x / (a * y)) + (z / (b * y)) * (z / (b * y)) + 1 / (a * a));
            py = y < 0 ? -(1 / s) : 1 / s;
            px = x * py / y;
            pz = z * py / y;
        }
    } else {
        const T s = std::sqrt((x / (a * z)) * (x / (a * z)) + (y / (a * z)) * (y / (a * z)) + 1 / (b * b));
        pz = z < 0 ? -(1 / s) : 1 / s;
        px = x * pz / z;
        py = y * pz / z;
    }
    const T rho2 = px * px + py * py;
    out = std::tuple<T, T, T>(rho2 == 0 ? T(0) : std::atan2(py, px), pz == 0 ? T(0) : std::atan2(pz, std::sqrt(rho2)),
                              std::sqrt(rho2 + pz * pz));
}

} // namespace ambrix
