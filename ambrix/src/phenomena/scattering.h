// The family base of the surface scattering laws ("Scattering-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class Scattering : public ModelBase {
public:
    ~Scattering() override = 0;
};

inline Scattering::~Scattering() = default;

} // namespace ambrix
