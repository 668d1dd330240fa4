// The family base of the light-time models ("Aberration-LightTime-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class LightTimeTravel : public ModelBase {
public:
    ~LightTimeTravel() override = 0;
};

inline LightTimeTravel::~LightTimeTravel() = default;

} // namespace ambrix
