// The family base of the atmospheric refraction models ("Refraction-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class Refraction : public ModelBase {
public:
    ~Refraction() override = 0;
};

inline Refraction::~Refraction() = default;

} // namespace ambrix
