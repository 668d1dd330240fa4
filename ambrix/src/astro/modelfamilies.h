// The model families of eclipses and occultations: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library, and the slots of
// the applied-model set that keep them (config/appliedmodel.h).
#pragma once

#include <cstddef>

namespace ambrix {

struct ModelFamily;
class SolarEclipseModel;
class OccultationModel;

template <class Family>
struct ModelSlot;

template <>
struct ModelSlot<SolarEclipseModel> {
    static constexpr std::size_t index = 14;
};
template <>
struct ModelSlot<OccultationModel> {
    static constexpr std::size_t index = 15;
};

extern const ModelFamily solarEclipseFamily;
extern const ModelFamily occultationFamily;

} // namespace ambrix
