// Observers and configured refraction models shared by the ray-integrating
// refraction tests.
#pragma once

#include "base/observer.h"
#include "base/pos.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"

#include <memory>
#include <string>

namespace ambrix::test {

constexpr double degree = 0.017453292519943295;
constexpr double arcsecondsPerRadian = 206264.80624709636;

// An observer on the WGS84 ellipsoid at latitude latDeg (degrees) and height km, in its local frame.
inline Observer siteObserver(double latDeg, double heightKm, NaifIdBody body = NaifIdBody(399),
                             Frame frame = Frame(LocalCelestiodeticENU{}))
{
    const PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance> raw(
        0.1, latDeg * degree, heightKm, UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::Rad),
        UnitSignedDistance(Unit::eUnit::Km));
    const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> position(
        raw, CelestiodeticFrameProperty<double>(6378.137, 1 / 298.257223563, "WGS84", body));
    return Observer(Place(position), frame);
}

template <class M>
std::shared_ptr<M> configuredModel(const std::string& section)
{
    auto model = std::make_shared<M>();
    ConfigReader reader = readerOf({section.c_str()});
    model->loadConfig(reader);
    return model;
}

inline ScalarQuantity<double, Radian> radiansOf(double z) { return ScalarQuantity<double, Radian>(z, Radian()); }
inline ScalarQuantity<long double, Radian> radiansOfL(long double z)
{
    return ScalarQuantity<long double, Radian>(z, Radian());
}

} // namespace ambrix::test
