// The family base of the sub-observer point models ("SubObserverPoint-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class SubObserverPointModel : public ModelBase {
public:
    ~SubObserverPointModel() override = 0;
};

inline SubObserverPointModel::~SubObserverPointModel() = default;

} // namespace ambrix
