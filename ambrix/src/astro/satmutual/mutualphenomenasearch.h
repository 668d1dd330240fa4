// The search of the mutual events of one ordered satellite pair of a planet,
// seen by one observer over a date span: the part common to eclipses and
// occultations. The kind supplies, through the virtual operations, the
// candidates of greatest phase, their validity, the impact factor, the three
// lengths of the disc overlap, the sub-type and the flux drop; the base finds
// the contacts on the Besselian fundamental plane of the kind's geometry,
// the observer's dates and circumstances of each contact, the duration, the
// combined magnitudes, drops the events hidden by the planet or whose
// eclipsed (occulted) satellite lies in the planet's shadow, and merges the
// candidates of one event.
//
// A search is immutable once built and every operation is const; it keeps
// references to the engine and to the applied models, which must outlive it.
#pragma once

#include "astro/satmutual/satmutualphenomenarecords.h"
#include "astro/solareclipse/besselplaneeclipse.h"
#include "base/concurrentwriter.h"
#include "base/naifidbody.h"
#include "base/observer.h"
#include "config/appliedmodel.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
enum class ElongationPhenomena : std::int32_t;

class MutualPhenomenaSearch {
public:
    using Date = JulianDay<double, TT>;
    using Descriptions = std::vector<SatMutualPhenomenaDescription>;
    using Writer = ConcurrentWriter<Descriptions>;
    using Contacts = std::vector<std::tuple<Date, EclipseEvent>>;
    using Minima = std::vector<std::tuple<Date, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>;
    // (distance between the centres, radius of the covering disc, radius of
    // the covered disc), in one unit.
    using Distances = std::tuple<double, double, double>;

    virtual ~MutualPhenomenaSearch() = default;

    // The normalised flux of the event at an observer's date (1 outside it).
    virtual double computeObservedNormalizedFlux(const SatMutualPhenomenaDescription& description, Date date) const = 0;
    // The candidates of greatest phase in span, handed to addGreatestDates.
    virtual void findGreatestDates(Writer& writer, std::array<Date, 2> span) const = 0;
    // Whether a candidate (geometry date) is an event of this kind.
    virtual bool isValid(Date date) const = 0;
    virtual double getImpact(const SatMutualPhenomenaEvent& begin, const SatMutualPhenomenaEvent& end) const = 0;
    virtual Distances getDistances(const SatMutualPhenomenaEvent& event) const = 0;
    virtual SatMutualPhenomenaSubType computeSubType(const SatMutualPhenomenaEvent& greatest,
                                                     const Contacts& contacts) const = 0;
    // The drop at the greatest phase; the sub-type, bodies, events, duration
    // and impact factor of the description are filled.
    virtual double computeDropNormalizedFlux(const SatMutualPhenomenaDescription& description) const = 0;

    // Appends the finished events of [t0, t1] to writer as one block, under
    // its lock; nothing is appended when the search fails.
    void search(Date t0, Date t1, Writer& writer) const;
    // One description per minimum whose date passes isValid, with its greatest phase.
    void addGreatestDates(Writer& writer, const Minima& minima) const;
    // The observer's date and circumstances of a geometry date.
    SatMutualPhenomenaEvent computeEventData(Date geometryDate) const;
    // P1, P4, C1, U1 and the greatest phase of the event around a geometry date.
    Contacts computeContacts(Date geometryDate) const;
    // Contacts, sub-type, begin and end, duration, impact, drop and magnitudes
    // of every description; an event without contacts is marked invisible.
    // Contacts without P1 or P4: std::runtime_error "Event inside an eclipse not found".
    void computeAuxiliaryData(Descriptions& descriptions) const;
    void removeInvisible(Descriptions& descriptions) const;
    // Merges the consecutive descriptions of one event (same kind and bodies,
    // begin and end dates both less than 1.5 precision apart), keeping the
    // greatest phase of the largest drop (the first on ties).
    void mergeDuplicate(Descriptions& descriptions) const;
    // The combined magnitudes at the greatest phase, the eclipsed satellite
    // keeping the share k of its light: for an eclipse 1 - dropNormalizedFlux
    // (filled before), for an occultation the uncovered part of its disc
    // (computeK2 of getDistances). A satellite without a magnitude law leaves
    // them and their difference NaN.
    void computeMagnitudes(SatMutualPhenomenaDescription& description) const;
    // Not hidden by the planet: the planet strictly farther than the
    // satellite, or the satellite off the planet's disc (limb distance >= 0).
    bool isVisible(Date date, double distanceLimbRadiusPlanet) const;
    // Whether the eclipsed (occulted) satellite's centre lies inside the
    // planet's shadow, as the satellite-planet eclipses define it, at the
    // instant at the satellite: for an eclipse the geometry date, for an
    // occultation the observer's date less the light time from the satellite.
    // Needs the light-time, TT-TDB and body-orientation models (their
    // messages otherwise) and the planet's three radii.
    bool isInPlanetShadow(Date geometryDate) const;

    // The fraction of a target disc of radius rt left uncovered by an
    // occulting disc of radius ro whose centre is s away (one unit for all).
    static double computeK2(double s, double ro, double rt);
    // The fraction covered, 1 - computeK2 (exact 0 and 1 and ro2 / rt2 in the
    // cases without a lens).
    static double getObscuredSurface(double s, double ro, double rt);
    // The sub-type of a central-disc geometry: "Annular" or "Total" when one
    // disc lies strictly inside the other (|covering - covered| > s;
    // "Annular" when the covering disc is the smaller), else "Partial".
    static SatMutualPhenomenaSubType subTypeOfDiscs(double s, double covering, double covered);
    // The closest approach of the straight chord through (x1, y1) and
    // (x2, y2), as a fraction of |(x1, y1)|: sqrt(|h2 - r2| / r2) with h half
    // the chord and r the distance at the first point.
    static double impactOfChord(double x1, double y1, double x2, double y2);

protected:
    MutualPhenomenaSearch(Ambrix& engine, NaifIdBody planetId, NaifIdBody eclipsedBody, NaifIdBody eclipsingBody,
                          Observer observer, ScalarQuantity<double, Second> precision,
                          const AppliedModel& appliedModel, const BesselPlaneEclipse& besselPlane,
                          SatMutualPhenomenaType phenomenaType);

    // t shifted by days in the two-part form, normalised.
    static Date shifted(Date t, double days);

    Ambrix& engine;
    NaifIdBody planetId;
    NaifIdBody eclipsedBody;
    NaifIdBody eclipsingBody;
    Observer observer;
    ScalarQuantity<double, Second> precision;
    const AppliedModel& appliedModel;
    BesselPlaneEclipse besselPlane;
    SatMutualPhenomenaType phenomenaType;
    double albedoEclipsing;
    double albedoEclipsed;
};

} // namespace ambrix
