// The visibility criterion "Visibility-Elongation" (phenomena/visibilityelongation.h).
#include "phenomena/visibilityelongation.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "phenomena/visibilityinputs.h"

#include <cmath>

namespace ambrix {

using visibility::reduceDeg180;

// Judges a target by its angular distance from the Sun, with a criterion looked up per target. The
// configured path goes from decide, which first checks the two elevations, into testElongation;
// the static isVisible forms enter testElongation directly and use none of the stored members.
// Configured angles are in degrees, while testElongation takes radians, so decide converts and the
// static forms do not.
void VisibilityElongation::loadConfig(ConfigReader& reader)
{
    std::map<std::string, double> criteria;
    double fallback = 0;
    double minimal = 0;
    reader.get("elongationCriterion", criteria, "default", fallback, "minimalElevation", minimal);
    // The members are assigned only after the reader has returned, so a throw there leaves the
    // previous configuration whole.
    criteria_ = std::move(criteria);
    default_ = fallback;
    // Only this angle is reduced, for example 190 to -170; the criteria and the default stay as
    // read.
    minimalElevation_ = reduceDeg180(minimal);
}

void VisibilityElongation::saveConfig(ConfigWriter& writer) const
{
    writer.set("elongationCriterion", criteria_, "default", default_, "minimalElevation", minimalElevation_);
}

bool VisibilityElongation::decide(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                                  VisibilityInputs& inputs, const AppliedModel& models) const
{
    const Place sun(NaifIdBody(10));
    const double hT = inputs.elevationDegrees(date, target, observer, models);
    double hS = inputs.elevationDegrees(date, sun, observer, models);
    // The key must equal the target's string id exactly; a target without an entry takes the
    // default.
    const auto found = criteria_.find(target.toStringId());
    const double criterion = found == criteria_.end() ? default_ : found->second;
    if (std::isnan(hS))
        hS = inputs.elevationDegrees(date, sun, observer, models.selectAirlessModels());
    // The negated form makes a NaN on either side fail. minimalElevation_ starts as NaN, so an
    // object that was never configured answers false.
    if (!(hT >= minimalElevation_))
        return false;
    if (!(hS < 0))
        return false;
    return testElongation(date, target, observer, criterion * visibility::kRadiansPerDegree, inputs, models);
}

bool VisibilityElongation::testElongation(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                                          double criterionRadians, VisibilityInputs& inputs,
                                          const AppliedModel& models)
{
    const AppliedModel airless = models.selectAirlessModels();
    const Place sun(NaifIdBody(10));
    // For the Sun itself e is 0, which is never strictly above an absolute value, so the Sun fails
    // even with a criterion of 0.
    const double e = target == sun ? 0.0 : inputs.elongationRadians(date, target, sun, observer, airless);
    // The sign of the criterion has no effect: -10 degrees acts as 10.
    return e > std::fabs(criterionRadians);
}

bool VisibilityElongation::isVisible(JulianDay<double, TT> date, Place target, Observer observer,
                                     ScalarQuantity<double, Radian> criterion, Ambrix& engine,
                                     const AppliedModel& models)
{
    EngineVisibilityInputs inputs(engine);
    return testElongation(date, target, observer, criterion.data(), inputs, models);
}

std::vector<bool> VisibilityElongation::isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target,
                                                  Observer observer, ScalarQuantity<double, Radian> criterion,
                                                  Ambrix& engine, const AppliedModel& models)
{
    return visibility::answerDates(engine, dates, [&](JulianDay<double, TT> date) {
        // Dates may run on several threads, so each call builds its own adapter around the shared
        // engine. The captured references stay valid because answerDates returns only after every
        // block has ended.
        EngineVisibilityInputs inputs(engine);
        return testElongation(date, target, observer, criterion.data(), inputs, models);
    });
}

} // namespace ambrix
