// The family base of the solar-eclipse models, the choice of the Moon's centre ("SolarEclipse-...").
#pragma once

#include "base/place.h"
#include "config/modelbase.h"

namespace ambrix {

class SolarEclipseModel : public ModelBase {
public:
    ~SolarEclipseModel() override = 0;
    // The place that stands for the Moon (301) in the computations that apply the model.
    virtual Place getCenterOfMoon() const = 0;
};

inline SolarEclipseModel::~SolarEclipseModel() = default;

} // namespace ambrix
