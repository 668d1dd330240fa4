// The model families of the time scales: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library.
#pragma once

namespace ambrix {

struct ModelFamily;

extern const ModelFamily geocentricTTmTDBFamily;
extern const ModelFamily taiMinusUtcFamily;
extern const ModelFamily ut1MinusTtFamily;
extern const ModelFamily timeZoneFamily;

} // namespace ambrix
