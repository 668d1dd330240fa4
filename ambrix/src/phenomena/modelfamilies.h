// The model families of the phenomena: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library.
#pragma once

namespace ambrix {

struct ModelFamily;

extern const ModelFamily magnitudeFamily;
extern const ModelFamily transitFamily;
extern const ModelFamily riseSetFamily;
extern const ModelFamily scatteringFamily;
extern const ModelFamily visibilityFamily;
extern const ModelFamily heliacalRiseSetFamily;

} // namespace ambrix
