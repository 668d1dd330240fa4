// The visibility criteria's questions answered by the engine
// (phenomena/visibilityinputs.h).
#include "phenomena/visibilityinputs.h"

#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <stdexcept>
#include <vector>

namespace ambrix {

// Turns each question of a criterion into one query on the engine and hands back plain numbers
// without unit types. For directions, the type of the position object passed to getPos selects
// both the coordinate form and the angle unit, so the tags in each declaration decide what the
// returned number means. Nothing is cached: asking twice queries the engine twice. The engine is
// held by reference and must outlive the adapter.
double EngineVisibilityInputs::elevationDegrees(Date date, const Place& place, const Observer& observer,
                                                const AppliedModel& models)
{
    PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosAzEl> azEl;
    engine_.getPos(date, place, observer, models, azEl);
    // Index 1 is the elevation; index 0 of this form holds the azimuth.
    return azEl.template cvalue<1>();
}

double EngineVisibilityInputs::elevationRadians(Date date, const Place& place, const Observer& observer,
                                                const AppliedModel& models)
{
    // The Radian tags are the only difference from the degree form, so no conversion factor is
    // applied here.
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
    engine_.getPos(date, place, observer, models, azEl);
    return azEl.template cvalue<1>();
}

std::pair<double, double> EngineVisibilityInputs::longitudeLatitude(Date date, const Place& place,
                                                                    const Observer& observer,
                                                                    const AppliedModel& models)
{
    PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> lonLat;
    engine_.getPos(date, place, observer, models, lonLat);
    // Longitude comes first in the pair, and both values are in radians as the tags above ask.
    return {lonLat.template cvalue<0>(), lonLat.template cvalue<1>()};
}

double EngineVisibilityInputs::magnitude(Date date, const Place& place, const Observer& observer,
                                         const AppliedModel& models)
{
    return engine_.getAppMagnitude(date, place, observer, models);
}

double EngineVisibilityInputs::airMass(Date date, const Place& place, const Observer& observer,
                                       const AppliedModel& models)
{
    return engine_.getAirMass(date, place, observer, models);
}

double EngineVisibilityInputs::elongationRadians(Date date, const Place& first, const Place& second,
                                                 const Observer& observer, const AppliedModel& models)
{
    // The Radian() argument fixes the unit of the result, so data() can drop the unit type without
    // a conversion.
    return engine_.getElongation(date, first, second, observer, Radian(), models).data();
}

RiseSetStatus<VisibilityInputs::Date> EngineVisibilityInputs::riseSetDay(Date t0, Date t1, const Place& place,
                                                                         const Observer& observer, RiseSetDisk disk,
                                                                         ScalarQuantity<double, Second> precision,
                                                                         const AppliedModel& models)
{
    // Two grid points make a single interval, and both kinds are asked for in one query so that
    // they share one record.
    std::vector<RiseSetStatus<Date>> records = engine_.getRiseSet(
        std::vector<Date>{t0, t1}, place, observer, {RiseSetPhenomena::Rising, RiseSetPhenomena::Setting}, disk,
        precision, models);
    // at(0) throws std::out_of_range if the engine returns no record, instead of reading past the
    // end; the move avoids copying the record out of the local vector.
    return std::move(records.at(0));
}

} // namespace ambrix
