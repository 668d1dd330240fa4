/*
 * Runs the search shared by both kinds of mutual event and holds the plane geometry they use. A
 * derived class proposes dates of greatest phase; each valid one becomes a partly filled
 * description, which is then completed from the contacts on the fundamental plane, dropped if
 * unseen, and merged with its neighbours when they are the same event. Geometry dates drive the
 * contacts, while the reported dates are those of the observer, and the two differ for eclipses by
 * the light time. The steps depend on each other's results, so their order matters.
 */
#include "astro/satmutual/mutualphenomenasearch.h"

#include "base/projtan.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "phenomena/satplanetphenomenaprediction.h"
#include "timescale/converttimescalemodels.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace ambrix {

namespace {

constexpr double kInversePi = 0.3183098861837907;

using PlaneDistAz = SatMutualPhenomenaEvent::PlaneDistAz;

// "BODY<id>_ALBEDO" of the first ephemeris provider.
double albedoOf(Ambrix& engine, NaifIdBody body)
{
    PosEphProvider& provider = engine.getDataManager().getProvider<PosEphProvider>();
    return provider.getConstantAsDouble("BODY" + std::to_string(body.getCode()) + "_ALBEDO");
}

// Whole-day parts first, fractions second.
double daysBetween(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b)
{
    // A full Julian date near 2.45 million days held in one double resolves only some tens of
    // microseconds, so the large parts are cancelled before the fractions are added.
    return (a.date1() - b.date1()) + (a.date2() - b.date2());
}

} // namespace

std::string satMutualPhenomenaTypeText(SatMutualPhenomenaType type)
{
    switch (type) {
    case SatMutualPhenomenaType::Eclipse:
        return "Eclipse";
    case SatMutualPhenomenaType::Occultation:
        return "Occultation";
    }
    return "";
}

std::string satMutualPhenomenaSubTypeText(SatMutualPhenomenaSubType subType)
{
    switch (subType) {
    case SatMutualPhenomenaSubType::Penumbral:
        return "Penumbral";
    case SatMutualPhenomenaSubType::Partial:
        return "Partial";
    case SatMutualPhenomenaSubType::Total:
        return "Total";
    case SatMutualPhenomenaSubType::Annular:
        return "Annular";
    }
    return "";
}

// Members are initialised in the order of their declaration, so besselPlane is copied before the
// albedos are read, and a missing albedo of the eclipsing satellite is reported first.
MutualPhenomenaSearch::MutualPhenomenaSearch(Ambrix& engine_, NaifIdBody planetId_, NaifIdBody eclipsedBody_,
                                             NaifIdBody eclipsingBody_, Observer observer_,
                                             ScalarQuantity<double, Second> precision_,
                                             const AppliedModel& appliedModel_,
                                             const BesselPlaneEclipse& besselPlane_,
                                             SatMutualPhenomenaType phenomenaType_)
    : engine(engine_), planetId(planetId_), eclipsedBody(eclipsedBody_), eclipsingBody(eclipsingBody_),
      observer(std::move(observer_)), precision(precision_), appliedModel(appliedModel_), besselPlane(besselPlane_),
      phenomenaType(phenomenaType_), albedoEclipsing(albedoOf(engine_, eclipsingBody_)),
      albedoEclipsed(albedoOf(engine_, eclipsedBody_))
{
}

MutualPhenomenaSearch::Date MutualPhenomenaSearch::shifted(Date t, double days)
{
    return t + ScalarQuantity<double, Day>(days, Day());
}

// Works on a private list, so an exception in any step leaves the caller's writer untouched.
// Invisible rows must go before merging: a row without contacts has no computed begin and end for
// mergeDuplicate to compare, and a hidden greatest phase must not add to the count of an event.
void MutualPhenomenaSearch::search(Date t0, Date t1, Writer& writer) const
{
    Descriptions local;
    Writer localWriter(local);
    findGreatestDates(localWriter, {t0, t1});
    computeAuxiliaryData(local);
    removeInvisible(local);
    mergeDuplicate(local);
    writer.append(local);
}

void MutualPhenomenaSearch::addGreatestDates(Writer& writer, const Minima& minima) const
{
    for (const auto& minimum : minima) {
        const Date date = std::get<0>(minimum);
        if (!isValid(date))
            continue;
        // Only the kind and the greatest phase are set here; computeAuxiliaryData fills the
        // bodies, contacts and fluxes.
        SatMutualPhenomenaDescription description;
        description.type = phenomenaType;
        description.greatest = computeEventData(date);
        writer.push_back(std::move(description));
    }
}

