// The model families of the engine: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library.
#pragma once

namespace ambrix {

struct ModelFamily;

extern const ModelFamily lightTimeTravelFamily;
extern const ModelFamily lightDeflectionFamily;
extern const ModelFamily properDirectionFamily;
extern const ModelFamily refractionFamily;
extern const ModelFamily equationOfTimeFamily;
extern const ModelFamily subObserverPointFamily;
extern const ModelFamily subSolarPointFamily;
extern const ModelFamily airMassFamily;

} // namespace ambrix
