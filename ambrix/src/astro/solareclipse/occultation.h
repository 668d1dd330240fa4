// The occultation search object (OccultationSearch): the Besselian geometry
// of an occulted place (a star or the centre of a body, in the role of the
// source), an occulting place (for the Moon the point chosen by the applied
// occultation model) and a target body with its reference ellipsoid, with
// the operations of the occultation searches:
//
// - over the target (Earth-wide): the candidates are the minima of the
//   elongation of the two places seen from the target's centre, confirmed by
//   the fundamental-plane test and by the occulted place lying beyond the
//   occulting one; eight contacts (P1, P4, U1, U4, U2, U3, C1, C2) are solved
//   in the 4 hours before or after the minimum, the occultation classified
//   (getType) and every contact given its ground point and the data of the
//   Sun and the two places seen from there;
// - for one observer: the minima seen by the observer, the overlap of the
//   apparent discs and the same distance check, the four local contacts (P1,
//   P4 from E - |rc + rd|, U1, U4 from E - |rd - rc|, radians), the local
//   type, the position, zenith and cusp angles of each contact, and only the
//   occultations with the occulted place above the horizon at one contact.
//
// Angles of records are radians unless their unit says Deg360 (degrees in
// [0, 360), never 360). Dates are TT. The object is immutable: its functions
// may run on several threads at once (the contact tasks of one occultation
// run one thread each when the engine's parallel switch is on and the
// concurrency budget allows it).
#pragma once

#include "astro/solareclipse/besselplaneeclipse.h"
#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/occultationrecords.h"
#include "astro/solareclipse/solareclipse.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

// One occultation found: its type, its contacts with their data in the order
// found (the greatest phase last), the umbral (U1 to U4) and penumbral (P1 to
// P4) durations and the radii of the search.
template <class Data>
using OccultationResult = std::tuple<OccultationType, std::vector<std::tuple<EclipseEvent, JulianDay<double, TT>, Data>>,
                                     SolarEclipseDurations, EclipsePhysicalData>;

class OccultationSearch : public BesselPlaneEclipse {
public:
    using Date = JulianDay<double, TT>;
    using Deg360 = ScalarQuantity<double, DegreeRaw<8>>;

    // The geometry of the occulted place (source) and the occulting place on
    // the ellipsoid's body; models kept without refraction.
    OccultationSearch(Ambrix& engine, Place occulted, Place occulting, CelestiodeticFrameProperty<double> ellipsoid,
                      Frame frame, const AppliedModel& models);

    // The sampling step of the elongation minima: 0.05 day when the occulted
    // place (not a star) is a natural satellite, or the occulting place one
    // other than the Moon; 3.5 days otherwise.
    ScalarQuantity<double, Day> getInitialStep() const;

    // ---- Over the target.

    // The occultations whose elongation minimum seen from the target's
    // centre lies in [start, end], in date order (contacts may lie 4 hours
    // outside the span).
    std::vector<OccultationResult<OccultationEventData>> search(Date start, Date end,
                                                                ScalarQuantity<double, Second> accuracy) const;
    // The fundamental-plane test at t, then (not for a star) the occulted
    // place farther from the target's centre than the occulting one.
    bool isOccultation(Date t) const;
    // The contacts P1, P4, U1, U4, U2, U3, C1, C2 found around the greatest
    // phase, then (greatest, 5).
    std::vector<EclipseContact> getEvent(Date greatest, ScalarQuantity<double, Second> accuracy) const;
    // The type of the contacts: 0 without contacts, 1 with P1 only, 3 with U1
    // (4 with C1), 2 (5) when annular at those of the greatest phase, U1 and
    // U4 that were found.
    OccultationType getType(const std::vector<EclipseContact>& contacts) const;
    // The same with a given annularity test.
    static OccultationType classify(const std::vector<EclipseContact>& contacts,
                                    const std::function<bool(Date, EclipseEvent)>& isAnnularAt);
    // Whether the occulted body looks larger than the occulting place from
    // the ground point of the contact (false for a star or a point that is
    // not a number).
    bool isAnnular(Date t, OccultationType type, EclipseEvent event) const;
    // The ground point of a contact (height 0, longitude in [-pi, pi)): the
    // axis on the limb at C1 and C2, the limb point nearest the axis at the
    // greatest phase of types 1 to 3, the axis's point on the ellipsoid at
    // the greatest phase of other types (NaN when it misses), the limb point
    // in the axis's direction otherwise.
    PosCelestiodetic<double, Radian, Radian, Km> getLocationOnSurfaceObserver(Date t, OccultationType type,
                                                                              EclipseEvent event) const;
    OccultationEventData getEventData(Date t, OccultationType type, EclipseEvent event) const;
    // The record of place seen by the observer (magnitude seen from the
    // Earth's centre for a star or a body other than the Sun and the Moon,
    // for an observer on the Earth).
    OccultationEventBodyData getEventBodyData(Date t, const Place& place, const Observer& observer) const;
    // The cusp angle of the contact point at position angle (degrees) on the
    // limb of the body whose data is given.
    static CuspAngle getCuspAngle(const OccultationEventBodyData& body, Deg360 positionAngle);
    // The defect of illumination of a sub-solar point's position angle p
    // (radians): p - pi for p < 0, else p + pi.
    static ScalarQuantity<double, Radian> defectOfSubSolarAngle(ScalarQuantity<double, Radian> p);

    // ---- For one observer (a place with a geodetic position).

    std::vector<OccultationResult<OccultationEventDataLocal>> search(Date start, Date end,
                                                                     ScalarQuantity<double, Second> accuracy,
                                                                     const Observer& observer) const;
    // The discs seen by the observer touch or overlap (rc + rd >= E, false
    // on a NaN), and the occulted place lies beyond the occulting one.
    bool isOccultation(Date t, const Observer& observer) const;
    std::vector<EclipseContact> getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                         const Observer& observer) const;
    // 7 with U1, else 6 with P1, else 0.
    static OccultationType getTypeLocal(const std::vector<EclipseContact>& contacts);
    // Whether the occulted place is above the horizon at one contact at least.
    static bool isOneEventAboveHorizon(
        const std::vector<std::tuple<EclipseEvent, Date, OccultationEventDataLocal>>& contacts);
    Deg360 getPositionAngle(Date t, const Observer& observer) const;
    Deg360 getZenithAngle(Date t, const Observer& observer) const;
    OccultationEventDataLocal getEventData(Date t, const Observer& observer) const;

    const Place& getOcculted() const { return source; }
    const Place& getOcculting() const { return occulting; }

private:
    // Whether the occulted place is farther than the occulting place from
    // the target's centre (always for a star).
    bool isOccultedFarther(Date t) const;
};

// The search of the occulting place, an occulting Moon (301) replaced by the
// applied occultation model's centre of the Moon (failing as
// AppliedModel::getSafeOccultation and the model do).
OccultationSearch createOccultationSearch(Ambrix& engine, const Place& occulted, const Place& occulting,
                                          CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                          const AppliedModel& models);

namespace internal {

// One record per result, in their order: the contacts keyed by code, the
// first listed of each code kept.
template <class Data>
std::vector<Occultation<JulianDay<double, TT>, Data>> occultationRecords(const std::vector<OccultationResult<Data>>& results)
{
    std::vector<Occultation<JulianDay<double, TT>, Data>> records;
    records.reserve(results.size());
    for (const auto& [type, contacts, durations, physicalData] : results)
        records.push_back({type, firstPerCodeEvents(contacts), durations, physicalData});
    return records;
}

} // namespace internal

} // namespace ambrix