SatMutualPhenomenaEvent MutualPhenomenaSearch::computeEventData(Date geometryDate) const
{
    Date observed = geometryDate;
    // The geometry date of an eclipse is the instant at the eclipsed satellite, and the observer
    // sees it one light time later. For an occultation the two dates are the same.
    if (phenomenaType == SatMutualPhenomenaType::Eclipse) {
        const JulianDay<double, TDB> tdb =
            convertTimeScale(geometryDate, TDB(), appliedModel.getSafeGeocentricTTmTDB());
        const ScalarQuantity<double, Day> tau = appliedModel.getSafeLightTimeTravel().compute(
            tdb, Place(eclipsedBody), observer, engine, appliedModel, LightTimeTravel::TargetEmits);
        observed = geometryDate + tau;
    }
    SatMutualPhenomenaEvent event;
    event.date = observed;
    event.geometryDate = geometryDate;
    const ProjTan<double> gnomonic;
    engine.getPosPlane(observed, eclipsedBody, eclipsingBody, observer, gnomonic, appliedModel, event.planePosition);
    const double rho =
        engine.getAppAngularRadius(observed, Place(planetId), observer, Radian(), Axis::Equatorial, appliedModel)
            .data();
    const double e =
        engine.getElongation(observed, Place(eclipsedBody), Place(planetId), observer, Radian(), appliedModel).data();
    event.distanceLimbAngle = ScalarQuantity<double, Radian>(e - rho, Radian());
    // The limb distance in planet radii: 0 at the limb, -1 at the centre of the disc, and 2 when
    // the satellite is three radii from the centre.
    event.distanceLimbRadiusPlanet = (e - rho) / rho;
    // The shadow test takes the geometry date, because it works out the instant at the satellite
    // itself. It is skipped when the planet already hides the satellite.
    event.visibility = isVisible(observed, event.distanceLimbRadiusPlanet) && !isInPlanetShadow(geometryDate);
    return event;
}

MutualPhenomenaSearch::Contacts MutualPhenomenaSearch::computeContacts(Date geometryDate) const
{
    return besselPlane.getEvent(geometryDate, precision,
                                {EclipseEvent::P1, EclipseEvent::P4, EclipseEvent::C1, EclipseEvent::U1,
                                 EclipseEvent::Greatest});
}

void MutualPhenomenaSearch::computeAuxiliaryData(Descriptions& descriptions) const
{
    for (SatMutualPhenomenaDescription& d : descriptions) {
        const Contacts contacts = computeContacts(d.greatest.geometryDate);
        // Clearing the visibility of the greatest phase is what makes removeInvisible discard the
        // row.
        if (contacts.empty()) {
            d.begin.visibility = false;
            d.greatest.visibility = false;
            d.end.visibility = false;
            continue;
        }
        // The sub-type comes before the drop because the drop of an eclipse is modelled by
        // sub-type.
        d.subType = computeSubType(d.greatest, contacts);
        const auto firstOf = [&contacts](EclipseEvent code) {
            return std::find_if(contacts.begin(), contacts.end(),
                                [code](const auto& contact) { return std::get<1>(contact) == code; });
        };
        const auto p1 = firstOf(EclipseEvent::P1);
        const auto p4 = firstOf(EclipseEvent::P4);
        if (p1 == contacts.end() || p4 == contacts.end())
            throw std::runtime_error("Event inside an eclipse not found");
        const Date first = std::get<0>(*p1);
        const Date last = std::get<0>(*p4);
        // P1 and P4 may come in either time order; the swap makes begin the earlier geometry date
        // and keeps the duration from turning negative.
        const bool p4First = last < first;
        d.eclipsedBody = eclipsedBody;
        d.eclipsingBody = eclipsingBody;
        d.begin = computeEventData(p4First ? last : first);
        d.end = computeEventData(p4First ? first : last);
        // Measured between the observer's dates, so for an eclipse it includes the change of light
        // time during the event. A difference of 0.005 day gives 7.2 minutes.
        d.duration = ScalarQuantity<double, Minute>(daysBetween(d.end.date, d.begin.date) * 1440.0, Minute());
        d.impactFactor = getImpact(d.begin, d.end);
        d.countLocalGreatest = 1;
        // Must precede computeMagnitudes, which reads this drop for an eclipse.
        d.dropNormalizedFlux = computeDropNormalizedFlux(d);
        computeMagnitudes(d);
    }
}

