// The family base of the sub-solar point models ("SubSolarPoint-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class SubSolarPointModel : public ModelBase {
public:
    ~SubSolarPointModel() override = 0;
};

inline SubSolarPointModel::~SubSolarPointModel() = default;

} // namespace ambrix
