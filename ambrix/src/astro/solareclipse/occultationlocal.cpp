// The members of OccultationSearch for one observer on the target's surface.
#include "astro/solareclipse/occultation.h"

#include "astro/solareclipse/eclipsesearchsteps.h"
#include "engine/ambrix.h"
#include "timescale/ut1mttmodels.h"

#include <cmath>

namespace ambrix {

namespace {

using Date = OccultationSearch::Date;
using Radians = BesselPlaneEclipse::Radians;
using Deg360 = OccultationSearch::Deg360;
using E = EclipseEvent;

constexpr double kPi = 3.141592653589793;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

Deg360 degrees360(double degrees) { return Deg360(internal::reduceDeg360(degrees), DegreeRaw<8>()); }

} // namespace

// Works at a single date, from the separation and the two apparent radii seen by the observer.
// Equality counts as contact: radii of 0.25 and 0.01 meet up to a separation of 0.26. Only then
// are the distances compared.
bool OccultationSearch::isOccultation(Date t, const Observer& observer) const
{
    const auto [separation, rc, rd] = computeLocalCircumstancesQuantities(t, observer);
    // A comparison with NaN is false. The discs alone cannot tell which body
    // is in front: the distance check keeps "A occults B" from being found
    // when B is the nearer one.
    if (!(rc.data() + rd.data() >= separation.data()))
        return false;
    return isOccultedFarther(t);
}

std::vector<EclipseContact> OccultationSearch::getEvent(Date greatest, ScalarQuantity<double, Second> accuracy,
                                                        const Observer& observer) const
{
    return internal::localContactsAroundGreatest(engine.getParallelPolicy(), *this, greatest, accuracy, observer);
}

// U1 is looked up before P1 because a list that holds both describes a total occultation. A list
// with neither code, such as an empty one, gives None.
OccultationType OccultationSearch::getTypeLocal(const std::vector<EclipseContact>& contacts)
{
    const std::map<EclipseEvent, Date> byCode = internal::firstPerCode(contacts);
    if (byCode.count(E::U1) != 0)
        return OccultationType::ObserverTotalOccultation;
    if (byCode.count(E::P1) != 0)
        return OccultationType::ObserverPartialOccultation;
    return OccultationType::None;
}

// Visibility is judged by the occulted body, the one that disappears: component 1 of its azEl is
// the elevation tested at the contacts.
bool OccultationSearch::isOneEventAboveHorizon(
    const std::vector<std::tuple<EclipseEvent, Date, OccultationEventDataLocal>>& contacts)
{
    return internal::isOneAboveHorizon(
        contacts, [](const OccultationEventDataLocal& data) { return data.occultedBody.azEl.cvalue<1>(); });
}

// The offset from the observer to the shadow axis is the direction of the occulting body from the
// occulted one, and the half turn reverses it. With x first in atan2 the angle runs from the y
// axis towards x: an offset of (0.1, 0) gives 90 degrees, returned as 270.
Deg360 OccultationSearch::getPositionAngle(Date t, const Observer& observer) const
{
    const BesselianElements e = computeBesselianElements(t);
    const PosBessel p = toPosBessel(e, internal::geodeticOf(engine, observer));
    const double angle = std::atan2(e.x - p.xi, e.y - p.eta) + kPi;
    return degrees360(angle * kDegreesPerRadian);
}

// Refers the position angle to the observer's vertical by taking off the direction of (xi, eta) in
// the fundamental plane. A position angle of 30 degrees with xi equal to eta, both positive, gives
// 30 - 45 = -15, returned as 345.
Deg360 OccultationSearch::getZenithAngle(Date t, const Observer& observer) const
{
    const BesselianElements e = computeBesselianElements(t);
    const PosBessel p = toPosBessel(e, internal::geodeticOf(engine, observer));
    const double zenith = std::atan2(p.xi, p.eta);
    const double positionAngle = getPositionAngle(t, observer).data();
    return degrees360((positionAngle * kRadiansPerDegree - zenith) * kDegreesPerRadian);
}

OccultationEventDataLocal OccultationSearch::getEventData(Date t, const Observer& observer) const
{
    OccultationEventDataLocal data;
    data.ut1mTT = models.getSafeUT1mTT().compute(t);
    data.positionAngle = getPositionAngle(t, observer);
    data.zenithAngle = getZenithAngle(t, observer);
    data.sun = getEventBodyData(t, Place(NaifIdBody(10)), observer);
    data.occultedBody = getEventBodyData(t, source, observer);
    data.occultingBody = getEventBodyData(t, occulting, observer);
    // Reads occultingBody and positionAngle, so both must be filled before this step.
    data.cuspAngle = getCuspAngle(data.occultingBody, data.positionAngle);
    data.bodiesElongation = engine.getElongation(t, source, occulting, observer, DegreeRaw<8>(), models);
    return data;
}

std::vector<OccultationResult<OccultationEventDataLocal>>
OccultationSearch::search(Date start, Date end, ScalarQuantity<double, Second> accuracy,
                          const Observer& observer) const
{
    using Result = OccultationResult<OccultationEventDataLocal>;
    using Triples = std::vector<std::tuple<EclipseEvent, Date, OccultationEventDataLocal>>;
    // These minima are topocentric: parallax can shift the closest approach away from the date
    // that holds for the target's centre.
    const std::vector<Date> minima = internal::elongationMinima(engine, start, end, occulting, source, observer,
                                                                getInitialStep(), accuracy, models);
    return internal::searchCandidates<Result, OccultationType, OccultationEventDataLocal>(
        engine.getParallelPolicy(), minima, [&](Date t) { return isOccultation(t, observer); },
        [&](Date t) { return getEvent(t, accuracy, observer); },
        [](const std::vector<EclipseContact>& contacts) { return getTypeLocal(contacts); },
        [&](Date t, OccultationType, EclipseEvent) { return getEventData(t, observer); },
        [this](Date, OccultationType type, Triples triples) -> std::optional<Result> {
            if (!isOneEventAboveHorizon(triples))
                return std::nullopt;
            // Reads triples, so it has to run before the next statement moves them into the
            // result.
            const SolarEclipseDurations durations = internal::contactDurations(triples);
            return Result(type, std::move(triples), durations, physicalData);
        });
}

} // namespace ambrix
