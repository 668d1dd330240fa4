// The mutual eclipses of an ordered satellite pair: the eclipsed satellite
// passes through the shadow that the eclipsing satellite casts from the Sun.
// The geometry is that of a solar eclipse with the eclipsed satellite in the
// place of the Earth (source the Sun, occulting body the eclipsing
// satellite, target the eclipsed satellite, the shadow-cone test, its
// body-fixed frame); lengths on the fundamental plane are in equatorial
// radii of the eclipsed satellite, dates are geometry dates.
//
// Light: the eclipsed satellite is a uniform disc of radius 1; the umbra (radius
// l2, |l2| for the antumbra) is dark; the penumbra from l2 to l1 is cut into
// 10 rings of equal width, ring k (1 next to the umbra) removing (11 - k) / 11
// of the light of the part it covers. A penumbral event is taken as the whole
// penumbral disc at the darkness of the outermost ring, 1/11.
#pragma once

#include "astro/satmutual/mutualphenomenasearch.h"

namespace ambrix {

class MutualEclipseSearch : public MutualPhenomenaSearch {
public:
    // The eclipsed satellite's ellipsoid and radii, and both albedos, from the
    // first ephemeris provider ("No available provider  (DataManager::getProvider)"
    // without one; the provider's error for a missing constant, the eclipsing
    // satellite's albedo read first).
    MutualEclipseSearch(Ambrix& engine, NaifIdBody planetId, NaifIdBody eclipsedBody, NaifIdBody eclipsingBody,
                        Observer observer, ScalarQuantity<double, Second> precision, const AppliedModel& appliedModel);

    // 1 - the drop at the observer's date less the light time from the
    // eclipsed satellite, by the description's sub-type.
    double computeObservedNormalizedFlux(const SatMutualPhenomenaDescription& description, Date date) const override;
    // The minima of the Sun - eclipsing satellite elongation seen from the
    // eclipsed satellite, sampled every 1/144 day.
    void findGreatestDates(Writer& writer, std::array<Date, 2> span) const override;
    bool isValid(Date date) const override;
    // From the shadow axis (x, y) at the two geometry dates.
    double getImpact(const SatMutualPhenomenaEvent& begin, const SatMutualPhenomenaEvent& end) const override;
    // (m, l2, 1) at the event's geometry date.
    Distances getDistances(const SatMutualPhenomenaEvent& event) const override;
    SatMutualPhenomenaSubType computeSubType(const SatMutualPhenomenaEvent& greatest,
                                             const Contacts& contacts) const override;
    double computeDropNormalizedFlux(const SatMutualPhenomenaDescription& description) const override;

    // The drop at a geometry date by the model of subType.
    double computeDropNormalizedFlux(Date date, SatMutualPhenomenaSubType subType) const;

    // The drop of the ring model for the shadow axis m from the centre and
    // the radii l1, l2 (eclipsed radii).
    static double dropOfShadow(double m, double l1, double l2, SatMutualPhenomenaSubType subType);
    // "Penumbral" without a U1 contact, else subTypeOfDiscs(m, l2, 1).
    static SatMutualPhenomenaSubType subTypeOfShadow(bool umbralContact, double m, double l2);
};

} // namespace ambrix
