// The apparent magnitude of a place: catalogue magnitudes for stars, the
// applied magnitude models for bodies.
#include "engine/ambrix.h"

#include "base/exceptions.h"
#include "config/appliedmodel.h"
#include "data/starnamedata.h"
#include "base/starposdata.h"
#include "phenomena/magnitude.h"

#include <sstream>
#include <type_traits>

namespace ambrix {

namespace {

// Reached once every applied model has declined the target. Being noreturn, it lets
// getAppMagnitude end without a return value.
[[noreturn]] void throwNoMagnitudeModel(const Place& place, const Observer& observer)
{
    std::ostringstream message;
    message << "No magnitude model could compute the apparent magnitude for" << " target = " << place
            << " observer = " << observer;
    throw RuntimeError(message.str(), RuntimeError::NoMagnitudeModel);
}

} // namespace

template <class JD>
double MagnitudeVisibilityQueries::getAppMagnitude(JD date, const Place& place, Observer observer,
                                                   const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    // Both star cases return before any model is consulted, so date, observer and models have no
    // effect on a star's magnitude. A StarId needs the engine's catalogue, while StarPosData
    // carries its own value.
    if (const StarId* star = std::get_if<StarId>(&place.getPlace()))
        return engine().getSafeStarMagnitudeData(*star).magnitude;
    if (const StarPosData* star = std::get_if<StarPosData>(&place.getPlace()))
        return star->magnitude;
    const NaifIdBody target = place.getNaifIdBody();
    // Walks backwards so that the model applied last wins: with A then B applied and both valid
    // for the target, B answers. A is asked only if B declines.
    for (auto model = models.magnitudes.rbegin(); model != models.magnitudes.rend(); ++model)
        if ((*model)->isValid(target, observer))
            return (*model)->computeApparent(date, target, std::move(observer), engine(), models);
    // The observer is still intact for the message, because the loop moves from it only in the
    // statement that returns.
    throwNoMagnitudeModel(place, observer);
}

// The lambda shares one observer by reference, but the single-date form takes it by value, so each
// date works on its own copy and moving from that copy cannot affect the other dates.
template <class JD>
std::vector<double> MagnitudeVisibilityQueries::getAppMagnitude(const std::vector<JD>& dates, const Place& place,
                                                                Observer observer, const AppliedModel& models)
{
    return engine().transformVector(dates, [this, &place, &observer, &models](const JD& date) {
        return getAppMagnitude(date, place, observer, models);
    });
}

template double MagnitudeVisibilityQueries::getAppMagnitude(JulianDay<double, TT>, const Place&, Observer,
                                                            const AppliedModel&);
template std::vector<double> MagnitudeVisibilityQueries::getAppMagnitude(const std::vector<JulianDay<double, TT>>&,
                                                                         const Place&, Observer, const AppliedModel&);

} // namespace ambrix
