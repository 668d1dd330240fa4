// The air-mass models ("AirMass-..."): the relative optical path through the
// Earth's atmosphere at an apparent zenith distance, a plain number (1 at the
// zenith for an exact plane-parallel atmosphere).
//
// "AirMass-Pickering2002": X = 1 / sin(h + 244 / (165 + 47 h^1.1)), h the
// apparent elevation in degrees (K. A. Pickering, DIO 12, 2002, 3); 1.00000019617
// at the zenith (no clamping), 38.7493987558 at the horizon, NaN below it. It
// needs a refraction model among the applied models, which it does not call:
// the refraction is already in the apparent zenith distance it is given.
#pragma once

#include "base/observer.h"
#include "config/modelbase.h"
#include "units/quantity.h"
#include "units/unittags.h"

namespace ambrix {

class AppliedModel;

class AirMass : public ModelBase {
public:
    ~AirMass() override = 0;

    virtual double compute(ScalarQuantity<double, Radian> zenithDistance, Observer observer, Ambrix& engine,
                           const AppliedModel& models) const = 0;
};

inline AirMass::~AirMass() = default;

class AirMassPickering2002 : public AirMass {
public:
    // Without a refraction model: std::runtime_error "The model AirMass-Pickering2002 requires a refraction model".
    double compute(ScalarQuantity<double, Radian> zenithDistance, Observer observer, Ambrix& engine,
                   const AppliedModel& models) const override;
};

} // namespace ambrix
