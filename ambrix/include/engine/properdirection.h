// The family base of the aberration models ("Aberration-ProperDirection-...").
//
// compute takes the date, the vector from the observer to the target (km, on
// the observer's BCRF axes) and the observer, and returns the direction seen
// by the moving observer.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "engine/modelbase.h"
#include "timescale/julianday.h"
#include "units/unittags.h"

namespace ambrix {

class AppliedModel;

class ProperDirection : public ModelBase {
public:
    ~ProperDirection() override = 0;

    virtual PosCartesian<double, Km> compute(JulianDay<double, TDB> date, PosCartesian<double, Km> position,
                                             Observer observer, Ambrix& engine,
                                             const AppliedModel& models) const = 0;
    virtual PosCartesian<long double, Km> compute(JulianDay<long double, TDB> date,
                                                  PosCartesian<long double, Km> position, Observer observer,
                                                  Ambrix& engine, const AppliedModel& models) const = 0;
};

inline ProperDirection::~ProperDirection() = default;

} // namespace ambrix
