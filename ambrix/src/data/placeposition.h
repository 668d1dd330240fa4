// The celestiodetic position of a place, an observatory code resolved through
// the data manager's observatory-code provider.
#pragma once

#include "base/place.h"
#include "base/pos.h"

namespace ambrix {

class DataManager;

// The celestiodetic longitude, latitude and height of place, each in its own
// run-time unit, with the ellipsoid. A stored position of the same floating
// type is copied; of the other type std::bad_variant_access. An observatory
// code is resolved by the first observatory-code provider of data ("No
// available provider  (DataManager::getProvider)" without one; its errors for
// an unknown code or a spacecraft): radians, radians and kilometres on WGS84,
// body 399. A body centre, a constant vector or a star throws
// std::runtime_error "The observer should have a celestiodetic position".
void getPosCelestiodetic(const Place& place, const DataManager& data,
                         PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>& out);
void getPosCelestiodetic(const Place& place, const DataManager& data,
                         PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>& out);

} // namespace ambrix
