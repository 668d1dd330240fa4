/*
 * Defines the constant descriptors of the engine's model families and the typed getters for four
 * of them. Light time, deflection, refraction and proper direction are each bound to a named
 * member of AppliedModel. The other four are filed by class in the slots numbered by ModelSlot,
 * and their getters go through getSafe with that same class.
 */
#include "engine/modelfamilies.h"

#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "engine/airmass.h"
#include "engine/equationoftime.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/properdirection.h"
#include "engine/refraction.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"

namespace ambrix {

// A constexpr variable would by itself be local to this source file; the extern declarations in
// the included header give these descriptors external linkage.
constexpr ModelFamily lightTimeTravelFamily =
    singleModelFamily<LightTimeTravel, &AppliedModel::lightTimeTravel>("Light-Time");
constexpr ModelFamily lightDeflectionFamily =
    singleModelFamily<LightDeflection, &AppliedModel::lightDeflection>("Light Deflection");
constexpr ModelFamily refractionFamily = singleModelFamily<Refraction, &AppliedModel::refraction>("Refraction");
constexpr ModelFamily properDirectionFamily =
    singleModelFamily<ProperDirection, &AppliedModel::properDirection>("Light Aberration");
constexpr ModelFamily equationOfTimeFamily = slotModelFamily<EquationOfTime>("Equation of Time", "EquationOfTime");
constexpr ModelFamily airMassFamily = slotModelFamily<AirMass>("AirMass", "AirMass");
constexpr ModelFamily subObserverPointFamily = slotModelFamily<SubObserverPointModel>("SubObserverPoint", "SubObserverPoint");
constexpr ModelFamily subSolarPointFamily = slotModelFamily<SubSolarPointModel>("SubSolarPoint", "SubSolarPoint");

const EquationOfTime& AppliedModel::getSafeEquationOfTime() const { return getSafe<EquationOfTime>(); }
const SubObserverPointModel& AppliedModel::getSafeSubObserverPoint() const { return getSafe<SubObserverPointModel>(); }
const SubSolarPointModel& AppliedModel::getSafeSubSolarPoint() const { return getSafe<SubSolarPointModel>(); }
const AirMass& AppliedModel::getSafeAirMass() const { return getSafe<AirMass>(); }

} // namespace ambrix
