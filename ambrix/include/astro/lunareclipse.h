// The records of the lunar-eclipse search (Ambrix::searchLunarEclipse and
// Ambrix::getLunarEclipseEvent, astro/lunareclipse.cpp): the eclipse types,
// the contact kinds and phases, what is recorded of the Sun and the Moon at a
// contact, the circumstances of one contact and the magnitude.
//
// All angles are radians unless the field says otherwise; dates are TT.
#pragma once

#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace ambrix {

// The kind of a lunar eclipse.
enum class LunarEclipseType : std::int32_t {
    Penumbral = 1,
    Partial = 2,
    Total = 3,
    // A penumbral eclipse with the Moon wholly inside the penumbra.
    TotalPenumbral = 4,
};

// The contacts: kinds 0 to 2 lie before the greatest eclipse, 4 to 6 after it.
enum class LunarEclipseEvent : std::int32_t {
    P1 = 0, // first contact with the penumbra
    U1 = 1, // first contact with the umbra
    U2 = 2, // beginning of totality
    Greatest = 3,
    U3 = 4, // end of totality
    U4 = 5, // last contact with the umbra
    P2 = 6, // last contact with the penumbra
};

// The phases whose durations are given.
enum class LunarEclipsePhase : std::int32_t {
    Penumbral = 0, // P1 to P2
    Partial = 1,   // U1 to U4
    Total = 2,     // U2 to U3
};

// One body (the Sun or the Moon) at one contact, seen from the Earth's centre.
struct LunarEclipseEventBodyData {
    // Longitude and latitude in the search frame (right ascension and
    // declination in an equatorial frame).
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction;
    // Geocentric longitude and latitude in the Earth's BodyFixed frame; (0, 0)
    // for the Sun.
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> bodyFixedDirection;
    // Apparent angular radius along the equatorial axis.
    ScalarQuantity<double, Radian> radius;
    // Equatorial horizontal parallax; for the Moon the enlarged value.
    ScalarQuantity<double, Radian> parallax;
};

// The circumstances of one contact.
struct LunarEclipseEventData {
    LunarEclipseEventBodyData sun;
    LunarEclipseEventBodyData moon;
    ScalarQuantity<double, Radian> umbraRadius;
    ScalarQuantity<double, Radian> penumbraRadius;
    // Angular distance of the Moon's centre from the shadow axis.
    ScalarQuantity<double, Radian> axisDistance;
    // Position angle of the Moon in degrees, from the frame's north through
    // east, in [0, 360) when finite: the direction of the Moon's centre seen
    // from the shadow centre at U2, U3 and greatest eclipse, the opposite
    // direction at P1, U1, U4 and P2.
    ScalarQuantity<double, DegreeRaw<8>> positionAngle;
    // The point of the Earth with the Moon at its zenith: geodetic longitude
    // and latitude on WGS84 (6378.137 km, 0.0033528106647474805, "WGS84",
    // body 399), height 0 km.
    PosCelestiodetic<double, Radian, Radian, Km> zenith;
    // UT1 - TT at the contact.
    ScalarQuantity<double, Second> ut1mTT;
};

struct LunarEclipseCharacteristics {
    // Umbral magnitude for partial and total eclipses, penumbral magnitude for
    // penumbral and total penumbral ones.
    double magnitude;
};

using LunarEclipseContact = std::tuple<LunarEclipseEvent, JulianDay<double, TT>, LunarEclipseEventData>;
using LunarEclipseDurations = std::map<LunarEclipsePhase, ScalarQuantity<double, Minute>>;
// One eclipse: its type, its contacts (greatest eclipse last), its magnitude
// and the durations of the phases its type has.
using LunarEclipseRecord =
    std::tuple<LunarEclipseType, std::vector<LunarEclipseContact>, LunarEclipseCharacteristics, LunarEclipseDurations>;

} // namespace ambrix
