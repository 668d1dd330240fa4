// The family base of the air-mass models ("AirMass-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class AirMass : public ModelBase {
public:
    ~AirMass() override = 0;
};

inline AirMass::~AirMass() = default;

} // namespace ambrix
