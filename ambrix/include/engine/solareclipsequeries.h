// The searches of solar eclipses, Earth-wide and local.
// Members of the engine (engine/ambrix.h: class Ambrix derives from SolarEclipseQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/celestiodeticframeproperty.h"
#include "base/frame.h"
#include "base/observer.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class EclipseEvent : std::int32_t;
enum class SolarEclipseType : std::int32_t;
struct SolarEclipseCharacteristics;
struct SolarEclipseDurations;
struct EclipsePhysicalData;
struct EclipseEventBodyData;
template <class BodyData>
struct EclipseEventData;
template <class BodyData>
struct EclipseEventDataLocal;
template <class Date, class EventData>
struct SolarEclipse;

class SolarEclipseQueries {
public:
    // ---- Solar eclipses (astro/solareclipse/ambrixsolareclipse.cpp; the
    // search in astro/solareclipse/solareclipse.h, the records in
    // astro/solareclipse/solareclipserecords.h). Dates are TT; the caller's
    // models are used without refraction; the accuracy (s) is the tolerance
    // of every search. Earth-wide: the search object on the ellipsoid given;
    // for one observer: on the ellipsoid of its geodetic position ("The
    // observer should have a celestiodetic position" without one).

    // The eclipses whose greatest phase (the minimum of the Moon's
    // elongation from the Sun, geocentric or seen by the observer) lies in
    // [t0, t1], ascending: type, contacts with their data (the greatest
    // phase last), characteristics, durations, physical data. For one
    // observer, those with the Sun below the horizon at every contact are
    // dropped.
    std::vector<std::tuple<SolarEclipseType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>,
                                                  EclipseEventData<EclipseEventBodyData>>>,
                           SolarEclipseCharacteristics, SolarEclipseDurations, EclipsePhysicalData>>
    searchSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                       const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy,
                       Frame frame, const AppliedModel& models);
    std::vector<std::tuple<SolarEclipseType,
                           std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>,
                                                  EclipseEventDataLocal<EclipseEventBodyData>>>,
                           SolarEclipseCharacteristics, SolarEclipseDurations, EclipsePhysicalData>>
    searchSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Observer& observer,
                       ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    // The same eclipses as records, the first contact of each code kept.
    std::vector<SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>>
    getSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                    const CelestiodeticFrameProperty<double>& ellipsoid, ScalarQuantity<double, Second> accuracy,
                    Frame frame, const AppliedModel& models);
    std::vector<SolarEclipse<JulianDay<double, TT>, EclipseEventDataLocal<EclipseEventBodyData>>>
    getSolarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Observer& observer,
                    ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    // The contacts of the eclipse whose greatest phase is at tg, each a zero
    // of its contact function within 4 hours before or after tg, in the order
    // found, then (tg, greatest).
    std::vector<std::tuple<JulianDay<double, TT>, EclipseEvent>>
    getSolarEclipseEvent(JulianDay<double, TT> tg, const CelestiodeticFrameProperty<double>& ellipsoid,
                         ScalarQuantity<double, Second> accuracy, Frame frame, const AppliedModel& models);
    std::vector<std::tuple<JulianDay<double, TT>, EclipseEvent>>
    getSolarEclipseEvent(JulianDay<double, TT> tg, const Observer& observer, ScalarQuantity<double, Second> accuracy,
                         Frame frame, const AppliedModel& models);
    // Whether the Earth-wide eclipse is seen from at least one of the
    // observers (defined in astro/solareclipse/ambrixsolareclipsevisibility.cpp):
    // the local search of each in list order, from one hour before P1 to one
    // hour after P4 at 60 s accuracy, stopping at the first that finds an
    // eclipse; false for an empty list. std::out_of_range ("map::at") before
    // any search when the record lacks P1 or P4.
    bool getSolarEclipseVisibility(
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        const std::vector<Observer>& observers, Frame frame, const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
