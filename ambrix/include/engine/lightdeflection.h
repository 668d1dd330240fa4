// The family base of the light-deflection models ("Aberration-LightDeflection-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class LightDeflection : public ModelBase {
public:
    ~LightDeflection() override = 0;
};

inline LightDeflection::~LightDeflection() = default;

} // namespace ambrix
