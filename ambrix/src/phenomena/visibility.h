// The family base of the visibility-criterion models ("Visibility-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class Visibility : public ModelBase {
public:
    ~Visibility() override = 0;
};

inline Visibility::~Visibility() = default;

} // namespace ambrix
