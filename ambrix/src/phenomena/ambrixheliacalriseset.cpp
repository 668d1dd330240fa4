// Ambrix::getHeliacalRiseSet: the applied heliacal model's answer.
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/heliacalriseset.h"

namespace ambrix {

// The applied models serve twice: they supply the heliacal model that answers, then go to it
// whole. The interval t0 to t1 and the precision are passed on unchecked.
HeliacalEvents HeliacalQueries::getHeliacalRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                   const Place& place, Observer observer, Ambrix& ambrix,
                                                   ScalarQuantity<double, Second> precision,
                                                   const AppliedModel& models) const
{
    return models.getSafeHeliacalRiseSet().getHeliacalRiseSet(t0, t1, place, observer, ambrix, precision, models);
}

} // namespace ambrix
