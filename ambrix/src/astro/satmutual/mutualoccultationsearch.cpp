/*
 * Finds and measures the events in which one satellite covers another as the observer sees them.
 * The minima of the pair's elongation are the candidates; those with the occulting satellite in
 * front and the discs overlapping go on to the shared base search, which calls back here for the
 * impact factor, the sub-type and the flux drop. Sub-type and drop rest on the same triple of
 * plane distance and two apparent radii, taken afresh for the date in question.
 */
#include "astro/satmutual/mutualoccultationsearch.h"

#include "base/projtan.h"
#include "engine/ambrix.h"
#include "engine/lighttimetravel.h"
#include "phenomena/extremumphenomena.h"
#include "timescale/converttimescalemodels.h"

#include <cmath>
#include <utility>
#include <variant>
#include <vector>

namespace ambrix {

namespace {

// Ten minutes. Two minima that fall within one step may not be told apart, so a larger value risks
// losing short approaches.
constexpr double kSamplingStepDays = 0.006944444444444444;
constexpr double kHalfPi = 1.5707963267948966;

NaifIdBody observerBody(const Observer& observer) { return observer.getPlace().getNaifIdBody(); }

// A free function because it runs while the arguments of the base constructor are being built,
// before any member exists to read.
BesselPlaneEclipse discGeometry(Ambrix& engine, NaifIdBody occultedBody, NaifIdBody occultingBody,
                                const Observer& observer, const AppliedModel& models)
{
    const NaifIdBody target = observerBody(observer);
    return BesselPlaneEclipse(engine, Place(occultedBody), Place(occultingBody), target, true,
                              engine.getCelestiodeticFrameProperty<double>(target), Frame(BodyFixed{}), models);
}

} // namespace

MutualOccultationSearch::MutualOccultationSearch(Ambrix& engine_, NaifIdBody planetId_, NaifIdBody occultedBody_,
                                                 NaifIdBody occultingBody_, Observer observer_,
                                                 ScalarQuantity<double, Second> precision_,
                                                 const AppliedModel& appliedModel_)
    : MutualPhenomenaSearch(engine_, planetId_, occultedBody_, occultingBody_, observer_, precision_, appliedModel_,
                            discGeometry(engine_, occultedBody_, occultingBody_, observer_, appliedModel_),
                            SatMutualPhenomenaType::Occultation)
{
}

double MutualOccultationSearch::computeObservedNormalizedFlux(const SatMutualPhenomenaDescription&, Date date) const
{
    // Away from the event the uncovered fraction is 1, so the drop is 0 and the flux returned is
    // 1.
    return 1 - computeDropNormalizedFlux(date);
}

void MutualOccultationSearch::findGreatestDates(Writer& writer, std::array<Date, 2> span) const
{
    // The view is from the body's centre, not the observer's own place, which is also the view of
    // the overlap test in isValid.
    const Minima minima = engine.getElongationPhenomena(
        span[0], span[1], Place(eclipsedBody), Place(eclipsingBody), Observer(observerBody(observer), Frame(BCRF{})),
        {ElongationPhenomena::Minimum}, ScalarQuantity<double, Day>(kSamplingStepDays, Day()), precision,
        appliedModel);
    addGreatestDates(writer, minima);
}

bool MutualOccultationSearch::isValid(Date date) const
{
    // The light time is asked for in TDB while the dates here are TT; the resulting tau is then
    // taken off the TT date.
    const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), appliedModel.getSafeGeocentricTTmTDB());
    const ScalarQuantity<double, Day> tau = appliedModel.getSafeLightTimeTravel().compute(
        tdb, Place(eclipsingBody), observer, engine, appliedModel, LightTimeTravel::ObserverReceives);
    const double e = engine
                         .getElongation(date - tau, Place(observerBody(observer)), Place(eclipsedBody),
                                        Observer(eclipsingBody, Frame(BCRF{})), Radian(), appliedModel)
                         .data();
    // An elongation minimum looks the same whichever satellite is nearer. Seen from the occulting
    // satellite, an angle near 180 degrees puts the occulted one behind it, and an angle near 0
    // puts it on the observer's side. The second case is an event of the pair in the opposite
    // order and is refused here.
    if (e < kHalfPi)
        return false;
    return besselPlane.isEclipse(date);
}

