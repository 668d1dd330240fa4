// The component forms of a position, each a Quantity of its components paired
// with their units.
//
// PosCartesian<T, U>: one component, the vector (x, y, z), in one unit U (Km,
// or the run-time UnitSignedDistance). PosLonLatDist<T, U1, U2, U3>:
// longitude, latitude, distance. PosDirLonLat<T, U1, U2, S>: two angles named
// by the tag S (longitude and latitude, azimuth and elevation, hour angle and
// declination, or longitude and latitude of a point on a body's surface).
// PosCelestiodeticRaw<T, U1, U2, U3>: longitude, latitude, height above the
// ellipsoid; PosCelestiodetic and PosPlanetographic add the ellipsoid (the
// planetographic longitude is counted in the body's planetographic sense).
// TupleAngleQuantity<T, U1, U2, S>: two angles named by S: plane rectangular
// (xi, eta), plane distance and azimuth (rho, azimuth), or differences in
// longitude and latitude. A component in a run-time angle unit holds a number
// or a sexagesimal record as Angle<T> does; distances hold a number.
#pragma once

#include "base/celestiodeticframeproperty.h"
#include "units/angle.h"
#include "units/convertdistance.h"
#include "units/isfinite.h"
#include "units/quantity.h"
#include "units/unitruntime.h"
#include "units/unittags.h"

#include <array>
#include <tuple>
#include <type_traits>
#include <variant>

namespace ambrix {

struct SpecializePosLonLat {};
struct SpecializePosAzEl {};
struct SpecializePosHaDec {};
struct SpecializePosSurfaceCelestiodetic {};
template <class T, class U>
struct SpecializePosPlaneCartesian {};
template <class T, class U1, class U2>
struct SpecializePosPlaneDistAz {};
template <class T, class U1, class U2>
struct SpecializeDiffLonLat {};

template <class T, class U>
using UnitValue = typename UnitStorage<T, U>::value_type;

namespace internal {

// An angle component of static or run-time unit U as an Angle<T> of the same
// unit identifier (the value in the storage alternative of U).
template <class T, class U>
Angle<T> toAngle(const UnitValue<T, U>& value, const U& unit)
{
    if constexpr (std::is_same_v<U, UnitAngle>) {
        return Angle<T>(value, unit);
    } else {
        typename Angle<T>::value_type held;
        held.template emplace<storageIndex<U>()>(value);
        return Angle<T>(held, UnitAngle(static_cast<Unit::eUnit>(U::id)));
    }
}

// A component of static unit U in the run-time family of the same kind.
template <class T, class U>
auto toRuntimeValue(const UnitValue<T, U>& value, const U& unit)
{
    if constexpr (std::is_same_v<U, UnitAngle> || std::is_same_v<U, UnitSignedDistance>)
        return std::pair(value, unit);
    else if constexpr (std::is_same_v<U, Km> || std::is_same_v<U, AU> || std::is_same_v<U, TenMm>)
        return std::pair(value, UnitSignedDistance(static_cast<Unit::eUnit>(U::id)));
    else {
        const Angle<T> angle = toAngle<T, U>(value, unit);
        return std::pair(angle.getValue(), angle.getUnit());
    }
}

template <class U>
using RuntimeUnitOf = std::conditional_t<std::is_same_v<U, Km> || std::is_same_v<U, AU> ||
                                             std::is_same_v<U, TenMm> || std::is_same_v<U, UnitSignedDistance>,
                                         UnitSignedDistance, UnitAngle>;

inline bool isFiniteComponent(const double& v) { return isFinite(v); }
inline bool isFiniteComponent(const long double& v) { return isFinite(v); }
inline bool isFiniteComponent(const AngleXMRaw& v) { return isFinite(v); }
inline bool isFiniteComponent(const AngleXMSRaw& v) { return isFinite(v); }
template <class T>
bool isFiniteComponent(const std::variant<T, AngleXMRaw, AngleXMSRaw>& v)
{
    return std::visit([](const auto& x) { return isFiniteComponent(x); }, v);
}

} // namespace internal

template <class T, class U>
class PosCartesian : public Quantity<std::tuple<std::array<T, 3>>, QuantityUnit<U>> {
    using Base = Quantity<std::tuple<std::array<T, 3>>, QuantityUnit<U>>;

public:
    PosCartesian() = default;
    PosCartesian(T x, T y, T z, U unit = U()) : Base(std::tuple(std::array<T, 3>{x, y, z}), QuantityUnit<U>(unit)) {}

