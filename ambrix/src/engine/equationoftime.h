// The equation-of-time models ("EquationOfTime-..."): mean minus apparent
// solar time at a TT date, as an angle in radians in [-pi, pi) (pi/720 per
// minute of time).
#pragma once

#include "base/observer.h"
#include "config/modelbase.h"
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

// Both forms: E = -(H_app - H_mean) in [-pi, pi), H_app the Greenwich
// apparent sidereal time less the apparent right ascension of date of the Sun
// seen from the observer's place, H_mean = 2 pi F - pi with F the UT1
// fraction of the day since midnight. Without an aberration model:
// std::runtime_error "A Light Aberration model is required for the equation
// of time." (after the sidereal time).
template <class M>
class EquationOfTimeChild : public EquationOfTime {
public:
    ScalarQuantity<double, Radian> compute(JulianDay<double, TT> date, Observer observer, Ambrix& engine,
                                           const AppliedModel& models) const override;
    ScalarQuantity<long double, Radian> compute(JulianDay<long double, TT> date, Observer observer, Ambrix& engine,
                                                const AppliedModel& models) const override;
};

class EquationOfTimeHughes1989 : public EquationOfTimeChild<EquationOfTimeHughes1989> {};

} // namespace ambrix
