// Whether an Earth-wide solar eclipse is seen from at least one place of a
// list: one local search per place, in list order, stopping at the first
// place that sees it.
#include "astro/solareclipse/solareclipserecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

namespace ambrix {

namespace {

using Date = JulianDay<double, TT>;

// The accuracy of the local searches (s).
const ScalarQuantity<double, Second> kVisibilityAccuracy(60.0, Second());

} // namespace

bool SolarEclipseQueries::getSolarEclipseVisibility(
    const SolarEclipse<Date, EclipseEventData<EclipseEventBodyData>>& eclipse, const std::vector<Observer>& observers,
    Frame frame, const AppliedModel& models)
{
    // Both contacts are looked up before any search: std::out_of_range
    // ("map::at") when one is missing.
    const Date p1 = eclipse.events.at(EclipseEvent::P1).first;
    const Date p4 = eclipse.events.at(EclipseEvent::P4).first;
    // One hour wider at each end, so that a place where the eclipse begins at
    // P1 or ends at P4 is still found.
    const Date t0 = (p1 - ScalarQuantity<double, Day>(1.0, Day())) + ScalarQuantity<double, Day>(23.0 / 24.0, Day());
    const Date t1 = p4 + ScalarQuantity<double, Day>(1.0 / 24.0, Day());
    for (const Observer& observer : observers) {
        if (!getSolarEclipse(t0, t1, observer, kVisibilityAccuracy, frame, models).empty())
            return true;
    }
    return false;
}

} // namespace ambrix
