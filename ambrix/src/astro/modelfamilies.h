// The model families of eclipses and occultations: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library.
#pragma once

namespace ambrix {

struct ModelFamily;

extern const ModelFamily solarEclipseFamily;
extern const ModelFamily occultationFamily;

} // namespace ambrix
