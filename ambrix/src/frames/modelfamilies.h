// The model families of the body orientations: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library.
#pragma once

namespace ambrix {

struct ModelFamily;

extern const ModelFamily orientationBodyFamily;

} // namespace ambrix
