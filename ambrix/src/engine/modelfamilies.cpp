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

constexpr ModelFamily lightTimeTravelFamily =
    singleModelFamily<LightTimeTravel, &AppliedModel::lightTimeTravel>("Light-Time");
constexpr ModelFamily lightDeflectionFamily =
    singleModelFamily<LightDeflection, &AppliedModel::lightDeflection>("Light Deflection");
constexpr ModelFamily refractionFamily = singleModelFamily<Refraction, &AppliedModel::refraction>("Refraction");
constexpr ModelFamily properDirectionFamily =
    singleModelFamily<ProperDirection, &AppliedModel::properDirection>("Light Aberration");
constexpr ModelFamily equationOfTimeFamily =
    singleModelFamily<EquationOfTime, &AppliedModel::equationOfTime>("Equation of Time");
constexpr ModelFamily airMassFamily = singleModelFamily<AirMass, &AppliedModel::airMass>("AirMass");
constexpr ModelFamily subObserverPointFamily =
    singleModelFamily<SubObserverPointModel, &AppliedModel::subObserverPoint>("SubObserverPoint");
constexpr ModelFamily subSolarPointFamily =
    singleModelFamily<SubSolarPointModel, &AppliedModel::subSolarPoint>("SubSolarPoint");

} // namespace ambrix
