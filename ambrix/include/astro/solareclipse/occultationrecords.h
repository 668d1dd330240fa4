// The records of the occultation searches that the engine entries hand out:
// the occultation types, the data of a place and of a contact (Earth-wide and
// for one observer), the cusp angle and the Occultation record (one
// occultation, its contacts keyed by code). Angles are radians unless their
// unit says Deg360 (degrees in [0, 360), never 360); dates TT.
#pragma once

#include "astro/solareclipse/solareclipserecords.h"
#include "base/posforms.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace ambrix {

// 0 none; over the target 1 non-central partial, 2 non-central annular, 3
// non-central total, 4 central total, 5 central annular; for one observer 6
// partial, 7 total, 8 annular (never produced).
enum class OccultationType : std::int32_t {
    None = 0,
    NonCentralPartialOccultation = 1,
    NonCentralAnnularOccultation = 2,
    NonCentralTotalOccultation = 3,
    CentralTotalOccultation = 4,
    CentralAnnularOccultation = 5,
    ObserverPartialOccultation = 6,
    ObserverTotalOccultation = 7,
    ObserverAnnularOccultation = 8,
};

// The display text of a type ("None", "NonCentralPartialOccultation", ...).
const char* toString(OccultationType type);

// The contact point's angle from the nearer cusp (radians: positive on the
// dark side of the limb, negative on the bright side) and that cusp, 'N' or
// 'S'; a NaN angle with 'S' when it cannot be computed.
struct CuspAngle {
    ScalarQuantity<double, Radian> angle{0.0, Radian()};
    char pole = 'S';
};

// One place at one contact seen from one observer: the fields of
// EclipseEventBodyData, the apparent magnitude (absent for the Sun, the
// Moon, or when no magnitude model computes it), the illuminated fraction (1
// when not computed), the position angle of the defect of illumination
// (radians, in (-2 pi, -pi) or [pi, 2 pi]; absent when not computed) and the
// elongation from the Sun (0 when not computed).
struct OccultationEventBodyData : EclipseEventBodyData {
    std::optional<double> magnitude;
    double illuminatedFraction = 1;
    std::optional<ScalarQuantity<double, Radian>> defectIlluminationPositionAngle;
    ScalarQuantity<double, DegreeRaw<8>> solarElongation{0.0, DegreeRaw<8>()};
};

// One Earth-wide contact: its ground point (height 0, on the search's
// ellipsoid), UT1 - TT, the Sun, the occulting and the occulted place seen
// from there, and the elongation of the two places (NaN for a ground point
// that is not a number).
struct OccultationEventData {
    PosCelestiodetic<double, Radian, Radian, Km> location;
    ScalarQuantity<double, Second> ut1mTT{0.0, Second()};
    OccultationEventBodyData sun;
    OccultationEventBodyData occultingBody;
    OccultationEventBodyData occultedBody;
    ScalarQuantity<double, DegreeRaw<8>> bodiesElongation{0.0, DegreeRaw<8>()};
};

// One contact seen by one observer: UT1 - TT, the position angle of the
// contact point and that angle counted from the zenith's direction, the
// three places, the cusp angle and the elongation of the two places.
struct OccultationEventDataLocal {
    ScalarQuantity<double, Second> ut1mTT{0.0, Second()};
    ScalarQuantity<double, DegreeRaw<8>> positionAngle{0.0, DegreeRaw<8>()};
    ScalarQuantity<double, DegreeRaw<8>> zenithAngle{0.0, DegreeRaw<8>()};
    OccultationEventBodyData sun;
    OccultationEventBodyData occultingBody;
    OccultationEventBodyData occultedBody;
    CuspAngle cuspAngle;
    ScalarQuantity<double, DegreeRaw<8>> bodiesElongation{0.0, DegreeRaw<8>()};
};

// The record of one occultation for the outputs: the contacts keyed by code,
// the first listed of each kept.
template <class Date, class EventData>
struct Occultation {
    OccultationType type = OccultationType::None;
    std::map<EclipseEvent, std::pair<Date, EventData>> events;
    SolarEclipseDurations durations;
    EclipsePhysicalData physicalData;
};

} // namespace ambrix
