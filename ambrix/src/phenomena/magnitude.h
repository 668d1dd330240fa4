// The family base of the apparent-magnitude models ("Magnitude-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class Magnitude : public ModelBase {
public:
    ~Magnitude() override = 0;
};

inline Magnitude::~Magnitude() = default;

} // namespace ambrix
