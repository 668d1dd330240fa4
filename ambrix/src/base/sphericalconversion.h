// Spherical coordinates to and from Cartesian vectors.
//
// convertLonLatDistToCartesian: x = d cos(lat) cos(lon), y = d cos(lat) sin(lon),
// z = d sin(lat), the angles first converted to radians from their units
// (static or run-time), the result in the distance's unit.
// convertLonLatToCartesian: the same with d = 1 km: a unit vector in km.
// convertCartesianToDirLonLat: longitude atan2(y, x) in (-pi, pi], or 0 when
// x² + y² is exactly 0; latitude atan2(z, sqrt(x² + y²)), or 0 when z is
// exactly 0 (a NaN takes the atan2 path); radians; the vector's length and
// unit play no part. Every product is evaluated left to right in T.
#pragma once

#include "base/posforms.h"
#include "units/convertangle.h"
#include "units/convertunitdyntostatic.h"

#include <cmath>
#include <type_traits>

namespace ambrix {

namespace internal {

// A component of angle unit U (static or run-time) in radians.
template <class T, class U>
T toRadian(const UnitValue<T, U>& value, const U& unit)
{
    T out{};
    Radian rad;
    if constexpr (std::is_same_v<U, UnitAngle>)
        convertUnitDynToStatic<T, Radian>(out, rad, value, unit);
    else
        convertAngleUnit<T>(out, rad, value, unit);
    return out;
}

} // namespace internal

template <class T, class U1, class U2, class U3>
void convertLonLatDistToCartesian(const PosLonLatDist<T, U1, U2, U3>& position, PosCartesian<T, U3>& out)
{
    const T lon = internal::toRadian<T, U1>(position.template cvalue<0>(), position.template cunit<0>());
    const T lat = internal::toRadian<T, U2>(position.template cvalue<1>(), position.template cunit<1>());
    const T d = position.template cvalue<2>();
    out = PosCartesian<T, U3>(d * std::cos(lat) * std::cos(lon), d * std::cos(lat) * std::sin(lon),
                              d * std::sin(lat), position.template cunit<2>());
}

template <class T, class U1, class U2>
void convertLonLatToCartesian(const PosDirLonLat<T, U1, U2, SpecializePosLonLat>& direction,
                              PosCartesian<T, UnitSignedDistance>& out)
{
    const T lon = internal::toRadian<T, U1>(direction.template cvalue<0>(), direction.template cunit<0>());
    const T lat = internal::toRadian<T, U2>(direction.template cvalue<1>(), direction.template cunit<1>());
    const T d = 1;
    out = PosCartesian<T, UnitSignedDistance>(d * std::cos(lat) * std::cos(lon), d * std::cos(lat) * std::sin(lon),
                                              d * std::sin(lat), UnitSignedDistance(Unit::eUnit::Km));
}

// Longitude and latitude (radians) of the direction of a vector.
template <class T, class U>
void convertCartesianToLonLatRadian(const PosCartesian<T, U>& position, T& lon, T& lat)
{
    const T rho2 = position.x() * position.x() + position.y() * position.y();
    lon = rho2 == 0 ? T(0) : std::atan2(position.y(), position.x());
    lat = position.z() == 0 ? T(0) : std::atan2(position.z(), std::sqrt(rho2));
}

template <class T, class U1, class U2, class S, class U>
void convertCartesianToDirLonLat(const PosCartesian<T, U>& position, PosDirLonLat<T, U1, U2, S>& out)
{
    static_assert(std::is_same_v<U1, Radian> && std::is_same_v<U2, Radian>, "the direction is given in radians");
    T lon, lat;
    convertCartesianToLonLatRadian(position, lon, lat);
    out = PosDirLonLat<T, U1, U2, S>(lon, lat);
}

} // namespace ambrix
