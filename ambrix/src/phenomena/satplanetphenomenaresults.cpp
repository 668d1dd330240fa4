/*
 * Post-processes a list of predicted satellite events that may arrive out of date order: it sorts
 * them by observed greatest date, cuts them to a closed date range and erases the eclipse and
 * occultation events hidden by the other phenomenon. The hiding pass is a state machine over
 * results_ that sorts first and ignores which satellite an event belongs to, so it has to run on
 * one satellite's list. It must come before the range cut, because an event outside the range can
 * decide the starting state.
 */
#include "phenomena/satplanetphenomenaprediction.h"

#include <algorithm>
#include <cmath>

namespace ambrix {

void SearchPhenomenaPredictionSat::sortResult()
{
    std::sort(results_.begin(), results_.end(),
              [](const EqEvalPhPredSat::Description& a, const EqEvalPhPredSat::Description& b) {
                  return a.greatest.date < b.greatest.date;
              });
}

void SearchPhenomenaPredictionSat::removeOutsideRange(const EqEvalPhPredSat::JD& t0, const EqEvalPhPredSat::JD& t1)
{
    // Both bounds are inclusive, so an event dated exactly t0 or t1 stays. std::remove_if keeps
    // the order of the remaining events, so a sorted list stays sorted.
    results_.erase(std::remove_if(results_.begin(), results_.end(),
                                  [&](const EqEvalPhPredSat::Description& d) {
                                      return d.greatest.date < t0 || t1 < d.greatest.date;
                                  }),
                   results_.end());
}

void SearchPhenomenaPredictionSat::RemoveInvisiblePhenomenaPrediction()
{
    using T = SatPlanetPhenomenaType;
    sortResult();
    enum class Status { None, Eclipse, Occultation };
    const auto firstOf = [&](T disappearance, T reappearance) {
        return std::find_if(results_.begin(), results_.end(), [&](const EqEvalPhPredSat::Description& d) {
            return d.type == disappearance || d.type == reappearance;
        });
    };
    const auto firstEclipse = firstOf(T::ECD, T::ECR);
    const auto firstOccultation = firstOf(T::OCD, T::OCR);
    // A first eclipse event that is a reappearance means the eclipse was already under way where
    // the list begins; the same goes for occultations.
    bool eclipsed = firstEclipse != results_.end() && firstEclipse->type == T::ECR;
    bool occulted = firstOccultation != results_.end() && firstOccultation->type == T::OCR;
    Status status = Status::None;
    if (eclipsed && occulted)
        status = firstEclipse < firstOccultation ? Status::Eclipse : Status::Occultation;
    else if (eclipsed)
        status = Status::Eclipse;
    else if (occulted)
        status = Status::Occultation;
    static const std::string kPrefix = "Internal Error : RemoveInvisiblePhenomenaPrediction - invalid phenomena with ";
    for (auto it = results_.begin(); it != results_.end();) {
        const T type = it->type;
        bool remove = false;
        // Example: OCD, ECD, OCR, ECR. OCD is kept and opens the occultation, ECD is erased behind
        // the disc, OCR is erased because the satellite is still eclipsed, and ECR is kept. One
        // disappearance and one reappearance remain.
        switch (status) {
        case Status::None:
            if (type == T::ECD) {
                eclipsed = true;
                status = Status::Eclipse;
            } else if (type == T::OCD) {
                occulted = true;
                status = Status::Occultation;
            }
            break;
        case Status::Eclipse:
            if (type == T::OCD) {
                remove = true;
                occulted = true;
            } else if (type == T::OCR) {
                remove = true;
                occulted = false;
            } else if (type == T::ECR) {
                remove = occulted;
                eclipsed = false;
                status = occulted ? Status::Occultation : Status::None;
            } else {
                // Reached by a second ECD and also by shadow or transit events, which cannot fall
                // inside an eclipse.
                throw std::logic_error(kPrefix + "EC status");
            }
            break;
        case Status::Occultation:
            if (type == T::ECD) {
                remove = true;
                eclipsed = true;
            } else if (type == T::ECR) {
                remove = true;
                eclipsed = false;
            } else if (type == T::OCR) {
                remove = eclipsed;
                occulted = false;
                status = eclipsed ? Status::Eclipse : Status::None;
            } else {
                throw std::logic_error(kPrefix + "OC status");
            }
            break;
        }
        if (remove)
            it = results_.erase(it);
        else
            ++it;
    }
}

} // namespace ambrix
