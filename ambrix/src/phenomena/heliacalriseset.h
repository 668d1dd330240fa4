// The family base of the heliacal rising and setting models ("HeliacalRiseSet-...").
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "config/modelbase.h"
#include "phenomena/heliacalphenomena.h"
#include "timescale/julianday.h"
#include "units/quantity.h"

namespace ambrix {

class Ambrix;
class AppliedModel;

class HeliacalRiseSet : public ModelBase {
public:
    ~HeliacalRiseSet() override = 0;

    // The heliacal events of place seen by observer dated in [t0, t1] (TT,
    // both ends included), ascending by date; precision (s) is the accuracy
    // of the underlying rise/set and conjunction searches, models the applied
    // set passed on to them, ambrix the engine that answers them.
    virtual HeliacalEvents getHeliacalRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1, const Place& place,
                                              Observer observer, Ambrix& ambrix,
                                              ScalarQuantity<double, Second> precision,
                                              const AppliedModel& models) const = 0;
};

inline HeliacalRiseSet::~HeliacalRiseSet() = default;

} // namespace ambrix
