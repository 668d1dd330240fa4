// The family base of the meridian-transit search models ("Transit-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class Transit : public ModelBase {
public:
    ~Transit() override = 0;
};

inline Transit::~Transit() = default;

} // namespace ambrix
