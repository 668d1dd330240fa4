// The model families of the body orientations: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library, and the slots of
// the applied-model set that keep them (config/appliedmodel.h).
#pragma once

#include <cstddef>

namespace ambrix {

struct ModelFamily;
class OrientationBody;

template <class Family>
struct ModelSlot;

template <>
struct ModelSlot<OrientationBody> {
    static constexpr std::size_t index = 4;
};

extern const ModelFamily orientationBodyFamily;

} // namespace ambrix
