// The solar-eclipse search object (SolarEclipseSearch): the Besselian
// geometry of the Sun (source), the Moon's point chosen by the applied
// solar-eclipse model (occulting) and the Earth (target, with the ellipsoid
// given), with the operations the solar-eclipse searches run on it:
//
// - the five Earth-wide contact functions of a TT date (plain numbers, their
//   sign changes are the contacts): penumbra outer D(l1) (P1, P4), penumbra
//   inner D(-l1) (P2, P3), umbra outer D(|l2|) (U1, U4), umbra inner
//   D(-|l2|) (U2, U3), central x2 + (y / rho1)2 - 1 (C1, C2), D the
//   geometry's contact discriminant; getEvent searches them in the 4 hours
//   before (events 0 to 4) or after (6 to 10) the greatest eclipse;
// - for one observer: whether the discs touch (isSolarEclipse), the two local
//   contact functions s - |rS + rM| (P1, P4) and s - |rS - rM| (U1, U4) in
//   radians, the local type and the horizon test;
// - the ground point and record of each Earth-wide contact;
// - the Earth-wide search (candidates, type, magnitude) and the search for
//   one observer (type, position and zenith angles, magnitude, obscuration),
//   each giving one SolarEclipseResult per eclipse.
//
// The object is immutable: its functions may run on several threads at once;
// the contact tasks of one eclipse run one thread each when the engine's
// parallel switch is on and the concurrency budget allows it.
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "base/execution.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace ambrix {

using EclipseContact = std::tuple<JulianDay<double, TT>, EclipseEvent>;
using EclipseLocalContact =
    std::tuple<EclipseEvent, JulianDay<double, TT>, EclipseEventDataLocal<EclipseEventBodyData>>;
using EclipseGlobalContact = std::tuple<EclipseEvent, JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>;

// One eclipse found: type, contacts with their data in the order of the
// contact list (the greatest phase last), characteristics, durations and the
// physical data of the search.
template <class Contact>
using SolarEclipseResult = std::tuple<SolarEclipseType, std::vector<Contact>, SolarEclipseCharacteristics,
                                      SolarEclipseDurations, EclipsePhysicalData>;
using SolarEclipseGlobalResult = SolarEclipseResult<EclipseGlobalContact>;
using SolarEclipseLocalResult = SolarEclipseResult<EclipseLocalContact>;

namespace internal {

class BesselElementsMemo;

// One contact to search: the event, the window, the function and the check
// of two consecutive samples.
template <class Value>
struct EclipseContactTask {
    EclipseEvent event;
    JulianDay<double, TT> t0, t1;
    std::function<Value(JulianDay<double, TT>)> value;
    std::function<int(Value, Value)> check;
    // A bound of the function's path: rate per day, and how far a value lies
    // from the contacts (SearchEventLocalZero::findSequentialBounded). With
    // rate 0 (the default) or the eclipse searches' shortcuts off, every
    // step is sampled.
    double rate = 0;
    std::function<double(double)> distance;
};

// The zero search of every task (sampling step 0.02 day, tolerance in days,
// no skip; the steps its bound proves empty passed over, the same dates
// found), the dates found appended in the order the tasks end; one thread
// per task when policy is engaged, the budget is above 1 and there are
// several tasks, else one after the other. A failure of a task is rethrown
// once every task ended (the last one stored when several fail).
std::vector<EclipseContact> searchEclipseContacts(const std::optional<execution::parallel_policy>& policy,
                                                  const std::vector<EclipseContactTask<double>>& tasks,
                                                  ScalarQuantity<double, Day> tolerance);
std::vector<EclipseContact> searchEclipseContacts(
    const std::optional<execution::parallel_policy>& policy,
    const std::vector<EclipseContactTask<ScalarQuantity<double, Radian>>>& tasks,
    ScalarQuantity<double, Day> tolerance);

} // namespace internal

class SolarEclipseSearch : public BesselPlaneEclipse {
public:
    using Date = JulianDay<double, TT>;

