// The mutual occultations of an ordered satellite pair: seen by the observer,
// the occulting satellite passes in front of the occulted one. The Besselian
// geometry takes the occulted satellite as the source of light, the
// occulting satellite as the occulting body and the body the observer stands
// on as target, with the disc-overlap test seen from that body's centre; it
// gives the validity and the contacts. Everything else is what the observer
// sees: the apparent radii and the plane position of the occulted satellite
// on the gnomonic plane centred on the occulting one. Dates are observer's
// dates (geometry date = date).
//
// Light: each satellite a uniform disc whose flux is proportional to its
// albedo times its apparent radius squared; the occulting one keeps its
// light, the occulted one the uncovered fraction K2 of its disc:
// F = (K2 R + 1) / (R + 1), R = (rho_t2 At) / (rho_o2 Ao).
#pragma once

#include "astro/satmutual/mutualphenomenasearch.h"

namespace ambrix {

class MutualOccultationSearch : public MutualPhenomenaSearch {
public:
    // The ellipsoid of the observer's body (radii from the first ephemeris
    // provider unless it is the Earth) and both albedos; an observer at a
    // star fails with the standard bad-variant-access error.
    MutualOccultationSearch(Ambrix& engine, NaifIdBody planetId, NaifIdBody occultedBody, NaifIdBody occultingBody,
                            Observer observer, ScalarQuantity<double, Second> precision,
                            const AppliedModel& appliedModel);

    // F at the observer's date; the description is not read.
    double computeObservedNormalizedFlux(const SatMutualPhenomenaDescription& description, Date date) const override;
    // The minima of the occulted - occulting satellite elongation seen from
    // the centre of the observer's body, sampled every 1/144 day.
    void findGreatestDates(Writer& writer, std::array<Date, 2> span) const override;
    // Seen from the occulting satellite at the date less the light time to the
    // observer, the observer's body and the occulted satellite at least 90
    // degrees apart, and the discs overlapping seen from the observer's body.
    bool isValid(Date date) const override;
    // From the plane positions (xi, eta) at the two dates.
    double getImpact(const SatMutualPhenomenaEvent& begin, const SatMutualPhenomenaEvent& end) const override;
    // (s, rho_o, rho_t) at the event's date, radians.
    Distances getDistances(const SatMutualPhenomenaEvent& event) const override;
    // subTypeOfDiscs(s, rho_o, rho_t); never "Penumbral". The contacts are not read.
    SatMutualPhenomenaSubType computeSubType(const SatMutualPhenomenaEvent& greatest,
                                             const Contacts& contacts) const override;
    double computeDropNormalizedFlux(const SatMutualPhenomenaDescription& description) const override;

    Distances getDistances(Date date) const;
    double computeDropNormalizedFlux(Date date) const;
    // F of the apparent radii rho_o, rho_t and the uncovered fraction k2, with
    // the search's albedos.
    double getNormalizedFlux(double rhoOcculting, double rhoOcculted, double k2) const;
    double getDropNormalizedFlux(double rhoOcculting, double rhoOcculted, double k2) const;
};

} // namespace ambrix
