/*
 * Defines the two eclipse model families and the accessors that fetch their models from the
 * applied-model set.
 */
#include "astro/modelfamilies.h"

#include "astro/solareclipse/occultationmodel.h"
#include "astro/solareclipse/solareclipsemodel.h"
#include "config/appliedmodel.h"
#include "config/modellibrary.h"

namespace ambrix {

// The header's extern declarations give these constants external linkage; constexpr alone would
// keep them local here.
constexpr ModelFamily solarEclipseFamily = slotModelFamily<SolarEclipseModel>("SolarEclipse", "SolarEclipse");
constexpr ModelFamily occultationFamily = slotModelFamily<OccultationModel>("Occultation", "Occultation");

const SolarEclipseModel& AppliedModel::getSafeSolarEclipse() const { return getSafe<SolarEclipseModel>(); }
const OccultationModel& AppliedModel::getSafeOccultation() const { return getSafe<OccultationModel>(); }

} // namespace ambrix
