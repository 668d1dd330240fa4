// The family base of the heliacal rising and setting models ("HeliacalRiseSet-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class HeliacalRiseSet : public ModelBase {
public:
    ~HeliacalRiseSet() override = 0;
};

inline HeliacalRiseSet::~HeliacalRiseSet() = default;

} // namespace ambrix
