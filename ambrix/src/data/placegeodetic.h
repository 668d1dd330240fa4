// A place's geodetic position in radians and kilometres, whatever units it
// was given in: the one conversion the searches on an observer's longitude,
// latitude and height share.
#pragma once

#include "base/distanceunit.h"
#include "base/place.h"
#include "base/posforms.h"
#include "data/placeposition.h"
#include "units/convertunitdyntostatic.h"
#include "units/quantity.h"

namespace ambrix {

// The geodetic position of place (getPosCelestiodetic of
// data/placeposition.h, whose failures pass through, among them "The observer
// should have a celestiodetic position"): east longitude and latitude in
// radians, height in km, on the place's own ellipsoid.
inline PosCelestiodetic<double, Radian, Radian, Km> geodeticRadiansKm(const Place& place, const DataManager& data)
{
    PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> held;
    getPosCelestiodetic(place, data, held);
    double lon = 0, lat = 0;
    Radian tag;
    const Angle<double> east = held.getLongitude();
    const Angle<double> north = held.getLatitude();
    convertUnitDynToStatic<double, Radian>(lon, tag, east.getValue(), east.getUnit());
    convertUnitDynToStatic<double, Radian>(lat, tag, north.getValue(), north.getUnit());
    const double height = convertDistanceUnit<double>(held.getHeight(), held.getHeightUnit(), Unit::eUnit::Km);
    return PosCelestiodetic<double, Radian, Radian, Km>({lon, lat, height}, held.ellipsoid);
}

} // namespace ambrix
