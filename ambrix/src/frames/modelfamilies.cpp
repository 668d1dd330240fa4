/*
 * Defines the OrientationBody model family and its typed getter.
 */
#include "frames/modelfamilies.h"

#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "frames/orientationbody.h"

namespace ambrix {

// constexpr alone would give internal linkage; the header's extern declaration makes it external.
constexpr ModelFamily orientationBodyFamily = slotModelFamily<OrientationBody>("Orientation Body", "OrientationBody");

const OrientationBody& AppliedModel::getSafeOrientationBody() const { return getSafe<OrientationBody>(); }

} // namespace ambrix
