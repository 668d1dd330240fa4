// The engine's visibility query: the applied criterion asked for one date or
// for every date of a list.
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/visibility.h"

#include <utility>

namespace ambrix {

bool MagnitudeVisibilityQueries::isVisible(JulianDay<double, TT> date, const Place& target, Observer observer,
                                           const AppliedModel& models)
{
    const Visibility& criterion = models.getSafeVisibility();
    return criterion.isVisible(date, target, std::move(observer), engine(), models);
}

std::vector<bool> MagnitudeVisibilityQueries::isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target,
                                                        Observer observer, const AppliedModel& models)
{
    return visibility::answerDates(engine(), dates, [this, &target, &observer, &models](JulianDay<double, TT> date) {
        return isVisible(date, target, observer, models);
    });
}

} // namespace ambrix