void MutualPhenomenaSearch::computeMagnitudes(SatMutualPhenomenaDescription& d) const
{
    double m1 = 0;
    double m2 = 0;
    try {
        // Both magnitudes are read before any field is written, so a failure on the second
        // satellite leaves no half-filled row.
        m1 = engine.getAppMagnitude(d.greatest.date, Place(eclipsedBody), observer, appliedModel);
        m2 = engine.getAppMagnitude(d.greatest.date, Place(eclipsingBody), observer, appliedModel);
    } catch (const std::runtime_error&) {
        // A satellite without a magnitude law: the magnitudes stay NaN.
        return;
    }
    // Magnitudes do not add, so they are turned into fluxes, summed and turned back. Two
    // satellites of magnitude 5 give 0.01 each and a combined 4.247; with k = 0.4 the sum falls to
    // 0.014, magnitude 4.635, a difference of 0.387.
    const double f1 = std::pow(10.0, -m1 / 2.5);
    const double f2 = std::pow(10.0, -m2 / 2.5);
    const double m0 = -2.5 * std::log10(f1 + f2);
    // Begin and end share the value computed at the greatest phase, which treats the unobscured
    // brightness as constant over the event.
    d.begin.combinedMagnitude = m0;
    d.end.combinedMagnitude = m0;
    // k: the share of the eclipsed satellite's light left at the greatest
    // phase. For an eclipse, by the flux model of the same row's drop (the
    // umbra and the penumbral rings); for an occultation, the uncovered part
    // of its apparent disc.
    double k = 1 - d.dropNormalizedFlux;
    if (phenomenaType != SatMutualPhenomenaType::Eclipse) {
        const auto [s, covering, covered] = getDistances(d.greatest);
        k = computeK2(s, covering, covered);
    }
    d.greatest.combinedMagnitude = -2.5 * std::log10(k * f1 + f2);
    d.deltaCombinedMagnitude = d.greatest.combinedMagnitude - m0;
}

bool MutualPhenomenaSearch::isVisible(Date date, double distanceLimbRadiusPlanet) const
{
    PosLonLatDist<double, Radian, Radian, Km> planet, satellite;
    engine.getPos(date, Place(planetId), observer, appliedModel, planet);
    engine.getPos(date, Place(eclipsedBody), observer, appliedModel, satellite);
    // In front of the planet the satellite is seen even when its limb distance is negative. At
    // equal or greater distance the limb test decides.
    if (planet.cvalue<2>() > satellite.cvalue<2>())
        return true;
    return distanceLimbRadiusPlanet >= 0;
}

bool MutualPhenomenaSearch::isInPlanetShadow(Date geometryDate) const
{
    Date atSatellite = geometryDate;
    if (phenomenaType != SatMutualPhenomenaType::Eclipse) {
        const JulianDay<double, TDB> tdb =
            convertTimeScale(geometryDate, TDB(), appliedModel.getSafeGeocentricTTmTDB());
        // An occultation is dated at the observer, so the light time is taken off to reach the
        // instant when the light left the satellite.
        atSatellite = geometryDate - appliedModel.getSafeLightTimeTravel().compute(
                                         tdb, Place(eclipsedBody), observer, engine, appliedModel,
                                         LightTimeTravel::ObserverReceives);
    }
    // Built per question, so that a search needs the models of the shadow only when it asks.
    const EqEvalPhPredSat planetPhenomena(engine, planetId, observer, SatPlanetPhenomenaRequest::Minimal,
                                          appliedModel);
    return planetPhenomena.isInShadow(atSatellite, eclipsedBody);
}

void MutualPhenomenaSearch::removeInvisible(Descriptions& descriptions) const
{
    // The greatest phase alone decides; an event whose begin or end is hidden stays in the list.
    std::erase_if(descriptions, [](const SatMutualPhenomenaDescription& d) { return !d.greatest.visibility; });
}

