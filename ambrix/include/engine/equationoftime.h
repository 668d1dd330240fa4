// The equation-of-time models ("EquationOfTime-..."): mean minus apparent
// solar time at a TT date, as an angle in radians in [-pi, pi) (pi/720 per
// minute of time).
#pragma once

#include "base/observer.h"
#include "engine/modelbase.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

namespace ambrix {

class AppliedModel;

class EquationOfTime : public ModelBase {
public:
    ~EquationOfTime() override = 0;

    virtual ScalarQuantity<double, Radian> compute(JulianDay<double, TT> date, Observer observer, Ambrix& engine,
                                                   const AppliedModel& models) const = 0;
    virtual ScalarQuantity<long double, Radian> compute(JulianDay<long double, TT> date, Observer observer,
                                                        Ambrix& engine, const AppliedModel& models) const = 0;
};

inline EquationOfTime::~EquationOfTime() = default;

} // namespace ambrix
