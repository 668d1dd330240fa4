// The family base of the solar-eclipse models, the choice of the Moon's centre ("SolarEclipse-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class SolarEclipseModel : public ModelBase {
public:
    ~SolarEclipseModel() override = 0;
};

inline SolarEclipseModel::~SolarEclipseModel() = default;

} // namespace ambrix
