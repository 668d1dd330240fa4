// The searches of occultations, Earth-wide and local.
// Members of the engine (engine/ambrix.h: class Ambrix derives from OccultationQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/celestiodeticframeproperty.h"
#include "base/frame.h"
#include "base/observer.h"
#include "base/place.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class EclipseEvent : std::int32_t;
struct SolarEclipseDurations;
struct EclipsePhysicalData;
enum class OccultationType : std::int32_t;
struct OccultationEventData;
struct OccultationEventDataLocal;
template <class Date, class EventData>
struct Occultation;

class OccultationQueries {
public:
    // ---- Occultations (defined in astro/solareclipse/occultationentries.cpp;
    // the records in astro/solareclipse/occultationrecords.h). Dates are TT; the
    // accuracy (s) is the tolerance of every search; every position is
    // computed with the caller's models without refraction. An occulting Moon
    // (301) stands for the applied occultation model's centre of the Moon
    // ("A Occultation model should be provided." without one).

    // The occultations of occulted (a star or a body centre) by occulting
    // seen from anywhere on the ellipsoid's body whose elongation minimum
    // (seen from the body's centre) lies in [t0, t1], in date order: type,
    // contacts with their data in the order found (greatest phase last),
    // durations and radii.
    std::vector<std::tuple<OccultationType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>, OccultationEventData>>,
                           SolarEclipseDurations, EclipsePhysicalData>>
    searchOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted,
                      const Place& occulting, CelestiodeticFrameProperty<double> ellipsoid,
                      ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    // The same seen by one observer (a place with a geodetic position, else
    // "The observer should have a celestiodetic position"), kept only when
    // the occulted place is above the horizon at one contact at least.
    std::vector<std::tuple<OccultationType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>, OccultationEventDataLocal>>,
                           SolarEclipseDurations, EclipsePhysicalData>>
    searchOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted,
                      const Place& occulting, const Observer& observer, ScalarQuantity<double, Second> accuracy,
                      Frame frame, const AppliedModel& models);
    // One record per occultation of searchOccultation, in its order, the
    // first listed contact of each code kept. An occulted place that is not
    // a star or a body centre fails first with "Occulted object" + "should be
    // a center of body or a star".
    std::vector<Occultation<JulianDay<double, TT>, OccultationEventData>>
    getOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted, const Place& occulting,
                   CelestiodeticFrameProperty<double> ellipsoid, ScalarQuantity<double, Second> accuracy, Frame frame,
                   const AppliedModel& models);
    std::vector<Occultation<JulianDay<double, TT>, OccultationEventDataLocal>>
    getOccultation(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& occulted, const Place& occulting,
                   const Observer& observer, ScalarQuantity<double, Second> accuracy, Frame frame,
                   const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
