// The family base of the occultation models, the choice of the Moon's centre ("Occultation-...").
#pragma once

#include "config/modelbase.h"

namespace ambrix {

class OccultationModel : public ModelBase {
public:
    ~OccultationModel() override = 0;
};

inline OccultationModel::~OccultationModel() = default;

} // namespace ambrix