double MutualOccultationSearch::getImpact(const SatMutualPhenomenaEvent& begin,
                                          const SatMutualPhenomenaEvent& end) const
{
    // The gnomonic projection maps great circles to straight lines, which suits the straight chord
    // that impactOfChord assumes. The result is a ratio, so the radians cancel.
    const ProjTan<double> gnomonic;
    const std::vector<Pos<double>> planes = engine.getPosPlane(std::vector<Date>{begin.date, end.date}, eclipsedBody,
                                                               eclipsingBody, observer, gnomonic, Radian(),
                                                               appliedModel);
    const auto xiEta = [](const Pos<double>& position) {
        const Pos<double> plane = position.convertToPlaneCartesian(Unit::eUnit::Rad);
        const auto& form = std::get<Pos<double>::PlaneCartesian>(plane.getPos());
        return std::pair(std::get<0>(form.cvalue<0>()), std::get<0>(form.cvalue<1>()));
    };
    const auto [xi1, eta1] = xiEta(planes[0]);
    const auto [xi2, eta2] = xiEta(planes[1]);
    return impactOfChord(xi1, eta1, xi2, eta2);
}

MutualPhenomenaSearch::Distances MutualOccultationSearch::getDistances(const SatMutualPhenomenaEvent& event) const
{
    return getDistances(event.date);
}

MutualPhenomenaSearch::Distances MutualOccultationSearch::getDistances(Date date) const
{
    const double rhoOcculted =
        engine.getAppAngularRadius(date, Place(eclipsedBody), observer, Radian(), Axis::Equatorial, appliedModel)
            .data();
    const double rhoOcculting =
        engine.getAppAngularRadius(date, Place(eclipsingBody), observer, Radian(), Axis::Equatorial, appliedModel)
            .data();
    SatMutualPhenomenaEvent::PlaneDistAz plane;
    const ProjTan<double> gnomonic;
    engine.getPosPlane(date, eclipsedBody, eclipsingBody, observer, gnomonic, appliedModel, plane);
    // The order is distance, covering disc, covered disc. All three are plain doubles, so a swap
    // would compile and silently exchange Annular with Total.
    return {plane.cvalue<0>(), rhoOcculting, rhoOcculted};
}

SatMutualPhenomenaSubType MutualOccultationSearch::computeSubType(const SatMutualPhenomenaEvent& greatest,
                                                                  const Contacts&) const
{
    const auto [s, rhoOcculting, rhoOcculted] = getDistances(greatest);
    return subTypeOfDiscs(s, rhoOcculting, rhoOcculted);
}

double MutualOccultationSearch::computeDropNormalizedFlux(const SatMutualPhenomenaDescription& description) const
{
    return computeDropNormalizedFlux(description.greatest.date);
}

double MutualOccultationSearch::computeDropNormalizedFlux(Date date) const
{
    const auto [s, rhoOcculting, rhoOcculted] = getDistances(date);
    return getDropNormalizedFlux(rhoOcculting, rhoOcculted, computeK2(s, rhoOcculting, rhoOcculted));
}

double MutualOccultationSearch::getNormalizedFlux(double rhoOcculting, double rhoOcculted, double k2) const
{
    // The ratio compares the light of the occulted satellite with that of the occulting one, whose
    // radius and albedo must not be zero. With equal radii and albedos it is 1, and k2 = 0.4 gives
    // (0.4 + 1) / 2 = 0.7, a drop of 0.3. With k2 = 0 the light of the occulting satellite alone
    // remains, 1 / (ratio + 1).
    const double ratio = rhoOcculted * rhoOcculted * albedoEclipsed / (rhoOcculting * rhoOcculting * albedoEclipsing);
    return (k2 * ratio + 1) / (ratio + 1);
}

double MutualOccultationSearch::getDropNormalizedFlux(double rhoOcculting, double rhoOcculted, double k2) const
{
    return 1 - getNormalizedFlux(rhoOcculting, rhoOcculted, k2);
}

} // namespace ambrix
