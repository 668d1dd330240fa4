// The family base of the equation-of-time models ("EquationOfTime-...").
#pragma once

#include "engine/modelbase.h"

namespace ambrix {

class EquationOfTime : public ModelBase {
public:
    ~EquationOfTime() override = 0;
};

inline EquationOfTime::~EquationOfTime() = default;

} // namespace ambrix
