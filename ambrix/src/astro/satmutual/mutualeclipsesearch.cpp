/*
 * Finds and describes eclipses of one satellite by another by treating the eclipsed body as the
 * place where the eclipsing body's shadow falls. Dates of least elongation between the Sun and the
 * eclipsing body supply the candidates, and the Besselian geometry then tests and measures them.
 * That geometry is taken at the date of the event itself, so a date of observation must first lose
 * the light time. Subtype and flux drop both come from the axis distance and the shadow radii,
 * against a disc of radius 1.
 */
#include "astro/satmutual/mutualeclipsesearch.h"

#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "phenomena/extremumphenomena.h"
#include "timescale/converttimescalemodels.h"

#include <algorithm>

namespace ambrix {

namespace {

constexpr double kOneEleventh = 0.09090909090909091;
// 1/144 day, or ten minutes.
constexpr double kSamplingStepDays = 0.006944444444444444;

// The Sun (NAIF 10) is the light source and the eclipsed body carries the shadow plane. A free
// function, because it runs in the constructor's initializer list before the base and its members
// exist.
BesselPlaneEclipse shadowGeometry(Ambrix& engine, NaifIdBody eclipsedBody, NaifIdBody eclipsingBody,
                                  const AppliedModel& models)
{
    return BesselPlaneEclipse(engine, Place(NaifIdBody(10)), Place(eclipsingBody), eclipsedBody, false,
                              engine.getCelestiodeticFrameProperty<double>(eclipsedBody), Frame(BodyFixed{}), models);
}

} // namespace

MutualEclipseSearch::MutualEclipseSearch(Ambrix& engine_, NaifIdBody planetId_, NaifIdBody eclipsedBody_,
                                         NaifIdBody eclipsingBody_, Observer observer_,
                                         ScalarQuantity<double, Second> precision_,
                                         const AppliedModel& appliedModel_)
    : MutualPhenomenaSearch(engine_, planetId_, eclipsedBody_, eclipsingBody_, std::move(observer_), precision_,
                            appliedModel_, shadowGeometry(engine_, eclipsedBody_, eclipsingBody_, appliedModel_),
                            SatMutualPhenomenaType::Eclipse)
{
}

double MutualEclipseSearch::computeObservedNormalizedFlux(const SatMutualPhenomenaDescription& description,
                                                          Date date) const
{
    // TDB serves only the light-time query; tau is then subtracted from the date in its own scale.
    const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), appliedModel.getSafeGeocentricTTmTDB());
    const ScalarQuantity<double, Day> tau = appliedModel.getSafeLightTimeTravel().compute(
        tdb, Place(eclipsedBody), observer, engine, appliedModel, LightTimeTravel::ObserverReceives);
    return 1 - computeDropNormalizedFlux(date - tau, description.subType);
}

void MutualEclipseSearch::findGreatestDates(Writer& writer, std::array<Date, 2> span) const
{
    // Seen from the eclipsed body, not from the observer, so the minima are geometry dates. A
    // minimum need not be an eclipse.
    const Minima minima = engine.getElongationPhenomena(
        span[0], span[1], Place(NaifIdBody(10)), Place(eclipsingBody), Observer(eclipsedBody, Frame(BCRF{})),
        {ElongationPhenomena::Minimum}, ScalarQuantity<double, Day>(kSamplingStepDays, Day()), precision,
        appliedModel);
    addGreatestDates(writer, minima);
}

bool MutualEclipseSearch::isValid(Date date) const { return besselPlane.isEclipse(date); }

double MutualEclipseSearch::getImpact(const SatMutualPhenomenaEvent& begin, const SatMutualPhenomenaEvent& end) const
{
    const auto first = besselPlane.computeBesselianElements(begin.geometryDate);
    const auto last = besselPlane.computeBesselianElements(end.geometryDate);
    return impactOfChord(first.x, first.y, last.x, last.y);
}

MutualPhenomenaSearch::Distances MutualEclipseSearch::getDistances(const SatMutualPhenomenaEvent& event) const
{
    const auto [elements, auxiliary] = besselPlane.computeElements(event.geometryDate);
    return {auxiliary.m, elements.l2, 1.0};
}

// A U1 contact decides whether the umbra is involved; without one the geometry at greatest eclipse
// is never computed.
SatMutualPhenomenaSubType MutualEclipseSearch::computeSubType(const SatMutualPhenomenaEvent& greatest,
                                                              const Contacts& contacts) const
{
    const bool umbral = std::any_of(contacts.begin(), contacts.end(), [](const auto& contact) {
        return std::get<1>(contact) == EclipseEvent::U1;
    });
    if (!umbral)
        return SatMutualPhenomenaSubType::Penumbral;
    const auto [elements, auxiliary] = besselPlane.computeElements(greatest.geometryDate);
    return subTypeOfShadow(true, auxiliary.m, elements.l2);
}

double MutualEclipseSearch::computeDropNormalizedFlux(const SatMutualPhenomenaDescription& description) const
{
    // Already a geometry date, so no light time is removed here, unlike in
    // computeObservedNormalizedFlux.
    return computeDropNormalizedFlux(description.greatest.geometryDate, description.subType);
}

double MutualEclipseSearch::computeDropNormalizedFlux(Date date, SatMutualPhenomenaSubType subType) const
{
    const auto [elements, auxiliary] = besselPlane.computeElements(date);
    return dropOfShadow(auxiliary.m, elements.l1, elements.l2, subType);
}

double MutualEclipseSearch::dropOfShadow(double m, double l1, double l2, SatMutualPhenomenaSubType subType)
{
    // The whole penumbral disc gets the weight of the outermost ring below, 1/11.
    if (subType == SatMutualPhenomenaSubType::Penumbral)
        return (1 - computeK2(m, l1, 1.0)) * kOneEleventh;
    double drop = 1 - computeK2(m, l2, 1.0);
    // The penumbra beyond the umbra is cut into ten rings of equal width whose weights fall
    // outwards. With l2 = 0.5 and l1 = 1.5, the ring 0.5 to 0.6 weighs 10/11 and the ring 1.4 to
    // 1.5 weighs 1/11.
    const double width = (l1 - l2) / 10;
    for (int n = 10; n >= 1; --n) {
        const int k = 11 - n;
        const double outer = l2 + k * width;
        const double inner = l2 + (k - 1) * width;
        // The difference of two obscured surfaces leaves the ring's own share. The divisor must
        // stay 11.0, since n / 11 in integers would be 0 for every ring.
        drop += (n / 11.0) * (getObscuredSurface(m, outer, 1.0) - getObscuredSurface(m, inner, 1.0));
    }
    return drop;
}

SatMutualPhenomenaSubType MutualEclipseSearch::subTypeOfShadow(bool umbralContact, double m, double l2)
{
    if (!umbralContact)
        return SatMutualPhenomenaSubType::Penumbral;
    return subTypeOfDiscs(m, l2, 1.0);
}

} // namespace ambrix
