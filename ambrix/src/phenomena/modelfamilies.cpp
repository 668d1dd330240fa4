/*
 * Defines the descriptors by which phenomena models are filed, and the typed accessors to them.
 * The header's extern declarations must be seen first: a constexpr object at namespace scope would
 * otherwise have internal linkage and other sources could not link to it.
 */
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

// Magnitude models are filed through a member of AppliedModel, the list magnitudes; the families
// below are slot families, whose types have an index in ModelSlot.
constexpr ModelFamily magnitudeFamily = listModelFamily<Magnitude, &AppliedModel::magnitudes>("Magnitude");
constexpr ModelFamily transitFamily = slotModelFamily<Transit>("Transit", "Transit");
constexpr ModelFamily riseSetFamily = slotModelFamily<RiseSetModel>("RiseSet", "RiseSet");
constexpr ModelFamily scatteringFamily = slotModelFamily<Scattering>("Scattering", "Scattering");
constexpr ModelFamily visibilityFamily = slotModelFamily<Visibility>("Visibility", "Visibility");
constexpr ModelFamily heliacalRiseSetFamily = slotModelFamily<HeliacalRiseSet>("HeliacalRiseSet", "HeliacalRiseSet");

// The accessors forward to getSafe with the family type as the key.
const Scattering& AppliedModel::getSafeScattering() const { return getSafe<Scattering>(); }
const Transit& AppliedModel::getSafeTransit() const { return getSafe<Transit>(); }
const RiseSetModel& AppliedModel::getSafeRiseSet() const { return getSafe<RiseSetModel>(); }
const Visibility& AppliedModel::getSafeVisibility() const { return getSafe<Visibility>(); }
const HeliacalRiseSet& AppliedModel::getSafeHeliacalRiseSet() const { return getSafe<HeliacalRiseSet>(); }

} // namespace ambrix