void MutualPhenomenaSearch::mergeDuplicate(Descriptions& descriptions) const
{
    // Without this return the final resize would create one default row from an empty list.
    if (descriptions.empty())
        return;
    // The precision is in seconds and the dates are in days; a precision of 1 s gives about
    // 0.0000174 day.
    const double threshold = 1.5 * precision.data() / 86400.0;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < descriptions.size(); ++i) {
        // Rows are compacted in place: kept is the index of the last row retained, and each later
        // row is compared with that one, not with its direct predecessor. Only neighbours in the
        // list can merge, so equal events must already stand next to each other.
        SatMutualPhenomenaDescription& k = descriptions[kept];
        SatMutualPhenomenaDescription& d = descriptions[i];
        const bool duplicate = d.type == k.type && d.eclipsedBody == k.eclipsedBody &&
                               d.eclipsingBody == k.eclipsingBody &&
                               std::abs(daysBetween(k.begin.date, d.begin.date)) < threshold &&
                               std::abs(daysBetween(k.end.date, d.end.date)) < threshold;
        if (duplicate) {
            k.countLocalGreatest += 1;
            // The begin, end and duration of the first row are retained, since they agree within
            // the threshold; only values tied to the greatest phase move over.
            if (d.dropNormalizedFlux > k.dropNormalizedFlux) {
                k.subType = d.subType;
                k.greatest = d.greatest;
                k.impactFactor = d.impactFactor;
                k.deltaCombinedMagnitude = d.deltaCombinedMagnitude;
                k.dropNormalizedFlux = d.dropNormalizedFlux;
            }
            continue;
        }
        ++kept;
        // The test avoids moving a row onto itself when nothing has been merged so far.
        if (kept != i)
            descriptions[kept] = std::move(d);
    }
    descriptions.resize(kept + 1);
}

double MutualPhenomenaSearch::computeK2(double s, double ro, double rt)
{
    if (s >= ro + rt)
        return 1.0;
    // One disc lies inside the other, touching included. A smaller occulting disc leaves a ring,
    // for example ro = 1 and rt = 2 leave 3/4; otherwise nothing is left, also for equal discs
    // with s = 0.
    if (std::abs(ro - rt) >= s)
        return rt > ro ? (rt * rt - ro * ro) / (rt * rt) : 0.0;
    const double s2 = s * s, ro2 = ro * ro, rt2 = rt * rt;
    // q equals ((ro + rt)^2 - s^2)(s^2 - (ro - rt)^2), and the returns above leave both factors
    // positive. Its root y is four times the area of the triangle with sides s, ro and rt.
    const double q = 2 * s2 * (ro2 + rt2) - s2 * s2 - (ro2 - rt2) * (ro2 - rt2);
    const double y = std::sqrt(q);
    // ao and at are the half-angles of the lens at the two centres; atan2 also gives the right
    // angle beyond 90 degrees. The lens is the two sectors less the kite y / 2, divided by the
    // target's area. For s = ro = rt = 1, y = 1.732 and both angles are pi / 3, so 0.391 is
    // covered and 0.609 returned.
    const double ao = std::atan2(y, s2 - rt2 + ro2);
    const double at = std::atan2(y, s2 - ro2 + rt2);
    return 1 - ((ro2 / rt2) * ao + at - y / (2 * rt2)) * kInversePi;
}

double MutualPhenomenaSearch::getObscuredSurface(double s, double ro, double rt)
{
    if (s >= ro + rt)
        return 0.0;
    if (std::abs(ro - rt) >= s)
        return rt > ro ? ro * ro / (rt * rt) : 1.0;
    return 1 - computeK2(s, ro, rt);
}

SatMutualPhenomenaSubType MutualPhenomenaSearch::subTypeOfDiscs(double s, double covering, double covered)
{
    // The comparison is strict, so discs touching from inside count as Partial, although computeK2
    // treats them as contained. Separated discs are not tested for and also give Partial.
    if (std::abs(covering - covered) > s)
        return covered > covering ? SatMutualPhenomenaSubType::Annular : SatMutualPhenomenaSubType::Total;
    return SatMutualPhenomenaSubType::Partial;
}

double MutualPhenomenaSearch::impactOfChord(double x1, double y1, double x2, double y2)
{
    // Treats the two points as equally far from the origin, so the foot of the perpendicular is
    // the middle of the chord. Points (-0.8, 0.6) and (0.8, 0.6) give h = 0.8 and r2 = 1, hence
    // sqrt(0.36) = 0.6.
    const double h = 0.5 * std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    const double r2 = x1 * x1 + y1 * y1;
    // The absolute value keeps the root real when h * h slightly exceeds r2 on a nearly central
    // chord. The first point must not be the origin, since r2 is the divisor.
    return std::sqrt(std::abs(h * h - r2) / r2);
}

} // namespace ambrix
