// The family base of the light-deflection models ("Aberration-LightDeflection-...").
//
// compute takes the date, the vector from the observer to the target (km, on
// the observer's BCRF axes), the target and the observer, and returns the
// vector with the gravitational deflection of the light applied.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "engine/modelbase.h"
#include "timescale/julianday.h"
#include "units/unittags.h"

namespace ambrix {

class AppliedModel;

class LightDeflection : public ModelBase {
public:
    ~LightDeflection() override = 0;

    virtual PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> position,
                                             Place target, Observer observer, Ambrix& engine,
                                             const AppliedModel& models) const = 0;
    virtual PosCartesian<long double, Km> compute(JulianDay<long double, TDB> date,
                                                  PosCartesian<long double, Km> position, Place target,
                                                  Observer observer, Ambrix& engine,
                                                  const AppliedModel& models) const = 0;
};

inline LightDeflection::~LightDeflection() = default;

} // namespace ambrix
