#include "frames/modelfamilies.h"

#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "frames/orientationbody.h"

namespace ambrix {

constexpr ModelFamily orientationBodyFamily =
    singleModelFamily<OrientationBody, &AppliedModel::orientationBody>("Orientation Body");

} // namespace ambrix
