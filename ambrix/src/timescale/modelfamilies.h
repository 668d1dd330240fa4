// The model families of the time scales: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library, and the slots of
// the applied-model set that keep them (config/appliedmodel.h).
#pragma once

#include <cstddef>

namespace ambrix {

struct ModelFamily;
class GeocentricTTmTDBModel;
class TAImUTCModel;
class UT1mTTModel;
class TimeZoneModel;

template <class Family>
struct ModelSlot;

template <>
struct ModelSlot<GeocentricTTmTDBModel> {
    static constexpr std::size_t index = 0;
};
template <>
struct ModelSlot<TAImUTCModel> {
    static constexpr std::size_t index = 1;
};
template <>
struct ModelSlot<UT1mTTModel> {
    static constexpr std::size_t index = 2;
};
template <>
struct ModelSlot<TimeZoneModel> {
    static constexpr std::size_t index = 3;
};

extern const ModelFamily geocentricTTmTDBFamily;
extern const ModelFamily taiMinusUtcFamily;
extern const ModelFamily ut1MinusTtFamily;
extern const ModelFamily timeZoneFamily;

} // namespace ambrix
