// The model families of the phenomena: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library, and the slots of
// the applied-model set that keep them (config/appliedmodel.h).
#pragma once

#include <cstddef>

namespace ambrix {

struct ModelFamily;
class Scattering;
class Transit;
class RiseSetModel;
class Visibility;
class HeliacalRiseSet;

template <class Family>
struct ModelSlot;

template <>
struct ModelSlot<Scattering> {
    static constexpr std::size_t index = 9;
};
template <>
struct ModelSlot<Transit> {
    static constexpr std::size_t index = 10;
};
template <>
struct ModelSlot<RiseSetModel> {
    static constexpr std::size_t index = 11;
};
template <>
struct ModelSlot<Visibility> {
    static constexpr std::size_t index = 12;
};
template <>
struct ModelSlot<HeliacalRiseSet> {
    static constexpr std::size_t index = 13;
};

extern const ModelFamily magnitudeFamily;
extern const ModelFamily transitFamily;
extern const ModelFamily riseSetFamily;
extern const ModelFamily scatteringFamily;
extern const ModelFamily visibilityFamily;
extern const ModelFamily heliacalRiseSetFamily;

} // namespace ambrix
