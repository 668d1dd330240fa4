#include "astro/modelfamilies.h"

#include "astro/solareclipse/occultationmodel.h"
#include "astro/solareclipse/solareclipsemodel.h"
#include "config/appliedmodel.h"
#include "config/modellibrary.h"

namespace ambrix {

constexpr ModelFamily solarEclipseFamily =
    singleModelFamily<SolarEclipseModel, &AppliedModel::solarEclipse>("SolarEclipse");
constexpr ModelFamily occultationFamily =
    singleModelFamily<OccultationModel, &AppliedModel::occultation>("Occultation");

} // namespace ambrix
