// The records of the phenomena of a natural satellite with its planet: the
// phenomenon kinds with their three-letter codes, the level of detail asked
// for, the value of one phenomenon equation at one date with the check that
// the zero search applies to two of them, one dated contact and one
// phenomenon (first contact, observed instant, last contact).
//
// For the kinds 0 to 3 the satellite is the eclipsed body and the planet the
// eclipsing one; for 4 to 7 the reverse (the planet's disc is crossed by the
// satellite or its shadow).
#pragma once

#include "base/naifidbody.h"
#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace ambrix {

enum class SatPlanetPhenomenaType : std::int32_t {
    ECD = 0, // eclipse disappearance: the satellite enters the planet's shadow
    ECR = 1, // eclipse reappearance
    OCD = 2, // occultation disappearance: the satellite passes behind the disc
    OCR = 3, // occultation reappearance
    TRI = 4, // transit ingress: the satellite enters the disc
    TRE = 5, // transit egress
    SHI = 6, // shadow ingress: the satellite's shadow enters the disc
    SHE = 7, // shadow egress
};

// The code printed for a kind ("ECD" ... "SHE"); a value outside 0 to 7
// throws std::out_of_range "map::at".
const std::string& getSatPlanetPhenomenaCode(SatPlanetPhenomenaType type);

// True for the eclipse and occultation kinds (0 to 3), in which the
// satellite itself disappears or reappears.
constexpr bool isSatelliteHidden(SatPlanetPhenomenaType type) { return static_cast<std::int32_t>(type) <= 3; }

// The level of detail of a prediction: the observed instant only, or also
// the first and last contacts with their circumstances.
enum class SatPlanetPhenomenaRequest : std::int32_t {
    Minimal = 0,
    DetailedContact = 1,
};

// The value of one phenomenon equation at one date.
struct PredictionData {
    // The equation; its sign change marks the phenomenon.
    double equationValue = std::numeric_limits<double>::quiet_NaN();
    // Which side of the planet the satellite is on: a phenomenon counts only
    // where the check's first comparison holds for it at the earlier date.
    double sideValue = std::numeric_limits<double>::quiet_NaN();
    // Whether this form of the equation holds at the date.
    bool applicable = false;

    // The check of the zero search for a at the earlier date of a step and b
    // at the later: 0 unless C1(a.sideValue, 0); 2 when a.equationValue is 0
    // and a holds; 1 when C2(a.equationValue, 0) and C3(b.equationValue, 0)
    // and a or b holds; else 0. NaN values give 0.
    template <class C1, class C2, class C3>
    static std::function<int(PredictionData, PredictionData)> getCheckFunction()
    {
        return [](PredictionData a, PredictionData b) {
            if (!C1()(a.sideValue, 0.0))
                return 0;
            if (a.equationValue == 0 && a.applicable)
                return 2;
            if (C2()(a.equationValue, 0.0) && C3()(b.equationValue, 0.0))
                return (a.applicable || b.applicable) ? 1 : 0;
            return 0;
        };
    }
};

// One dated contact of a phenomenon; its fields 2 to 6 are filled only at
// the detailed level.
template <class JD>
struct SatPlanetPhenomenaEvent {
    // TT date; both parts NaN until set.
    JD date;
    // The satellite on the planet's tangent plane: element 0 its distance
    // from the planet's centre, element 1 its position angle, radians.
    TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneDistAz<double, Radian, Radian>> planePosition{0.0,
                                                                                                            0.0};
    // Angular separation from the planet's centre minus the planet's apparent
    // radius, radians (negative inside the disc).
    ScalarQuantity<double, Radian> distanceLimbAngle{std::numeric_limits<double>::quiet_NaN(), Radian()};
    // distanceLimbAngle in units of the planet's apparent radius.
    double distanceLimbRadiusPlanet = std::numeric_limits<double>::quiet_NaN();
    // The satellite's apparent magnitude at date.
    double combinedMagnitude = std::numeric_limits<double>::quiet_NaN();
    // True once the fields above were computed.
    bool visibility = false;
};

// One phenomenon: greatest is the observed instant (always set, the key of
// every sort and range filter); begin, end, duration and the magnitude drop
// only at the detailed level.
template <class JD>
struct SatPlanetPhenomenaDescription {
    SatPlanetPhenomenaType type = SatPlanetPhenomenaType::ECD;
    NaifIdBody satellite;
    NaifIdBody planet;
    SatPlanetPhenomenaEvent<JD> begin;
    SatPlanetPhenomenaEvent<JD> greatest;
    SatPlanetPhenomenaEvent<JD> end;
    // end.date - begin.date, minutes.
    ScalarQuantity<double, Minute> duration{std::numeric_limits<double>::quiet_NaN(), Minute()};
    // begin.combinedMagnitude for the kinds 0 to 3, NaN for 4 to 7.
    double deltaCombinedMagnitude = std::numeric_limits<double>::quiet_NaN();
};

} // namespace ambrix
