// The model families of the engine: how the applied-model set files their
// models (config/modellibrary.h), listed by the model library, and the slots of
// the applied-model set that keep them (config/appliedmodel.h).
#pragma once

#include <cstddef>

namespace ambrix {

struct ModelFamily;
class EquationOfTime;
class SubObserverPointModel;
class SubSolarPointModel;
class AirMass;

template <class Family>
struct ModelSlot;

template <>
struct ModelSlot<EquationOfTime> {
    static constexpr std::size_t index = 5;
};
template <>
struct ModelSlot<SubObserverPointModel> {
    static constexpr std::size_t index = 6;
};
template <>
struct ModelSlot<SubSolarPointModel> {
    static constexpr std::size_t index = 7;
};
template <>
struct ModelSlot<AirMass> {
    static constexpr std::size_t index = 8;
};

extern const ModelFamily lightTimeTravelFamily;
extern const ModelFamily lightDeflectionFamily;
extern const ModelFamily properDirectionFamily;
extern const ModelFamily refractionFamily;
extern const ModelFamily equationOfTimeFamily;
extern const ModelFamily subObserverPointFamily;
extern const ModelFamily subSolarPointFamily;
extern const ModelFamily airMassFamily;

} // namespace ambrix
