// The family base of the occultation models, the choice of the Moon's centre ("Occultation-...").
#pragma once

#include "base/place.h"
#include "config/modelbase.h"

namespace ambrix {

class OccultationModel : public ModelBase {
public:
    ~OccultationModel() override = 0;
    // The place that stands for the Moon (301) in the computations that apply the model.
    virtual Place getCenterOfMoon() const = 0;
};

inline OccultationModel::~OccultationModel() = default;

} // namespace ambrix
