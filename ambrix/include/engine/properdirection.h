// The family base of the aberration models ("Aberration-ProperDirection-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class ProperDirection : public ModelBase {
public:
    ~ProperDirection() override = 0;
};

inline ProperDirection::~ProperDirection() = default;

} // namespace ambrix