    // The geometry of source and occulting place on the Earth (399), the
    // parallaxes counted by the Earth-wide test; models kept without refraction.
    SolarEclipseSearch(Ambrix& engine, Place source, Place occulting, CelestiodeticFrameProperty<double> ellipsoid,
                       Frame frame, const AppliedModel& models);

    // The eclipses whose greatest phase (a minimum of the geocentric
    // elongation of the Moon's point from the Sun, sampled every 3.5 days)
    // lies in [start, end], ascending; contacts may lie 4 hours outside.
    std::vector<SolarEclipseGlobalResult> search(Date start, Date end, ScalarQuantity<double, Second> accuracy) const;
    // The eclipses the observer sees (greatest phase a minimum of the
    // topocentric elongation of the Moon from the Sun in [start, end]),
    // those with the Sun below the horizon at every contact dropped.
    std::vector<SolarEclipseLocalResult> search(Date start, Date end, ScalarQuantity<double, Second> accuracy,
                                                const Observer& observer) const;

    // Whether the shadow can reach the Earth at t: seen from the Earth's
    // centre, pM - pS + rM + rS > s (parallaxes, apparent radii, elongation).
    bool isSolarEclipse(Date t) const;
    // The Earth-wide type from the contacts found: 0, 1 (P1 only), non-central
    // (U1 without C1) or central (C1); annular when the Sun's disc is larger
    // than the Moon's at the greatest phase and at the U1 and U4 found,
    // hybrid when at some of them only, else total.
    SolarEclipseType getType(const std::vector<EclipseContact>& events) const;
    // The same rule with the annularity test given.
    static SolarEclipseType classifyGlobal(const std::vector<EclipseContact>& events,
                                           const std::function<bool(Date, SolarEclipseType, EclipseEvent)>& isAnnularAt);
    // Whether the Sun's apparent radius exceeds the Moon's at the ground point
    // of the contact for an eclipse of that type.
    bool isAnnular(Date t, SolarEclipseType type, EclipseEvent contact) const;
    // Earth-wide magnitude at the ground point of the greatest phase: the part
    // of the Sun's diameter covered for types 1 to 4, rM / rS otherwise.
    double getMagnitude(Date t, SolarEclipseType type) const;
    SolarEclipseCharacteristics getCharacteristics(Date t, SolarEclipseType type) const;

    // Local: the position angle (from the north of the fundamental plane
    // towards its x axis) of the shadow axis from the observer, half a turn
    // added at U1 and U4 of a total eclipse; the zenith angle, that angle
    // less the direction of the observer from the plane's centre. Degrees in
    // [0, 360), NaN when not computable.
    ScalarQuantity<double, DegreeRaw<8>> getPositionAngle(Date t, SolarEclipseType type, EclipseEvent contact,
                                                          const Observer& observer) const;
    ScalarQuantity<double, DegreeRaw<8>> getZenithAngle(Date t, SolarEclipseType type, EclipseEvent contact,
                                                        const Observer& observer) const;
    EclipseEventDataLocal<EclipseEventBodyData> getEventData(Date t, SolarEclipseType type, EclipseEvent contact,
                                                             const Observer& observer) const;
    // The part of the Sun's disc area the observer sees covered at t.
    double getObscuration(Date t, const Observer& observer) const;
    // Local magnitude: the part of the Sun's diameter covered for type 8,
    // rM / rS otherwise.
    double getMagnitude(Date t, SolarEclipseType type, const Observer& observer) const;
    SolarEclipseCharacteristics getCharacteristics(Date t, SolarEclipseType type, const Observer& observer) const;
    // The two rules above on given quantities (s, rM, rS): the lens common to
    // the discs over the Sun's disc (one disc inside the other: (rM / rS)2, at
    // most 1), and the magnitude for a partial (diameter covered) or other type.
    static double obscurationOf(const std::tuple<Radians, Radians, Radians>& quantities);
    static double magnitudeOf(const std::tuple<Radians, Radians, Radians>& quantities, bool partial);

    // The five Earth-wide contact functions at t.
    double penumbraOuter(Date t) const;
    double penumbraInner(Date t) const;
    double umbraOuter(Date t) const;
    double umbraInner(Date t) const;
    double central(Date t) const;

