// The records of the solar-eclipse and occultation searches that the engine
// entries hand out: the contact codes, the solar-eclipse types, the data of
// a body and of a contact, durations, physical data, characteristics and the
// SolarEclipse record (one eclipse, its contacts keyed by code). Angles are
// radians unless said otherwise, dates TT.
#pragma once

#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace ambrix {

// The contacts of solar eclipses, occultations and mutual events; 0 to 4
// before the greatest eclipse, 6 to 10 after it.
enum class EclipseEvent : std::int32_t {
    P1 = 0,
    U1 = 1,
    C1 = 2,
    U2 = 3,
    P2 = 4,
    Greatest = 5,
    P3 = 6,
    U3 = 7,
    C2 = 8,
    U4 = 9,
    P4 = 10,
};

// 0 none; 1 to 4 Earth-wide non-central (partial, total, annular, hybrid);
// 5 to 7 central (total, annular, hybrid); 8 to 10 seen by one observer
// (partial, total, annular).
enum class SolarEclipseType : std::int32_t {
    None = 0,
    NonCentralPartialEclipse = 1,
    NonCentralTotalEclipse = 2,
    NonCentralAnnularEclipse = 3,
    NonCentralHybridEclipse = 4,
    CentralTotalEclipse = 5,
    CentralAnnularEclipse = 6,
    CentralHybridEclipse = 7,
    ObserverPartialEclipse = 8,
    ObserverTotalEclipse = 9,
    ObserverAnnularEclipse = 10,
};

// The display text of a type ("NonCentralPartialEclipse", ...); "" for 0.
const char* toString(SolarEclipseType type);

// The time from U1 to U4 (umbral) and from P1 to P4 (penumbral), minutes.
struct SolarEclipseDurations {
    ScalarQuantity<double, Minute> umbral{0.0, Minute()};
    ScalarQuantity<double, Minute> penumbral{0.0, Minute()};
};

// The radii (km, from the ephemeris provider) of the three bodies of a
// geometry, and the flattening of the target's ellipsoid.
struct EclipsePhysicalData {
    ScalarQuantity<double, Km> sourceRadius;
    ScalarQuantity<double, Km> occultingRadius;
    ScalarQuantity<double, Km> targetRadius;
    double targetFlattening = 0;
};

// One body seen from one place at one instant (no refraction): its direction
// in the observer's frame, its azimuth and elevation in the observer's local
// east-north-up frame, its apparent equatorial radius, its parallax (the
// Earth's apparent equatorial radius seen from it) and, for a place off its
// body's centre, the offsets (longitude, latitude) of its direction from that
// of the centre. All radians; a star has radius and parallax 0.
struct EclipseEventBodyData {
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> raDec{0.0, 0.0};
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl{0.0, 0.0};
    ScalarQuantity<double, Radian> apparentRadius{0.0, Radian()};
    ScalarQuantity<double, Radian> parallax{0.0, Radian()};
    std::optional<TupleAngleQuantity<double, Radian, Radian, SpecializeDiffLonLat<double, Radian, Radian>>>
        centerOfFigure;
};

// The record of one Earth-wide contact: its ground point, UT1 - TT at its
// date, the Sun and the Moon's point seen from the ground point.
template <class BodyData>
struct EclipseEventData {
    PosCelestiodetic<double, Radian, Radian, Km> location;
    ScalarQuantity<double, Second> ut1mTT{0.0, Second()};
    BodyData sun;
    BodyData moon;
};

// The record of one local contact: UT1 - TT, the position angle and the
// zenith angle of the contact (degrees in [0, 360)), the Sun and the Moon's
// point seen by the observer.
template <class BodyData>
struct EclipseEventDataLocal {
    ScalarQuantity<double, Second> ut1mTT{0.0, Second()};
    ScalarQuantity<double, DegreeRaw<8>> positionAngle{0.0, DegreeRaw<8>()};
    ScalarQuantity<double, DegreeRaw<8>> zenithAngle{0.0, DegreeRaw<8>()};
    BodyData sun;
    BodyData moon;
};

// The magnitude at the greatest eclipse and the obscuration (the part of the
// Sun's disc area covered; NaN in Earth-wide records).
struct SolarEclipseCharacteristics {
    double magnitude = 0;
    double obscuration = 0;
};

// One solar eclipse (Date is JulianDay<double, TT>; EventData is
// EclipseEventData<EclipseEventBodyData> Earth-wide,
// EclipseEventDataLocal<EclipseEventBodyData> for one observer).
template <class Date, class EventData>
struct SolarEclipse {
    // 1 to 7 Earth-wide, 8 to 10 for one observer; never 0.
    SolarEclipseType type = SolarEclipseType::None;
    // Magnitude at the greatest phase; obscuration NaN Earth-wide.
    SolarEclipseCharacteristics characteristics;
    // The contacts found, one per code (the first listed), the greatest
    // phase always among them.
    std::map<EclipseEvent, std::pair<Date, EventData>> events;
    // Minutes; 0 when a bounding contact is missing.
    SolarEclipseDurations durations;
    EclipsePhysicalData physicalData;
};

} // namespace ambrix
