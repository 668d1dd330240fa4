#include "phenomena/modelfamilies.h"

#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "phenomena/heliacalriseset.h"
#include "phenomena/magnitude.h"
#include "phenomena/risesetmodel.h"
#include "phenomena/scattering.h"
#include "phenomena/transit.h"
#include "phenomena/visibility.h"

namespace ambrix {

constexpr ModelFamily magnitudeFamily = listModelFamily<Magnitude, &AppliedModel::magnitudes>("Magnitude");
constexpr ModelFamily transitFamily = singleModelFamily<Transit, &AppliedModel::transit>("Transit");
constexpr ModelFamily riseSetFamily = singleModelFamily<RiseSetModel, &AppliedModel::riseSet>("RiseSet");
constexpr ModelFamily scatteringFamily = singleModelFamily<Scattering, &AppliedModel::scattering>("Scattering");
constexpr ModelFamily visibilityFamily = singleModelFamily<Visibility, &AppliedModel::visibility>("Visibility");
constexpr ModelFamily heliacalRiseSetFamily =
    singleModelFamily<HeliacalRiseSet, &AppliedModel::heliacalRiseSet>("HeliacalRiseSet");

} // namespace ambrix
