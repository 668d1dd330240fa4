// The records of the mutual events of natural satellites: one satellite in
// the shadow of another (an eclipse) or hidden by another as seen by the
// observer (an occultation). Each event holds its first contact, greatest
// phase and last contact on two time lines: the geometry date (the shadow or
// disc geometry found by the search) and the observer's date (for an eclipse
// the geometry date plus the light time from the eclipsed satellite; for an
// occultation the same date). Angles in radians, dates TT.
#pragma once

#include "base/naifidbody.h"
#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <limits>
#include <string>

namespace ambrix {

enum class SatMutualPhenomenaType : std::int32_t {
    Eclipse = 0,
    Occultation = 1,
};

enum class SatMutualPhenomenaSubType : std::int32_t {
    Penumbral = 0,
    Partial = 1,
    Total = 2,
    Annular = 3,
};

// The display texts the outputs print: "Eclipse", "Occultation"; "Penumbral",
// "Partial", "Total", "Annular". A value outside the enumeration gives "".
std::string satMutualPhenomenaTypeText(SatMutualPhenomenaType type);
std::string satMutualPhenomenaSubTypeText(SatMutualPhenomenaSubType subType);

// One contact or the greatest phase of a mutual event, seen by the observer.
struct SatMutualPhenomenaEvent {
    using PlaneDistAz = TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneDistAz<double, Radian, Radian>>;

    // The observer's date: geometryDate plus the light time from the
    // eclipsed satellite for an eclipse, geometryDate for an occultation.
    JulianDay<double, TT> date;
    // The date of the contact geometry found by the search.
    JulianDay<double, TT> geometryDate;
    // The eclipsed satellite on the gnomonic plane centred on the eclipsing
    // one at date: (separation, position angle), radians.
    PlaneDistAz planePosition{0.0, 0.0};
    // The eclipsed satellite's angular distance from the planet's centre less
    // the planet's apparent equatorial radius at date (negative on the disc).
    ScalarQuantity<double, Radian> distanceLimbAngle{std::numeric_limits<double>::quiet_NaN(), Radian()};
    // distanceLimbAngle in apparent equatorial radii of the planet.
    double distanceLimbRadiusPlanet = std::numeric_limits<double>::quiet_NaN();
    // The combined apparent magnitude of the two satellites; NaN when it was
    // not or could not be computed.
    double combinedMagnitude = std::numeric_limits<double>::quiet_NaN();
    // The eclipsed satellite is not hidden by the planet at date.
    bool visibility = false;
};

// One mutual event of an ordered pair: eclipsedBody loses light, eclipsingBody causes the loss.
struct SatMutualPhenomenaDescription {
    SatMutualPhenomenaType type = SatMutualPhenomenaType::Eclipse;
    SatMutualPhenomenaSubType subType = SatMutualPhenomenaSubType::Penumbral;
    NaifIdBody eclipsedBody{std::numeric_limits<std::int32_t>::min()};
    NaifIdBody eclipsingBody{std::numeric_limits<std::int32_t>::min()};
    SatMutualPhenomenaEvent begin;
    SatMutualPhenomenaEvent greatest;
    SatMutualPhenomenaEvent end;
    // end.date - begin.date.
    ScalarQuantity<double, Minute> duration{std::numeric_limits<double>::quiet_NaN(), Minute()};
    // The closest approach of the chord through the first and last contacts,
    // as a fraction of the distance at first contact: 0 central, 1 grazing.
    double impactFactor = std::numeric_limits<double>::quiet_NaN();
    // greatest.combinedMagnitude - begin.combinedMagnitude (positive: the pair fades).
    double deltaCombinedMagnitude = std::numeric_limits<double>::quiet_NaN();
    // 1 - (light at the greatest phase / light outside the event), 0 to 1.
    double dropNormalizedFlux = std::numeric_limits<double>::quiet_NaN();
    // The greatest-phase candidates merged into this event.
    std::int32_t countLocalGreatest = 1;
};

} // namespace ambrix