    // The minute-tabulation contacts of the base stay callable beside these.
    using BesselPlaneEclipse::getEvent;
    // The Earth-wide contacts around the greatest eclipse, searched to
    // accuracy, then (greatest, 5).
    std::vector<EclipseContact> getEvent(Date greatest, ScalarQuantity<double, Second> accuracy) const;
    // The same with the elements of each date taken from memo (the five
    // functions of a side sample the same dates), the same bits.
    std::vector<EclipseContact> getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                         internal::BesselElementsMemo& memo) const;
    // The local contacts P1, P4, U1, U4 for the observer, then (greatest, 5).
    std::vector<EclipseContact> getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                         Observer observer) const;

    // Whether the observer sees the discs touch or overlap at t (rM + rS >= s;
    // false when one of them is not a number).
    bool isSolarEclipse(Date t, Observer observer) const;
    // The local type from the contacts found: 0, 8 (P1 without U1), 9 or 10
    // (U1: annular when the Sun's radius exceeds the Moon's at the greatest
    // eclipse, which must be listed, else std::out_of_range).
    SolarEclipseType getType(const std::vector<EclipseContact>& events, Observer observer) const;
    // The two decisions above on given quantities (s, rM, rS): rM + rS >= s,
    // and the type from the contacts with quantities evaluated at the date
    // of the greatest eclipse.
    static bool discsTouch(const std::tuple<Radians, Radians, Radians>& quantities);
    static SolarEclipseType
    classifyLocal(const std::vector<EclipseContact>& events,
                  const std::function<std::tuple<Radians, Radians, Radians>(Date)>& quantitiesAt);
    // Whether the Sun's elevation is above 0 at one contact at least.
    static bool isOneEventAboveHorizon(const std::vector<EclipseLocalContact>& contacts);

    // The ground point of an Earth-wide event (height 0, longitude in [-pi,
    // pi)): under the shadow axis at the greatest eclipse of a central type
    // (NaN when the axis misses the Earth), the axis on the limb at C1 and
    // C2, the limb point in the direction of the axis otherwise.
    PosCelestiodetic<double, Radian, Radian, Km> getLocationOnSurfaceObserver(Date t, SolarEclipseType type,
                                                                              EclipseEvent event) const;
    // The record of an Earth-wide contact.
    EclipseEventData<EclipseEventBodyData> getEventData(Date t, SolarEclipseType type, EclipseEvent event) const;

    // getType, getEventData and getCharacteristics (Earth-wide) with the
    // elements of the ground points taken from memo, the same bits.
    SolarEclipseType getType(const std::vector<EclipseContact>& events, internal::BesselElementsMemo& memo) const;
    EclipseEventData<EclipseEventBodyData> getEventData(Date t, SolarEclipseType type, EclipseEvent event,
                                                        internal::BesselElementsMemo& memo) const;
    SolarEclipseCharacteristics getCharacteristics(Date t, SolarEclipseType type,
                                                   internal::BesselElementsMemo& memo) const;

    const Place& getSource() const { return source; }
    const Place& getOcculting() const { return occulting; }

private:
    // The Earth-wide steps from the elements of their date (computeElements).
    PosCelestiodetic<double, Radian, Radian, Km>
    groundPointOf(const std::tuple<BesselianElements, AuxiliaryElements>& elements, SolarEclipseType type,
                  EclipseEvent event) const;
    bool isAnnularAt(Date t, const PosCelestiodetic<double, Radian, Radian, Km>& point) const;
    double magnitudeAt(Date t, SolarEclipseType type, const PosCelestiodetic<double, Radian, Radian, Km>& point) const;
    EclipseEventData<EclipseEventBodyData> eventDataAt(Date t,
                                                       const PosCelestiodetic<double, Radian, Radian, Km>& point) const;
};

// The search of the applied solar-eclipse model's Moon point: fails as
// AppliedModel::getSafeSolarEclipse and the model's getCenterOfMoon do.
SolarEclipseSearch createSolarEclipseSearch(Ambrix& engine, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                            const AppliedModel& models);

} // namespace ambrix
