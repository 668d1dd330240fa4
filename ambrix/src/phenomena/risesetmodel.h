// The family base of the rise, set and twilight search models ("RiseSet-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class RiseSetModel : public ModelBase {
public:
    ~RiseSetModel() override = 0;
};

inline RiseSetModel::~RiseSetModel() = default;

} // namespace ambrix