    // Into kilometres from a run-time distance unit: "Km" unchanged, "AU"
    // 1.495978707e11 x / 1000, "TenMm" 10000 x; any other unit throws (the
    // dispatch over "Km, AU, TenMm"); nothing is changed on failure.
    template <class U2 = U>
        requires std::is_same_v<U2, Km>
    PosCartesian& operator=(const PosCartesian<T, UnitSignedDistance>& other);

    std::array<T, 3>& vector() { return this->template value<0>(); }
    const std::array<T, 3>& vector() const { return this->template cvalue<0>(); }
    T& x() { return vector()[0]; }
    T& y() { return vector()[1]; }
    T& z() { return vector()[2]; }
    const T& x() const { return vector()[0]; }
    const T& y() const { return vector()[1]; }
    const T& z() const { return vector()[2]; }
    U& getUnit() { return this->template unit<0>(); }
    const U& getUnit() const { return this->template cunit<0>(); }
};

// Component-wise sum and difference of two positions in km.
template <class T>
PosCartesian<T, Km> operator+(const PosCartesian<T, Km>& a, const PosCartesian<T, Km>& b)
{
    return PosCartesian<T, Km>(a.x() + b.x(), a.y() + b.y(), a.z() + b.z());
}
template <class T>
PosCartesian<T, Km> operator-(const PosCartesian<T, Km>& a, const PosCartesian<T, Km>& b)
{
    return PosCartesian<T, Km>(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}

template <class T, class U1, class U2, class U3>
class PosLonLatDist
    : public Quantity<std::tuple<UnitValue<T, U1>, UnitValue<T, U2>, UnitValue<T, U3>>, QuantityUnit<U1, U2, U3>> {
    using Base =
        Quantity<std::tuple<UnitValue<T, U1>, UnitValue<T, U2>, UnitValue<T, U3>>, QuantityUnit<U1, U2, U3>>;

public:
    PosLonLatDist() = default;
    PosLonLatDist(const UnitValue<T, U1>& lon, const UnitValue<T, U2>& lat, const UnitValue<T, U3>& dist,
                  U1 u1 = U1(), U2 u2 = U2(), U3 u3 = U3())
        : Base(std::tuple(lon, lat, dist), QuantityUnit<U1, U2, U3>(u1, u2, u3))
    {
    }
    PosLonLatDist(const Angle<T>& lon, const Angle<T>& lat, const ScalarQuantity<T, UnitSignedDistance>& dist)
        requires(std::is_same_v<U1, UnitAngle> && std::is_same_v<U2, UnitAngle> &&
                 std::is_same_v<U3, UnitSignedDistance>)
        : Base(std::tuple(lon.getValue(), lat.getValue(), dist.data()),
               QuantityUnit<U1, U2, U3>(lon.getUnit(), lat.getUnit(), dist.template cunit<0>()))
    {
    }

    Angle<T> getLongitude() const { return internal::toAngle<T, U1>(this->template cvalue<0>(), this->template cunit<0>()); }
    Angle<T> getLatitude() const { return internal::toAngle<T, U2>(this->template cvalue<1>(), this->template cunit<1>()); }
    const UnitValue<T, U3>& getDistance() const { return this->template cvalue<2>(); }
    const U3& getDistanceUnit() const { return this->template cunit<2>(); }
};

// Two angles, first (U1) and second (U2).
template <class T, class U1, class U2>
class TupleAngleQuantityParent : public Quantity<std::tuple<UnitValue<T, U1>, UnitValue<T, U2>>, QuantityUnit<U1, U2>> {
    using Base = Quantity<std::tuple<UnitValue<T, U1>, UnitValue<T, U2>>, QuantityUnit<U1, U2>>;

public:
    TupleAngleQuantityParent() = default;
    TupleAngleQuantityParent(const UnitValue<T, U1>& first, const UnitValue<T, U2>& second, U1 u1 = U1(),
                             U2 u2 = U2())
        : Base(std::tuple(first, second), QuantityUnit<U1, U2>(u1, u2))
    {
    }
    TupleAngleQuantityParent(const Angle<T>& first, const Angle<T>& second)
        requires(std::is_same_v<U1, UnitAngle> && std::is_same_v<U2, UnitAngle>)
        : Base(std::tuple(first.getValue(), second.getValue()), QuantityUnit<U1, U2>(first.getUnit(), second.getUnit()))
    {
    }

    // The component with its unit, as an Angle<T> of the same unit identifier.
    Angle<T> getFirstAngle() const { return internal::toAngle<T, U1>(this->template cvalue<0>(), this->template cunit<0>()); }
    Angle<T> getSecondAngle() const { return internal::toAngle<T, U2>(this->template cvalue<1>(), this->template cunit<1>()); }
};

// True when both components are finite (a sexagesimal record by its own test).
template <class T, class U1, class U2>
bool isFinite(const TupleAngleQuantityParent<T, U1, U2>& q)
{
    return internal::isFiniteComponent(q.template cvalue<0>()) && internal::isFiniteComponent(q.template cvalue<1>());
}

template <class T, class U1, class U2, class S>
class PosDirLonLat : public TupleAngleQuantityParent<T, U1, U2> {
public:
    using TupleAngleQuantityParent<T, U1, U2>::TupleAngleQuantityParent;
};

template <class T, class U1, class U2, class S>
class TupleAngleQuantity : public TupleAngleQuantityParent<T, U1, U2> {
public:
    using TupleAngleQuantityParent<T, U1, U2>::TupleAngleQuantityParent;
};

template <class T, class U1, class U2, class U3>
class PosCelestiodeticRaw
    : public Quantity<std::tuple<UnitValue<T, U1>, UnitValue<T, U2>, UnitValue<T, U3>>, QuantityUnit<U1, U2, U3>> {
    using Base =
        Quantity<std::tuple<UnitValue<T, U1>, UnitValue<T, U2>, UnitValue<T, U3>>, QuantityUnit<U1, U2, U3>>;

public:
    PosCelestiodeticRaw() = default;
    PosCelestiodeticRaw(const UnitValue<T, U1>& lon, const UnitValue<T, U2>& lat, const UnitValue<T, U3>& height,
                        U1 u1 = U1(), U2 u2 = U2(), U3 u3 = U3())
        : Base(std::tuple(lon, lat, height), QuantityUnit<U1, U2, U3>(u1, u2, u3))
    {
    }
    PosCelestiodeticRaw(const Angle<T>& lon, const Angle<T>& lat, const ScalarQuantity<T, UnitSignedDistance>& height)
        requires(std::is_same_v<U1, UnitAngle> && std::is_same_v<U2, UnitAngle> &&
                 std::is_same_v<U3, UnitSignedDistance>)
        : Base(std::tuple(lon.getValue(), lat.getValue(), height.data()),
               QuantityUnit<U1, U2, U3>(lon.getUnit(), lat.getUnit(), height.template cunit<0>()))
    {
    }

    Angle<T> getLongitude() const { return internal::toAngle<T, U1>(this->template cvalue<0>(), this->template cunit<0>()); }
    Angle<T> getLatitude() const { return internal::toAngle<T, U2>(this->template cvalue<1>(), this->template cunit<1>()); }
    const UnitValue<T, U3>& getHeight() const { return this->template cvalue<2>(); }
    const U3& getHeightUnit() const { return this->template cunit<2>(); }
};

template <class T, class U1, class U2, class U3>
class PosCelestiodetic : public PosCelestiodeticRaw<T, U1, U2, U3> {
public:
    PosCelestiodetic() = default;
    PosCelestiodetic(const PosCelestiodeticRaw<T, U1, U2, U3>& raw, const CelestiodeticFrameProperty<T>& property)
        : PosCelestiodeticRaw<T, U1, U2, U3>(raw), ellipsoid(property)
    {
    }

    CelestiodeticFrameProperty<T> ellipsoid;
};

template <class T, class U1, class U2, class U3>
class PosPlanetographic : public PosCelestiodeticRaw<T, U1, U2, U3> {
public:
    PosPlanetographic() = default;
    PosPlanetographic(const PosCelestiodeticRaw<T, U1, U2, U3>& raw, const CelestiodeticFrameProperty<T>& property)
        : PosCelestiodeticRaw<T, U1, U2, U3>(raw), ellipsoid(property)
    {
    }

    CelestiodeticFrameProperty<T> ellipsoid;
};

template <class T, class U>
template <class U2>
    requires std::is_same_v<U2, Km>
PosCartesian<T, U>& PosCartesian<T, U>::operator=(const PosCartesian<T, UnitSignedDistance>& other)
{
    std::array<T, 3> km{};
    Km tag;
    for (std::size_t i = 0; i < 3; ++i)
        convertUnit(km[i], tag, other.vector()[i], other.getUnit());
    vector() = km;
    return *this;
}

} // namespace ambrix
